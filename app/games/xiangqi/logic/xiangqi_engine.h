// The rules of xiangqi as the game plays them: red (the player) against black, won by capturing the other
// general (there is no check or mate), with a greedy one-move computer for black.
#pragma once

#include "core/random/seeded_random.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

enum class XqPieceType { general, advisor, elephant, horse, chariot, cannon, soldier };

struct XqPiece {
    XqPieceType type;
    bool isRed;
    bool operator==(const XqPiece&) const = default;
};

struct XqCell {
    int row;
    int col;
    bool operator==(const XqCell&) const = default;
};

class XiangqiEngine {
public:
    static constexpr int rows = 10, cols = 9;
    using Board = std::array<std::array<std::optional<XqPiece>, cols>, rows>;

    static int pieceValue(XqPieceType type);

    // `seed` feeds the computer's random addends only; the opening position is always the same.
    XiangqiEngine(std::optional<std::uint64_t> seed, bool vsAi);

    // The opening position, red to move, nothing selected, no winner, score and moves 0. The generator
    // goes on from where it was.
    void reset();
    // Selects, moves (and lets the computer answer) or clears the selection; false when refused or cleared.
    bool tapCell(int row, int col);
    // The cells the piece on (row, col) may move to; its own general's safety is not considered.
    std::vector<XqCell> getLegalMoves(int row, int col) const;

    const Board& board() const { return board_; }
    bool vsAi() const { return vsAi_; }
    bool redTurn() const { return redTurn_; }
    std::optional<XqCell> selected() const { return selected_; }
    const std::vector<XqCell>& legalTargets() const { return legalTargets_; }
    // 0 while the game runs, 1 red won, 2 black won.
    int winner() const { return winner_; }
    int score() const { return score_; }
    int moveCount() const { return moveCount_; }

    // A position for tests and saves: pieces placed by hand with `redTurn` to move.
    void setPosition(const Board& board, bool redTurn);

    nlohmann::json toJson() const;
    static std::optional<XiangqiEngine> fromJson(const nlohmann::json& state);

private:
    void executeMove(XqCell from, XqCell to);
    void aiMove();
    bool hasAnyMove(bool red) const;
    // The side to move has nothing to play: the other side wins.
    void endWhenStuck();

    SeededRandom random_;
    bool vsAi_;
    Board board_ {};
    bool redTurn_ = true;
    std::optional<XqCell> selected_;
    std::vector<XqCell> legalTargets_;
    int winner_ = 0;
    int score_ = 0;
    int moveCount_ = 0;
};

} // namespace tavlorin
