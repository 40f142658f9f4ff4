// The bubble shooter.
#include "games/bubble_shooter/logic/bubble_shooter_engine.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace tavlorin {
namespace {

    // Both velocity components come from this one value through cos and sin, so a shot travels at
    // the same speed whatever its angle.
    constexpr double flightSpeed = 680;
    constexpr double touchSquared = 1509.3225;
    constexpr double ceilingY = 21;
    // With radius 21 and width 357, these equal radius and width minus radius, so a bubble's
    // centre is held one radius from either side of the field.
    constexpr double wallLow = 21;
    constexpr double wallHigh = 336;
    // Each frame's time is split into four moves, so collisions are tested more often; at maxStep
    // 0.033 s each move is 0.00825 s, about 5.6 units at flightSpeed.
    constexpr int subSteps = 4;
    // The constructor fills the top five of the twelve rows.
    constexpr int filledRows = 5;
    constexpr double aimStep = 10;
    constexpr int aimSteps = 52;
    // setAimFromPoint only acts on points more than 12 units above the launch point; anything
    // lower leaves the aim as it was.
    constexpr double aimDeadZone = -12;
    constexpr int popPoints = 20;
    constexpr int dropPoints = 40;

    // Which way a wall turns a horizontal step.
    void bounceOffWalls(double& x, double& vx)
    {
        // Taking the absolute value instead of negating sets the direction away from the wall, so
        // a bubble still past the wall on the next move cannot be turned back into it.
        if (x <= wallLow) {
            x = wallLow;
            vx = std::abs(vx);
        } else if (x >= wallHigh) {
            x = wallHigh;
            vx = -std::abs(vx);
        }
    }

} // namespace

BubbleShooterEngine::BubbleShooterEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , rng_(seed)
{
    // A cell holds 0 when empty and a colour from 1 to colorCount when filled.
    for (int r = 0; r < filledRows; ++r)
        for (int c = 0; c < columns; ++c)
            grid_[std::size_t(r)][std::size_t(c)] = rng_.nextInt(colorCount()) + 1;
    // Both launcher colours are drawn only from colours already on the board, once it is filled.
    currentColor_ = pickActiveColor();
    nextColor_ = pickActiveColor();
}

int BubbleShooterEngine::colorCount() const { return games::forDifficulty(std::array { 4, 5, 6, 6 }, difficulty_); }

int BubbleShooterEngine::pushEveryShots() const { return games::forDifficulty(std::array { 6, 5, 4, 3 }, difficulty_); }

void BubbleShooterEngine::setColors(int current, int next)
{
    currentColor_ = current;
    nextColor_ = next;
}

// Example with parity 0: row 0, column 0 is at (21, 21); row 1, column 7 is shifted, so x = 294 +
// 21 + 21 = 336 and y = 36.4 + 21 = 57.4.
std::pair<double, double> BubbleShooterEngine::cellCentre(int row, int column) const
{
    const bool shifted = (row + rowOffsetParity_) % 2 == 1;
    return { 2 * radius * column + radius + (shifted ? radius : 0), rowPitch * row + radius };
}

// A colour still on the board, in the order the colours first appear; any colour of the difficulty when the
// board is empty.
int BubbleShooterEngine::pickActiveColor()
{
    // Each colour is collected once, so the pick is even across the colours present, not weighted
    // by how many bubbles have each.
    std::vector<int> present;
    for (const auto& row : grid_)
        for (const int cell : row)
            if (cell > 0 && std::find(present.begin(), present.end(), cell) == present.end())
                present.push_back(cell);
    if (present.empty())
        return rng_.nextInt(colorCount()) + 1;
    return present[std::size_t(rng_.nextInt(int(present.size())))];
}

bool BubbleShooterEngine::shoot()
{
    if (!canShoot())
        return false;
    // Aim angles lie between aimLow and aimHigh, both negative, so the sine is negative and the
    // bubble moves up the field.
    flying_ = FlyingBubble { launchX, launchY, flightSpeed * std::cos(aimAngle_), flightSpeed * std::sin(aimAngle_), currentColor_ };
    currentColor_ = nextColor_;
    // The new next colour is picked while the shot is still in flight, from the board as it stands
    // before the landing.
    nextColor_ = pickActiveColor();
    return true;
}

void BubbleShooterEngine::swapBubbles()
{
    // Swapping is refused while a bubble flies or once the game has ended.
    if (canShoot())
        std::swap(currentColor_, nextColor_);
}

void BubbleShooterEngine::adjustAim(double delta) { aimAngle_ = std::clamp(aimAngle_ + delta, aimLow, aimHigh); }

void BubbleShooterEngine::setAimFromPoint(double x, double y)
{
    // Example: a point straight above the launcher gives atan2(negative, 0) = -π/2, a vertical
    // shot; the clamp keeps shots off the horizontal.
    if (y - launchY < aimDeadZone)
        aimAngle_ = std::clamp(std::atan2(y - launchY, x - launchX), aimLow, aimHigh);
}

bool BubbleShooterEngine::collidesWithAny(double x, double y) const
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (grid_[std::size_t(r)][std::size_t(c)] == 0)
                continue;
            const auto [cx, cy] = cellCentre(r, c);
            // Squared distances are compared with a squared threshold, so no square root is taken;
            // every one of the 96 cells is checked.
            if ((cx - x) * (cx - x) + (cy - y) * (cy - y) <= touchSquared)
                return true;
        }
    }
    return false;
}

std::vector<std::pair<double, double>> BubbleShooterEngine::computeAimRay() const
{
    std::vector<std::pair<double, double>> ray { { launchX, launchY } };
    // Only dx is mutable: the guide bounces off walls exactly as a flying bubble does, while its
    // vertical step never changes.
    double x = launchX, y = launchY, dx = aimStep * std::cos(aimAngle_);
    const double dy = aimStep * std::sin(aimAngle_);
    for (int i = 0; i < aimSteps; ++i) {
        x += dx;
        bounceOffWalls(x, dx);
        y += dy;
        ray.emplace_back(x, y);
        // The point that reaches the ceiling or a bubble is kept before stopping, so the ray holds
        // at most 53 points.
        if (y <= ceilingY || collidesWithAny(x, y))
            break;
    }
    return ray;
}

std::vector<std::pair<int, int>> BubbleShooterEngine::neighbors(int row, int column) const
{
    static constexpr int shifted[6][2] = { { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    static constexpr int plain[6][2] = { { -1, -1 }, { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 } };
    // Shifted rows reach the cell's own column and the one to its right in the rows above and
    // below; plain rows reach the one to its left and its own.
    const auto& offsets = (rowOffsetParity_ + row) % 2 == 1 ? shifted : plain;
    std::vector<std::pair<int, int>> found;
    for (const auto& o : offsets) {
        const int r = row + o[0], c = column + o[1];
        // Neighbours off the grid are dropped, so edge cells get fewer than six.
        if (r >= 0 && r < rows && c >= 0 && c < columns)
            found.emplace_back(r, c);
    }
    return found;
}

std::vector<std::pair<int, int>> BubbleShooterEngine::findSameColorCluster(int row, int column, int color) const
{
    // The vector is both the result and the queue being walked; the start cell is always included,
    // even though only its neighbours are tested for colour.
    std::vector<std::pair<int, int>> cluster { { row, column } };
    std::array<std::array<bool, columns>, rows> seen {};
    seen[std::size_t(row)][std::size_t(column)] = true;
    for (std::size_t i = 0; i < cluster.size(); ++i) {
        for (const auto& [r, c] : neighbors(cluster[i].first, cluster[i].second)) {
            if (seen[std::size_t(r)][std::size_t(c)] || grid_[std::size_t(r)][std::size_t(c)] != color)
                continue;
            seen[std::size_t(r)][std::size_t(c)] = true;
            cluster.emplace_back(r, c);
        }
    }
    return cluster;
}

int BubbleShooterEngine::dropFloatingBubbles()
{
    std::array<std::array<bool, columns>, rows> hanging {};
    std::deque<std::pair<int, int>> queue;
    // Every filled cell of the top row hangs from the ceiling and seeds the search.
    for (int c = 0; c < columns; ++c) {
        if (grid_[0][std::size_t(c)] != 0) {
            hanging[0][std::size_t(c)] = true;
            queue.emplace_back(0, c);
        }
    }
    while (!queue.empty()) {
        const auto [row, column] = queue.front();
        queue.pop_front();
        for (const auto& [r, c] : neighbors(row, column)) {
            if (hanging[std::size_t(r)][std::size_t(c)] || grid_[std::size_t(r)][std::size_t(c)] == 0)
                continue;
            hanging[std::size_t(r)][std::size_t(c)] = true;
            queue.emplace_back(r, c);
        }
    }
    int dropped = 0;
    // Each filled cell the search never reached is cleared and counted.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int& cell = grid_[std::size_t(r)][std::size_t(c)];
            if (cell != 0 && !hanging[std::size_t(r)][std::size_t(c)]) {
                cell = 0;
                ++dropped;
            }
        }
    }
    return dropped;
}

// Every row moves down one; flipping the offset keeps each moved bubble where it was across the field.
void BubbleShooterEngine::pushNewCeilingRow()
{
    // Copying from the bottom up reads each row before it is overwritten; the old last row is
    // lost.
    for (int r = rows - 1; r > 0; --r)
        grid_[std::size_t(r)] = grid_[std::size_t(r - 1)];
    rowOffsetParity_ = 1 - rowOffsetParity_;
    for (int c = 0; c < columns; ++c)
        grid_[0][std::size_t(c)] = rng_.nextInt(colorCount()) + 1;
}

BubbleStepResult BubbleShooterEngine::snapAndResolve(FlyingBubble bubble)
{
    // The flight is cleared first, so canShoot is true again once the landing is resolved, unless
    // the game ended.
    flying_.reset();
    // The nearest empty cell of the whole grid, the first in row order on a tie.
    int bestRow = -1, bestColumn = -1;
    double best = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (grid_[std::size_t(r)][std::size_t(c)] != 0)
                continue;
            const auto [cx, cy] = cellCentre(r, c);
            const double d = (cx - bubble.x) * (cx - bubble.x) + (cy - bubble.y) * (cy - bubble.y);
            if (bestRow < 0 || d < best) {
                best = d;
                bestRow = r;
                bestColumn = c;
            }
        }
    }
    BubbleStepResult result;
    // A full grid leaves bestRow at -1, and the bubble is dropped without being placed.
    if (bestRow >= 0) {
        grid_[std::size_t(bestRow)][std::size_t(bestColumn)] = bubble.color;
        const auto cluster = findSameColorCluster(bestRow, bestColumn, bubble.color);
        if (cluster.size() < 3) {
            // Example with pushEveryShots 5: the fifth shot in a row without a pop brings a new
            // row down and restarts the count.
            if (++shotsSincePush_ >= pushEveryShots()) {
                shotsSincePush_ = 0;
                pushNewCeilingRow();
            }
        } else {
            for (const auto& [r, c] : cluster)
                grid_[std::size_t(r)][std::size_t(c)] = 0;
            const int dropped = dropFloatingBubbles();
            // Example: three popped and two dropped score 3 × 20 + 2 × 40 = 140.
            score_ += popPoints * int(cluster.size()) + dropPoints * dropped;
            shotsSincePush_ = 0;
            result.removed = int(cluster.size());
        }
    }
    const bool empty = std::all_of(grid_.begin(), grid_.end(),
        [](const auto& row) { return std::all_of(row.begin(), row.end(), [](int cell) { return cell == 0; }); });
    // Winning is tested first; the loss test runs after any push, so a push that moves a bubble
    // into the last row ends the game.
    if (empty)
        isWon_ = true;
    else if (std::any_of(grid_[rows - 1].begin(), grid_[rows - 1].end(), [](int cell) { return cell != 0; }))
        isLost_ = true;
    result.won = isWon_;
    result.lost = isLost_;
    return result;
}

BubbleStepResult BubbleShooterEngine::step(double seconds)
{
    // Without a flight, or after the game has ended, nothing moves and the current result flags
    // are returned.
    if (!flying_ || isWon_ || isLost_)
        return { 0, isWon_, isLost_ };
    // Example: a 0.1 s frame hitch counts as 0.033 s, so a bubble cannot jump through a row in one
    // frame.
    const double part = std::clamp(seconds, minStep, maxStep) / subSteps;
    FlyingBubble& bubble = *flying_;
    for (int i = 0; i < subSteps; ++i) {
        bubble.x += bubble.vx * part;
        bubble.y += bubble.vy * part;
        bounceOffWalls(bubble.x, bubble.vx);
        if (bubble.y <= ceilingY || collidesWithAny(bubble.x, bubble.y))
            return snapAndResolve(bubble);
    }
    // Still in flight: nothing removed and the game is not over.
    return {};
}

} // namespace tavlorin
