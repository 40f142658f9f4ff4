// The listeners of a change notifier, called synchronously in registration order.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tavlorin {

// Held by value in the object that notifies. A listener may add or remove listeners, remove itself, or
// delete the object that owns this list while it runs: the round then stops without touching the list.
class ListenerList {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    ListenerList() = default;
    ~ListenerList() { *alive_ = false; }
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // Returns an id for removeListener; 0 (and nothing added) for an empty function.
    ListenerId add(Listener listener);
    void remove(ListenerId id);
    void clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return int(entries_.size()); }

    // Listeners added during a round wait for the next one; one removed during a round is skipped.
    void notify();

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tavlorin
