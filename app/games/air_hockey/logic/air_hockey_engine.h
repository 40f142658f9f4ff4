// Air hockey against the computer on an upright table: the player defends the bottom end, the computer the
// top; the first to 5 goals ends the match.
#pragma once

#include "games/common/logic/difficulty.h"

namespace tavlorin {

class AirHockeyEngine {
public:
    static constexpr double width = 340;
    static constexpr double height = 520;
    static constexpr double malletRadius = 24;
    static constexpr double puckRadius = 15;
    static constexpr double goalHalfWidth = 63;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr int goalsToWin = 5;

    explicit AirHockeyEngine(games::Difficulty difficulty);

    // The player's mallet, held in the lower half. Works at any time.
    void movePlayer(double x, double y);
    // One step of `seconds` (clamped); true when a goal was scored in it. Nothing moves once the match is over.
    bool step(double seconds);

    static double computerSpeed(games::Difficulty difficulty);

    double playerX() const { return playerX_; }
    double playerY() const { return playerY_; }
    double aiX() const { return aiX_; }
    double aiY() const { return aiY_; }
    double puckX() const { return puckX_; }
    double puckY() const { return puckY_; }
    double puckVx() const { return puckVx_; }
    double puckVy() const { return puckVy_; }
    int playerGoals() const { return playerGoals_; }
    int aiGoals() const { return aiGoals_; }
    bool isOver() const { return isOver_; }

    // Sets up a position (tests and replays).
    void placePuck(double x, double y, double vx, double vy);
    void placeComputer(double x, double y);
    void setGoals(int player, int ai);

private:
    void resetPuck();
    bool collideMallet(double mx, double my);
    void goalFor(int& goals);

    games::Difficulty difficulty_;
    double playerX_ = 170;
    double playerY_ = 416;
    double aiX_ = 170;
    double aiY_ = 104;
    double puckX_ = 0;
    double puckY_ = 0;
    double puckVx_ = 0;
    double puckVy_ = 0;
    double computerBackOff_ = 0; // seconds the computer still keeps away after pinning the puck
    int playerGoals_ = 0;
    int aiGoals_ = 0;
    bool isOver_ = false;
};

} // namespace tavlorin
