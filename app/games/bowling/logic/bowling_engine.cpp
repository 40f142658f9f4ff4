// Ten-pin bowling.
#include "games/bowling/logic/bowling_engine.h"

#include <algorithm>

namespace tavlorin {
namespace {

    // The aim range keeps the waiting ball's centre between 42 and 258 on the 300-wide field,
    // inside the 30 to 270 that the lane walls allow while it rolls.
    constexpr double aimLow = 42;
    constexpr double aimHigh = 258;
    // A bowl's sideways speed is capped at ±140 against 540 up the lane.
    constexpr double curveCap = 140;
    constexpr double bowlSpeed = 540;
    constexpr double laneLow = 30;
    constexpr double laneHigh = 270;
    // Reaches are kept squared because within compares them with squared distances, so no square
    // root is ever taken.
    constexpr double ballReachSquared = 37 * 37;
    constexpr double pinReachSquared = 34 * 34;
    // The ball travels toward y 0, so a roll ends on the step its centre passes above y 20.
    constexpr double pastPinsY = 20;
    constexpr int pinPoints = 15;
    constexpr int strikeBonus = 100;
    constexpr int spareBonus = 50;

    bool within(double ax, double ay, double bx, double by, double reachSquared)
    {
        const double dx = ax - bx, dy = ay - by;
        return dx * dx + dy * dy <= reachSquared;
    }

} // namespace

BowlingEngine::BowlingEngine() { resetFrame(); }

void BowlingEngine::resetFrame()
{
    // The rack is built row by row from the front pin at (150, 128). Row 3 holds x 108, 136, 164
    // and 192 at y 56, and k ends at exactly pinCount.
    std::size_t k = 0;
    for (int row = 0; row < 4; ++row)
        for (int j = 0; j <= row; ++j)
            pins_[k++] = { 150.0 - 14 * row + 28 * j, 128.0 - 24 * row, true };
    // Only the roll restarts here; frame_ is advanced by ballPassed.
    roll_ = 1;
    resetBall();
}

void BowlingEngine::resetBall()
{
    ballX_ = 150;
    ballY_ = startY;
    ballVx_ = ballVy_ = 0;
    rolling_ = false;
}

int BowlingEngine::standingPins() const
{
    return int(std::count_if(pins_.begin(), pins_.end(), [](const BowlingPin& p) { return p.standing; }));
}

void BowlingEngine::setAimX(double x)
{
    if (rolling_ || finished_)
        return;
    ballX_ = std::clamp(x, aimLow, aimHigh);
}

bool BowlingEngine::bowl(double curveVx)
{
    if (rolling_ || finished_)
        return false;
    rolling_ = true;
    // A negative vy sends the ball up the lane toward the pins.
    ballVx_ = std::clamp(curveVx, -curveCap, curveCap);
    ballVy_ = -bowlSpeed;
    return true;
}

void BowlingEngine::ballPassed()
{
    // A clear rack after roll 1 scores 100 and after roll 2 scores 50. Pins left after roll 1 stay
    // down for a second ball, because only the ball is reset.
    const bool allDown = standingPins() == 0;
    if (allDown)
        score_ += roll_ == 1 ? strikeBonus : spareBonus;
    if (!allDown && roll_ == 1) {
        roll_ = 2;
        resetBall();
        return;
    }
    // The tenth frame has no extra rolls: after it the game ends instead of racking again.
    if (frame_ < frames) {
        ++frame_;
        resetFrame();
    } else {
        finished_ = true;
        // rolling_ is cleared so step and bowl stop at once.
        rolling_ = false;
    }
}

int BowlingEngine::step(double seconds)
{
    if (!rolling_ || finished_)
        return 0;
    // dt is clamped, so a 0.1 s frame advances the ball only 0.03 × 540 = 16.2 up the lane.
    const double dt = std::clamp(seconds, minStep, maxStep);
    ballX_ += ballVx_ * dt;
    ballY_ += ballVy_ * dt;
    // Reaching a wall ends the curve, and the ball slides straight along the edge.
    if (ballX_ <= laneLow || ballX_ >= laneHigh) {
        ballX_ = std::clamp(ballX_, laneLow, laneHigh);
        ballVx_ = 0;
    }
    // A pin the ball reaches knocks its neighbours within reach, one level deep.
    int fell = 0;
    for (BowlingPin& pin : pins_) {
        // Neighbours are about 27.8 apart across rows and 28 along a row, both within 34. Pins two
        // places apart in a row are 56 apart, so they survive a single touch.
        if (!pin.standing || !within(pin.x, pin.y, ballX_, ballY_, ballReachSquared))
            continue;
        pin.standing = false;
        ++fell;
        for (BowlingPin& other : pins_) {
            if (other.standing && within(other.x, other.y, pin.x, pin.y, pinReachSquared)) {
                other.standing = false;
                ++fell;
            }
        }
    }
    // A full rack is worth 150, or 250 with the strike bonus.
    score_ += pinPoints * fell;
    // ballPassed runs after this step's pins are counted, so pins felled on the crossing step
    // still count toward a strike. It may also re-rack before step returns.
    if (ballY_ < pastPinsY)
        ballPassed();
    return fell;
}

} // namespace tavlorin
