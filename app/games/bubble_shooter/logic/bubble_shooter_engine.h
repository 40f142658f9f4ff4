// The bubble shooter: coloured bubbles hang from the ceiling in an offset grid; a launched bubble bounces off
// the side walls and sticks where it touches; three or more of one colour pop and whatever no longer hangs
// from the ceiling falls. Shots without a pop push a new row down from the top. Won when the grid is empty,
// lost when a bubble sits in the last row.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

struct FlyingBubble {
    double x;
    double y;
    double vx;
    double vy;
    int color;
};

struct BubbleStepResult {
    int removed = 0; // bubbles popped by the cluster; dropped ones are not counted
    bool won = false;
    bool lost = false;
};

class BubbleShooterEngine {
public:
    static constexpr double width = 357;
    static constexpr double height = 520;
    static constexpr double radius = 21;
    static constexpr int columns = 8;
    static constexpr int rows = 12;
    static constexpr double rowPitch = 36.4;
    static constexpr double launchX = 178.5;
    static constexpr double launchY = 484;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.033;
    static constexpr double aimLow = -2.961592653589793;
    static constexpr double aimHigh = -0.18;
    // The upper edge of the last row, where the danger line is drawn.
    static constexpr double lastRowTop = rowPitch * (rows - 1);

    using Grid = std::array<std::array<int, columns>, rows>;

    BubbleShooterEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed = std::nullopt);

    bool shoot();
    void swapBubbles();
    void adjustAim(double delta);
    void setAimFromPoint(double x, double y);
    // The aiming guide: the launch point, then steps of 10 units up to the ceiling or the first touch.
    std::vector<std::pair<double, double>> computeAimRay() const;
    BubbleStepResult step(double seconds);

    int colorCount() const;
    int pushEveryShots() const;
    bool canShoot() const { return !flying_ && !isWon_ && !isLost_; }

    // The centre of a cell in the current row offset.
    std::pair<double, double> cellCentre(int row, int column) const;
    std::vector<std::pair<int, int>> neighbors(int row, int column) const;

    const Grid& grid() const { return grid_; }
    int rowOffsetParity() const { return rowOffsetParity_; }
    double aimAngle() const { return aimAngle_; }
    int currentColor() const { return currentColor_; }
    int nextColor() const { return nextColor_; }
    int shotsSincePush() const { return shotsSincePush_; }
    int score() const { return score_; }
    const std::optional<FlyingBubble>& flying() const { return flying_; }
    bool isWon() const { return isWon_; }
    bool isLost() const { return isLost_; }

    // Sets up a position (tests): the cells, the launcher's colours and the shot count.
    void setGrid(const Grid& grid) { grid_ = grid; }
    void setColors(int current, int next);
    void setShotsSincePush(int shots) { shotsSincePush_ = shots; }
    void setFlying(FlyingBubble bubble) { flying_ = bubble; }

private:
    int pickActiveColor();
    bool collidesWithAny(double x, double y) const;
    BubbleStepResult snapAndResolve(FlyingBubble bubble);
    std::vector<std::pair<int, int>> findSameColorCluster(int row, int column, int color) const;
    int dropFloatingBubbles();
    void pushNewCeilingRow();

    games::Difficulty difficulty_;
    SeededRandom rng_;
    Grid grid_ {};
    int rowOffsetParity_ = 0;
    double aimAngle_ = -1.5707963267948966;
    int currentColor_ = 1;
    int nextColor_ = 1;
    int shotsSincePush_ = 0;
    int score_ = 0;
    std::optional<FlyingBubble> flying_;
    bool isWon_ = false;
    bool isLost_ = false;
};

} // namespace tavlorin
