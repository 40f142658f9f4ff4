// The number connect playing view: a connected-pairs pill over the board; a drag from an endpoint draws
// its pair's path. Keys play too: the arrows or WASD bring a cursor onto the board, Space or Enter on an
// endpoint (or a path) puts the pen down there, and the cursor then draws the path as it moves, until the
// pair is joined or Space or Enter lifts the pen. And its icon and the board painter.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/number_connect/logic/number_connect_engine.h"
#include "shared/rendering/cartoon_style.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

class NumberConnectIcon : public MaterialIconTile {
public:
    explicit NumberConnectIcon(int size = 44, QWidget* parent = nullptr);
};

// The colour of pair `number` (1 to 16).
QColor numberConnectColor(int number);
// Paints cells, paths and endpoints into the square `board` (its top-left is the board's origin): the empty
// cells of an `n` × `n` board, then the paths and endpoints over them.
void paintNumberConnectBoard(QPainter& painter, const QRectF& board, const NumberConnectEngine& engine, const QColor& gridColor);
void paintNumberConnectCells(QPainter& painter, const QRectF& board, int n, const QColor& gridColor);
void paintNumberConnectPaths(QPainter& painter, const QRectF& board, const NumberConnectEngine& engine);

class NumberConnectView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420;

    NumberConnectView(const GameBuildContext& context, GameSessionController& session);
    ~NumberConnectView() override;

    const NumberConnectEngine& engine() const { return *engine_; }
    std::optional<int> activeNumber() const { return active_; }
    // The square the cells fill, in view coordinates, and the centre of one cell.
    QRectF boardContent() const;
    QPointF cellCentre(int row, int col) const;
    // An endpoint and a free cell beside it: a path is drawn by dragging, a tap alone shows nothing.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return stateText(engine_->paths(), active_); }
    // The cell the keyboard cursor is on, once a cursor key was pressed, and whether its pen is down.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }
    bool keyPenDown() const { return penDown_; }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void repaintAfterMove() override { repaintChanges(); }

private:
    QString pillText() const;
    QRectF pill() const;
    QRectF boardRect() const;
    std::optional<games::GridCell> cellAt(QPointF point) const;
    QRectF cellRect(games::GridCell cell) const;
    void liftPen();
    // What each cell shows of the paths: its pair (0 for none) and which of its four sides a path leaves by.
    std::vector<int> pathLooks() const;
    // The ring as it shows: its cell and colour, or none.
    std::optional<std::pair<games::GridCell, QRgb>> ringLook() const;
    // Repaints the cells whose paths changed since the view last asked, the pill if its count did and the
    // ring if it moved or changed colour.
    void repaintChanges();
    void rememberShown();

    std::unique_ptr<NumberConnectEngine> engine_;
    std::optional<int> active_;
    CachedBackdrop cells_;
    bool dragged_ = false;
    std::optional<games::GridCell> cursor_;
    bool penDown_ = false;
    std::vector<int> shownPaths_;
    QString shownPill_;
    QRectF shownPillBox_;
    std::optional<std::pair<games::GridCell, QRgb>> shownRing_;
};

} // namespace tavlorin
