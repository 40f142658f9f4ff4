// The rules of parking jam.
#include "games/parking_jam/logic/parking_jam_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {

using games::Direction;

// Cells run from the top or left cell to the right or downward. For example, a horizontal car of
// length 3 at (2, 1) covers (2, 1), (2, 2) and (2, 3).
std::vector<games::GridCell> ParkedCar::cells() const
{
    std::vector<games::GridCell> result;
    for (int i = 0; i < length; ++i)
        result.push_back(orientation == CarOrientation::horizontal ? games::GridCell { row, col + i }
                                                                   : games::GridCell { row + i, col });
    return result;
}

int ParkingJamEngine::sizeFor(games::Difficulty difficulty)
{
    // Lot side per difficulty: 5, 6, 7 or 8 cells.
    return games::forDifficulty(std::array { 5, 6, 7, 8 }, difficulty);
}

int ParkingJamEngine::carsWantedFor(games::Difficulty difficulty)
{
    // The target car count per difficulty. generateSolvableLot may stop short of it.
    return games::forDifficulty(std::array { 6, 9, 13, 17 }, difficulty);
}

ParkingJamEngine::ParkingJamEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , size_(sizeFor(difficulty))
    , random_(seed)
{
    cars_ = generateSolvableLot();
}

ParkingJamEngine::ParkingJamEngine(games::Difficulty difficulty, std::vector<ParkedCar> cars)
    : difficulty_(difficulty)
    , size_(sizeFor(difficulty))
    , random_(0)
    , cars_(std::move(cars))
{
}

std::vector<ParkedCar> ParkingJamEngine::generateSolvableLot()
{
    // Indexed [row][col], all false until cars are placed.
    Occupancy occupancy(std::size_t(size_), std::vector<bool>(std::size_t(size_), false));
    std::vector<ParkedCar> cars;
    const int wanted = carsWantedFor(difficulty_);
    int nextId = 1;
    // Stops at the wanted count or after 300 draws, whichever comes first. A crowded lot can
    // therefore end with fewer cars than wanted.
    for (int attempt = 0; attempt < maxAttempts && int(cars.size()) < wanted; ++attempt) {
        // The draws keep this order, so one seed lays out one lot everywhere.
        const auto orientation = random_.nextInt(2) == 0 ? CarOrientation::horizontal : CarOrientation::vertical;
        // A draw of 0.72 or more gives a car of length 3, otherwise length 2.
        const int length = random_.nextDouble() >= 0.72 ? 3 : 2;
        const bool horizontal = orientation == CarOrientation::horizontal;
        // The ranges keep the whole car on the lot. For example, on a size 5 lot a horizontal car
        // of length 3 takes a column from 0 to 2.
        const int row = random_.nextInt(horizontal ? size_ : size_ - length + 1);
        const int col = random_.nextInt(horizontal ? size_ - length + 1 : size_);
        const ParkedCar car { nextId, row, col, length, orientation, nextId % 7 };
        const auto cells = car.cells();
        // A car overlapping one already placed is rejected, and the attempt still counts.
        if (std::any_of(cells.begin(), cells.end(),
                [&](const games::GridCell& c) { return occupancy[std::size_t(c.row)][std::size_t(c.col)]; }))
            continue;
        // A car is kept only if it has a free lane to an edge past the cars placed before it. A
        // later car may block that lane, but it is placed later and so leaves earlier, which is
        // why the lot clears in reverse order of placement.
        if (!clearExitIn(occupancy, car))
            continue;
        for (const auto& c : cells)
            occupancy[std::size_t(c.row)][std::size_t(c.col)] = true;
        cars.push_back(car);
        // Ids advance only on success, so the placed cars are numbered 1, 2, 3 and so on without
        // gaps.
        ++nextId;
    }
    return cars;
}

ParkingJamEngine::Occupancy ParkingJamEngine::buildOccupancy(std::optional<int> excludedCarId) const
{
    Occupancy occupancy(std::size_t(size_), std::vector<bool>(std::size_t(size_), false));
    for (const ParkedCar& car : cars_) {
        // Leaving out the asked-for car means its own cells never block its exit.
        if (car.id == excludedCarId)
            continue;
        for (const auto& c : car.cells())
            if (c.row >= 0 && c.row < size_ && c.col >= 0 && c.col < size_)
                occupancy[std::size_t(c.row)][std::size_t(c.col)] = true;
    }
    return occupancy;
}

std::optional<Direction> ParkingJamEngine::clearExitIn(const Occupancy& occupancy, const ParkedCar& car) const
{
    const auto free = [&](int row, int col) { return !occupancy[std::size_t(row)][std::size_t(col)]; };
    // Each scan stops at the first occupied cell. The backward side is checked first and
    // preferred, so a car free both ways leaves left or up. For example, a horizontal car of
    // length 2 at column 2 on a size 6 lot checks columns 1 and 0, then columns 4 and 5.
    bool backward = true, forward = true;
    if (car.orientation == CarOrientation::horizontal) {
        for (int c = car.col - 1; c >= 0 && backward; --c)
            backward = free(car.row, c);
        for (int c = car.col + car.length; c < size_ && forward; ++c)
            forward = free(car.row, c);
        return backward ? std::optional(Direction::left) : forward ? std::optional(Direction::right) : std::nullopt;
    }
    for (int r = car.row - 1; r >= 0 && backward; --r)
        backward = free(r, car.col);
    for (int r = car.row + car.length; r < size_ && forward; ++r)
        forward = free(r, car.col);
    return backward ? std::optional(Direction::up) : forward ? std::optional(Direction::down) : std::nullopt;
}

const ParkedCar* ParkingJamEngine::carById(int carId) const
{
    const auto it = std::find_if(cars_.begin(), cars_.end(), [&](const ParkedCar& car) { return car.id == carId; });
    return it == cars_.end() ? nullptr : &*it;
}

std::optional<Direction> ParkingJamEngine::exitDirection(int carId) const
{
    const ParkedCar* car = carById(carId);
    if (!car)
        return std::nullopt;
    // The occupancy is rebuilt on every call from the cars still parked.
    return clearExitIn(buildOccupancy(carId), *car);
}

bool ParkingJamEngine::canExit(int carId) const { return exitDirection(carId).has_value(); }

ParkingTapResult ParkingJamEngine::tapCar(int carId)
{
    // An empty lot reports won without removing anything.
    if (cars_.empty())
        return { false, false, true };
    // An unknown id also reports blocked, since it has no exit direction.
    if (!canExit(carId))
        return { false, true, false };
    // erase_if keeps the order of the remaining cars, so cars_ stays in placement order.
    std::erase_if(cars_, [&](const ParkedCar& car) { return car.id == carId; });
    score_ += 100;
    return { true, false, isWon() };
}

std::optional<int> ParkingJamEngine::findHintCarId() const
{
    // Scans in placement order, so the earliest-placed car that is free is offered.
    for (const ParkedCar& car : cars_)
        if (canExit(car.id))
            return car.id;
    return std::nullopt;
}

} // namespace tavlorin
