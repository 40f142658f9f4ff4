// A change notifier: listeners called synchronously, in registration order, after each change.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tavlorin {

class ChangeNotifier {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    virtual ~ChangeNotifier() = default;

    ListenerId addListener(Listener listener);
    // Safe from inside a listener, also for the listener that is running.
    void removeListener(ListenerId id);
    bool hasListeners() const { return !listeners_.empty(); }

protected:
    void notifyListeners();
    // Drops every listener; later notifications reach nobody.
    void disposeListeners();

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    bool disposed_ = false;
};

} // namespace tavlorin
