// The rules of ball sort: the tubes of water sort, but a move lifts exactly one ball, with 50 moves of undo.
#pragma once

#include "games/common/logic/sort_tubes.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace tavlorin {

class BallSortEngine {
public:
    static constexpr std::size_t historyLimit = 50;
    struct Options {
        int initialMoves = 0;
        // Taken as they are; otherwise a board is dealt.
        std::optional<games::SortTubes> initialTubes;
        std::optional<std::uint64_t> seed;
    };

    explicit BallSortEngine(games::Difficulty difficulty);
    BallSortEngine(games::Difficulty difficulty, Options options);

    games::Difficulty difficulty() const { return difficulty_; }
    int colorCount() const { return games::SortTubeBoard::colorCountFor(difficulty_); }
    const games::SortTubes& tubes() const { return board_.tubes(); }
    int moves() const { return board_.moves(); }
    const games::SortTubeBoard& board() const { return board_; }

    bool canMove(int from, int to) const { return board_.canMove(from, to); }
    // One ball, even when the ball below it has the same colour.
    bool moveBall(int from, int to) { return board_.move(from, to, 1) == 1; }
    bool undo() { return board_.undo(); }
    bool canUndo() const { return board_.canUndo(); }
    bool isSolved() const { return board_.isSolved(); }
    // 220 per colour, plus up to 80 per colour less 10 per move.
    int calculateScore() const;

    nlohmann::ordered_json toJson() const;
    // Keys beyond its own three are ignored.
    static std::optional<BallSortEngine> fromJson(const nlohmann::json& json, games::Difficulty difficulty);

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    games::SortTubeBoard board_;
};

} // namespace tavlorin
