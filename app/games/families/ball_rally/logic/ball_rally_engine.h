// Ball rally: a paddle rally against the computer on an upright court of 320 × 420 units; the first side to
// reach the target points wins.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>

namespace tavlorin::families {

struct BallRallyConfig {
    int targetPoints = 5;
    double ballSpeed = 230;
    // The computer's paddle speed as a share of ballSpeed.
    double aiSpeedShare = 0.62;
    std::uint32_t accentColor = 0xFF3B82F6;
    std::uint32_t courtColor = 0xFF0F172A;
    std::string icon = "view_week_rounded"; // never drawn
};

// The copy the view plays: the serve speed (unrounded) scaled by level with the factor 0.025, and the
// computer's paddle, from its first level's speed, with the factor 0.005 only. A paddle that kept pace with
// the serve would meet every return but those off the paddle's very end from about level 10 on, and a rally
// would run on without a point; one that gained less than the serve lost ground to it, and a faster ball beat
// it sooner, so from about level 10 a return angled across the court won points more easily with every level.
BallRallyConfig ballRallyForLevel(const BallRallyConfig& config, int level);

class BallRallyEngine {
public:
    static constexpr double width = 320;
    static constexpr double height = 420;
    static constexpr double aiY = 24;
    static constexpr double playerY = 394;
    static constexpr double paddleWidth = 76;
    static constexpr double paddleHeight = 14;
    static constexpr double ballRadius = 10;
    // The computer's paddle never runs faster than this. On the high levels, and on every level of a remote
    // game serving up to twice as fast, rallies run at the ball's top speed of 420 a second; there a faster
    // paddle meets so many returns angled off the paddle's outer part that a match of a remote game's default
    // 7 points outlasts two minutes more often than not, even for a hand that never loses a point. A first
    // level's paddle runs at most firstLevelMaxAiSpeed, so a fast remote game still gains over its first
    // levels.
    static constexpr double maxAiSpeed = 170;
    static constexpr double firstLevelMaxAiSpeed = 165;

    BallRallyEngine(BallRallyConfig config, std::uint64_t seed);

    void reset();
    void movePlayer(double x);
    void step();

    const BallRallyConfig& config() const { return config_; }
    // Units a second the computer's paddle moves.
    double aiSpeed() const;
    double playerX() const { return playerX_; }
    double aiX() const { return aiX_; }
    void setAiX(double x) { aiX_ = x; }
    double ballX() const { return ballX_; }
    double ballY() const { return ballY_; }
    double ballVx() const { return ballVx_; }
    double ballVy() const { return ballVy_; }
    void setBall(double x, double y, double vx, double vy) { ballX_ = x, ballY_ = y, ballVx_ = vx, ballVy_ = vy; }
    int playerPoints() const { return playerPoints_; }
    int aiPoints() const { return aiPoints_; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    void serve(bool towardPlayer);

    BallRallyConfig config_;
    SeededRandom random_;
    double playerX_ = 160;
    double aiX_ = 160;
    double ballX_ = 160;
    double ballY_ = 210;
    double ballVx_ = 0;
    double ballVy_ = 0;
    int playerPoints_ = 0;
    int aiPoints_ = 0;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
