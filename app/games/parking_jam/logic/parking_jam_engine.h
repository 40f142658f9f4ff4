// The rules of parking jam: cars of length 2 or 3 on a square lot drive out along their lane when it is
// free to an edge; the lot is built so that the cars can leave in reverse order of placement.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

enum class CarOrientation { horizontal, vertical };

struct ParkedCar {
    int id; // 1-based, in placement order
    int row; // the top cell
    int col; // the left cell
    int length; // 2 or 3
    CarOrientation orientation;
    int colorIndex; // id mod 7
    std::vector<games::GridCell> cells() const;
    bool operator==(const ParkedCar&) const = default;
};

struct ParkingTapResult {
    bool removed;
    bool blocked;
    bool won;
    bool operator==(const ParkingTapResult&) const = default;
};

class ParkingJamEngine {
public:
    static constexpr int maxAttempts = 300;
    using Occupancy = std::vector<std::vector<bool>>;

    explicit ParkingJamEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed = std::nullopt);
    // A lot laid out by hand, for tests.
    ParkingJamEngine(games::Difficulty difficulty, std::vector<ParkedCar> cars);

    static int sizeFor(games::Difficulty difficulty);
    static int carsWantedFor(games::Difficulty difficulty);

    games::Difficulty difficulty() const { return difficulty_; }
    int size() const { return size_; }
    const std::vector<ParkedCar>& cars() const { return cars_; }
    int score() const { return score_; }
    bool isWon() const { return cars_.empty(); }

    bool canExit(int carId) const;
    // The way a car would drive out: its backward side (left or up) when that is free, else its forward
    // side; nothing when it is blocked both ways or no car has the id.
    std::optional<games::Direction> exitDirection(int carId) const;
    // 100 for each car that leaves.
    ParkingTapResult tapCar(int carId);
    // The earliest-placed car that can leave now.
    std::optional<int> findHintCarId() const;

private:
    std::vector<ParkedCar> generateSolvableLot();
    Occupancy buildOccupancy(std::optional<int> excludedCarId) const;
    std::optional<games::Direction> clearExitIn(const Occupancy& occupancy, const ParkedCar& car) const;
    const ParkedCar* carById(int carId) const;

    games::Difficulty difficulty_;
    int size_;
    SeededRandom random_;
    std::vector<ParkedCar> cars_;
    int score_ = 0;
};

} // namespace tavlorin
