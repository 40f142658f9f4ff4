// Launch brick rules.
#include "games/families/launch_brick/logic/launch_brick_engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tavlorin::families {
namespace {

    using Grid = LaunchBrickEngine::Grid;

    std::vector<int> drawRow(SeededRandom& random, int cols, int power)
    {
        std::vector<int> row(std::size_t(cols), 0);
        // An empty cell takes one draw and a brick two, in this order, so a seed replays the same rows.
        for (int& hp : row)
            hp = random.nextDouble() < 0.62 ? random.nextInt(power + 2) + 1 : 0;
        return row;
    }

    // Launches `power` up a column whose cell in `row` is cellAt(row); answers the points scored.
    template <class CellAt> int launchUp(int rows, int power, CellAt cellAt)
    {
        int points = 0;
        for (int row = rows - 1; row >= 0 && power > 0; --row) {
            auto& hp = cellAt(row);
            if (hp == 0)
                continue;
            const int d = std::min<int>(hp, power);
            hp -= d;
            points += 25 * d;
            if (hp == 0)
                points += 40;
            power -= d;
        }
        return points;
    }

    // Pushes the rows down one and puts `top` in row 0; answers whether a brick now stands in the bottom row.
    bool bringDown(Grid& grid, std::vector<int> top)
    {
        std::rotate(grid.rbegin(), grid.rbegin() + 1, grid.rend());
        grid.front() = std::move(top);
        return std::any_of(grid.back().begin(), grid.back().end(), [](int hp) { return hp > 0; });
    }

    // The rows come in the same order whatever the player does, so the best score of a deal is a search over
    // the columns alone. The points still to come depend only on the grid and the launches made, so each such
    // state is searched once. Launching up an empty column is never better than up one with a brick: both
    // bring the same rows down, and the brick's points and hit points only help. The search keeps a grid as
    // one byte per cell, row after row, which is what it hashes and copies most.
    class BestScoreSearch {
    public:
        BestScoreSearch(int rows, int cols, SeededRandom random)
            : rows_(rows)
            , cols_(cols)
            , random_(random)
        {
        }

        int bestFrom(const Grid& grid)
        {
            std::string cells;
            for (const auto& row : grid)
                for (const int hp : row)
                    cells += char(std::min(hp, 255));
            return bestFrom(cells, 0);
        }

    private:
        // Far beyond any game the rows allow; a longer one would only make the best score larger.
        static constexpr int maxLaunches = 60;

        int bestFrom(const std::string& cells, int shots)
        {
            if (shots >= maxLaunches)
                return 0;
            std::string key = cells;
            key += char(shots);
            if (const auto known = best_.find(key); known != best_.end())
                return known->second;
            int best = 0;
            bool anyBrick = false;
            const int power = LaunchBrickEngine::powerAfter(shots);
            for (int col = 0; col < cols_; ++col) {
                bool hasBrick = false;
                for (int row = 0; row < rows_ && !hasBrick; ++row)
                    hasBrick = cells[std::size_t(row * cols_ + col)] != 0;
                if (!hasBrick && (anyBrick || col < cols_ - 1))
                    continue;
                anyBrick = anyBrick || hasBrick;
                std::string next = cells;
                int points = launchUp(rows_, power,
                    [&](int row) -> unsigned char& { return reinterpret_cast<unsigned char&>(next[std::size_t(row * cols_ + col)]); });
                // The rows come down one: the bottom row falls away (it held no brick, or the game had ended).
                next.erase(next.size() - std::size_t(cols_));
                const std::string& top = rowAfter(shots + 1);
                next.insert(0, top);
                const bool sunk = std::any_of(next.end() - cols_, next.end(), [](char hp) { return hp != 0; });
                if (!sunk)
                    points += bestFrom(next, shots + 1);
                best = std::max(best, points);
            }
            best_.emplace(std::move(key), best);
            return best;
        }

        const std::string& rowAfter(int shots)
        {
            while (int(comingRows_.size()) < shots) {
                std::string row;
                for (const int hp : drawRow(random_, cols_, LaunchBrickEngine::powerAfter(int(comingRows_.size()) + 1)))
                    row += char(std::min(hp, 255));
                comingRows_.push_back(std::move(row));
            }
            return comingRows_[std::size_t(shots - 1)];
        }

        int rows_;
        int cols_;
        SeededRandom random_;
        std::vector<std::string> comingRows_;
        std::unordered_map<std::string, int> best_;
    };

    // The level 1 player gets a little over half of what the deal allows; each level asks one percent more,
    // up to 85 % at level 30.
    double reachShareOf(int level) { return 0.56 + 0.01 * (std::clamp(level, 1, 30) - 1); }

    // A fresh deal: two rows drawn at the starting power, in a grid of empty cells.
    Grid dealOf(SeededRandom& random, int rows, int cols)
    {
        Grid grid(std::size_t(rows), std::vector<int>(std::size_t(cols), 0));
        for (int row = 0; row < 2; ++row)
            bringDown(grid, drawRow(random, cols, LaunchBrickEngine::powerAfter(0)));
        return grid;
    }

    // What a board of this size lets a player score: the best scores of the deals of seeds 1 to 16, of which
    // a quarter fall short of the one answered. It depends on the size alone, so each size is searched once.
    int usualReach(int rows, int cols)
    {
        static std::mutex guard;
        static std::map<std::pair<int, int>, int> known;
        const std::scoped_lock lock(guard);
        const auto [at, added] = known.try_emplace({ rows, cols }, 0);
        if (added) {
            std::vector<int> bests;
            for (std::uint64_t seed = 1; seed <= 16; ++seed) {
                SeededRandom random(seed);
                const Grid grid = dealOf(random, rows, cols);
                bests.push_back(BestScoreSearch(rows, cols, random).bestFrom(grid));
            }
            std::sort(bests.begin(), bests.end());
            at->second = bests[bests.size() / 4];
        }
        return at->second;
    }

} // namespace

LaunchBrickConfig launchBrickForLevel(const LaunchBrickConfig& config, int level)
{
    LaunchBrickConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    scaled.reachShare = reachShareOf(level);
    return scaled;
}

LaunchBrickEngine::LaunchBrickEngine(LaunchBrickConfig config, std::uint64_t seed)
    : askedTarget_(config.targetScore)
    , config_(std::move(config))
    , random_(seed)
{
    reset();
}

void LaunchBrickEngine::reset()
{
    power_ = powerAfter(0);
    score_ = 0;
    shots_ = 0;
    won_ = false;
    lost_ = false;
    hpGrid_ = dealOf(random_, config_.rows, config_.cols);
    bestScore_ = 0;
    config_.targetScore = askedTarget_;
    if (config_.reachShare <= 0)
        return;
    // The scaled targets lie beyond what most deals allow. The level asks its share of what the board's size
    // usually allows, the same on every deal, so that it never asks less than the level before; a deal whose
    // best play falls short of that by the same share is dealt again. A quarter of the deals do, and the bound
    // only keeps a board that hardly ever allows it from dealing for ever, capping its target at the deal.
    const auto reachable = [&](int best) { return int(std::floor(config_.reachShare * best)); };
    const int levelTarget = std::min(askedTarget_, reachable(usualReach(config_.rows, config_.cols)));
    constexpr int maxDeals = 100;
    for (int deals = 1;; ++deals) {
        bestScore_ = BestScoreSearch(config_.rows, config_.cols, random_).bestFrom(hpGrid_);
        if (reachable(bestScore_) >= levelTarget || deals == maxDeals)
            break;
        hpGrid_ = dealOf(random_, config_.rows, config_.cols);
    }
    config_.targetScore = std::min(levelTarget, reachable(bestScore_));
}

void LaunchBrickEngine::spawnTopRow() { bringDown(hpGrid_, drawRow(random_, config_.cols, power_)); }

int LaunchBrickEngine::launchInto(Grid& grid, int col, int power)
{
    return launchUp(int(grid.size()), power, [&](int row) -> int& { return grid[std::size_t(row)][std::size_t(col)]; });
}

bool LaunchBrickEngine::fireColumn(int col)
{
    if (won_ || lost_ || col < 0 || col >= config_.cols)
        return false;
    score_ += launchInto(hpGrid_, col, power_);
    ++shots_;
    power_ = powerAfter(shots_);
    if (score_ >= config_.targetScore) {
        won_ = true;
        return true;
    }
    spawnTopRow();
    const auto& bottom = hpGrid_.back();
    lost_ = std::any_of(bottom.begin(), bottom.end(), [](int hp) { return hp > 0; });
    return true;
}

} // namespace tavlorin::families
