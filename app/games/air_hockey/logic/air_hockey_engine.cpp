// Air hockey against the computer.
#include "games/air_hockey/logic/air_hockey_engine.h"

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    constexpr double centreX = AirHockeyEngine::width / 2;
    constexpr double centreY = AirHockeyEngine::height / 2;
    constexpr double malletMin = AirHockeyEngine::malletRadius;
    constexpr double malletMaxX = AirHockeyEngine::width - AirHockeyEngine::malletRadius;
    constexpr double computerWaitY = 83.2;
    constexpr double contactSquared = 39.0 * 39.0;
    constexpr double placedAfterContact = 40;
    constexpr double backOffSeconds = 0.5;
    constexpr double friction = 0.996; // per step, not per second
    constexpr double minHitSpeed = 320;
    constexpr double maxHitSpeed = 560;

} // namespace

AirHockeyEngine::AirHockeyEngine(games::Difficulty difficulty)
    : difficulty_(difficulty)
{
    resetPuck();
}

double AirHockeyEngine::computerSpeed(games::Difficulty difficulty)
{
    switch (difficulty) {
    case games::Difficulty::easy:
        return 150;
    case games::Difficulty::normal:
        return 220;
    case games::Difficulty::hard:
        return 290;
    case games::Difficulty::expert:
        return 360;
    }
    return 220;
}

void AirHockeyEngine::movePlayer(double x, double y)
{
    playerX_ = std::clamp(x, malletMin, malletMaxX);
    playerY_ = std::clamp(y, centreY + malletRadius, height - malletRadius);
}

void AirHockeyEngine::placePuck(double x, double y, double vx, double vy)
{
    puckX_ = x;
    puckY_ = y;
    puckVx_ = vx;
    puckVy_ = vy;
}

void AirHockeyEngine::placeComputer(double x, double y)
{
    aiX_ = x;
    aiY_ = y;
}

void AirHockeyEngine::setGoals(int player, int ai)
{
    playerGoals_ = player;
    aiGoals_ = ai;
}

// Every serve is the same: from the centre towards the player's end and to the right.
void AirHockeyEngine::resetPuck() { placePuck(centreX, centreY, 120, 180); }

void AirHockeyEngine::goalFor(int& goals)
{
    if (++goals >= goalsToWin)
        isOver_ = true;
    else
        resetPuck();
}

// A hit sends the puck straight away from the mallet's centre; the mallet's own motion does not enter. A
// puck between the mallet and a wall stays against the wall (the next step bounces it off), never beyond it;
// the answer says whether it was held there.
bool AirHockeyEngine::collideMallet(double mx, double my)
{
    const double dx = puckX_ - mx, dy = puckY_ - my, q = dx * dx + dy * dy;
    if (q >= contactSquared || q <= 0.001)
        return false;
    const double d = std::sqrt(q), nx = dx / d, ny = dy / d;
    const double speed = std::clamp(1.05 * std::hypot(puckVx_, puckVy_), minHitSpeed, maxHitSpeed);
    const double x = mx + placedAfterContact * nx, y = my + placedAfterContact * ny;
    placePuck(std::clamp(x, puckRadius, width - puckRadius), std::clamp(y, puckRadius, height - puckRadius), nx * speed,
        ny * speed);
    return puckX_ != x || puckY_ != y;
}

bool AirHockeyEngine::step(double seconds)
{
    if (isOver_)
        return false;
    const double dt = std::clamp(seconds, minStep, maxStep);

    // The computer waits near its goal, following the puck sideways, until the puck enters its half. After
    // pinning the puck against a wall it backs off to its goal for a moment: pressing on would hold the puck
    // there for good, and the puck needs the room to come off the wall.
    const bool backingOff = computerBackOff_ > 0;
    computerBackOff_ = std::max(0.0, computerBackOff_ - dt);
    const double targetX = backingOff ? centreX : std::clamp(puckX_, malletMin, malletMaxX);
    const double targetY
        = std::clamp(puckY_ >= centreY || backingOff ? computerWaitY : puckY_, malletMin, centreY - malletRadius);
    const double dx = targetX - aiX_, dy = targetY - aiY_, d = std::hypot(dx, dy);
    if (d > 2) {
        const double move = std::min(d, computerSpeed(difficulty_) * dt);
        aiX_ += dx / d * move;
        aiY_ += dy / d * move;
    }

    puckX_ += puckVx_ * dt;
    puckY_ += puckVy_ * dt;
    puckVx_ *= friction;
    puckVy_ *= friction;

    if (puckX_ - puckRadius < 0) {
        puckX_ = puckRadius;
        puckVx_ = std::abs(puckVx_);
    } else if (puckX_ + puckRadius > width) {
        puckX_ = width - puckRadius;
        puckVx_ = -std::abs(puckVx_);
    }

    bool scored = false;
    const bool inMouth = std::abs(puckX_ - centreX) < goalHalfWidth;
    if (puckY_ - puckRadius < 0) {
        if (inMouth) {
            goalFor(playerGoals_);
            scored = true;
        } else {
            puckY_ = puckRadius;
            puckVy_ = std::abs(puckVy_);
        }
    } else if (puckY_ + puckRadius > height) {
        if (inMouth) {
            goalFor(aiGoals_);
            scored = true;
        } else {
            puckY_ = height - puckRadius;
            puckVy_ = -std::abs(puckVy_);
        }
    }

    collideMallet(playerX_, playerY_);
    if (collideMallet(aiX_, aiY_))
        computerBackOff_ = backOffSeconds;
    return scored;
}

} // namespace tavlorin
