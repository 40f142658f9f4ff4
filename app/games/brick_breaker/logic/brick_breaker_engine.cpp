// The brick breaker.
#include "games/brick_breaker/logic/brick_breaker_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavlorin {
namespace {

    // After a paddle bounce the ball is set to y 453, so its bottom edge (461) sits just above the
    // paddle top (462).
    constexpr double bounceY = 453;
    // Seven bricks fill 6 to 354 across the 360 field. The pitch is about 50.57 and each brick
    // about 44.57 wide; rows are 26 apart and 20 high, starting at y 46.
    constexpr double brickLeft = 6, brickTop = 46, brickPitchX = 354.0 / 7, brickPitchY = 26, brickGap = 6, brickHeight = 20;
    constexpr int hitScore = 20, breakScore = 50, lifeBonus = 200;

} // namespace

BrickBreakerEngine::BrickBreakerEngine(games::Difficulty difficulty)
    : difficulty(difficulty)
    , paddleWidth_(games::forDifficulty(std::array { 112.0, 92.0, 78.0, 66.0 }, difficulty))
    , ballSpeed_(games::forDifficulty(std::array { 270.0, 330.0, 390.0, 450.0 }, difficulty))
{
    buildBricks();
    resetBall();
}

int BrickBreakerEngine::rowsFor(games::Difficulty difficulty) { return games::forDifficulty(std::array { 4, 5, 6, 7 }, difficulty); }

void BrickBreakerEngine::buildBricks()
{
    bricks.clear();
    const int rows = rowsFor(difficulty);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // On expert only the top two rows need two hits.
            const int hits = difficulty == games::Difficulty::expert && i < 2 ? 2 : 1;
            bricks.push_back({ brickLeft + brickPitchX * j, brickTop + brickPitchY * i, brickPitchX - brickGap, brickHeight, hits, i % 6 });
        }
}

// The serve leaves the paddle at once, up and to the right; there is no wait for the player.
void BrickBreakerEngine::resetBall()
{
    ballX = paddleX;
    ballY = serveY;
    // The serve leaves at −60°. At speed 270 that gives vx 135 and vy about −233.8, upward because
    // y grows down the field.
    vx = std::cos(-std::numbers::pi / 3) * ballSpeed_;
    vy = std::sin(-std::numbers::pi / 3) * ballSpeed_;
}

// The paddle's centre is clamped so it never leaves the field: a 112-wide paddle is held between
// 56 and 304.
void BrickBreakerEngine::setPaddleX(double x) { paddleX = std::clamp(x, paddleWidth_ / 2, width - paddleWidth_ / 2); }

BrickStepResult BrickBreakerEngine::step(double seconds)
{
    if (isWon || isLost)
        return { false, isWon, isLost };
    const double dt = std::clamp(seconds, minStep, maxStep);
    ballX += vx * dt;
    ballY += vy * dt;

    // The wall bounces set the sign with abs, so a ball already heading back inward is never
    // flipped out again.
    if (ballX - ballRadius < 0) {
        ballX = ballRadius;
        vx = std::abs(vx);
    } else if (ballX + ballRadius > width) {
        ballX = width - ballRadius;
        vx = -std::abs(vx);
    }
    // There is no bottom wall; a ball that falls past the paddle is handled as a lost life below.
    if (ballY - ballRadius < 0) {
        ballY = ballRadius;
        vy = std::abs(vy);
    }

    // Only a falling ball bounces, so one rising through the paddle's height is let go.
    const double reach = paddleWidth_ / 2 + ballRadius;
    if (vy > 0 && ballY + ballRadius >= paddleTop && ballY - ballRadius <= paddleTop + paddleHeight
        && ballX >= paddleX - reach && ballX <= paddleX + reach) {
        // The hit point across the paddle, from −1 to 1, steers the ball between −150° and −30°. A
        // centre hit goes straight up, and the speed is reset to ballSpeed_.
        const double offset = std::clamp((ballX - paddleX) / (paddleWidth_ / 2), -1.0, 1.0);
        const double angle = -std::numbers::pi / 2 + std::numbers::pi / 3 * offset;
        vx = std::cos(angle) * ballSpeed_;
        vy = std::sin(angle) * ballSpeed_;
        ballY = bounceY;
    }

    bool scored = false;
    // At most one brick is hit per step. The loop breaks right after erase, so the invalidated
    // iterator is never advanced.
    for (auto brick = bricks.begin(); brick != bricks.end(); ++brick) {
        const double nearX = std::clamp(ballX, brick->x, brick->x + brick->w);
        const double nearY = std::clamp(ballY, brick->y, brick->y + brick->h);
        const double dx = std::abs(ballX - nearX), dy = std::abs(ballY - nearY);
        if (dx * dx + dy * dy > ballRadius * ballRadius)
            continue;
        // A deeper side overlap flips vx. Otherwise, including ties, the hit counts as top or
        // bottom and vy flips.
        if (dx > dy)
            vx = -vx;
        else
            vy = -vy;
        if (--brick->hits > 0) {
            score += hitScore;
        } else {
            bricks.erase(brick);
            score += breakScore;
        }
        scored = true;
        break;
    }

    // The win is checked before the fall, so clearing the last brick can't be undone by the same
    // step. Each life left adds 200, so two lives add 400.
    if (bricks.empty()) {
        isWon = true;
        score += lifeBonus * lives;
    } else if (ballY - ballRadius > height) {
        if (--lives > 0)
            resetBall();
        else
            isLost = true;
    }
    return { scored, isWon, isLost };
}

} // namespace tavlorin
