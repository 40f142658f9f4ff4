// The hex minesweeper playing view: the mine-count and flag-mode chips over a board of offset rows; taps
// open or flag, arrows, Space/Enter and F play from the keyboard. A level-driven view: one engine per level,
// reset in place on a restart. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/level_driven_game_view.h"
#include "games/hex_minesweeper/logic/hex_minesweeper_engine.h"

#include <optional>
#include <vector>

namespace tavlorin {

class HexMinesweeperIcon : public MaterialIconTile {
public:
    explicit HexMinesweeperIcon(int size = 44, QWidget* parent = nullptr);
};

class HexMinesweeperView : public LevelDrivenGameView, public GameTargets {
public:
    static constexpr double maxWidth = 420;

    HexMinesweeperView(const GameBuildContext& context, GameSessionController& session);
    ~HexMinesweeperView() override;

    const HexMinesweeperEngine& engine() const { return engine_; }
    bool flagMode() const { return flagMode_; }
    QRectF flagChip() const;
    // Where a cell's block is drawn, in view coordinates.
    QRectF cellRect(int row, int col) const;

    // The board's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < HexMinesweeperEngine::side; ++row)
            for (int col = 0; col < HexMinesweeperEngine::side; ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override;

protected:
    bool isTouched() const override { return engine_.minesPlaced(); }
    void resetInPlace() override;
    void repaintAfterMove() override { repaintChanges(); }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Layout {
        QRectF chips[2];
        QRectF panel; // unscaled size, placed at its top-left
        double scale = 1;
    };
    Layout layout() const;
    QRectF cellInPanel(int row, int col) const;
    std::optional<games::GridCell> cellAt(QPointF point) const;
    // The pixels a cell's face, or the cursor's ring around it, may touch.
    QRect cellBox(const Layout& l, int row, int col) const;
    QRegion chipsArea(const Layout& l) const;
    // The face each cell shows, as the last repaint asked for it.
    int faceOf(int row, int col) const;
    // Each cell's face, row after row.
    std::vector<int> faces() const;
    void rememberShown();
    // Repaints the cells whose faces changed since the view last asked.
    void repaintChanges();
    void repaintCursor(std::optional<games::GridCell> before);
    void tap(int row, int col);

    HexMinesweeperEngine engine_;
    bool flagMode_ = false;
    std::optional<games::GridCell> cursor_;
    std::vector<int> shownFaces_;
};

} // namespace tavlorin
