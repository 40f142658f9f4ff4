// The screw puzzle: the layout, bolt moves, plates falling, the end bonus and the undo limit.
#include "games/screw_puzzle/logic/screw_puzzle_engine.h"
#include "sort_puzzle_players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A hole that holds no bolt and pins no plate still on the board, so a bolt parked there frees its plate
// for good.
std::optional<int> parkingHole(const ScrewPuzzleEngine& engine)
{
    // Holes are checked in the order holes() lists them, so the first hole that is both empty and
    // unused by a standing plate is returned.
    for (const ScrewHole& hole : engine.holes()) {
        if (hole.hasBolt)
            continue;
        // Only plates that have not fallen count, so a hole used only by fallen plates is free to
        // park in; the parking lambda in the shared-hole test counts fallen plates too.
        const bool pins = std::any_of(engine.plates().begin(), engine.plates().end(), [&](const ScrewPlate& p) {
            return !p.fallen && std::count(p.holeIds.begin(), p.holeIds.end(), hole.id);
        });
        if (!pins)
            return hole.id;
    }
    // No hole qualifies when every empty hole still belongs to a standing plate; the tests
    // dereference the result directly, so they rely on the walked layouts always keeping one.
    return std::nullopt;
}

// Unpins the plates one after another into parking holes; answers the move results.
std::vector<ScrewMoveResult> clearBoard(ScrewPuzzleEngine& engine)
{
    std::vector<ScrewMoveResult> results;
    // The loop stops when nextScrewMove has nothing to offer, either because every plate has
    // fallen or because no freeing move exists; callers tell these apart with isWon afterwards.
    while (const auto move = players::nextScrewMove(engine))
        results.push_back(engine.moveBolt(move->first, move->second));
    return results;
}

} // namespace

TEST(ScrewPuzzle, LayoutsFollowTheDifficulty)
{
    struct Case {
        Difficulty difficulty;
        std::size_t holes, plates;
    } cases[] = { { Difficulty::easy, 9, 3 }, { Difficulty::normal, 12, 4 }, { Difficulty::hard, 12, 5 },
        { Difficulty::expert, 12, 6 } };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            const ScrewPuzzleEngine engine(c.difficulty, seed);
            ASSERT_EQ(engine.holes().size(), c.holes);
            ASSERT_EQ(engine.plates().size(), c.plates);
            // Nine holes form a 3 by 3 grid and twelve a 4 by 3 grid; the row count is 3 in both,
            // which is why y divides by 3 below.
            const int columns = c.holes == 9 ? 3 : 4;
            std::set<int> pinned;
            for (const ScrewPlate& plate : engine.plates()) {
                // The colour index cycles through six values by plate id.
                EXPECT_EQ(plate.colorIndex, plate.id % 6);
                ASSERT_EQ(plate.holeIds.size(), 2u);
                // Strictly ascending pairs mean a plate never uses one hole twice, and they keep
                // holeIds sorted, which the set_intersection in the shared-hole test depends on.
                EXPECT_LT(plate.holeIds[0], plate.holeIds[1]);
                pinned.insert(plate.holeIds.begin(), plate.holeIds.end());
            }
            // The set counts a hole shared by two plates once, so this bounds the distinct pinned
            // holes and, with the check below, leaves at least three holes empty at the start.
            EXPECT_LE(pinned.size(), c.holes - 3) << "bolts come from the first holes − 3 candidates";
            for (const ScrewHole& hole : engine.holes()) {
                // A bolt sits exactly in the pinned holes: no loose bolt, and no pinned hole
                // without one.
                EXPECT_EQ(hole.hasBolt, pinned.count(hole.id) == 1);
                // Holes sit at cell centres in unit coordinates. Example on the 4 by 3 grid: hole
                // 6 is column 2, row 1, so x = 2.5 / 4 = 0.625 and y = 1.5 / 3 = 0.5.
                EXPECT_DOUBLE_EQ(hole.x, (hole.id % columns + 0.5) / columns);
                EXPECT_DOUBLE_EQ(hole.y, (hole.id / columns + 0.5) / 3);
            }
        }
    }
}

TEST(ScrewPuzzle, OneSeedLaysOutOneBoardAndTheFirstLayoutIsPinned)
{
    // Two engines built from one seed must agree on every plate and every hole.
    const ScrewPuzzleEngine a(Difficulty::normal, 20261214), b(Difficulty::normal, 20261214);
    EXPECT_EQ(a.plates(), b.plates());
    EXPECT_EQ(a.holes(), b.holes());
    std::vector<std::vector<int>> pins;
    for (const ScrewPlate& plate : a.plates())
        pins.push_back(plate.holeIds);
    // These four hole pairs pin this seed's layout, so any change to how layouts are drawn shows
    // up here; the pairs are in plate order, and holes 11 and 9 are each shared by two plates.
    EXPECT_EQ(pins, (std::vector<std::vector<int>> { { 6, 11 }, { 2, 11 }, { 9, 10 }, { 8, 9 } }));
}

TEST(ScrewPuzzle, RefusedMovesChangeNothing)
{
    ScrewPuzzleEngine engine(Difficulty::easy, 3);
    const auto before = engine.holes();
    // bolt is the lowest hole holding a bolt, empty the lowest hole without one, and otherBolt the
    // next bolt after bolt.
    const int bolt = int(std::find_if(before.begin(), before.end(), [](auto& h) { return h.hasBolt; }) - before.begin());
    const int empty = int(std::find_if(before.begin(), before.end(), [](auto& h) { return !h.hasBolt; }) - before.begin());
    const int otherBolt
        = int(std::find_if(before.begin() + bolt + 1, before.end(), [](auto& h) { return h.hasBolt; }) - before.begin());
    // Each pair breaks one rule: the same hole twice, an occupied target, an empty source, a
    // negative index, and 9, one past the last of the easy board's nine holes.
    const std::pair<int, int> refused[] = { { bolt, bolt }, { bolt, otherBolt }, { empty, bolt }, { -1, empty },
        { bolt, 9 } };
    for (const auto& [from, to] : refused) {
        EXPECT_FALSE(engine.canMoveBolt(from, to)) << from << "→" << to;
        // A refused move answers with nothing moved, nothing dropped and no win, whichever rule it
        // broke.
        EXPECT_EQ(engine.moveBolt(from, to), (ScrewMoveResult { false, 0, false }));
    }
    // Refusals must not touch the holes, the move counter or the undo history.
    EXPECT_EQ(engine.holes(), before);
    EXPECT_EQ(engine.moves(), 0);
    EXPECT_FALSE(engine.canUndo());
    // The engine still accepts a legal move afterwards, so the refusals above came from the pairs
    // themselves.
    EXPECT_TRUE(engine.canMoveBolt(bolt, empty));
}

TEST(ScrewPuzzle, PlatesFallOnlyWhenBothHolesAreFreeAndTheLastOneEndsTheGame)
{
    for (const auto difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        for (std::uint64_t seed = 0; seed < 25; ++seed) {
            ScrewPuzzleEngine engine(difficulty, seed);
            // The plate count is taken before any move, since remainingPlates shrinks as plates
            // fall.
            const int plates = engine.remainingPlates();
            const auto results = clearBoard(engine);
            ASSERT_TRUE(engine.isWon()) << "every layout can be cleared";
            int dropped = 0;
            for (const auto& result : results) {
                EXPECT_TRUE(result.moved);
                dropped += result.platesDropped;
            }
            // Drops summed over the whole game equal the starting plates, so each plate falls once
            // and none is counted twice.
            EXPECT_EQ(dropped, plates);
            EXPECT_TRUE(results.back().won);
            // Each plate scores 200, and the win adds 300 less 10 a move, clamped at zero; for
            // example 3 easy plates cleared in 6 moves score 600 + 240 = 840.
            EXPECT_EQ(engine.score(), 200 * plates + std::max(0, 300 - 10 * engine.moves()));
            // Once won, bolts stay put.
            const auto bolt = std::find_if(engine.holes().begin(), engine.holes().end(), [](auto& h) { return h.hasBolt; });
            const auto hole = std::find_if(engine.holes().begin(), engine.holes().end(), [](auto& h) { return !h.hasBolt; });
            // The move would be legal on an unfinished board, yet after the win it is refused
            // while still reporting won.
            EXPECT_EQ(engine.moveBolt(bolt->id, hole->id), (ScrewMoveResult { false, 0, true }));
        }
    }
}

TEST(ScrewPuzzle, APlateFreedOverTwoMovesFallsOnTheSecondAndSharedHolesDropSeveral)
{
    // Find a layout where two plates share a hole: freeing it last drops both in one move.
    for (std::uint64_t seed = 0; seed < 500; ++seed) {
        // Expert boards have the most plates, and 500 seeds bound the search.
        ScrewPuzzleEngine engine(Difficulty::expert, seed);
        const auto& plates = engine.plates();
        for (std::size_t i = 0; i < plates.size(); ++i)
            for (std::size_t j = i + 1; j < plates.size(); ++j) {
                const auto& a = plates[i].holeIds;
                const auto& b = plates[j].holeIds;
                std::vector<int> shared;
                // set_intersection needs both ranges sorted, which holds because each plate lists
                // its holes in ascending order.
                std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
                if (shared.size() != 1 || a == b)
                    continue;
                const int common = shared[0];
                // The hole of each plate that the other plate does not use.
                const int onlyA = a[0] == common ? a[1] : a[0];
                const int onlyB = b[0] == common ? b[1] : b[0];
                // Only these two plates may use the three holes, so nothing else falls or re-pins.
                bool alone = true;
                // A third plate touching any of these three holes could fall early or keep a hole
                // pinned, so such pairs are skipped.
                for (std::size_t k = 0; k < plates.size(); ++k)
                    if (k != i && k != j)
                        for (int id : plates[k].holeIds)
                            alone = alone && id != common && id != onlyA && id != onlyB;
                if (!alone)
                    continue;
                auto empties = [&] {
                    std::vector<int> ids;
                    for (const auto& h : engine.holes())
                        if (!h.hasBolt)
                            ids.push_back(h.id);
                    return ids;
                };
                // Park into holes no plate uses.
                auto parking = [&] {
                    // Unlike parkingHole, this counts fallen plates too, so it only picks holes no
                    // plate uses at all; it gives -1 when there is none, which moveBolt would
                    // refuse.
                    for (int id : empties()) {
                        bool used = false;
                        for (const auto& p : engine.plates())
                            used = used || std::count(p.holeIds.begin(), p.holeIds.end(), id);
                        if (!used)
                            return id;
                    }
                    return -1;
                };
                // The order matters: freeing A's own hole and then B's leaves both plates hanging
                // by the shared hole alone, so neither of the first two moves drops anything.
                auto first = engine.moveBolt(onlyA, parking());
                EXPECT_EQ(first.platesDropped, 0) << "one hole of the plate still holds a bolt";
                auto second = engine.moveBolt(onlyB, parking());
                EXPECT_EQ(second.platesDropped, 0);
                const int scoreBefore = engine.score();
                // Emptying the shared hole frees both plates in a single move.
                auto third = engine.moveBolt(common, parking());
                EXPECT_TRUE(third.moved);
                EXPECT_EQ(third.platesDropped, 2);
                // Two plates at 200 each, with no end bonus, because the other plates of the
                // expert board are still up.
                EXPECT_EQ(engine.score(), scoreBefore + 400);
                EXPECT_TRUE(engine.plates()[i].fallen && engine.plates()[j].fallen);
                return;
            }
    }
    // Reached only if none of the 500 seeds has such a pair.
    FAIL() << "no layout with two plates sharing a hole";
}

TEST(ScrewPuzzle, TheEndBonusShrinksWithMovesButNeverGoesBelowZero)
{
    // Twelve moves: eleven shuffles of a spare bolt, then the freeing moves.
    ScrewPuzzleEngine quick(Difficulty::easy, 5);
    auto results = clearBoard(quick);
    ASSERT_TRUE(quick.isWon());
    // Easy has three plates, so 600 is their 200 each, plus the bonus for however many moves
    // clearBoard needed.
    EXPECT_EQ(quick.score(), 600 + 300 - 10 * quick.moves());

    ScrewPuzzleEngine slow(Difficulty::easy, 5);
    // Waste 30 moves by walking one bolt between two parking holes, then clear.
    int from = -1;
    // from ends as the highest-numbered hole holding a bolt.
    for (const auto& hole : slow.holes())
        if (hole.hasBolt)
            from = hole.id;
    for (int i = 0; i < 30; ++i) {
        // The same bolt walks on at each step, always to the lowest empty hole pinning no standing
        // plate, so thirty moves pass before clearing begins.
        const int to = *parkingHole(slow);
        ASSERT_TRUE(slow.moveBolt(from, to).moved);
        from = to;
    }
    clearBoard(slow);
    ASSERT_TRUE(slow.isWon());
    EXPECT_GE(slow.moves(), 30);
    // With 30 or more moves, 300 − 10 × moves is at most 0, and the clamp keeps it from cutting
    // into the 600 plate points.
    EXPECT_EQ(slow.score(), 600) << "no bonus, and never a negative one";
}

TEST(ScrewPuzzle, UndoRestoresScoreMovesAndPlatesForThirtyMovesEvenAfterTheWin)
{
    ScrewPuzzleEngine engine(Difficulty::easy, 8);
    const auto holes = engine.holes();
    clearBoard(engine);
    ASSERT_TRUE(engine.isWon());
    const int moves = engine.moves();
    // Undoing the winning move brings its plate back and removes the end bonus, so the score drops
    // below the full 600.
    EXPECT_TRUE(engine.undo());
    EXPECT_FALSE(engine.isWon());
    EXPECT_EQ(engine.moves(), moves - 1);
    EXPECT_GE(engine.remainingPlates(), 1);
    EXPECT_LT(engine.score(), 600);
    // Undo runs until it is refused; the asserts below show this reaches the starting board.
    while (engine.undo()) { }
    EXPECT_EQ(engine.holes(), holes);
    // Score and move counter both return to zero, so undo also took back the points of every
    // dropped plate.
    EXPECT_EQ(std::pair(engine.score(), engine.moves()), std::pair(0, 0));

    // 31 moves: only 30 come back.
    int from = -1;
    // The engine is back at seed 8's start, the same layout walker gets, so from names a hole
    // holding a bolt in walker too.
    for (const auto& hole : engine.holes())
        if (hole.hasBolt)
            from = hole.id;
    ScrewPuzzleEngine walker(Difficulty::easy, 8);
    for (int i = 0; i < 31; ++i) {
        const int to = *parkingHole(walker);
        // 31 moves, one more than the history keeps.
        ASSERT_TRUE(walker.moveBolt(from, to).moved);
        from = to;
    }
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(walker.undo()) << i;
    // The 31st undo is refused because the first move has left the history.
    EXPECT_FALSE(walker.undo());
    // The dropped move still counts, so undo lowers the counter only for the moves it restores.
    EXPECT_EQ(walker.moves(), 1);
}
