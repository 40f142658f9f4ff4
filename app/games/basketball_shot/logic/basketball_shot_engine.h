// Basketball free throws seen from the side: ten balls at a hoop that slides on the harder difficulties,
// with a bonus for baskets in a row. Always won after the tenth ball; nothing is random.
#pragma once

#include "games/common/logic/difficulty.h"

namespace tavlorin {

class BasketballShotEngine {
public:
    static constexpr double width = 360;
    static constexpr double height = 500;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr double ballRadius = 18;
    static constexpr double spotX = 180;
    static constexpr double spotY = 436;
    static constexpr double rimY = 148;
    static constexpr double rimWidth = 76;
    static constexpr int balls = 10;

    explicit BasketballShotEngine(games::Difficulty difficulty);

    // Throws the ball; refused after the tenth, while a ball flies, or unless it goes up faster than 80.
    bool shoot(double vx, double vy);
    // One frame (clamped); true when a basket was made in it.
    bool step(double seconds);

    static double hoopSpeed(games::Difficulty difficulty);

    double hoopX() const { return hoopX_; }
    double hoopDir() const { return hoopDir_; }
    double ballX() const { return ballX_; }
    double ballY() const { return ballY_; }
    double ballVx() const { return ballVx_; }
    double ballVy() const { return ballVy_; }
    bool inFlight() const { return inFlight_; }
    bool scoredThisShot() const { return scoredThisShot_; }
    int shotsLeft() const { return shotsLeft_; }
    int streak() const { return streak_; }
    int score() const { return score_; }
    bool finished() const { return finished_; }

    // Sets up a position (tests): the ball in flight, the hoop and the streak.
    void placeBall(double x, double y, double vx, double vy);
    void placeHoop(double x) { hoopX_ = x; }
    void setStreak(int streak) { streak_ = streak; }

private:
    void resetBall();

    double hoopSpeed_;
    double hoopX_ = 180;
    double hoopDir_ = 1;
    double ballX_ = spotX;
    double ballY_ = spotY;
    double ballVx_ = 0;
    double ballVy_ = 0;
    bool inFlight_ = false;
    bool scoredThisShot_ = false;
    int shotsLeft_ = balls;
    int streak_ = 0;
    int score_ = 0;
    bool finished_ = false;
};

} // namespace tavlorin
