// A change notifier: listeners called synchronously, in registration order, after each change.
#pragma once

#include "core/notify/listener_list.h"

namespace tavlorin {

class ChangeNotifier {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    virtual ~ChangeNotifier() = default;

    ListenerId addListener(Listener listener);
    // Safe from inside a listener, also for the listener that is running.
    void removeListener(ListenerId id);
    bool hasListeners() const { return !listeners_.isEmpty(); }

protected:
    void notifyListeners();
    // Drops every listener; later notifications reach nobody.
    void disposeListeners();

private:
    ListenerList listeners_;
    bool disposed_ = false;
};

} // namespace tavlorin
