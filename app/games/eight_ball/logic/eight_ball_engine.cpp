// One-player eight ball.
#include "games/eight_ball/logic/eight_ball_engine.h"

#include "games/common/logic/arcade_physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    // Shots slower than this are refused rather than played softly.
    constexpr double minSpeed = 15;
    // A ball is stopped once both velocity parts fall below 4, and it counts as moving only while
    // one part is above 4.
    constexpr double restSpeed = 4;
    // Ball centres bounce inside 23..297 across and 23..477 down the 320 by 500 table.
    constexpr double cushionLow = 23;
    constexpr double cushionRight = 297;
    constexpr double cushionBottom = 477;
    constexpr double cushionBounce = 0.9;
    // Two balls touch when their centres are 22 apart.
    constexpr double contact = 2 * EightBallEngine::ballRadius;
    constexpr double restitution = 0.96;
    // A ball drops when its centre comes within 20 units of a pocket's centre.
    constexpr double pocketReachSquared = 400;
    constexpr int cueFoul = 50;
    constexpr int ballPoints = 120;
    constexpr int eightPoints = 400;

    // Rack order 1, 2, 3, 4, 8, 5, 6 in lattice steps from the apex.
    struct RackPlace {
        int number;
        double u;
        double v;
    };
    // Example: ball 4 sits at (160 - 23.32, 140 - 1.76 * 23.32), about (136.7, 99.0); neighbours
    // are at least 23.32 apart, more than the 22 contact distance.
    constexpr std::array<RackPlace, 7> rack { { { 1, 0, 0 }, { 2, -0.5, -0.88 }, { 3, 0.5, -0.88 }, { 4, -1, -1.76 },
        { 8, 0, -1.76 }, { 5, 1, -1.76 }, { 6, 0, -2.64 } } };

} // namespace

EightBallEngine::EightBallEngine(games::Difficulty difficulty)
    : friction_(frictionPerStep(difficulty))
{
    // The cue ball must stay first in the list, because cueBall() and shoot both use the front
    // element.
    balls_.push_back({ 0, cueSpotX, cueSpotY });
    for (const RackPlace& place : rack)
        balls_.push_back({ place.number, 160 + 23.32 * place.u, 140 + 23.32 * place.v });
}

double EightBallEngine::frictionPerStep(games::Difficulty difficulty)
{
    // Lower factors slow the balls sooner; one factor is applied on each step.
    return games::forDifficulty(std::array { 0.986, 0.984, 0.982, 0.98 }, difficulty);
}

bool EightBallEngine::isMoving() const
{
    return std::any_of(balls_.begin(), balls_.end(),
        [](const PoolBall& b) { return !b.pocketed && (std::abs(b.vx) > restSpeed || std::abs(b.vy) > restSpeed); });
}

bool EightBallEngine::shoot(double vx, double vy)
{
    if (won_ || lost_ || isMoving())
        return false;
    const double speed = std::hypot(vx, vy);
    if (speed < minSpeed)
        return false;
    // Example: a shot of (900, 1200) has speed 1500 and is scaled by 0.48 to (432, 576), a speed
    // of 720; slower shots keep their velocity.
    const double scale = std::min(speed, EightBallEngine::maxSpeed) / speed;
    balls_.front().vx = vx * scale;
    balls_.front().vy = vy * scale;
    return true;
}

void EightBallEngine::slowAndBounce(PoolBall& ball) const
{
    ball.vx *= friction_;
    ball.vy *= friction_;
    if (std::abs(ball.vx) < restSpeed && std::abs(ball.vy) < restSpeed)
        ball.vx = ball.vy = 0;
    games::bounceWithin(ball.x, ball.vx, cushionLow, cushionRight, cushionBounce);
    games::bounceWithin(ball.y, ball.vy, cushionLow, cushionBottom, cushionBounce);
}

// Each touching pair once, in list order; the pair is pushed apart evenly and trades the approaching part
// of its velocity along the line of centres.
void EightBallEngine::collidePairs()
{
    for (std::size_t i = 0; i < balls_.size(); ++i) {
        for (std::size_t j = i + 1; j < balls_.size(); ++j) {
            PoolBall& a = balls_[i];
            PoolBall& b = balls_[j];
            if (a.pocketed || b.pocketed)
                continue;
            const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
            // Pairs whose centres almost coincide are skipped, since no line of centres can be
            // formed for them.
            if (squared >= contact * contact || squared <= 0.001)
                continue;
            const double distance = std::sqrt(squared), nx = dx / distance, ny = dy / distance;
            // Each ball moves back half the overlap, so the pair ends exactly 22 apart.
            const double overlap = (contact - distance) / 2;
            a.x -= overlap * nx;
            a.y -= overlap * ny;
            b.x += overlap * nx;
            b.y += overlap * ny;
            // Only a pair closing along the line of centres trades velocity; a separating pair
            // keeps its velocities.
            const double approach = (a.vx - b.vx) * nx + (a.vy - b.vy) * ny;
            if (approach <= 0)
                continue;
            // Example: with a moving at 100 along the line and b at rest, 96 passes to b and a
            // keeps 4.
            const double exchange = restitution * approach;
            a.vx -= exchange * nx;
            a.vy -= exchange * ny;
            b.vx += exchange * nx;
            b.vy += exchange * ny;
        }
    }
}

bool EightBallEngine::dropInPockets()
{
    bool dropped = false;
    for (PoolBall& ball : balls_) {
        if (ball.pocketed)
            continue;
        const bool inReach = std::any_of(std::begin(pockets), std::end(pockets), [&](const double* p) {
            const double dx = ball.x - p[0], dy = ball.y - p[1];
            return dx * dx + dy * dy <= pocketReachSquared;
        });
        if (!inReach)
            continue;
        dropped = true;
        if (ball.number == 0) {
            // A pocketed cue ball comes back to its spot at rest and costs 50 points, never
            // dropping the score below 0.
            ball = { 0, cueSpotX, cueSpotY };
            score_ = std::max(0, score_ - cueFoul);
        } else if (ball.number == 8) {
            ball.pocketed = true;
            // Potting the 8 while any numbered ball remains loses; potting it last adds 400 and
            // wins.
            const bool othersLeft = std::any_of(
                balls_.begin(), balls_.end(), [](const PoolBall& b) { return b.number != 0 && b.number != 8 && !b.pocketed; });
            if (othersLeft) {
                lost_ = true;
            } else {
                won_ = true;
                score_ += eightPoints;
            }
        } else {
            ball.pocketed = true;
            score_ += ballPoints;
        }
    }
    return dropped;
}

bool EightBallEngine::step(double seconds)
{
    if (won_ || lost_)
        return false;
    // The frame time is clamped to 0.001..0.03, so a long pause moves the balls at most 0.03
    // seconds' worth.
    const double dt = std::clamp(seconds, minStep, maxStep);
    for (PoolBall& ball : balls_) {
        if (ball.pocketed)
            continue;
        ball.x += ball.vx * dt;
        ball.y += ball.vy * dt;
        slowAndBounce(ball);
    }
    // All balls move first, then touching pairs are separated, then pockets are checked, so a ball
    // pushed by a collision can still drop in the same step.
    collidePairs();
    return dropInPockets();
}

} // namespace tavlorin
