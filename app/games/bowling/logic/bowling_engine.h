// Ten-pin bowling from above: ten frames of at most two rolls, 15 a pin, a strike or spare bonus that does
// not wait for later rolls. Always won after the tenth frame; nothing is random.
#pragma once

#include <array>

namespace tavlorin {

struct BowlingPin {
    double x;
    double y;
    bool standing;
};

class BowlingEngine {
public:
    static constexpr double width = 300;
    static constexpr double height = 500;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr double startY = 452;
    static constexpr double ballRadius = 18;
    static constexpr double pinRadius = 9;
    static constexpr int frames = 10;
    static constexpr int pinCount = 10;

    BowlingEngine();

    // Moves the waiting ball across the foul line; ignored while a ball rolls or after the game.
    void setAimX(double x);
    // Sends the ball up the lane with a sideways curve; refused while a ball rolls or after the game.
    bool bowl(double curveVx = 0);
    // One frame (clamped); how many pins fell in it.
    int step(double seconds);

    const std::array<BowlingPin, pinCount>& pins() const { return pins_; }
    int standingPins() const;
    double ballX() const { return ballX_; }
    double ballY() const { return ballY_; }
    double ballVx() const { return ballVx_; }
    double ballVy() const { return ballVy_; }
    bool rolling() const { return rolling_; }
    int frame() const { return frame_; }
    int roll() const { return roll_; }
    int score() const { return score_; }
    bool finished() const { return finished_; }

private:
    void resetFrame();
    void resetBall();
    void ballPassed();

    std::array<BowlingPin, pinCount> pins_ {};
    double ballX_ = 150;
    double ballY_ = startY;
    double ballVx_ = 0;
    double ballVy_ = 0;
    bool rolling_ = false;
    int frame_ = 1;
    int roll_ = 1;
    int score_ = 0;
    bool finished_ = false;
};

} // namespace tavlorin
