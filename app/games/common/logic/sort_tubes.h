// The tubes of the colour-sorting puzzles: coloured layers (or balls) four to a tube, bottom first, moved
// from the top of one tube onto an empty tube or the same colour, with a bounded undo history.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tavlorin::games {

// Colours are 1..colour count; index 0 is the lowest layer and the last element the top.
using SortTube = std::vector<int>;
using SortTubes = std::vector<SortTube>;

// The eleven colours both games draw with, looked up by the colour modulo 11 (0 is transparent).
std::uint32_t sortPaletteArgb(int color);

class SortTubeBoard {
public:
    static constexpr int capacity = 4;
    // 4, 6, 8 and 10 colours from easy to expert.
    static int colorCountFor(Difficulty difficulty);
    // Four of each colour shuffled into `colorCount` tubes plus two empty ones. A shuffle that came out
    // already sorted is drawn again, up to 20 times; whether the deal can be solved is not checked.
    static SortTubes deal(int colorCount, SeededRandom& random);
    static bool isCompleteOrEmpty(const SortTube& tube);
    // The given tubes as they are, or a fresh deal for the difficulty.
    static SortTubes givenOrDealt(std::optional<SortTubes> given, Difficulty difficulty, SeededRandom& random);

    SortTubeBoard(SortTubes tubes, int moves, std::size_t historyLimit);

    const SortTubes& tubes() const { return tubes_; }
    int moves() const { return moves_; }
    bool canMove(int from, int to) const;
    // Moves the top run of `from`, at most `maxLayers` of it and as much as fits; one move whatever the
    // number of layers. Answers the layers moved, 0 for a refused move.
    int move(int from, int to, int maxLayers);
    bool undo();
    bool canUndo() const { return !history_.empty(); }
    std::size_t historySize() const { return history_.size(); }
    bool isSolved() const;

    // "difficulty", "tubes" and "moves"; a game adds its own keys.
    nlohmann::ordered_json save(Difficulty difficulty) const;
    struct Saved {
        SortTubes tubes;
        int moves;
    };
    // Nothing unless "difficulty" names `difficulty`, "tubes" is an array of integer arrays and "moves" an
    // integer or absent. Tube counts, lengths and colours are taken as they are.
    static std::optional<Saved> readSave(const nlohmann::json& save, Difficulty difficulty);

private:
    bool validTube(int index) const { return index >= 0 && static_cast<std::size_t>(index) < tubes_.size(); }

    SortTubes tubes_;
    int moves_;
    std::deque<SortTubes> history_;
    std::size_t historyLimit_;
};

} // namespace tavlorin::games
