// Mini golf.
#include "games/mini_golf/logic/mini_golf_engine.h"

#include "games/common/logic/arcade_physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    // Putts slower than this are refused.
    constexpr double minSpeed = 15;
    // The ball counts as moving while either velocity component exceeds this.
    constexpr double restSpeed = 4;
    // This factor is applied once per step, whatever the step's length.
    constexpr double friction = 0.982;
    constexpr double bounceKeeps = 0.85;
    // The ball's centre is kept within these bounds on both axes, edgeLow being the lower bound
    // for both.
    constexpr double edgeLow = 22;
    constexpr double edgeRight = 318;
    constexpr double edgeBottom = 478;
    // 16 squared: the ball drops when its centre comes within 16 units of the cup.
    constexpr double cupReachSquared = 256;
    // The ball moves at most this far between two collision tests, a fraction of its radius, so a fast ball
    // or a long frame cannot carry it deep into a block or through a corner.
    constexpr double maxTravel = 4;

    struct Hole {
        double cupX;
        double cupY;
        std::vector<GolfObstacle> blocks;
    };

    // Built once; hole n is entry n − 1.
    const std::array<Hole, MiniGolfEngine::holes>& course()
    {
        static const std::array<Hole, MiniGolfEngine::holes> holes { {
            { 170, 76, { { 120, 240, 100, 22 } } },
            { 80, 76, { { 0, 280, 220, 22 }, { 120, 160, 220, 22 } } },
            { 260, 76, { { 100, 320, 140, 22 }, { 40, 180, 180, 22 } } },
            { 170, 70, { { 70, 340, 80, 22 }, { 190, 340, 80, 22 }, { 120, 200, 100, 22 } } },
            { 170, 66, { { 0, 350, 160, 20 }, { 180, 250, 160, 20 }, { 70, 150, 160, 20 } } },
        } };
        return holes;
    }

} // namespace

MiniGolfEngine::MiniGolfEngine() { loadHole(1); }

// For example, 10 strokes score 900. From 24 strokes on, 1500 − 60 × strokes falls below 100 and
// the floor holds (23 strokes score 120).
int MiniGolfEngine::scoreFor(int strokes) { return std::max(100, 1500 - 60 * strokes); }

void MiniGolfEngine::loadHole(int hole)
{
    // An out-of-range hole loads the nearest one, so 0 gives hole 1. strokes_ is not reset and
    // keeps adding up over the course.
    const Hole& layout = course().at(std::size_t(std::clamp(hole, 1, holes) - 1));
    hole_ = std::clamp(hole, 1, holes);
    ballX_ = teeX;
    ballY_ = teeY;
    vx_ = vy_ = 0;
    cupX_ = layout.cupX;
    cupY_ = layout.cupY;
    obstacles_ = layout.blocks;
}

// This is taken as given, with no edge or block check.
void MiniGolfEngine::placeBall(double x, double y, double vx, double vy)
{
    ballX_ = x;
    ballY_ = y;
    vx_ = vx;
    vy_ = vy;
}

bool MiniGolfEngine::isMoving() const { return std::abs(vx_) > restSpeed || std::abs(vy_) > restSpeed; }

// A putt is refused while the ball still moves. A putt of (9, 12) has speed 15 and passes, while
// (9, 11.9) is refused.
bool MiniGolfEngine::putt(double vx, double vy)
{
    if (finished_ || isMoving())
        return false;
    const double speed = std::hypot(vx, vy);
    if (speed < minSpeed)
        return false;
    // Only the length is capped; the direction is kept.
    const double scale = std::min(speed, MiniGolfEngine::maxSpeed) / speed;
    vx_ = vx * scale;
    vy_ = vy * scale;
    ++strokes_;
    return true;
}

void MiniGolfEngine::bounceOffEdges()
{
    games::bounceWithin(ballX_, vx_, edgeLow, edgeRight, bounceKeeps);
    games::bounceWithin(ballY_, vy_, edgeLow, edgeBottom, bounceKeeps);
}

// A touching block turns back the part of the velocity that heads into it, once, and the ball is set on
// the block's surface rather than nudged: a nudge shorter than the overlap left a fast ball inside, where
// every later step reversed it again and it jittered, trapped.
void MiniGolfEngine::bounceOffBlocks()
{
    for (const GolfObstacle& block : obstacles_) {
        // This is the block's nearest point to the ball's centre. The ball touches the block when
        // that point lies closer than the radius.
        const double nearX = std::clamp(ballX_, block.x, block.x + block.w);
        const double nearY = std::clamp(ballY_, block.y, block.y + block.h);
        double dx = ballX_ - nearX, dy = ballY_ - nearY;
        if (dx * dx + dy * dy >= ballRadius * ballRadius)
            continue;
        // The depths are measured to the left, right, top and bottom sides. On a tie, min_element
        // takes the first in that order. A tiny offset stands in as the normal, and the ball is
        // put on that side.
        if (dx == 0 && dy == 0) {
            // The centre is inside: leave by the nearest side.
            const std::array<double, 4> depth { ballX_ - block.x, block.x + block.w - ballX_, ballY_ - block.y,
                block.y + block.h - ballY_ };
            const auto side = std::min_element(depth.begin(), depth.end()) - depth.begin();
            dx = side == 0 ? -1e-9 : side == 1 ? 1e-9 : 0;
            dy = side == 2 ? -1e-9 : side == 3 ? 1e-9 : 0;
            ballX_ = side == 0 ? block.x : side == 1 ? block.x + block.w : ballX_;
            ballY_ = side == 2 ? block.y : side == 3 ? block.y + block.h : ballY_;
        }
        // The larger offset component picks the axis. Velocity is turned back only when it heads
        // into the block, so a ball already leaving is not bounced twice.
        if (std::abs(dx) > std::abs(dy)) {
            if (vx_ * dx < 0)
                vx_ = -vx_ * bounceKeeps;
        } else if (vy_ * dy < 0) {
            vy_ = -vy_ * bounceKeeps;
        }
        const double distance = std::hypot(dx, dy);
        // The nearest point is taken again because the inside case may have moved the ball. The
        // ball is then set exactly one radius out along the normal.
        const double nearXNow = std::clamp(ballX_, block.x, block.x + block.w);
        const double nearYNow = std::clamp(ballY_, block.y, block.y + block.h);
        ballX_ = nearXNow + dx / distance * ballRadius;
        ballY_ = nearYNow + dy / distance * ballRadius;
    }
}

bool MiniGolfEngine::moveBy(double dt)
{
    ballX_ += vx_ * dt;
    ballY_ += vy_ * dt;
    // The edges are checked again after the blocks, since a push out of a block can cross an edge.
    bounceOffEdges();
    bounceOffBlocks();
    bounceOffEdges();
    const double dx = ballX_ - cupX_, dy = ballY_ - cupY_;
    return dx * dx + dy * dy <= cupReachSquared;
}

bool MiniGolfEngine::step(double seconds)
{
    if (finished_ || !isMoving())
        return false;
    // For example, a speed of 300 over a 0.05 s step travels 15 units. That gives ceil(15 / 4) = 4
    // sub-steps of 3.75 units each.
    const double dt = std::clamp(seconds, minStep, maxStep);
    const int parts = std::max(1, int(std::ceil(std::hypot(vx_, vy_) * dt / maxTravel)));
    bool holed = false;
    for (int i = 0; i < parts && !holed; ++i)
        holed = moveBy(dt / parts);
    // True only when the ball drops. The next hole starts at the tee, and the last hole ends the
    // game.
    if (holed) {
        if (hole_ < holes) {
            loadHole(hole_ + 1);
        } else {
            finished_ = true;
            vx_ = vy_ = 0;
        }
        return true;
    }
    vx_ *= friction;
    vy_ *= friction;
    // The ball stops only once both components fall below restSpeed.
    if (std::abs(vx_) < restSpeed && std::abs(vy_) < restSpeed)
        vx_ = vy_ = 0;
    return false;
}

bool MiniGolfEngine::ballOverlapsBlock() const
{
    return std::any_of(obstacles_.begin(), obstacles_.end(), [&](const GolfObstacle& b) {
        const double dx = ballX_ - std::clamp(ballX_, b.x, b.x + b.w), dy = ballY_ - std::clamp(ballY_, b.y, b.y + b.h);
        // The 1e-6 margin keeps a ball that bounceOffBlocks left exactly on a surface from
        // counting as overlapping.
        return dx * dx + dy * dy < ballRadius * ballRadius - 1e-6;
    });
}

} // namespace tavlorin
