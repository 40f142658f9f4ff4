// Ludo: sixes, exact landing, captures on the shared ring, the end, the computer's choice, seeded repeats
// and many games against the computer that never leave the player without a control.
#include "games/ludo/logic/ludo_engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>

using namespace tavlorin;
using Side = std::array<int, 4>;

namespace {

// Shorthand for the progress value of a token still in its yard, so each Side reads as four
// progresses in token order.
constexpr int Y = LudoEngine::yard;

// Builds an engine from JSON: the first Side is the player's tokens (positions()[0]), the second
// the computer's, and turn 0 or 1 picks the side to act, as the capture cases below use them.
LudoEngine position(const Side& mine, const Side& theirs, int turn, std::optional<int> dice, std::uint64_t seed = 1)
{
    nlohmann::json state { { "positions", { mine, theirs } }, { "turn", turn } };
    // The "dice" key is written only when a roll is waiting, so std::nullopt gives a position
    // where the side to act has still to roll.
    if (dice)
        state["dice"] = *dice;
    auto engine = LudoEngine::fromJson(state, seed);
    EXPECT_TRUE(engine);
    return *engine;
}

// A seed whose first draw of the die for `mine` against `theirs` is `roll` (the die is the only chance).
std::uint64_t seedRolling(int roll, const Side& mine, const Side& theirs)
{
    // Tries seeds 1 to 499 in order and returns the first whose fresh engine, on the player's turn
    // with no roll waiting, draws `roll`; the caller rebuilds the same position with that seed and
    // gets the same first draw.
    for (std::uint64_t seed = 1; seed < 500; ++seed) {
        LudoEngine engine = position(mine, theirs, LudoEngine::player, std::nullopt, seed);
        if (engine.rollDice() == roll)
            return seed;
    }
    // Records the failure and falls back to seed 0.
    ADD_FAILURE() << "no seed rolls " << roll;
    return 0;
}

} // namespace

TEST(Ludo, AtTheStartOnlyASixKeepsTheTurn)
{
    bool sawSix = false, sawOther = false;
    // Forty seeds are drawn so that both branches are met, which the last assertion of the test
    // demands.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        LudoEngine engine(seed);
        const int roll = engine.rollDice();
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 6);
        if (roll == 6) {
            sawSix = true;
            EXPECT_EQ(engine.turn(), LudoEngine::player);
            EXPECT_EQ(engine.dice(), 6);
            EXPECT_EQ(engine.rollDice(), 6) << "a waiting roll is answered again, not rolled anew";
            // From the yard a six frees any token, so all four indices are offered.
            EXPECT_EQ(engine.movableTokens(LudoEngine::player, 6), (std::vector<int> { 0, 1, 2, 3 }));
        } else {
            sawOther = true;
            // With every token in the yard no other roll can move anything, so the turn passes at
            // once and no roll is left waiting.
            EXPECT_EQ(engine.turn(), LudoEngine::computer) << roll;
            EXPECT_FALSE(engine.dice());
        }
    }
    EXPECT_TRUE(sawSix && sawOther);
}

TEST(Ludo, ASixBringsATokenOutAndRollsAgainButASixThatMovesNothingPasses)
{
    LudoEngine engine = position({ Y, Y, Y, Y }, { Y, Y, Y, Y }, LudoEngine::player, 6);
    // The roll is spent on leaving the yard: the token stands at progress 0, the turn stays with
    // the player, and a fresh roll is needed.
    ASSERT_TRUE(engine.moveToken(2));
    EXPECT_EQ(engine.positions()[0], (Side { Y, Y, 0, Y })) << "the six only brings it out";
    EXPECT_EQ(engine.turn(), LudoEngine::player);
    EXPECT_FALSE(engine.dice());

    // Three tokens are home at 44 and the fourth at 41 would overshoot to 47 on a six, so no token
    // can use it.
    const Side stuck { 44, 44, 44, 41 };
    LudoEngine blocked = position(stuck, { Y, Y, Y, Y }, LudoEngine::player, std::nullopt, seedRolling(6, stuck, { Y, Y, Y, Y }));
    EXPECT_EQ(blocked.rollDice(), 6);
    EXPECT_EQ(blocked.turn(), LudoEngine::computer) << "even a six passes when nothing moves";
    EXPECT_FALSE(blocked.dice());
}

TEST(Ludo, HomeIsReachedOnlyByExactCount)
{
    struct Case {
        int progress, roll;
        bool movable;
    };
    // Each pair is a progress and a roll, e.g. 41 + 3 lands on 44 and may move, while 41 + 4 would
    // reach 45 and is refused; a token at 44 never moves.
    const Case cases[] = {
        { Y, 5, false }, { Y, 6, true }, { 0, 6, true }, { 38, 6, true }, { 41, 1, true }, { 41, 3, true }, { 41, 4, false },
        { 41, 6, false }, { 43, 1, true }, { 43, 2, false }, { 44, 1, false }, { 44, 6, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << " + " << c.roll);
        // The other three tokens are already home, so token 0 is the only one that could be
        // offered.
        LudoEngine engine = position({ c.progress, 44, 44, 44 }, { Y, Y, Y, Y }, LudoEngine::player, c.roll);
        EXPECT_EQ(engine.movableTokens(LudoEngine::player, c.roll), c.movable ? std::vector<int> { 0 } : std::vector<int> {});
        const auto before = engine.toJson();
        EXPECT_EQ(engine.moveToken(0), c.movable);
        if (!c.movable) {
            EXPECT_EQ(engine.toJson(), before) << "a refused move changes nothing";
        }
    }
}

TEST(Ludo, LandingOnRivalsOnTheRingSendsThemBack)
{
    struct Case {
        const char* name;
        Side mine, theirs;
        int turn, roll, token;
        Side mineAfter, theirsAfter;
    };
    // A computer token at progress p stands on ring square p + 20, so the player's token at 20
    // meets the computer's two tokens at 0 and sends both back, while the one at 5 stays.
    const Case cases[] = {
        // The player's progress 20 is ring square 20, the computer's start square.
        { "onto the computer's start", { 14, Y, Y, Y }, { 0, 0, 5, Y }, 0, 6, 0, { 20, Y, Y, Y }, { Y, Y, 5, Y } },
        { "a computer token entering the track", { 20, 20, 3, Y }, { Y, Y, Y, Y }, 1, 6, 0, { Y, Y, 3, Y }, { 0, Y, Y, Y } },
        // Ring square 21 is where a computer token at progress 41 would stand, but it is in its home column.
        { "home column is safe", { 17, Y, Y, Y }, { 41, 1, Y, Y }, 0, 4, 0, { 21, Y, Y, Y }, { 41, Y, Y, Y } },
        { "own tokens share a square", { 3, 5, Y, Y }, { 30, Y, Y, Y }, 0, 2, 0, { 5, 5, Y, Y }, { 30, Y, Y, Y } },
        { "into the home column hits nothing", { 38, Y, Y, Y }, { 22, Y, Y, Y }, 0, 4, 0, { 42, Y, Y, Y }, { 22, Y, Y, Y } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LudoEngine engine = position(c.mine, c.theirs, c.turn, c.roll);
        ASSERT_TRUE(engine.moveToken(c.token));
        EXPECT_EQ(engine.positions()[0], c.mineAfter);
        EXPECT_EQ(engine.positions()[1], c.theirsAfter);
        // Only a six keeps the turn; the rolls of 4 and 2 hand it to the other side.
        EXPECT_EQ(engine.turn(), c.roll == 6 ? c.turn : 1 - c.turn);
    }
}

TEST(Ludo, TheLastTokenHomeWinsAndEverythingAfterIsRefused)
{
    LudoEngine engine = position({ 44, 44, 43, 44 }, { 10, Y, Y, Y }, LudoEngine::player, 1);
    // Index 4 is past the four tokens and is refused.
    EXPECT_FALSE(engine.moveToken(4));
    EXPECT_FALSE(engine.moveToken(0)) << "a token at home never moves";
    ASSERT_TRUE(engine.moveToken(2));
    EXPECT_EQ(engine.winner(), LudoEngine::player);
    EXPECT_EQ(engine.tokensHome(LudoEngine::player), 4);
    // After the win the turn stays where it was and no roll is left waiting.
    EXPECT_EQ(engine.turn(), LudoEngine::player);
    EXPECT_FALSE(engine.dice());
    // This snapshot is compared after a roll, a move and a computer turn, all of which must leave
    // the finished game unchanged.
    const auto after = engine.toJson();
    EXPECT_EQ(engine.rollDice(), 1);
    EXPECT_FALSE(engine.moveToken(0));
    engine.runAiTurn();
    EXPECT_EQ(engine.toJson(), after);

    LudoEngine noRoll = position({ 3, Y, Y, Y }, { Y, Y, Y, Y }, LudoEngine::player, std::nullopt);
    EXPECT_FALSE(noRoll.moveToken(0)) << "no roll waiting";
    noRoll.runAiTurn();
    EXPECT_EQ(noRoll.positions()[1], (Side { Y, Y, Y, Y })) << "not the computer's turn";
    // A progress of 45 lies beyond home at 44, so the state is rejected.
    EXPECT_FALSE(LudoEngine::fromJson({ { "positions", { Side { 45, Y, Y, Y }, Side { Y, Y, Y, Y } } } }, 1));
}

TEST(Ludo, TheComputerBringsHomeThenOutThenTheFurthestToken)
{
    struct Case {
        const char* name;
        Side theirs;
        int roll;
        std::optional<int> token;
    };
    // The order is bringing a token home first, then a six leaving the yard, then the furthest
    // token, with ties going to the lowest index; in the last case 43 + 4 overshoots and only a
    // six frees the yard tokens, so nothing is chosen.
    const Case cases[] = {
        { "home beats everything", { Y, 30, 41, 12 }, 3, 2 },
        { "out of the yard beats any progress short of home", { 10, Y, 30, Y }, 6, 1 },
        { "the furthest when nothing comes home or out", { 10, 38, 25, Y }, 5, 1 },
        { "equal progress goes to the lowest index", { 5, 5, Y, Y }, 4, 0 },
        { "equal yard tokens go to the lowest index", { Y, Y, 44, 44 }, 6, 0 },
        { "nothing to move", { Y, Y, 44, 43 }, 4, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's tokens all stay in the yard, so no capture can bear on the choice.
        LudoEngine engine = position({ Y, Y, Y, Y }, c.theirs, LudoEngine::computer, std::nullopt);
        EXPECT_EQ(engine.aiChoice(c.roll), c.token);
    }
}

TEST(Ludo, ASeedRepeatsItsGame)
{
    // One fixed policy drives the player: it rolls when no roll waits and moves the last token in
    // movableTokens, so any difference between two runs comes from the seed alone.
    const auto play = [](std::uint64_t seed) {
        LudoEngine engine(seed);
        std::vector<int> rolls;
        for (int step = 0; step < 5000 && !engine.winner(); ++step) {
            if (engine.turn() == LudoEngine::computer) {
                engine.runAiTurn();
            } else if (!engine.dice()) {
                rolls.push_back(engine.rollDice());
            } else {
                engine.moveToken(engine.movableTokens(LudoEngine::player, *engine.dice()).back());
            }
        }
        // Both the player's rolls and the final state are compared, so a game that draws the same
        // rolls but ends apart still fails.
        return std::pair(rolls, engine.toJson());
    };
    const auto first = play(77);
    EXPECT_EQ(play(77), first);
    ASSERT_GE(first.first.size(), 5u);
    EXPECT_EQ(std::vector<int>(first.first.begin(), first.first.begin() + 5), (std::vector<int> { 4, 1, 5, 6, 2 }))
        << "golden: the player's first rolls for seed 77";
}

TEST(Ludo, SeededGamesAgainstTheComputerEndWithoutADeadEnd)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        LudoEngine engine(seed);
        int step = 0;
        // The cap of 20000 steps stops a game that never ends, and the assertion after the loop
        // turns that case into a failure.
        for (; step < 20000 && !engine.winner(); ++step) {
            // As the view does: the computer's turns run until the turn comes back or the game ends.
            while (!engine.winner() && engine.turn() == LudoEngine::computer)
                engine.runAiTurn();
            if (engine.winner())
                break;
            if (!engine.dice()) {
                engine.rollDice();
                continue;
            }
            const auto movable = engine.movableTokens(LudoEngine::player, *engine.dice());
            // A roll that moves nothing passes the turn, so a roll left waiting must always offer
            // a token.
            ASSERT_FALSE(movable.empty()) << "seed " << seed << ": a waiting roll with no token to move";
            // Cycling through the movable tokens by step number gives varied play without a second
            // source of chance.
            ASSERT_TRUE(engine.moveToken(movable[std::size_t(step) % movable.size()]));
        }
        ASSERT_TRUE(engine.winner()) << "seed " << seed;
        // A win needs all four tokens of the winner at home.
        EXPECT_EQ(engine.tokensHome(*engine.winner()), 4);
        (*engine.winner() == LudoEngine::player ? won : lost) += 1;
    }
    // Across the 300 seeds the player must both win and lose at least once.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}
