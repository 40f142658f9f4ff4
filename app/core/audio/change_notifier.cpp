// The change notifier's listener list.
#include "core/audio/change_notifier.h"

#include <algorithm>

namespace tavlorin {

ChangeNotifier::ListenerId ChangeNotifier::addListener(Listener listener)
{
    if (disposed_ || !listener)
        return 0;
    const ListenerId id = nextId_++;
    listeners_.push_back({ id, std::make_shared<Listener>(std::move(listener)) });
    return id;
}

void ChangeNotifier::removeListener(ListenerId id)
{
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
}

void ChangeNotifier::notifyListeners()
{
    // A snapshot: listeners added during the round wait for the next one, and one removed during the
    // round is skipped. The shared pointer keeps a running listener alive while it removes itself.
    const std::vector<Entry> round = listeners_;
    for (const Entry& entry : round) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
            [&](const Entry& current) { return current.id == entry.id; });
        if (stillThere)
            (*entry.listener)();
    }
}

void ChangeNotifier::disposeListeners()
{
    disposed_ = true;
    listeners_.clear();
}

} // namespace tavlorin
