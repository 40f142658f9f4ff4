// The minesweeper playing view: the mines-left and flag-mode chips over the board; taps open, long presses
// and right clicks flag; arrows, Space/Enter and F play from the keyboard. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "games/minesweeper/logic/minesweeper_engine.h"

#include <QtCore/QTimer>

#include <memory>
#include <optional>

namespace tavlorin {

class MinesweeperIcon : public MaterialIconTile {
public:
    explicit MinesweeperIcon(int size = 44, QWidget* parent = nullptr);
};

class MinesweeperView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 440;
    static constexpr int holdMs = 500;

    MinesweeperView(const GameBuildContext& context, GameSessionController& session);
    ~MinesweeperView() override;

    const MinesweeperEngine& engine() const { return *engine_; }
    bool flagMode() const { return flagMode_; }
    QRectF flagChip() const;
    QRectF boardRect() const;
    SquareGrid grid() const;
    // How long a press is held before it flags; tests shorten it.
    void setHoldDelay(int ms) { hold_.setInterval(ms); }

    // The board's cells.
    std::vector<QPointF> playTargets() const override
    {
        return grid().cellCentres();
    }
    std::string playState() const override { return stateText(engine_->revealedCount(), engine_->flagsPlaced(), engine_->lost()); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<GameChip> chips() const;
    std::vector<QRectF> chipBoxes() const;
    void handleTap(int row, int col);
    void toggleFlag(int row, int col);
    void repaintChanges();
    void rememberShown();
    void repaintCursor(std::optional<games::GridCell> before);
    // Each cell as the engine holds it, row after row.
    std::vector<MineCell> cells() const;

    QString minesLabel_;
    QString flagLabel_;
    std::unique_ptr<MinesweeperEngine> engine_;
    bool flagMode_ = false;
    std::optional<games::GridCell> cursor_;
    // The cell under a held press; the hold timer flags it and the release then does nothing.
    std::optional<games::GridCell> pressed_;
    QTimer hold_;
    StillArea board_;
    // The cells, the count of mines left and the chips as the view last asked to repaint them.
    std::vector<MineCell> shownCells_;
    int shownMines_ = 0;
    std::vector<QRectF> shownChips_;
};

} // namespace tavlorin
