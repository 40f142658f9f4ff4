// The jigsaw puzzle playing view: the grid of pieces (or the whole picture while previewing) and the
// preview chip; and its icon. Keys play too: the arrows or WASD bring a cursor onto the slots, Space or
// Enter picks the piece under it up, and on a second slot swaps the two.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "games/jigsaw_puzzle/logic/jigsaw_puzzle_engine.h"

#include <QtGui/QPixmap>

#include <memory>

namespace tavlorin {

class JigsawPuzzleIcon : public MaterialIconTile {
public:
    explicit JigsawPuzzleIcon(int size = 44, QWidget* parent = nullptr);
};

// The sunset picture's part at `row`, `column` of a `gridSize` × `gridSize` cut, drawn into a piece of
// `pieceSize` at the painter's origin: the whole picture is drawn under a clip to the piece (1, 0, 0
// draws the whole picture).
void paintProceduralArt(QPainter& painter, QSizeF pieceSize, int gridSize, int row, int column);

class JigsawPuzzleView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420, cellGap = 5;

    JigsawPuzzleView(const GameBuildContext& context, GameSessionController& session);
    ~JigsawPuzzleView() override;

    const JigsawPuzzleEngine& engine() const { return *engine_; }
    std::optional<int> selectedSlot() const { return selected_; }
    bool isPreviewShown() const { return showPreview_; }
    QRectF boardRect() const;
    SquareGrid grid() const;
    QRectF previewChip() const;
    // Where slot `slot`'s piece is drawn: a square of whole pixels inside the slot's block, of one size in
    // every state of the slot.
    QRectF pieceRect(int slot) const;
    // The slot the keyboard cursor is on, once a cursor key was pressed.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    // The pieces.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> pieces;
        for (int slot = 0; slot < engine_->slotCount(); ++slot)
            pieces.push_back(pieceRect(slot).center());
        return pieces;
    }
    std::string playState() const override { return stateText(engine_->order(), selected_); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTapSlot(int slot);
    // The picture's pieces at the current piece size and pixel ratio; drawn again only when those change.
    const std::vector<QPixmap>& pieces(double side, qreal ratio);
    const QPixmap& wholePicture(double side, qreal ratio);

    QString previewLabel_;
    std::unique_ptr<JigsawPuzzleEngine> engine_;
    std::optional<int> selected_;
    std::optional<games::GridCell> cursor_;
    bool showPreview_ = false;
    std::vector<QPixmap> pieces_;
    QPixmap picture_;
};

} // namespace tavlorin
