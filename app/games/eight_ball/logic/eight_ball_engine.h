// One-player eight ball on a portrait table: the cue ball is shot by a pull, numbered balls score as they
// drop, and the 8 must go last. Nothing is random: every game starts from the same rack.
#pragma once

#include "games/common/logic/difficulty.h"

#include <vector>

namespace tavlorin {

struct PoolBall {
    int number = 0; // 0 for the cue ball
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool pocketed = false;
};

class EightBallEngine {
public:
    static constexpr double width = 320;
    static constexpr double height = 500;
    static constexpr double ballRadius = 11;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    // A faster shot is slowed to this.
    static constexpr double maxSpeed = 720;
    static constexpr double cueSpotX = 160;
    static constexpr double cueSpotY = 380;
    static constexpr double pockets[6][2] = { { 16, 16 }, { 304, 16 }, { 12, 250 }, { 308, 250 }, { 16, 484 }, { 304, 484 } };

    explicit EightBallEngine(games::Difficulty difficulty);

    // Gives the cue ball a velocity; refused after the end, while balls move, or below a speed of 15.
    bool shoot(double vx, double vy);
    // One frame (clamped); true when a ball dropped in it.
    bool step(double seconds);

    static double frictionPerStep(games::Difficulty difficulty);

    const std::vector<PoolBall>& balls() const { return balls_; }
    const PoolBall& cueBall() const { return balls_.front(); }
    bool isMoving() const;
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

    // Sets up a position (tests): the balls in list order, and the score.
    std::vector<PoolBall>& ballsForSetup() { return balls_; }
    void setScore(int score) { score_ = score; }

private:
    void slowAndBounce(PoolBall& ball) const;
    void collidePairs();
    bool dropInPockets();

    double friction_;
    std::vector<PoolBall> balls_;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin
