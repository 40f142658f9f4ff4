// Triple tile: tap tiles into a tray of seven; a group of equal tiles in the tray clears and scores.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct TripleTileConfig {
    int symbolCount = 8;
    int matchGroupSize = 3;
    int setsPerSymbol = 2;
    std::vector<std::string> icons = familySymbolIconList();
    std::vector<std::uint32_t> colors = familyPaletteList();
};

class TripleTileEngine {
public:
    static constexpr int trayCapacity = 7;

    TripleTileEngine(TripleTileConfig config, std::uint64_t seed);

    void reset();
    bool tapBoard(int index);

    const TripleTileConfig& config() const { return config_; }
    // Symbol per cell; -1 once its tile has been taken.
    const std::vector<int>& board() const { return board_; }
    void setBoard(std::vector<int> board) { board_ = std::move(board); }
    // In ascending symbol order.
    const std::vector<int>& tray() const { return tray_; }
    int score() const { return score_; }
    int moves() const { return moves_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    TripleTileConfig config_;
    SeededRandom random_;
    std::vector<int> board_;
    std::vector<int> tray_;
    int score_ = 0;
    int moves_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
