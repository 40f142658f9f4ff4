// The families played against the computer or a second player can be won on every level's deal and every
// daily seed checked: strategy boards by a line with both ends open or a search over the player's stones,
// dice races by a player who banks before a bust (within some restarts), and duels by the first player's taps.
#include "games/families/dice_board/logic/dice_board_engine.h"
#include "games/families/party_duel/logic/party_duel_engine.h"
#include "games/families/strategy_board/logic/strategy_board_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tavlorin::families;
using namespace tavlorin::winnability;

namespace {

// ---- strategy board -------------------------------------------------------------------------------------

// Connect-N: the computer takes a line of its own or blocks one that a single stone would finish, and
// otherwise plays near the centre. A player who lays target − 1 stones in a row with both ends free holds
// two finishing cells at once, and the computer blocks only one. So the player picks the row of target + 1
// cells free of the computer's stones that holds most of its own, the furthest from the centre of equals,
// fills its inner cells from the outside in, and finishes a line as soon as one stone does it.
std::pair<int, int> openLineStone(const StrategyBoardEngine& engine)
{
    const int n = engine.config().size, length = engine.config().connectTarget + 1;
    const auto& board = engine.board();
    const auto at = [&](int row, int col) { return board[std::size_t(row)][std::size_t(col)]; };
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            if (at(row, col) != StrategyBoardEngine::empty)
                continue;
            for (const auto& [dr, dc] : { std::pair { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, -1 } }) {
                int run = 1;
                for (const int way : { 1, -1 })
                    for (int k = 1; row + way * dr * k >= 0 && row + way * dr * k < n && col + way * dc * k >= 0
                         && col + way * dc * k < n && at(row + way * dr * k, col + way * dc * k) == StrategyBoardEngine::player;
                         ++k)
                        ++run;
                if (run >= length - 1)
                    return { row, col };
            }
        }
    const double middle = (n - 1) / 2.0;
    const auto offCentre = [&](int row, int col) { return std::abs(row - middle) + std::abs(col - middle); };
    std::pair<int, int> best { -1, -1 };
    double bestWorth = -1;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            for (const auto& [dr, dc] : { std::pair { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, -1 } }) {
                const int endRow = row + dr * (length - 1), endCol = col + dc * (length - 1);
                if (endRow < 0 || endRow >= n || endCol < 0 || endCol >= n)
                    continue;
                int mine = 0;
                bool free = true;
                std::pair<int, int> next { -1, -1 };
                double nextOff = -1, distance = 0;
                for (int k = 0; k < length && free; ++k) {
                    const int r = row + dr * k, c = col + dc * k;
                    free = at(r, c) != StrategyBoardEngine::computer;
                    mine += at(r, c) == StrategyBoardEngine::player;
                    distance += offCentre(r, c);
                    if (k > 0 && k < length - 1 && at(r, c) == StrategyBoardEngine::empty && offCentre(r, c) > nextOff)
                        next = { r, c }, nextOff = offCentre(r, c);
                }
                const double worth = 1000.0 * mine + distance;
                if (free && next.first >= 0 && worth > bestWorth)
                    best = next, bestWorth = worth;
            }
    return best;
}

// Territory capture: a run of the player's stones that ends with more of the board than the computer holds,
// tried on copies with the stone that leaves the player most ahead first; `budget` bounds the positions
// tried. Empty when none was found.
using Stones = std::vector<std::pair<int, int>>;
bool territorySearch(const StrategyBoardEngine& engine, int& budget, Stones& stones)
{
    if (engine.winner() != 0)
        return engine.winner() == StrategyBoardEngine::player;
    if (--budget < 0)
        return false;
    const int n = engine.config().size;
    std::vector<std::pair<int, std::pair<int, int>>> answers;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            StrategyBoardEngine next = engine;
            if (!next.play(row, col))
                continue;
            int lead = 0;
            for (const auto& line : next.board())
                lead += int(std::count(line.begin(), line.end(), StrategyBoardEngine::player))
                    - int(std::count(line.begin(), line.end(), StrategyBoardEngine::computer));
            answers.push_back({ -lead, { row, col } });
        }
    std::stable_sort(answers.begin(), answers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lead, stone] : answers) {
        StrategyBoardEngine next = engine;
        next.play(stone.first, stone.second);
        stones.push_back(stone);
        if (territorySearch(next, budget, stones))
            return true;
        stones.pop_back();
    }
    return false;
}

bool territoryWonBy(StrategyBoardEngine engine, const Stones& stones)
{
    for (const auto& [row, col] : stones)
        if (!engine.play(row, col))
            return false;
    return engine.winner() == StrategyBoardEngine::player;
}

TEST(Winnability, EveryStrategyBoardEntryAndLevelFallsToAnOpenLineOrASearch)
{
    for (const FamilyEntry& entry : familyEntries("strategy_board")) {
        const StrategyBoardConfig config { .size = entry.intField("size"), .connectTarget = entry.intField("connectTarget"),
            .mode = entry.fields.at("mode") == "territoryCapture" ? StrategyBoardMode::territoryCapture : StrategyBoardMode::connectN };
        Stones territoryRun;
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            StrategyBoardEngine engine(config, deal.seed);
            if (config.mode == StrategyBoardMode::territoryCapture) {
                // The computer's replies here draw on nothing but the board, so the last deal's winning run
                // is tried first; a deal it does not win is searched.
                if (!territoryWonBy(engine, territoryRun)) {
                    int budget = 20'000;
                    territoryRun.clear();
                    EXPECT_TRUE(territorySearch(engine, budget, territoryRun));
                }
                continue;
            }
            while (engine.winner() == 0) {
                const auto [row, col] = openLineStone(engine);
                ASSERT_GE(row, 0) << "no row is left free of the computer's stones";
                ASSERT_TRUE(engine.play(row, col));
            }
            EXPECT_EQ(engine.winner(), StrategyBoardEngine::player);
        }
    }
}

// ---- dice board -----------------------------------------------------------------------------------------

// A player who rolls on while the next throw would not bust and banks just before one that would: what a
// copy of the dice shows is the throw to come.
bool diceRaceWon(DiceBoardEngine engine)
{
    while (!engine.won() && !engine.lost()) {
        DiceBoardEngine ahead = engine;
        ahead.roll();
        const bool bust = DiceBoardEngine::throwPoints(ahead.dice()) < 0;
        if (!(bust && engine.bank()))
            engine.roll();
    }
    return engine.won();
}

TEST(Winnability, EveryDiceBoardEntryAndLevelFallsToBankingBeforeABust)
{
    // A race of chance: the computer can run away with a deal, but a restart throws again from where the
    // dice stand, and some game among the next ones is won.
    constexpr int restarts = 50;
    for (const FamilyEntry& entry : familyEntries("dice_board")) {
        const DiceBoardConfig config { .diceCount = entry.intField("diceCount"), .targetPoints = entry.intField("targetPoints") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            DiceBoardEngine engine(diceBoardForLevel(config, deal.level), deal.seed);
            bool won = false;
            for (int restart = 0; restart < restarts && !won; ++restart, engine.reset())
                won = diceRaceWon(engine);
            EXPECT_TRUE(won);
        }
    }
}

// ---- party duel -----------------------------------------------------------------------------------------

// The duel is two players racing to the count, won by the first to get there; the wheel only draws prompts
// and has nothing to win, so it is checked to draw one on every spin.
TEST(Winnability, EveryPartyDuelEntryEndsForItsFirstPlayerOrDrawsPrompts)
{
    for (const FamilyEntry& entry : familyEntries("party_duel")) {
        const bool duel = entry.fields.at("mode") == "splitDuel2P";
        const PartyDuelConfig config { .mode = duel ? PartyMode::splitDuel2P : PartyMode::partyWheel,
            .targetPoints = entry.intField("targetPoints") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            PartyDuelEngine engine(config, deal.seed);
            if (duel) {
                for (int tap = 0; tap < config.targetPoints; ++tap)
                    ASSERT_TRUE(engine.tapP1());
                EXPECT_EQ(engine.winner(), 1);
            } else {
                for (int spin = 0; spin < config.targetPoints; ++spin) {
                    ASSERT_TRUE(engine.spinParty());
                    EXPECT_FALSE(engine.promptText(false).empty());
                    EXPECT_FALSE(engine.promptText(true).empty());
                }
            }
        }
    }
}

} // namespace
