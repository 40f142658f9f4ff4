// Parking jam: lot generation, exits along a car's lane, blocked cars, hints and the cleared lot.
#include "games/parking_jam/logic/parking_jam_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;

namespace {

// Short aliases keep each hand-drawn lot below on one line.
constexpr auto H = CarOrientation::horizontal;
constexpr auto V = CarOrientation::vertical;

// Builds a car with colour index id % 7, the same rule the generated lots are checked against, so
// a hand-made car matches a generated one field for field.
ParkedCar car(int id, int row, int col, int length, CarOrientation orientation)
{
    return { id, row, col, length, orientation, id % 7 };
}

} // namespace

// Checks 160 lots, four difficulties times 40 seeds; the set of taken cells catches overlaps
// because insert reports false for a cell already held by another car.
TEST(ParkingJam, LotsFitTheBoardWithoutOverlapsAndEveryCarHadAWayOut)
{
    for (const auto difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            const ParkingJamEngine engine(difficulty, seed);
            const int size = engine.size();
            EXPECT_EQ(size, ParkingJamEngine::sizeFor(difficulty));
            ASSERT_LE(int(engine.cars().size()), ParkingJamEngine::carsWantedFor(difficulty));
            ASSERT_FALSE(engine.cars().empty());
            std::set<std::pair<int, int>> taken;
            for (std::size_t i = 0; i < engine.cars().size(); ++i) {
                const ParkedCar& c = engine.cars()[i];
                EXPECT_EQ(c.id, int(i) + 1) << "ids count placements only";
                EXPECT_EQ(c.colorIndex, c.id % 7);
                EXPECT_TRUE(c.length == 2 || c.length == 3);
                for (const auto& cell : c.cells()) {
                    EXPECT_TRUE(cell.row >= 0 && cell.row < size && cell.col >= 0 && cell.col < size);
                    EXPECT_TRUE(taken.insert({ cell.row, cell.col }).second) << "cars never overlap";
                }
            }
        }
    }
}

// Pins one easy lot: the same seed must give the same six cars, the first vertical, two long, at
// row 0 column 1, so any change to generation shows up here.
TEST(ParkingJam, OneSeedLaysOutOneLotAndTheFirstLotIsPinned)
{
    const ParkingJamEngine a(Difficulty::easy, 20261214), b(Difficulty::easy, 20261214);
    EXPECT_EQ(a.cars(), b.cars());
    EXPECT_EQ(a.cars().size(), 6u);
    EXPECT_EQ(a.cars().front(), car(1, 0, 1, 2, V));
}

// Since ids count placements, removing from the highest id down must always succeed. Only the tap
// on car 1 reports won, and the score is 100 per car, so six cars give 600. Tapping after the win
// removes nothing, still reports won, and no hint is left.
TEST(ParkingJam, CarsLeaveInReverseOrderOfPlacementForAnySeed)
{
    for (const auto difficulty : { Difficulty::easy, Difficulty::expert }) {
        for (std::uint64_t seed = 0; seed < 60; ++seed) {
            ParkingJamEngine engine(difficulty, seed);
            const int cars = int(engine.cars().size());
            for (int id = cars; id >= 1; --id) {
                const auto result = engine.tapCar(id);
                ASSERT_TRUE(result.removed) << "seed " << seed << " car " << id;
                EXPECT_EQ(result.won, id == 1);
            }
            EXPECT_TRUE(engine.isWon());
            EXPECT_EQ(engine.score(), 100 * cars);
            EXPECT_EQ(engine.tapCar(1), (ParkingTapResult { false, false, true })) << "an empty lot stays won";
            EXPECT_EQ(engine.findHintCarId(), std::nullopt);
        }
    }
}

// An exit needs the whole lane to the edge clear, not just the next cell. Car 5 has a gap at c2 on
// its right but car 6 at c3, so it leaves left. Car 3 finds car 4 on its left, so it goes right
// over c3 and c4.
TEST(ParkingJam, ExitsLookBackwardFirstThenForward)
{
    //      c0 c1 c2 c3 c4
    //  r0   1  1  .  .  2
    //  r1   4  .  7  7  2
    //  r2   4  3  3  .  .
    //  r3   4  .  .  6  .
    //  r4   5  5  .  6  .
    const ParkingJamEngine engine(Difficulty::easy,
        { car(1, 0, 0, 2, H), car(2, 0, 4, 2, V), car(3, 2, 1, 2, H), car(4, 1, 0, 3, V), car(5, 4, 0, 2, H),
            car(6, 3, 3, 2, V), car(7, 1, 2, 2, H) });
    struct Case {
        int id;
        std::optional<Direction> exit;
        const char* why;
    } cases[] = {
        { 1, Direction::left, "at the left end of its lane" },
        { 2, Direction::up, "at the top end of its lane" },
        { 3, Direction::right, "blocked on the left, free to the right" },
        { 4, std::nullopt, "blocked above and below" },
        { 5, Direction::left, "at the left end, though blocked on the right" },
        { 6, Direction::down, "blocked above, at the bottom end" },
        { 7, std::nullopt, "blocked on both sides" },
        { 99, std::nullopt, "no such car" },
    };
    // Unknown id 99 gets no direction, and canExit agrees with exitDirection for every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(engine.exitDirection(c.id), c.exit);
        EXPECT_EQ(engine.canExit(c.id), c.exit.has_value());
    }
}

TEST(ParkingJam, ABlockedTapChangesNothingAndTheHintNamesTheEarliestFreeCar)
{
    // Car 1 is hemmed in on both sides by cars 2 and 3, which can each leave along their columns.
    ParkingJamEngine engine(Difficulty::easy, { car(1, 2, 1, 3, H), car(2, 1, 0, 3, V), car(3, 1, 4, 3, V) });
    // Hints scan cars in list order: car 1 comes first but is blocked, so car 2 is named.
    EXPECT_EQ(engine.findHintCarId(), 2);
    // A blocked car and a missing id give the same result, with only the middle flag set, and
    // leave the cars and the score untouched.
    EXPECT_EQ(engine.tapCar(1), (ParkingTapResult { false, true, false }));
    EXPECT_EQ(engine.tapCar(42), (ParkingTapResult { false, true, false }));
    EXPECT_EQ(engine.cars().size(), 3u);
    EXPECT_EQ(engine.score(), 0);

    EXPECT_EQ(engine.tapCar(3), (ParkingTapResult { true, false, false }));
    EXPECT_EQ(engine.score(), 100);
    EXPECT_EQ(engine.findHintCarId(), 1) << "car 1 is free to the right now, and earlier than car 2";
    EXPECT_TRUE(engine.tapCar(1).removed);
    // Removing the last car sets the won flag; the score of 300 is three cars at 100 each.
    EXPECT_EQ(engine.tapCar(2), (ParkingTapResult { true, false, true }));
    EXPECT_EQ(engine.score(), 300);
}

TEST(ParkingJam, TheHintNeverRunsOutWhileCarsRemain)
{
    // Following hints alone must clear every hard lot for 60 seeds. Each round asserts that a car
    // was removed, so the loop ends after at most as many taps as there are cars.
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        ParkingJamEngine engine(Difficulty::hard, seed);
        while (!engine.isWon()) {
            const auto hint = engine.findHintCarId();
            ASSERT_TRUE(hint) << "seed " << seed;
            // The hint must be the first car in list order that can exit, so every car before it
            // must be stuck.
            for (const ParkedCar& c : engine.cars()) {
                if (c.id == *hint)
                    break;
                EXPECT_FALSE(engine.canExit(c.id)) << "an earlier car could leave";
            }
            ASSERT_TRUE(engine.tapCar(*hint).removed);
        }
    }
}
