// The block puzzle playing view: the board over a tray of three pieces, placed by tap or by drag with a
// preview of the cells a dragged piece would take; and its icon. Keys play too: the digits 1 to 3 choose a
// piece of the tray, the arrows or WASD move it over the board (a ring round the cells it would take, the
// preview where it fits), Space or Enter places it there.
#pragma once

#include "core/registry/game_targets.h"
#include "games/block_puzzle/logic/block_puzzle_engine.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <set>

namespace tavlorin {

class BlockPuzzleIcon : public GameIconTile {
public:
    explicit BlockPuzzleIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

// The board colour of a cell value 1 to 8 (transparent for 0 and for values the game never writes).
QColor blockPaletteColor(int value);

class BlockPuzzleView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420, cellGap = 4, trayHeight = 92, maxTrayWidth = 440;
    static constexpr double trayCell = 16, dragCell = 28;
    static constexpr int selectMs = 120;

    BlockPuzzleView(const GameBuildContext& context, GameSessionController& session);
    ~BlockPuzzleView() override;

    const BlockPuzzleEngine& engine() const { return *engine_; }
    std::optional<int> selectedTray() const { return selectedTray_; }
    std::optional<games::GridCell> hoverCell() const { return hoverCell_; }
    QRectF boardRect() const;
    SquareGrid grid() const;
    QRectF traySlotRect(int slot) const;
    // The board cells (row × size + column) the selected piece would take at the hover cell, else none.
    std::set<int> previewCells() const;
    // Where the chosen piece's origin stands under the keyboard, once a cursor key was pressed.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    // The tray's pieces, then the board's cells: a piece is picked, then set down.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> targets;
        for (int slot = 0; slot < int(engine_->tray().size()); ++slot)
            targets.push_back(traySlotRect(slot).center());
        const SquareGrid g = grid();
        for (int row = 0; row < g.side; ++row)
            for (int col = 0; col < g.side; ++col)
                targets.push_back(g.cell(row, col).center());
        return targets;
    }
    std::string playState() const override { return engine_->toJson().dump() + stateText(selectedTray_); }

protected:
    void initFresh() override;
    std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json& save) override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Drag {
        int slot;
        QPointF pressAt;
        QPointF pointer;
        // Where the piece was grabbed, from its top-left, at the dragged piece's scale.
        QPointF grab;
        // The piece's cell under the pointer, which lands on the board cell under it.
        games::GridCell held;
        bool started = false;
    };

    std::optional<int> firstAvailableTray() const;
    void select(std::optional<int> slot);
    void tryPlace(int trayIndex, int row, int col);
    // The board cell under `point` for a drag: each gap is split between the cells on its two sides, and half
    // a gap round the grid counts for the cells along its edge.
    std::optional<games::GridCell> dragCellAt(QPointF point) const;
    // The piece's cell nearest to `inCells`, a point on the piece measured in its cells from its top-left.
    static games::GridCell heldCell(const BlockShape& shape, QPointF inCells);
    // Where the dragged piece's origin goes when the pointer is at `pointer`.
    std::optional<games::GridCell> dropOrigin(QPointF pointer) const;
    void dragOver(QPointF point);
    QRectF miniPieceRect(const BlockShape& shape, const QRectF& slot) const;
    void paintBoard(QPainter& painter) const;
    void paintEmptyBoard(QPainter& painter, const SquareGrid& cells) const;
    void paintTraySlot(QPainter& painter, int slot, qint64 now) const;
    // The cells the chosen piece's bounding box covers at the cursor.
    QRectF cursorRect() const;
    // Keeps the cursor's piece inside the board and its preview under it.
    void followKeyCursor();

    std::unique_ptr<BlockPuzzleEngine> engine_;
    std::optional<int> selectedTray_;
    std::optional<int> previousSelected_;
    std::optional<games::GridCell> hoverCell_;
    std::optional<Drag> drag_;
    std::optional<games::GridCell> cursor_;
    Tween selectFade_ { selectMs };
    AnimationDriver driver_;
};

// Draws `shape` as rows of `cellSize` squares, 1.5 px around each, its top-left at `origin`.
void paintMiniPiece(QPainter& painter, const BlockShape& shape, QPointF origin, double cellSize);

} // namespace tavlorin
