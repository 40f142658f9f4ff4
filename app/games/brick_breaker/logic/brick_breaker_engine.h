// The brick breaker: a ball between the walls, a paddle along the bottom and a wall of bricks at the top;
// three lives, a bonus for those left when the last brick goes.
#pragma once

#include "games/common/logic/difficulty.h"

#include <vector>

namespace tavlorin {

struct BrickItem {
    double x, y, w, h; // top-left corner and size
    int hits; // hit points left
    int colorIndex; // the row number modulo 6
};

// What one step reports: a brick was hit, and the end if it came.
struct BrickStepResult {
    bool scored = false;
    bool won = false;
    bool lost = false;
    bool operator==(const BrickStepResult&) const = default;
};

class BrickBreakerEngine {
public:
    static constexpr double width = 360;
    static constexpr double height = 500;
    static constexpr double ballRadius = 8;
    static constexpr double paddleTop = 462;
    static constexpr double paddleHeight = 14;
    static constexpr double serveY = 450;
    static constexpr int columns = 7;
    static constexpr int startLives = 3;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;

    explicit BrickBreakerEngine(games::Difficulty difficulty);

    // The paddle centre, held inside the field. Works at any time; the ball only moves in a step.
    void setPaddleX(double x);
    void movePaddle(double dx) { setPaddleX(paddleX + dx); }
    BrickStepResult step(double seconds);

    double paddleWidth() const { return paddleWidth_; }
    double ballSpeed() const { return ballSpeed_; }
    static int rowsFor(games::Difficulty difficulty);

    games::Difficulty difficulty;
    double paddleX = width / 2;
    double ballX = 0, ballY = 0;
    double vx = 0, vy = 0;
    int lives = startLives;
    int score = 0;
    bool isWon = false;
    bool isLost = false;
    std::vector<BrickItem> bricks; // row by row from the top, each row left to right

private:
    void buildBricks();
    void resetBall();

    double paddleWidth_;
    double ballSpeed_;
};

} // namespace tavlorin
