// The rules of match-3: swapping neighbouring gems on an 8 × 8 board, clearing lines of three or more and
// the cascades their refills set off, against a move limit and a target score.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

struct Match3Rules {
    int colorCount; // gem kinds 1..colorCount
    int startingMoves;
    int targetScore;

    static Match3Rules forDifficulty(games::Difficulty difficulty);
};

struct Match3SwapResult {
    bool accepted;
    bool won;
    bool lost;
};

// One round of a cascade: what was cleared, and how the column fell and was refilled afterwards.
struct Match3CascadeRound {
    std::vector<int> cleared; // cell indices, ascending
    int points;
    std::vector<int> boardAfter;
    // For every cell of boardAfter, the row its gem fell from; new gems come from negative rows above the top.
    std::vector<int> fromRow;
};

class Match3Engine {
public:
    static constexpr int size = 8;
    static constexpr int cellCount = size * size;
    static constexpr int pointsPerGem = 30;
    static constexpr int shuffleAttempts = 15;

    struct Options {
        std::optional<std::uint64_t> seed;
        // Taken as it is when it holds 64 gems of the difficulty's kinds; otherwise a board is dealt.
        std::optional<std::vector<int>> initialBoard;
        std::optional<int> movesLeft;
        int score = 0;
    };

    explicit Match3Engine(games::Difficulty difficulty);
    Match3Engine(games::Difficulty difficulty, Options options);

    // The only move. A refused swap (not neighbours, no match, the game over) changes nothing.
    Match3SwapResult swap(int row1, int col1, int row2, int col2);
    // The first swap, in reading order trying the right and then the lower neighbour, that makes a match.
    std::optional<std::pair<games::GridCell, games::GridCell>> findHint() const;
    // Rearranges the gems until the board holds no line and has a move.
    void shuffle();

    int cellAt(int row, int col) const { return board_[std::size_t(row * size + col)]; }
    const std::vector<int>& board() const { return board_; }
    static bool areAdjacent(int row1, int col1, int row2, int col2);
    bool isWon() const { return score_ >= rules_.targetScore; }
    bool isLost() const { return !isWon() && movesLeft_ <= 0; }

    games::Difficulty difficulty() const { return difficulty_; }
    int colorCount() const { return rules_.colorCount; }
    int movesLeft() const { return movesLeft_; }
    int targetScore() const { return rules_.targetScore; }
    int score() const { return score_; }

    // The rounds of the last accepted swap, and whether a board without moves was reshuffled after them.
    const std::vector<Match3CascadeRound>& lastCascade() const { return lastCascade_; }
    bool lastSwapReshuffled() const { return lastReshuffled_; }

    // The cells of every line of three or more (an L, T or cross counts each cell once), ascending.
    static std::vector<int> findMatches(const std::vector<int>& board);

private:
    void fillInitialBoard();
    // Drops the gems left above cleared (0) cells and refills from the top; answers where each gem came from.
    std::vector<int> collapseAndRefill();
    int randomKind() { return random_.nextInt(rules_.colorCount) + 1; }

    games::Difficulty difficulty_;
    Match3Rules rules_;
    SeededRandom random_;
    std::vector<int> board_;
    int score_;
    int movesLeft_;
    std::vector<Match3CascadeRound> lastCascade_;
    bool lastReshuffled_ = false;
};

} // namespace tavlorin
