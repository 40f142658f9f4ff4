// The listener list's registration and its re-entrancy-safe notification round.
#include "core/notify/listener_list.h"

#include <algorithm>

namespace tavlorin {

ListenerList::ListenerId ListenerList::add(Listener listener)
{
    if (!listener)
        return 0;
    const ListenerId id = nextId_++;
    entries_.push_back({ id, std::make_shared<Listener>(std::move(listener)) });
    return id;
}

void ListenerList::remove(ListenerId id)
{
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void ListenerList::notify()
{
    // The copies keep each listener's function alive while it runs, even if it removes itself; the shared
    // flag outlives this list, so a listener that destroys the list's owner ends the round safely.
    const std::vector<Entry> round = entries_;
    const std::shared_ptr<bool> alive = alive_;
    for (const Entry& entry : round) {
        if (!*alive)
            return;
        const bool stillThere = std::any_of(
            entries_.begin(), entries_.end(), [&](const Entry& current) { return current.id == entry.id; });
        if (stillThere)
            (*entry.listener)();
    }
}

} // namespace tavlorin
