// Keys and swipe velocities to directions, and the drag tracker that measures the velocity.
#include "core/input/game_input_adapter.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using D = std::optional<GameDirection>;

TEST(GameInputAdapter, Keys)
{
    const std::pair<int, D> cases[] = {
        { Qt::Key_Up, GameDirection::up }, { Qt::Key_W, GameDirection::up },
        { Qt::Key_Down, GameDirection::down }, { Qt::Key_S, GameDirection::down },
        { Qt::Key_Left, GameDirection::left }, { Qt::Key_A, GameDirection::left },
        { Qt::Key_Right, GameDirection::right }, { Qt::Key_D, GameDirection::right },
        { Qt::Key_Q, std::nullopt }, { Qt::Key_Space, std::nullopt }, { Qt::Key_Enter, std::nullopt },
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(GameInputAdapter::directionFromKey(key), expected) << "key " << key;
}

TEST(GameInputAdapter, SwipeVelocities)
{
    struct Case {
        double vx, vy;
        D expected;
    };
    const Case cases[] = {
        { 119.9, 0, std::nullopt }, { 0, -119.9, std::nullopt }, { 0, 0, std::nullopt },
        { 120, 0, GameDirection::right }, { -120, 0, GameDirection::left },
        { 0, 300, GameDirection::down }, { 0, -300, GameDirection::up },
        { 150, 150, GameDirection::right }, { 150, -150, GameDirection::right },
        { -150, 150, GameDirection::left }, { 100, 150, GameDirection::down }, { 130, -200, GameDirection::up },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameInputAdapter::directionFromSwipeVelocity(c.vx, c.vy), c.expected)
            << "(" << c.vx << ", " << c.vy << ")";
}

namespace {

// A drag sampled every `stepMs` along `path`; returns what the release gives.
D drag(const std::vector<QPointF>& path, qint64 stepMs, qint64 pauseBeforeReleaseMs = 0)
{
    qint64 now = 0;
    SwipeTracker tracker([&now] { return now; });
    tracker.press(path.front());
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        now += stepMs;
        tracker.move(path[i]);
    }
    now += stepMs + pauseBeforeReleaseMs;
    return tracker.release(path.back());
}

} // namespace

TEST(SwipeTracker, MeasuresTheEndOfTheDrag)
{
    // 10 px every 16 ms is 625 px/s.
    EXPECT_EQ(drag({ { 0, 0 }, { 10, 2 }, { 20, 4 }, { 30, 6 }, { 40, 8 } }, 16), GameDirection::right);
    EXPECT_EQ(drag({ { 0, 0 }, { -3, -10 }, { -6, -20 }, { -9, -30 } }, 16), GameDirection::up);
    // 40 px over 400 ms is 100 px/s: a slow drag is no swipe.
    EXPECT_EQ(drag({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 }, { 40, 0 } }, 100), std::nullopt);
    // A quick drag that rests before the release has no speed left.
    EXPECT_EQ(drag({ { 0, 0 }, { 20, 0 }, { 40, 0 }, { 40, 0 } }, 16, 200), std::nullopt);
    // A small jiggle never leaves the slop: a tap.
    EXPECT_EQ(drag({ { 0, 0 }, { 5, 0 }, { 10, 0 } }, 5), std::nullopt);
    // The axis that left the slop first owns the drag even if the other grows faster afterwards.
    EXPECT_EQ(drag({ { 0, 0 }, { 20, 0 }, { 40, 30 }, { 60, 80 } }, 16), GameDirection::right);
    // A drag whose events a busy program takes in within one tick of its clock was quick, not still.
    EXPECT_EQ(drag({ { 0, 0 }, { 0, 20 }, { 0, 40 }, { 0, 60 } }, 0), GameDirection::down);
}
