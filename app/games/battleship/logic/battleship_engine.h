// The rules of solo battleship: a hidden fleet of four ships on an 8 × 8 sea, sunk with a level's shots.
#pragma once

#include "core/random/seeded_random.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tavlorin {

class BattleshipEngine {
public:
    static constexpr int size = 8;
    static constexpr int unfired = 0, miss = 1, hit = 2;
    using Ships = std::array<std::array<bool, size>, size>;
    using Shots = std::array<std::array<int, size>, size>;

    // The shot allowance falls by one every three levels from 40; the fleet comes from the seed.
    BattleshipEngine(int level, std::optional<std::uint64_t> seed);

    static int shotsForLevel(int level);
    // A new fleet from the running generator, the same allowance.
    void reset();
    // One shot; refused (nothing changes) once the game is over or on a cell fired at before.
    bool fire(int row, int col);

    int maxShots() const { return maxShots_; }
    const Ships& ships() const { return ships_; }
    int shot(int row, int col) const { return shots_[std::size_t(row)][std::size_t(col)]; }
    int hits() const { return hits_; }
    int shipCells() const { return shipCells_; }
    int shotsLeft() const { return shotsLeft_; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

    // Test hook: replaces the fleet (and the count of its cells) before any shot.
    void setShips(const Ships& ships);

private:
    void placeShip(int length);

    SeededRandom random_;
    int maxShots_;
    Ships ships_ {};
    Shots shots_ {};
    int hits_ = 0, shipCells_ = 0, shotsLeft_ = 0, score_ = 0;
    bool won_ = false, lost_ = false;
};

} // namespace tavlorin
