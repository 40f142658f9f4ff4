// What the winnability checks share: the seeds a game is dealt with (each level's, and a run of daily ones)
// and the family entries of the built-in lists, read from the catalogue's own data files.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavlorin::winnability {

// One deal a player can meet: a level and the engine seed the game's session gives it.
struct Deal {
    int level;
    std::uint64_t seed;
    std::string name; // for failure messages: "level 12" or "daily 2026-07-15"
};

inline constexpr int dailyDays = 100;

// Levels 1 to 30 with the seeds a session of `gameId` gives them, then `dailyDays` daily challenges of the
// game from 2026-01-01 on, played at level 1.
std::vector<Deal> dealsOf(const std::string& gameId);

// For the games that deal anew every game outside the daily challenge: `dailyDays` daily challenges of
// `gameId`, then seeds 1 to `plainSeeds`.
std::vector<Deal> generatedDeals(const std::string& gameId, int plainSeeds);

// One entry of the built-in lists: its id and its configuration's fields as written.
struct FamilyEntry {
    std::string id;
    std::map<std::string, std::string> fields;
    int intField(const std::string& name) const;
    bool boolField(const std::string& name) const;
};

// Every entry of `family` in the five lists, in list order.
std::vector<FamilyEntry> familyEntries(const std::string& family);

// Tubes of coloured units, bottom first, as the sorting puzzles hold them; a pour moves the top run of one
// colour, as much of it as fits, onto an empty tube or the same colour.
using Tubes = std::vector<std::vector<int>>;
struct Pour {
    int from;
    int to;
};

// A run of pours that leaves every tube empty or full of one colour, found by a depth-first search that
// visits each arrangement once; nothing when no run exists or `budget` arrangements did not find one.
std::optional<std::vector<Pour>> sortTubes(const Tubes& tubes, int capacity, int budget = 2'000'000);

} // namespace tavlorin::winnability
