// Pong against the computer.
#include "games/pong/logic/pong_engine.h"

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    constexpr double serveSpeedX = 270;
    constexpr double serveSpeedY = 110;
    constexpr double speedUp = 1.06;
    constexpr double speedCap = 520;
    constexpr double hitReach = 42; // half the paddle plus the ball
    constexpr double returnSpeedY = 280; // at the paddle's edge
    constexpr double computerDeadZone = 4;

    double clampPaddle(double y) { return std::clamp(y, PongEngine::paddleHalfHeight, PongEngine::height - PongEngine::paddleHalfHeight); }

} // namespace

PongEngine::PongEngine(games::Difficulty difficulty)
    : difficulty_(difficulty)
{
    serve(true);
}

double PongEngine::computerSpeed(games::Difficulty difficulty)
{
    switch (difficulty) {
    case games::Difficulty::easy:
        return 145;
    case games::Difficulty::normal:
        return 210;
    case games::Difficulty::hard:
        return 275;
    case games::Difficulty::expert:
        return 340;
    }
    return 210;
}

void PongEngine::setLeftY(double y) { leftY_ = clampPaddle(y); }
void PongEngine::setRightY(double y) { rightY_ = clampPaddle(y); }

void PongEngine::placeBall(double x, double y, double vx, double vy)
{
    ballX_ = x;
    ballY_ = y;
    vx_ = vx;
    vy_ = vy;
}

void PongEngine::setScores(int player, int ai)
{
    playerScore_ = player;
    aiScore_ = ai;
}

// Every serve starts at the centre, goes downward, and goes to the side that conceded.
void PongEngine::serve(bool towardsComputer)
{
    placeBall(width / 2, height / 2, towardsComputer ? serveSpeedX : -serveSpeedX, serveSpeedY);
}

// The ball leaves at an angle set by where it met the paddle, a little faster each time up to the cap.
bool PongEngine::hitPaddle(double paddleY, double returnX, double direction)
{
    const double e = ballY_ - paddleY;
    if (std::abs(e) > hitReach)
        return false;
    ballX_ = returnX;
    vx_ = direction * std::min(std::abs(vx_) * speedUp, speedCap);
    vy_ = e / paddleHalfHeight * returnSpeedY;
    return true;
}

bool PongEngine::step(double seconds)
{
    if (isOver_)
        return false;
    const double dt = std::clamp(seconds, minStep, maxStep);

    const double d = ballY_ - rightY_;
    if (std::abs(d) > computerDeadZone)
        rightY_ = clampPaddle(rightY_ + std::copysign(std::min(std::abs(d), computerSpeed(difficulty_) * dt), d));

    ballX_ += vx_ * dt;
    ballY_ += vy_ * dt;
    if (ballY_ - ballRadius < 0) {
        ballY_ = ballRadius;
        vy_ = std::abs(vy_);
    } else if (ballY_ + ballRadius > height) {
        ballY_ = height - ballRadius;
        vy_ = -std::abs(vy_);
    }

    // Each paddle catches the ball's centre in a band 26 units deep; the clamped step (at most 15.6 units at
    // the speed cap) cannot jump over it. A caught ball goes back out clear of the band's inner edge.
    const double playerInner = playerPaddleX + paddleWidth, computerInner = computerPaddleX - paddleWidth;
    if (vx_ < 0 && ballX_ - ballRadius <= playerInner && ballX_ >= playerPaddleX - paddleWidth / 2)
        hitPaddle(leftY_, playerInner + ballRadius, 1);
    if (vx_ > 0 && ballX_ + ballRadius >= computerInner && ballX_ <= computerPaddleX + paddleWidth / 2)
        hitPaddle(rightY_, computerInner - ballRadius, -1);

    if (ballX_ < -ballRadius) {
        if (++aiScore_ >= pointsToWin)
            isOver_ = true;
        else
            serve(true);
        return true;
    }
    if (ballX_ > width + ballRadius) {
        if (++playerScore_ >= pointsToWin)
            isOver_ = true;
        else
            serve(false);
        return true;
    }
    return false;
}

} // namespace tavlorin
