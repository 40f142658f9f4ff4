// Basketball free throws.
#include "games/basketball_shot/logic/basketball_shot_engine.h"

#include "games/common/logic/arcade_physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    // y grows downwards: gravity adds to vy each frame, and a throw has a negative vy.
    constexpr double gravity = 980;
    constexpr double hoopLow = 70;
    constexpr double hoopHigh = 290;
    constexpr double wallLow = 18;
    constexpr double wallHigh = 342;
    constexpr double wallKeeps = 0.7;
    constexpr double basketReach = 36.48;
    constexpr double leftCourtY = 538;
    constexpr double slowestThrow = -80;
    constexpr double maxSideways = 360;
    constexpr double fastestUp = -860;
    constexpr double slowestUp = -320;

} // namespace

BasketballShotEngine::BasketballShotEngine(games::Difficulty difficulty)
    : hoopSpeed_(hoopSpeed(difficulty))
{
    // The ball starts on the spot at rest, not in flight.
    resetBall();
}

double BasketballShotEngine::hoopSpeed(games::Difficulty difficulty)
{
    // A hoop speed of 0 on the lowest difficulty keeps the hoop still; step then skips moving it.
    return games::forDifficulty(std::array { 0.0, 55.0, 95.0, 140.0 }, difficulty);
}

void BasketballShotEngine::resetBall()
{
    ballX_ = spotX;
    ballY_ = spotY;
    ballVx_ = ballVy_ = 0;
    inFlight_ = scoredThisShot_ = false;
}

void BasketballShotEngine::placeBall(double x, double y, double vx, double vy)
{
    ballX_ = x;
    ballY_ = y;
    ballVx_ = vx;
    ballVy_ = vy;
    inFlight_ = true;
}

bool BasketballShotEngine::shoot(double vx, double vy)
{
    // A vy of −80 or greater is refused, so a throw must go up faster than 80; a refused throw
    // does not use a ball.
    if (finished_ || inFlight_ || vy >= slowestThrow)
        return false;
    ballVx_ = std::clamp(vx, -maxSideways, maxSideways);
    // The upward speed is clamped into [−860, −320]: −1000 becomes −860 and −100 becomes −320.
    ballVy_ = std::clamp(vy, fastestUp, slowestUp);
    inFlight_ = true;
    --shotsLeft_;
    return true;
}

bool BasketballShotEngine::step(double seconds)
{
    if (finished_)
        return false;
    // A 0.1 s stall advances the simulation by only 0.03 s, so the ball cannot jump across the rim
    // line in one frame.
    const double dt = std::clamp(seconds, minStep, maxStep);
    if (hoopSpeed_ > 0) {
        hoopX_ += hoopDir_ * hoopSpeed_ * dt;
        // At either end the hoop is pulled back onto the bound and turns round, so it slides
        // between 70 and 290.
        if (hoopX_ < hoopLow) {
            hoopX_ = hoopLow;
            hoopDir_ = 1;
        } else if (hoopX_ > hoopHigh) {
            hoopX_ = hoopHigh;
            hoopDir_ = -1;
        }
    }
    // The hoop keeps sliding while the ball waits on the spot.
    if (!inFlight_)
        return false;

    const double yBefore = ballY_;
    ballVy_ += gravity * dt;
    ballX_ += ballVx_ * dt;
    ballY_ += ballVy_ * dt;
    games::bounceWithin(ballX_, ballVx_, wallLow, wallHigh, wallKeeps);

    bool basket = false;
    // A basket needs the ball to be falling and to cross rimY during this frame, within reach of
    // the hoop's centre; scoredThisShot_ lets each throw score only once.
    if (!scoredThisShot_ && ballVy_ > 0 && yBefore <= rimY && ballY_ >= rimY && std::abs(ballX_ - hoopX_) <= basketReach) {
        scoredThisShot_ = true;
        // The streak bonus comes before the increment: the third basket in a row earns 100 + 50 ×
        // 2 = 200.
        score_ += 100 + 50 * streak_;
        ++streak_;
        basket = true;
    }
    // The ball falls on through the net and off the court before the next one comes.
    if (ballY_ > leftCourtY) {
        // A ball that leaves the court without scoring breaks the streak.
        if (!scoredThisShot_)
            streak_ = 0;
        if (shotsLeft_ > 0)
            resetBall();
        else
            finished_ = true;
    }
    return basket;
}

} // namespace tavlorin
