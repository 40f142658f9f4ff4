// The change notifier over the shared listener list.
#include "core/audio/change_notifier.h"

namespace tavlorin {

ChangeNotifier::ListenerId ChangeNotifier::addListener(Listener listener)
{
    if (disposed_ || !listener)
        return 0;
    return listeners_.add(std::move(listener));
}

void ChangeNotifier::removeListener(ListenerId id) { listeners_.remove(id); }

void ChangeNotifier::notifyListeners() { listeners_.notify(); }

void ChangeNotifier::disposeListeners()
{
    disposed_ = true;
    listeners_.clear();
}

} // namespace tavlorin
