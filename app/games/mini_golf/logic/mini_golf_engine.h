// Mini golf: five fixed holes putted with a pull; the strokes of all five add up and the score falls with
// each one. Always won once the fifth hole is holed; nothing is random.
#pragma once

#include <vector>

namespace tavlorin {

struct GolfObstacle {
    double x;
    double y;
    double w;
    double h;
};

class MiniGolfEngine {
public:
    static constexpr double width = 340;
    static constexpr double height = 500;
    static constexpr double ballRadius = 10;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    // A faster shot is slowed to this.
    static constexpr double maxSpeed = 680;
    static constexpr int holes = 5;
    static constexpr double teeX = 170;
    static constexpr double teeY = 440;

    MiniGolfEngine();

    // Starts the ball; refused after the course, while the ball rolls, or below a speed of 15.
    bool putt(double vx, double vy);
    // One frame (clamped); true when the ball dropped into the cup in it.
    bool step(double seconds);

    // The score after `strokes` putts.
    static int scoreFor(int strokes);
    int score() const { return scoreFor(strokes_); }

    int hole() const { return hole_; }
    int strokes() const { return strokes_; }
    bool finished() const { return finished_; }
    bool isMoving() const;
    double ballX() const { return ballX_; }
    double ballY() const { return ballY_; }
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    double cupX() const { return cupX_; }
    double cupY() const { return cupY_; }
    const std::vector<GolfObstacle>& obstacles() const { return obstacles_; }
    // Whether the ball overlaps a block (it never should at the end of a step).
    bool ballOverlapsBlock() const;

    // Sets up a position (tests): a hole on its tee, then the ball anywhere.
    void loadHole(int hole);
    void placeBall(double x, double y, double vx, double vy);

private:
    bool moveBy(double dt);
    void bounceOffEdges();
    void bounceOffBlocks();

    int hole_ = 1;
    double ballX_ = teeX;
    double ballY_ = teeY;
    double vx_ = 0;
    double vy_ = 0;
    double cupX_ = 0;
    double cupY_ = 0;
    std::vector<GolfObstacle> obstacles_;
    int strokes_ = 0;
    bool finished_ = false;
};

} // namespace tavlorin
