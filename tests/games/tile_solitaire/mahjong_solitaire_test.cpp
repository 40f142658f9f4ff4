// Mahjong solitaire: the layouts, the free rule, matches, hints and shuffles, and a solver that proves every
// deal can be cleared, the fixed fallback deal included.
#include "games/mahjong_solitaire/logic/mahjong_solitaire_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unordered_set>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Depth-first search over the sets of tiles left, remembering the sets that cannot be cleared.
class MahjongSolver {
public:
    // Takes its own copy of the tiles and marks them removed while searching, leaving the engine
    // untouched.
    explicit MahjongSolver(std::vector<MahjongTile> tiles)
        : tiles_(std::move(tiles))
    {
    }
    // True only when a full clearing was found; hitting the visit cap also gives false.
    bool solvable() { return clear(); }
    long long visited() const { return visited_; }

private:
    // Bit n is set when tile n is removed, so tile ids must be below 64; expert's 64 tiles use ids
    // 0 to 63.
    std::uint64_t key() const
    {
        std::uint64_t mask = 0;
        for (const MahjongTile& tile : tiles_)
            if (tile.removed)
                mask |= std::uint64_t(1) << tile.id;
        return mask;
    }
    bool clear()
    {
        // Every tile is removed, so this branch cleared the board.
        if (std::all_of(tiles_.begin(), tiles_.end(), [](const MahjongTile& t) { return t.removed; }))
            return true;
        // Positions already found unclearable are skipped, and after two million visited positions
        // the search gives up.
        if (dead_.contains(key()) || ++visited_ > 2'000'000)
            return false;
        // Free tiles are gathered once per position; removing a pair can free others, which the
        // recursive call then sees.
        std::vector<int> free;
        for (const MahjongTile& tile : tiles_)
            if (!tile.removed && MahjongSolitaireEngine::isFreeIn(tiles_, tile))
                free.push_back(tile.id);
        for (std::size_t i = 0; i < free.size(); ++i)
            for (std::size_t j = i + 1; j < free.size(); ++j) {
                // tiles_ is indexed by id, which works because tile ids equal their positions, as
                // the layout test checks.
                MahjongTile &a = tiles_[std::size_t(free[i])], &b = tiles_[std::size_t(free[j])];
                if (a.symbolId != b.symbolId)
                    continue;
                // Remove the pair, search on, then restore it, so tiles_ is unchanged whenever
                // clear returns.
                a.removed = b.removed = true;
                const bool done = clear();
                a.removed = b.removed = false;
                if (done)
                    return true;
            }
        // No pair led to a clearing, so this set of removed tiles is remembered as dead.
        dead_.insert(key());
        return false;
    }

    std::vector<MahjongTile> tiles_;
    // Keys of dead positions, in the bitmask form key() builds.
    std::unordered_set<std::uint64_t> dead_;
    long long visited_ = 0;
};

// Counts symbols on tiles still on the board, so matches lower the counts and shuffles must keep
// them.
std::map<int, int> symbolCounts(const std::vector<MahjongTile>& tiles)
{
    std::map<int, int> counts;
    for (const MahjongTile& tile : tiles)
        if (!tile.removed)
            ++counts[tile.symbolId];
    return counts;
}

// A board of chosen tiles (layer, column, row), symbols 0, 0, 1, 1 ... in the given order.
std::vector<MahjongTile> board(std::initializer_list<std::array<int, 3>> cells)
{
    std::vector<MahjongTile> tiles;
    for (const auto& [layer, x, y] : cells)
        tiles.push_back({ int(tiles.size()), x, y, layer, int(tiles.size()) / 2, false });
    return tiles;
}

} // namespace

TEST(MahjongSolitaire, LayoutsSymbolsAndTheBestScoreFollowTheDifficulty)
{
    struct Case {
        Difficulty difficulty;
        int tiles, columns, rows, variety, twice;
    };
    // twice is how many symbols appear on two pairs. Easy: 24 tiles make 12 pairs over 8 symbols,
    // so symbols 0 to 3 get two pairs each and 4 to 7 one: 4 × 4 + 4 × 2 = 24.
    for (const Case c : { Case { Difficulty::easy, 24, 4, 4, 8, 4 }, Case { Difficulty::normal, 36, 6, 4, 12, 6 },
             Case { Difficulty::hard, 48, 6, 5, 16, 8 }, Case { Difficulty::expert, 64, 8, 5, 18, 14 } }) {
        SCOPED_TRACE(int(c.difficulty));
        MahjongSolitaireEngine engine(c.difficulty, 5);
        ASSERT_EQ(int(engine.tiles().size()), c.tiles);
        EXPECT_EQ(engine.columns(), c.columns);
        EXPECT_EQ(engine.rows(), c.rows);
        EXPECT_EQ(engine.symbolVariety(), c.variety);
        for (int id = 0; id < c.tiles; ++id)
            EXPECT_EQ(engine.tiles()[std::size_t(id)].id, id);
        // Pairs take symbols 0, 1, 2 ... wrapping at the variety: the first symbols lie on two pairs.
        const auto counts = symbolCounts(engine.tiles());
        for (int symbol = 0; symbol < c.variety; ++symbol)
            EXPECT_EQ(counts.at(symbol), symbol < c.twice ? 4 : 2) << symbol;
        // Cleared by the hint alone or by the solver, the board gives 100 a pair.
        MahjongSolver solver(engine.tiles());
        EXPECT_TRUE(solver.solvable());
    }
    const auto hard = MahjongSolitaireEngine::layoutFor(Difficulty::hard);
    // layoutFor gives positions only: the symbol stays -1 until a deal assigns it.
    EXPECT_EQ(hard[46], (MahjongTile { 46, 2, 2, 2, -1, false }));
    EXPECT_EQ(hard[47], (MahjongTile { 47, 3, 2, 2, -1, false }));
    // Layer 0 of hard is its full 6 by 5 grid, 30 tiles.
    EXPECT_EQ(hard[30], (MahjongTile { 30, 1, 1, 1, -1, false })) << "layer 1 starts after layer 0's 30 tiles";
}

TEST(MahjongSolitaire, TheFreeRuleWantsNothingAboveAndOneOpenSide)
{
    // Row 0: three tiles side by side; row 1: one tile under a tile of the layer above.
    const auto tiles = board({ { 0, 0, 0 }, { 0, 1, 0 }, { 0, 2, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 0, 3, 1 } });
    // Row 0's ends are free and its middle is blocked on both sides; tile 3 is covered by tile 4,
    // and tile 5 has no neighbours.
    const bool expected[] = { true, false, true, false, true, true };
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(MahjongSolitaireEngine::isFreeIn(tiles, tiles[i]), expected[i]) << i;
    auto opened = tiles;
    opened[0].removed = true;
    EXPECT_TRUE(MahjongSolitaireEngine::isFreeIn(opened, opened[1])) << "a removed neighbour opens a side";
    opened[4].removed = true;
    EXPECT_TRUE(MahjongSolitaireEngine::isFreeIn(opened, opened[3])) << "uncovered";
}

TEST(MahjongSolitaire, MatchesTakeTwoFreeTilesOfOneSymbolAndRefusalsChangeNothing)
{
    MahjongSolitaireEngine engine(Difficulty::easy, 11);
    const auto hint = engine.findHint();
    ASSERT_TRUE(hint);
    // The hint names a free pair of one symbol, smaller id first.
    const auto [a, b] = *hint;
    EXPECT_LT(a, b);
    // A free tile of another symbol, and a tile that is not free.
    int other = -1, blocked = -1;
    for (const MahjongTile& tile : engine.tiles()) {
        // other is the first free tile whose symbol differs from a's, and blocked the first tile
        // that is not free.
        if (engine.isFree(tile.id) && tile.symbolId != engine.tiles()[std::size_t(a)].symbolId && other < 0)
            other = tile.id;
        if (!engine.isFree(tile.id) && blocked < 0)
            blocked = tile.id;
    }
    ASSERT_GE(other, 0);
    ASSERT_GE(blocked, 0);
    const auto before = engine.tiles();
    // Each pair breaks a rule: one tile twice, different symbols, a blocked tile on either side,
    // and ids −1 and 99, outside the 24 easy tiles.
    for (const auto& [x, y] : { std::pair { a, a }, std::pair { a, other }, std::pair { a, blocked },
             std::pair { blocked, a }, std::pair { a, -1 }, std::pair { a, 99 } })
        EXPECT_FALSE(engine.tryMatch(x, y)) << x << "," << y;
    EXPECT_EQ(engine.tiles(), before);
    EXPECT_EQ(engine.score(), 0);

    // Order does not matter: the hint's pair is accepted reversed.
    EXPECT_TRUE(engine.tryMatch(b, a));
    EXPECT_EQ(engine.score(), 100);
    // A match removes two of the 24 tiles.
    EXPECT_EQ(engine.remainingCount(), 22);
    EXPECT_EQ(engine.activeTiles().size(), 22u);
    EXPECT_TRUE(engine.tiles()[std::size_t(a)].removed);
    EXPECT_FALSE(engine.isFree(a)) << "a removed tile is never free";
    EXPECT_FALSE(engine.tryMatch(a, b)) << "not twice";
}

TEST(MahjongSolitaire, HintsPlayEverySeedToTheEndWithShufflesWhenStuckAndTheSameSeedRepeats)
{
    for (Difficulty difficulty : games::everyDifficulty)
        for (std::uint64_t seed = 0; seed < 60; ++seed) {
            SCOPED_TRACE(seed);
            MahjongSolitaireEngine engine(difficulty, seed), twin(difficulty, seed);
            EXPECT_EQ(engine.tiles(), twin.tiles());
            int shuffles = 0;
            // The game stops at a win or a dead end, so a deal that ends stuck still passes as
            // long as the score checks hold.
            while (!engine.isWon() && !engine.isDeadEnd()) {
                if (const auto hint = engine.findHint()) {
                    ASSERT_TRUE(engine.tryMatch(hint->first, hint->second));
                    continue;
                }
                const auto before = symbolCounts(engine.tiles());
                // The shuffle runs only when no hint exists.
                engine.shuffleRemaining();
                ++shuffles;
                ASSERT_EQ(symbolCounts(engine.tiles()), before) << "a shuffle keeps the symbols";
                ASSERT_TRUE(engine.findHint() || engine.isDeadEnd()) << "a shuffle always leaves a move";
                // Forty shuffles per game bound the loop.
                ASSERT_LT(shuffles, 40);
            }
            const int tiles = int(engine.tiles().size());
            // 50 a removed tile, so 100 a pair.
            EXPECT_EQ(engine.score(), (tiles - engine.remainingCount()) * 50);
            if (engine.isWon()) {
                EXPECT_EQ(engine.score(), tiles * 50);
            }
        }
}

TEST(MahjongSolitaire, EveryDealCanBeClearedTheFallbackDealToo)
{
    for (Difficulty difficulty : games::everyDifficulty) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            MahjongSolitaireEngine engine(difficulty, seed);
            MahjongSolver solver(engine.tiles());
            EXPECT_TRUE(solver.solvable()) << int(difficulty) << " seed " << seed;
        }
        // This constructor call gives the fallback deal, which must still be clearable and use
        // every symbol of the variety.
        MahjongSolitaireEngine fallback(difficulty, 1, 0);
        EXPECT_TRUE(MahjongSolver(fallback.tiles()).solvable()) << int(difficulty);
        EXPECT_EQ(symbolCounts(fallback.tiles()).size(), std::size_t(fallback.symbolVariety()));
    }
}

TEST(MahjongSolitaire, AShuffleAlwaysLeavesAMoveWhileTwoTilesAreFree)
{
    MahjongSolitaireEngine engine(Difficulty::easy, 3);
    // Clear by hints down to four tiles, then check the shuffle's promise on what is left.
    while (engine.remainingCount() > 4) {
        // Hints clear pairs, and a shuffle is tried once whenever none is left; the test fails if
        // even that leaves no hint.
        auto hint = engine.findHint();
        if (!hint) {
            engine.shuffleRemaining();
            hint = engine.findHint();
        }
        ASSERT_TRUE(hint);
        ASSERT_TRUE(engine.tryMatch(hint->first, hint->second));
    }
    // The score at four tiles left, to compare after the shuffles.
    const int score = engine.score();
    for (int round = 0; round < 30; ++round) {
        // Thirty shuffles of the same four tiles, each checked.
        engine.shuffleRemaining();
        EXPECT_TRUE(engine.findHint() || engine.isDeadEnd());
    }
    EXPECT_EQ(engine.score(), score) << "shuffles score nothing";
}

TEST(MahjongSolitaire, TilesLeftWithFewerThanTwoFreeAreADeadEndThatNoShuffleHelps)
{
    // One tile on another: only the top one is free.
    MahjongSolitaireEngine stack(Difficulty::easy, board({ { 0, 0, 1 }, { 1, 0, 1 } }));
    // Only the top tile is free, and a pair needs two free tiles.
    EXPECT_TRUE(stack.isDeadEnd());
    EXPECT_FALSE(stack.findHint());
    EXPECT_FALSE(stack.tryMatch(0, 1)) << "the covered tile is not free";
    stack.shuffleRemaining();
    // The shuffle changes no position, so the covered tile stays covered.
    EXPECT_TRUE(stack.isDeadEnd());

    // Side by side the same two tiles are a pair; a row of three with the pair at its ends is not a dead end
    // but needs a shuffle, which then makes the first two free tiles match.
    MahjongSolitaireEngine row(Difficulty::easy, board({ { 0, 0, 0 }, { 0, 2, 0 }, { 0, 1, 0 }, { 0, 3, 0 } }));
    EXPECT_FALSE(row.isDeadEnd());
    EXPECT_FALSE(row.findHint()) << "the free ends 0 and 3 differ";
    row.shuffleRemaining();
    ASSERT_TRUE(row.findHint());
    // After the shuffle the two free ends, ids 0 and 3, share a symbol.
    EXPECT_EQ(*row.findHint(), (std::pair { 0, 3 }));
    EXPECT_TRUE(row.tryMatch(0, 3));
    // With the ends gone, ids 1 and 2 at columns 2 and 1 are both free and form the second pair.
    EXPECT_TRUE(row.tryMatch(1, 2));
    EXPECT_TRUE(row.isWon());
    // Two pairs at 100 each.
    EXPECT_EQ(row.score(), 200);

    MahjongSolitaireEngine one(Difficulty::easy, board({ { 0, 0, 0 } }));
    one.shuffleRemaining();
    EXPECT_EQ(one.tiles()[0].symbolId, 0) << "a lone tile is left alone";
}
