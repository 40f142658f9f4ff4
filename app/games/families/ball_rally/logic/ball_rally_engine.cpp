// Ball rally rules, on a fixed step of 0.016 seconds.
#include "games/families/ball_rally/logic/ball_rally_engine.h"

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    // 38 is half of paddleWidth, so a paddle's centre kept within 38 and 282 (width minus 38)
    // keeps the whole paddle on the court.
    constexpr double minPaddleX = 38;
    constexpr double maxPaddleX = 282;
    // The cap on vertical speed that each paddle hit's speed-up runs into.
    constexpr double maxVy = 420;
}

// With the defaults, 230 × 0.62 = 142.6 units a second, below the cap of 170.
double BallRallyEngine::aiSpeed() const { return std::min(config_.ballSpeed * config_.aiSpeedShare, maxAiSpeed); }

BallRallyConfig ballRallyForLevel(const BallRallyConfig& config, int level)
{
    BallRallyConfig scaled = config;
    // The share of the level's growth the serve takes: none up to heldServeMax, all from grownServeMin on.
    const double serveShare = std::clamp((config.ballSpeed - BallRallyEngine::heldServeMax)
            / (BallRallyEngine::grownServeMin - BallRallyEngine::heldServeMax),
        0.0, 1.0);
    // serveShare runs from 0 at a serve of 200 to 1 at 220: a serve of 230 gives 1 and at level 5
    // becomes 230 × 1.1 = 253, while 210 gives a share of 0.5.
    scaled.ballSpeed = config.ballSpeed * (1 + 0.025 * serveShare * (level - 1));
    // The first level's paddle speed is fixed from the unscaled serve, so a level's paddle grows
    // from it rather than from the scaled serve.
    const double firstLevelAi = std::min(config.ballSpeed * config.aiSpeedShare, BallRallyEngine::firstLevelMaxAiSpeed);
    const double aiGrowth = 0.005 + 0.015 * (1 - serveShare);
    // The cap rises from heldServeMaxAiSpeed to maxAiSpeed with the cube of serveShare, so an
    // in-between serve stays near the lower cap.
    const double aiCap = BallRallyEngine::heldServeMaxAiSpeed
        + serveShare * serveShare * serveShare * (BallRallyEngine::maxAiSpeed - BallRallyEngine::heldServeMaxAiSpeed);
    // The paddle speed is stored as a share of the scaled serve so aiSpeed() gives it back: with
    // the defaults at level 5, min(142.6 × 1.02, 170) = 145.452, and 145.452 / 253 is about 0.575.
    scaled.aiSpeedShare = std::min(firstLevelAi * (1 + aiGrowth * (level - 1)), aiCap) / scaled.ballSpeed;
    return scaled;
}

BallRallyEngine::BallRallyEngine(BallRallyConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    // The constructor sets up a whole match through reset, including the first serve.
    reset();
}

void BallRallyEngine::reset()
{
    playerX_ = 160;
    aiX_ = 160;
    playerPoints_ = 0;
    aiPoints_ = 0;
    score_ = 0;
    won_ = false;
    lost_ = false;
    // A match always opens with a serve toward the player.
    serve(true);
}

void BallRallyEngine::serve(bool towardPlayer)
{
    ballX_ = 160;
    ballY_ = 210;
    // The angle is within ±0.4 radians of straight up or down for nextDouble between 0 and 1.
    const double angle = 0.8 * random_.nextDouble() - 0.4;
    ballVx_ = std::sin(angle) * config_.ballSpeed;
    // sin and cos split ballSpeed between the axes, so each serve leaves at exactly ballSpeed;
    // toward the player means down the court.
    ballVy_ = std::cos(angle) * config_.ballSpeed * (towardPlayer ? 1 : -1);
}

// The target is clamped, so a pointer or key beyond the court stops at the edge.
void BallRallyEngine::movePlayer(double x) { playerX_ = std::clamp(x, minPaddleX, maxPaddleX); }

void BallRallyEngine::step()
{
    // Once the match is decided, step changes nothing until reset.
    if (won_ || lost_)
        return;
    const double dt = fixedStepSeconds;
    ballX_ += ballVx_ * dt;
    ballY_ += ballVy_ * dt;
    // The ball is put back on the wall and its x speed turned inward by sign, so it can't stay
    // stuck past a wall.
    if (ballX_ <= ballRadius) {
        ballX_ = ballRadius;
        ballVx_ = std::abs(ballVx_);
    } else if (ballX_ >= width - ballRadius) {
        ballX_ = width - ballRadius;
        ballVx_ = -std::abs(ballVx_);
    }
    // The computer's paddle stops within 6 units of the ball, which keeps it from jittering around
    // the ball's x.
    if (std::abs(aiX_ - ballX_) > 6) {
        const double move = aiSpeed() * dt;
        aiX_ = std::clamp(aiX_ + (ballX_ > aiX_ ? move : -move), minPaddleX, maxPaddleX);
    }
    // 48 is half the paddle plus the ball's radius; only a ball moving down can be returned, so it
    // is never met twice on one pass.
    if (ballVy_ > 0 && ballY_ >= 386 && ballY_ <= 402 && std::abs(ballX_ - playerX_) <= 48) {
        ballY_ = 386;
        ballVy_ = -std::min(std::abs(ballVy_) * 1.04, maxVy);
        // The outgoing x speed follows where the ball struck: 19 units right of centre gives 19 /
        // 38 × 220 = 110, and a hit 48 off gives about 278.
        ballVx_ = (ballX_ - playerX_) / 38 * 220;
        score_ += 25;
    }
    // The computer's return mirrors the player's with a 3% speed-up and factor 200, and adds no
    // score.
    if (ballVy_ < 0 && ballY_ >= 18 && ballY_ <= 34 && std::abs(ballX_ - aiX_) <= 48) {
        ballY_ = 34;
        ballVy_ = std::min(std::abs(ballVy_) * 1.03, maxVy);
        ballVx_ = (ballX_ - aiX_) / 38 * 200;
    }
    // A ball past the top is the player's point, worth 150, and the next serve goes toward the
    // player again.
    if (ballY_ < 0) {
        ++playerPoints_;
        score_ += 150;
        if (playerPoints_ < config_.targetPoints)
            serve(true);
        else
            won_ = true;
    } else if (ballY_ > height) {
        // A ball past the bottom is the computer's point; it adds nothing to score_ and the next
        // serve goes up the court.
        ++aiPoints_;
        if (aiPoints_ < config_.targetPoints)
            serve(false);
        else
            lost_ = true;
    }
}

} // namespace tavlorin::families
