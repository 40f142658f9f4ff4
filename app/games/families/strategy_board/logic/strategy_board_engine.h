// Strategy board: the player and the computer place stones in turn on a square board, either to line up
// `connectTarget` stones (connect-N) or to turn the neighbouring stones of the other side and hold more of the
// full board (territory capture). The computer wins if it can, else blocks, else plays near the centre.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlorin::families {

enum class StrategyBoardMode { connectN, territoryCapture };

struct StrategyBoardConfig {
    int size = 6;
    int connectTarget = 4;
    StrategyBoardMode mode = StrategyBoardMode::connectN;
    std::uint32_t boardColor = 0xFF1E293B;
    std::uint32_t p1Color = 0xFFFFD740;
    std::uint32_t p2Color = 0xFF40C4FF;
    std::string p1Icon = "close_rounded";
    std::string p2Icon = "circle_rounded";
};

class StrategyBoardEngine {
public:
    static constexpr int empty = 0, player = 1, computer = 2, draw = 3;
    using Board = std::vector<std::vector<int>>;

    StrategyBoardEngine(StrategyBoardConfig config, std::uint64_t seed);

    void reset();
    // The player's stone and the computer's answer; false (nothing changes) when refused.
    bool play(int row, int col);

    const StrategyBoardConfig& config() const { return config_; }
    const Board& board() const { return board_; }
    // For crafted positions in tests.
    void setBoard(Board board) { board_ = std::move(board); }
    int currentPlayer() const { return currentPlayer_; }
    // 0 while the game runs, then player, computer or draw.
    int winner() const { return winner_; }
    int score() const { return score_; }
    int moveCount() const { return moveCount_; }
    // The computer's last stone, for the view and tests.
    std::optional<std::pair<int, int>> lastAiMove() const { return lastAiMove_; }

private:
    void applyMove(int row, int col, int side);
    bool hasConnectN(int side) const;
    void evaluateEnd();
    void aiMove();

    StrategyBoardConfig config_;
    SeededRandom random_;
    Board board_;
    int currentPlayer_ = player;
    int winner_ = 0;
    int score_ = 0;
    int moveCount_ = 0;
    std::optional<std::pair<int, int>> lastAiMove_;
};

} // namespace tavlorin::families
