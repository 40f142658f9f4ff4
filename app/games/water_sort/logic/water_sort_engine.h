// The rules of water sort: a pour moves the whole top run of one colour that fits onto an empty tube or
// the same colour, with 40 pours of undo.
#pragma once

#include "games/common/logic/sort_tubes.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace tavlorin {

class WaterSortEngine {
public:
    static constexpr std::size_t historyLimit = 40;
    struct Options {
        int initialLevel = 1;
        int initialMoves = 0;
        // Taken as they are; otherwise a board is dealt.
        std::optional<games::SortTubes> initialTubes;
        std::optional<std::uint64_t> seed;
    };

    explicit WaterSortEngine(games::Difficulty difficulty);
    WaterSortEngine(games::Difficulty difficulty, Options options);

    games::Difficulty difficulty() const { return difficulty_; }
    int colorCount() const { return games::SortTubeBoard::colorCountFor(difficulty_); }
    int level() const { return level_; }
    const games::SortTubes& tubes() const { return board_.tubes(); }
    int moves() const { return board_.moves(); }
    const games::SortTubeBoard& board() const { return board_; }

    bool canPour(int from, int to) const { return board_.canMove(from, to); }
    // The number of layers moved, 0 when refused.
    int pour(int from, int to);
    bool undo() { return board_.undo(); }
    bool canUndo() const { return board_.canUndo(); }
    bool isSolved() const { return board_.isSolved(); }
    // 250 per colour, plus up to 90 per colour less 15 per move.
    int calculateScore() const;

    nlohmann::ordered_json toJson() const;
    static std::optional<WaterSortEngine> fromJson(const nlohmann::json& json, games::Difficulty difficulty);

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    int level_;
    games::SortTubeBoard board_;
};

} // namespace tavlorin
