// The listener list: registration order and changes made from inside a notification.
#include "core/notify/listener_list.h"

#include <gtest/gtest.h>
#include <string>

using tavlorin::ListenerList;

TEST(ListenerList, OrderAndChangesDuringARound)
{
    ListenerList list;
    std::string calls;
    ListenerList::ListenerId self = 0, later = 0;
    list.add([&] { calls += 'a'; });
    self = list.add([&] {
        calls += 'b';
        list.remove(self); // its own function stays alive until it returns
        list.add([&] { calls += 'n'; }); // waits for the next round
        list.remove(later);
    });
    later = list.add([&] { calls += 'c'; });
    EXPECT_EQ(list.add({}), 0);
    list.notify();
    EXPECT_EQ(calls, "ab");
    list.notify();
    EXPECT_EQ(calls, "ab" "an");
}

TEST(ListenerList, OwnerDestroyedDuringARound)
{
    auto owned = std::make_unique<ListenerList>();
    int after = 0;
    owned->add([&] { owned.reset(); });
    owned->add([&] { ++after; });
    owned->notify();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 0);
}
