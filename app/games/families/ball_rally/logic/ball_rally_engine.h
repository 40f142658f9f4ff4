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

// The copy the view plays. From the family's own pace (grownServeMin) up, the serve speed (unrounded) is
// scaled by level with the factor 0.025, and the computer's paddle, from its first level's speed, with the
// factor 0.005 only. A paddle that kept pace with the serve would meet every return but those off the
// paddle's very end from about level 10 on, and a rally would run on without a point; one that gained less
// than the serve lost ground to it, and a faster ball beat it sooner, so from about level 10 a return angled
// across the court won points more easily with every level.
// A slower serve (heldServeMax or less) keeps its speed on every level and the computer's paddle gains 0.02
// a level instead, up to heldServeMaxAiSpeed: a return angled off a slow ball crosses the court more than once
// on its way up, and the faster such a ball came the less of the court it crossed and the further from a
// paddle that chases it it landed, so a return angled away from the paddle won points more easily with every
// level, while a paddle gaining on a ball that stays slow meets more of every return. Between the two the
// serve takes its share of the growth and the paddle the rest.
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
    // Serve speeds whose levels keep the ball's speed and grow the computer's paddle (see ballRallyForLevel),
    // and those whose levels grow the ball; the built-in entries serve at 225 to 250.
    static constexpr double heldServeMax = 200;
    static constexpr double grownServeMin = 220;
    // The computer's paddle on a held serve runs no faster: against a ball of 200 a faster one meets so many
    // returns that a match of 7 points outlasts two minutes more often than not.
    static constexpr double heldServeMaxAiSpeed = 140;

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
