// The merge, match and pop games reach their targets: drop merge deals fall to a beam search over the columns,
// replayed on the real engine, match-3 boards to a player who takes the richest swap, and bubble shooter
// boards to a search over aims.
#include "games/bubble_shooter/logic/bubble_shooter_engine.h"
#include "games/families/drop_merge/logic/drop_merge_engine.h"
#include "games/match_3/logic/match_3_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::winnability;

namespace {

// ---- drop merge -----------------------------------------------------------------------------------------

// The board as the search sees it: each column a stack from its entry edge outwards, for columns never have
// gaps. Whether tiles come from the top or the bottom, a landing meets the tile it stacks on first, then the
// left and the right neighbour on its own level, so both kinds of board play alike here.
struct Stacks {
    static constexpr int maxRows = 9, maxCols = 7;
    std::array<std::array<std::int8_t, maxRows>, maxCols> tiles {};
    std::array<std::int8_t, maxCols> heights {};

    bool operator==(const Stacks&) const = default;
};

struct StacksHash {
    std::size_t operator()(const Stacks& stacks) const
    {
        std::size_t hash = 0;
        for (const auto& column : stacks.tiles)
            for (const std::int8_t tier : column)
                hash = hash * 131 + std::size_t(tier);
        return hash;
    }
};

// A search over the known run of tiles (the generator deals them whatever the player does): at each drop the
// `width` best boards by a score that prizes big tiles where a landing can still reach them and the tier a
// landing in each column could make now.
class DropMergeSearch {
public:
    DropMergeSearch(int rows, int cols, int targetTier)
        : rows_(rows)
        , cols_(cols)
        , target_(targetTier)
    {
    }

    std::optional<std::vector<int>> solve(const std::vector<int>& tiers, int width) const
    {
        struct Node {
            double value;
            Stacks stacks;
            int index; // into this drop's moves
        };
        struct Move {
            int parent; // into the previous drop's moves
            int col;
        };
        std::vector<std::vector<Move>> moves;
        std::vector<Node> boards { Node { 0, {}, -1 } }, next;
        std::vector<Move> candidates;
        for (const int tier : tiers) {
            next.clear();
            candidates.clear();
            for (const Node& board : boards)
                for (int col = 0; col < cols_; ++col) {
                    Stacks stacks = board.stacks;
                    if (stacks.heights[std::size_t(col)] >= rows_)
                        continue;
                    candidates.push_back({ board.index, col });
                    if (land(stacks, col, tier) >= target_)
                        return pathTo(moves, candidates.back());
                    if (!full(stacks))
                        next.push_back({ value(stacks), stacks, int(candidates.size()) - 1 });
                }
            // The best `width` distinct boards; a few spare for the repeats among them.
            const std::size_t spare = std::min(next.size(), std::size_t(width) * 2);
            std::partial_sort(next.begin(), next.begin() + std::ptrdiff_t(spare), next.end(),
                [](const Node& a, const Node& b) { return a.value > b.value; });
            boards.clear();
            std::vector<Move> kept;
            std::unordered_set<Stacks, StacksHash> seen;
            for (std::size_t i = 0; i < spare && int(boards.size()) < width; ++i)
                if (seen.insert(next[i].stacks).second) {
                    kept.push_back(candidates[std::size_t(next[i].index)]);
                    boards.push_back({ next[i].value, next[i].stacks, int(kept.size()) - 1 });
                }
            if (boards.empty())
                return std::nullopt;
            moves.push_back(std::move(kept));
        }
        return std::nullopt;
    }

private:
    template <typename Moves, typename Move> static std::vector<int> pathTo(const Moves& moves, Move last)
    {
        std::vector<int> cols { last.col };
        for (auto layer = moves.rbegin(); layer != moves.rend(); ++layer) {
            last = (*layer)[std::size_t(last.parent)];
            cols.push_back(last.col);
        }
        std::reverse(cols.begin(), cols.end());
        return cols;
    }

    bool full(const Stacks& stacks) const
    {
        return std::all_of(stacks.heights.begin(), stacks.heights.begin() + cols_, [&](int height) { return height >= rows_; });
    }

    // Where a tile of `tier` dropped on column `col` ends: it takes the equal tiles of its neighbours on its
    // level one after another (their columns close up), until it meets the tile it stacks on, which merges
    // last.
    struct Landing {
        int tier;
        std::array<int, 2> taken; // tiles taken from the left and the right column
        bool ontoBelow;
    };

    Landing landing(const Stacks& stacks, int col, int tier) const
    {
        const int level = stacks.heights[std::size_t(col)];
        Landing result { tier, { 0, 0 }, false };
        for (bool merged = true; merged;) {
            merged = false;
            if (level > 0 && stacks.tiles[std::size_t(col)][std::size_t(level - 1)] == result.tier) {
                result.ontoBelow = true;
                ++result.tier;
                break;
            }
            for (int side = 0; side < 2 && !merged; ++side) {
                const int c = col - 1 + 2 * side;
                const int at = level + result.taken[std::size_t(side)];
                if (c >= 0 && c < cols_ && at < stacks.heights[std::size_t(c)]
                    && stacks.tiles[std::size_t(c)][std::size_t(at)] == result.tier)
                    ++result.taken[std::size_t(side)], ++result.tier, merged = true;
            }
        }
        return result;
    }

    // Drops `tier` on column `col`; answers the tier the landing tile ends as.
    int land(Stacks& stacks, int col, int tier) const
    {
        const Landing result = landing(stacks, col, tier);
        const int level = stacks.heights[std::size_t(col)];
        auto& column = stacks.tiles[std::size_t(col)];
        if (result.ontoBelow)
            column[std::size_t(level - 1)] = std::int8_t(result.tier);
        else
            column[std::size_t(level)] = std::int8_t(result.tier), ++stacks.heights[std::size_t(col)];
        for (int side = 0; side < 2; ++side) {
            const int taken = result.taken[std::size_t(side)];
            if (taken == 0)
                continue;
            auto& stack = stacks.tiles[std::size_t(col - 1 + 2 * side)];
            auto& height = stacks.heights[std::size_t(col - 1 + 2 * side)];
            std::copy(stack.begin() + level + taken, stack.begin() + height, stack.begin() + level);
            std::fill(stack.begin() + height - taken, stack.begin() + height, 0);
            height = std::int8_t(height - taken);
        }
        return result.tier;
    }

    double value(const Stacks& stacks) const
    {
        static const auto weight = [] {
            std::array<double, 16> powers {};
            for (std::size_t tier = 0; tier < powers.size(); ++tier)
                powers[tier] = std::pow(4.0, double(tier));
            return powers;
        }();
        double value = 0;
        for (int col = 0; col < cols_; ++col) {
            const int height = stacks.heights[std::size_t(col)];
            // A buried tile waits for the tiles over it to go; the top one can merge at the next drop.
            for (int level = 0; level < height; ++level)
                value += (level == height - 1 ? 1.0 : 0.05) * weight[std::size_t(stacks.tiles[std::size_t(col)][std::size_t(level)])] - 4;
            int reach = 0;
            for (int tier = 1; tier <= 3 && height < rows_; ++tier)
                reach = std::max(reach, landing(stacks, col, tier).tier);
            value += weight[std::size_t(reach)];
        }
        return value;
    }

    int rows_, cols_, target_;
};

// The tiers a deal brings, read from the engine itself: the run does not depend on where the tiles go.
std::vector<int> tiersOf(const DropMergeConfig& config, std::uint64_t seed, int count)
{
    DropMergeEngine engine(config, seed);
    const std::vector<std::vector<int>> empty(std::size_t(config.rows), std::vector<int>(std::size_t(config.cols), 0));
    std::vector<int> tiers;
    for (int i = 0; i < count; ++i) {
        tiers.push_back(engine.nextTier());
        engine.setGrid(empty);
        engine.dropInColumn(0);
    }
    return tiers;
}

DropMergeConfig dropMergeConfigOf(const FamilyEntry& entry)
{
    return { .rows = entry.intField("rows"), .cols = entry.intField("cols"), .targetTier = entry.intField("targetTier"),
        .shootFromBottom = entry.boolField("shootFromBottom") };
}

// Whether a search, widened step by step, reaches the entry's tier within 160 drops of the deal; the run it
// finds is replayed on the real engine.
void expectDealWon(const DropMergeConfig& config, const Deal& deal)
{
    const std::vector<int> tiers = tiersOf(config, deal.seed, 160);
    const DropMergeSearch search(config.rows, config.cols, config.targetTier);
    std::optional<std::vector<int>> cols;
    for (const int width : { 16, 128, 1024 })
        if (!cols)
            cols = search.solve(tiers, width);
    ASSERT_TRUE(cols) << "no search reached tier " << config.targetTier;
    DropMergeEngine engine(config, deal.seed);
    for (const int col : *cols)
        ASSERT_TRUE(engine.dropInColumn(col));
    EXPECT_TRUE(engine.won());
}

TEST(Winnability, EveryDropMergeEntryAndLevelReachesItsTier)
{
    int deals = 0;
    for (const FamilyEntry& entry : familyEntries("drop_merge"))
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            expectDealWon(dropMergeConfigOf(entry), deal);
            ++deals;
        }
    EXPECT_GT(deals, 0);
}

// ---- match-3 --------------------------------------------------------------------------------------------

// Each move the swap that scores most, tried on copies (so counting the cascades its refill brings): every
// difficulty's target falls within its moves on the daily seeds and a run of plain ones.
TEST(Winnability, EveryMatch3DealReachesItsTargetWithinItsMoves)
{
    for (const games::Difficulty difficulty : games::everyDifficulty)
        for (const Deal& deal : generatedDeals("match_3", 100)) {
            SCOPED_TRACE(std::string(games::difficultyName(difficulty)) + " " + deal.name);
            Match3Engine engine(difficulty, { .seed = deal.seed });
            while (!engine.isWon() && !engine.isLost()) {
                std::optional<Match3Engine> best;
                for (int cell = 0; cell < Match3Engine::cellCount; ++cell)
                    for (const int other : { cell + 1, cell + Match3Engine::size }) {
                        const int row = cell / Match3Engine::size, col = cell % Match3Engine::size;
                        const int otherRow = other / Match3Engine::size, otherCol = other % Match3Engine::size;
                        Match3Engine trial = engine;
                        if (other < Match3Engine::cellCount && Match3Engine::areAdjacent(row, col, otherRow, otherCol)
                            && trial.swap(row, col, otherRow, otherCol).accepted && (!best || trial.score() > best->score()))
                            best = std::move(trial);
                    }
                ASSERT_TRUE(best) << "no swap left";
                engine = std::move(*best);
            }
            EXPECT_TRUE(engine.isWon()) << engine.score() << " of " << engine.targetScore();
        }
}

// ---- bubble shooter -------------------------------------------------------------------------------------

// A search over shots, tried on copies: each shot every one of `aims` angles across the launcher's range,
// with the two bubbles as they are or swapped, and the `width` best boards kept: fewer bubbles, the lowest
// one higher up. Whether it clears the board.
bool bubblesClear(const BubbleShooterEngine& start, int aims, int width)
{
    const auto value = [](const BubbleShooterEngine& engine) {
        int bubbles = 0, lowest = -1;
        for (int row = 0; row < BubbleShooterEngine::rows; ++row)
            for (const int colour : engine.grid()[std::size_t(row)])
                if (colour != 0)
                    ++bubbles, lowest = row;
        return -5.0 * bubbles - 30.0 * lowest + 0.2 * engine.score();
    };
    std::vector<BubbleShooterEngine> boards { start };
    for (int shot = 0; shot < 400 && !boards.empty(); ++shot) {
        std::vector<std::pair<double, BubbleShooterEngine>> next;
        for (const BubbleShooterEngine& board : boards)
            for (const bool swapped : { false, true })
                for (int aim = 0; aim < aims; ++aim) {
                    BubbleShooterEngine trial = board;
                    if (swapped)
                        trial.swapBubbles();
                    const double angle = BubbleShooterEngine::aimLow
                        + (BubbleShooterEngine::aimHigh - BubbleShooterEngine::aimLow) * (aim + 0.5) / aims;
                    trial.adjustAim(angle - trial.aimAngle());
                    trial.shoot();
                    while (trial.flying())
                        trial.step(BubbleShooterEngine::maxStep);
                    if (trial.isWon())
                        return true;
                    if (!trial.isLost())
                        next.emplace_back(value(trial), trial);
                }
        std::sort(next.begin(), next.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        boards.clear();
        for (std::size_t i = 0; i < next.size() && int(boards.size()) < width; ++i)
            boards.push_back(next[i].second);
    }
    return false;
}

// The daily challenge's board, on the normal difficulty, for the first twenty days: two boards kept, or eight
// where two do not do. A shot costs dozens of flights, so the run of days is short; the other difficulties
// deal anew every game (a search eight wide cleared expert on each of the five seeds tried, in minutes).
TEST(Winnability, BubbleShooterDailyBoardsClear)
{
    std::vector<Deal> deals = generatedDeals("bubble_shooter", 0);
    deals.resize(20);
    for (const Deal& deal : deals) {
        SCOPED_TRACE(deal.name);
        const BubbleShooterEngine engine(games::Difficulty::normal, deal.seed);
        EXPECT_TRUE(bubblesClear(engine, 24, 2) || bubblesClear(engine, 24, 8));
    }
}

} // namespace
