// Pong against the computer: the player's paddle on the left, the computer's on the right, first to 7 points.
#pragma once

#include "games/common/logic/difficulty.h"

namespace tavlorin {

class PongEngine {
public:
    static constexpr double width = 460;
    static constexpr double height = 300;
    static constexpr double ballRadius = 8;
    static constexpr double paddleHalfHeight = 34;
    static constexpr double paddleWidth = 12;
    static constexpr double playerPaddleX = 24;
    static constexpr double computerPaddleX = 436;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr int pointsToWin = 7;

    explicit PongEngine(games::Difficulty difficulty);

    // The player's paddle centre, held inside the field. Works at any time, also after the match.
    void setLeftY(double y);
    void moveLeft(double dy) { setLeftY(leftY_ + dy); }
    // One step of `seconds` (clamped); true when a point was scored in it. Nothing moves once the match is over.
    bool step(double seconds);

    // The computer's paddle speed in units per second.
    static double computerSpeed(games::Difficulty difficulty);

    games::Difficulty difficulty() const { return difficulty_; }
    double leftY() const { return leftY_; }
    double rightY() const { return rightY_; }
    double ballX() const { return ballX_; }
    double ballY() const { return ballY_; }
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    int playerScore() const { return playerScore_; }
    int aiScore() const { return aiScore_; }
    bool isOver() const { return isOver_; }

    // Places the ball and its velocity (tests and replays set up a rally with it).
    void placeBall(double x, double y, double vx, double vy);
    void setRightY(double y);
    void setScores(int player, int ai);

private:
    void serve(bool towardsComputer);
    bool hitPaddle(double paddleY, double returnX, double direction);

    games::Difficulty difficulty_;
    double leftY_ = height / 2;
    double rightY_ = height / 2;
    double ballX_ = width / 2;
    double ballY_ = height / 2;
    double vx_ = 0;
    double vy_ = 0;
    int playerScore_ = 0;
    int aiScore_ = 0;
    bool isOver_ = false;
};

} // namespace tavlorin
