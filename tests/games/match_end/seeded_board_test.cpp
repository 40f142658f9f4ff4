// The boards dealt from seeds keep their promises: every mahjong deal of every layout is cleared by a search
// over removable pairs, and a minefield's first opening is safe and its numbers count its mines (the square
// field opens a region there; the hex field only promises the tapped cell).
#include "core/random/seeded_random.h"
#include "games/battleship/logic/battleship_engine.h"
#include "games/hex_minesweeper/logic/hex_minesweeper_engine.h"
#include "games/mahjong_solitaire/logic/mahjong_solitaire_engine.h"
#include "games/minesweeper/logic/minesweeper_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unordered_set>

using namespace tavlorin;
using namespace tavlorin::winnability;
using games::Difficulty;

namespace {

// ---- mahjong solitaire ----------------------------------------------------------------------------------

// A depth-first search over pairs of free tiles of one symbol that visits each set of removed tiles once;
// `budget` bounds the sets visited. A symbol whose remaining tiles are all free is taken off at once: no
// other order can do better with them.
class PairSearch {
public:
    PairSearch(std::vector<MahjongTile> tiles, int budget)
        : tiles_(std::move(tiles))
        , budget_(budget)
    {
    }

    bool clear()
    {
        std::map<int, std::vector<int>> freeBySymbol;
        std::map<int, std::vector<int>> leftBySymbol;
        std::uint64_t removed = 0;
        for (const MahjongTile& tile : tiles_) {
            removed |= std::uint64_t(tile.removed) << tile.id;
            if (tile.removed)
                continue;
            leftBySymbol[tile.symbolId].push_back(tile.id);
            if (MahjongSolitaireEngine::isFreeIn(tiles_, tile))
                freeBySymbol[tile.symbolId].push_back(tile.id);
        }
        if (leftBySymbol.empty())
            return true;
        if (--budget_ < 0 || !seen_.insert(removed).second)
            return false;
        // The last two tiles of a symbol stacked one on the other can never meet.
        for (const auto& [symbol, left] : leftBySymbol)
            if (left.size() == 2 && stacked(tiles_[std::size_t(left[0])], tiles_[std::size_t(left[1])]))
                return false;
        for (const auto& [symbol, free] : freeBySymbol)
            if (free.size() == leftBySymbol[symbol].size() && free.size() % 2 == 0)
                return tryRemoving(free);
        // Tiles high in the pile first: they hold up the most.
        std::vector<std::vector<int>> pairs;
        for (const auto& [symbol, free] : freeBySymbol)
            for (std::size_t i = 0; i < free.size(); ++i)
                for (std::size_t j = i + 1; j < free.size(); ++j)
                    pairs.push_back({ free[i], free[j] });
        const auto height = [&](const std::vector<int>& pair) {
            return tiles_[std::size_t(pair[0])].layer + tiles_[std::size_t(pair[1])].layer;
        };
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return height(a) > height(b); });
        return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return tryRemoving(pair); });
    }

    int budgetLeft() const { return budget_; }

private:
    static bool stacked(const MahjongTile& a, const MahjongTile& b) { return a.x == b.x && a.y == b.y; }

    bool tryRemoving(const std::vector<int>& ids)
    {
        for (const int id : ids)
            tiles_[std::size_t(id)].removed = true;
        const bool cleared = clear();
        for (const int id : ids)
            tiles_[std::size_t(id)].removed = false;
        return cleared;
    }

    std::vector<MahjongTile> tiles_;
    int budget_;
    std::unordered_set<std::uint64_t> seen_;
};

TEST(SeededBoards, EveryMahjongDealOfEveryLayoutIsCleared)
{
    // The difficulty picks the layout; a daily challenge seeds the deal, any other game deals anew.
    const std::vector<Deal> deals = generatedDeals("mahjong_solitaire", 100);
    for (const Difficulty difficulty : games::everyDifficulty) {
        int hardest = 0;
        for (const Deal& deal : deals) {
            SCOPED_TRACE(std::string(games::difficultyName(difficulty)) + " " + deal.name);
            const MahjongSolitaireEngine engine(difficulty, deal.seed);
            constexpr int budget = 200'000;
            PairSearch search(engine.tiles(), budget);
            EXPECT_TRUE(search.clear());
            hardest = std::max(hardest, budget - search.budgetLeft());
        }
        std::printf("mahjong %-6s: at most %d positions searched for a deal\n",
            std::string(games::difficultyName(difficulty)).c_str(), hardest);
    }
}

// ---- minesweeper ----------------------------------------------------------------------------------------

TEST(SeededBoards, EveryMinefieldOpensSafelyOnARegionAndCountsItsMines)
{
    const std::vector<Deal> deals = generatedDeals("minesweeper", 20);
    for (const Difficulty difficulty : games::everyDifficulty) {
        const int n = MinesweeperEngine::sizeFor(difficulty);
        for (const Deal& deal : deals)
            for (const auto& [row, col] : { std::pair { 0, 0 }, { n / 2, n / 2 }, { n - 1, n / 3 } }) {
                SCOPED_TRACE(::testing::Message() << games::difficultyName(difficulty) << " " << deal.name << " first " << row
                                                  << "," << col);
                MinesweeperEngine engine(difficulty, deal.seed);
                ASSERT_TRUE(engine.reveal(row, col));
                EXPECT_FALSE(engine.lost());
                // The opened cell touches no mine, so its whole block (clipped at the edge) opens with it.
                const auto block = engine.neighbors(row, col);
                EXPECT_EQ(engine.cellAt(row, col).adjacentMines, 0);
                EXPECT_GE(engine.revealedCount(), int(block.size()) + 1);
                for (const games::GridCell cell : block)
                    EXPECT_TRUE(engine.cellAt(cell.row, cell.col).revealed);
                int mines = 0;
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        const MineCell& cell = engine.cellAt(r, c);
                        mines += cell.hasMine;
                        if (cell.hasMine)
                            continue;
                        const auto around = engine.neighbors(r, c);
                        EXPECT_EQ(cell.adjacentMines, std::count_if(around.begin(), around.end(), [&](games::GridCell g) {
                            return engine.cellAt(g.row, g.col).hasMine;
                        })) << "at " << r << "," << c;
                    }
                EXPECT_EQ(mines, MinesweeperEngine::minesFor(difficulty));
            }
    }
}

TEST(SeededBoards, EveryHexMinefieldOpensSafelyAndCountsItsMines)
{
    constexpr int n = HexMinesweeperEngine::side;
    for (const Deal& deal : dealsOf("hex_minesweeper"))
        for (const auto& [row, col] : { std::pair { 0, 0 }, { n / 2, n / 2 }, { n - 1, n - 1 } }) {
            SCOPED_TRACE(::testing::Message() << deal.name << " first " << row << "," << col);
            HexMinesweeperEngine engine(deal.level, deal.seed);
            ASSERT_TRUE(engine.reveal(row, col));
            EXPECT_FALSE(engine.lost());
            int mines = 0;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    mines += engine.hasMine(r, c);
                    const auto around = HexMinesweeperEngine::neighbors(r, c);
                    EXPECT_EQ(engine.adjacent(r, c),
                        std::count_if(around.begin(), around.end(), [&](games::GridCell g) { return engine.hasMine(g.row, g.col); }))
                        << "at " << r << "," << c;
                }
            EXPECT_EQ(mines, HexMinesweeperEngine::minesForLevel(deal.level));
        }
}

// ---- battleship -----------------------------------------------------------------------------------------

// Hunts on the cells of one colour of a chessboard (a ship of two or more covers one) in a seeded order, and
// after a hit fires around it until the ship's cells are found.
bool huntAndTarget(BattleshipEngine& engine, std::uint64_t seed)
{
    constexpr int n = BattleshipEngine::size;
    SeededRandom random(seed);
    std::vector<std::pair<int, int>> hunt;
    for (int row = 0; row < n; ++row)
        for (int col = (row % 2); col < n; col += 2)
            hunt.push_back({ row, col });
    random.shuffle(hunt);
    std::vector<std::pair<int, int>> targets;
    while (!engine.won() && !engine.lost()) {
        std::pair<int, int> shot { -1, -1 };
        while (shot.first < 0 && !targets.empty()) {
            shot = targets.back();
            targets.pop_back();
            if (engine.shot(shot.first, shot.second) != BattleshipEngine::unfired)
                shot = { -1, -1 };
        }
        while (shot.first < 0 && !hunt.empty()) {
            shot = hunt.back();
            hunt.pop_back();
            if (engine.shot(shot.first, shot.second) != BattleshipEngine::unfired)
                shot = { -1, -1 };
        }
        if (shot.first < 0 || !engine.fire(shot.first, shot.second))
            return false;
        if (engine.shot(shot.first, shot.second) == BattleshipEngine::hit)
            for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
                if (const int r = shot.first + dr, c = shot.second + dc; r >= 0 && r < n && c >= 0 && c < n)
                    targets.push_back({ r, c });
    }
    return engine.won();
}

TEST(SeededBoards, EveryBattleshipLevelFallsToHuntingAndTargeting)
{
    // The fleet is hidden, so one deal proves little: each level's allowance is played on its own deal and
    // forty others, and must be won on a good share of them.
    const std::vector<Deal> deals = dealsOf("battleship");
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        int won = 0;
        for (std::uint64_t seed = 0; seed <= 40; ++seed) {
            BattleshipEngine engine(level, seed == 0 ? deals[std::size_t(level - 1)].seed : seed);
            EXPECT_GE(engine.maxShots(), engine.shipCells());
            won += huntAndTarget(engine, seed);
        }
        std::printf("battleship level %2d, %d shots: %d of 41 won\n", level, BattleshipEngine::shotsForLevel(level), won);
        EXPECT_GE(won, 4);
    }
    for (const Deal& deal : deals)
        EXPECT_GE(BattleshipEngine(deal.level, deal.seed).maxShots(), BattleshipEngine(deal.level, deal.seed).shipCells());
}

} // namespace
