// The view shared by the colour-sorting puzzles.
#include "games/common/ui/sort_tubes_view.h"

#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"

#include "shared/icons/material_icon.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/card_table.h"
#include "shared/widgets/cartoon_controls.h"
#include <QtCore/QHashFunctions>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {
    // Space between the bottom of the board and the undo pill; refreshDesignSize and boardRect
    // both subtract it, so the design height and the live layout agree.
    constexpr double buttonGap = 12;
    // One default style serves painting, measuring the chrome and hit-testing, so the content
    // rectangle is the same in all three.
    const BoardStyle tubeBoardStyle {};
} // namespace

// The outline runs clockwise on screen: along the mouth, down the right side, across the foot and
// back up the left side, with each corner an arc of the given radius.
QPainterPath tubeGlassPath(const QRectF& glass, double top, double bottom)
{
    // Radii are capped at half the width and half the height so opposite arcs cannot overlap; a
    // 40-wide glass asked for a foot of 25 gets 20, a full semicircle.
    top = std::min({ top, glass.width() / 2, glass.height() / 2 });
    bottom = std::min({ bottom, glass.width() / 2, glass.height() / 2 });
    QPainterPath path;
    path.moveTo(glass.left() + top, glass.top());
    path.lineTo(glass.right() - top, glass.top());
    path.arcTo(QRectF(glass.right() - 2 * top, glass.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(glass.right(), glass.bottom() - bottom);
    path.arcTo(QRectF(glass.right() - 2 * bottom, glass.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(glass.left() + bottom, glass.bottom());
    path.arcTo(QRectF(glass.left(), glass.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(glass.left(), glass.top() + top);
    path.arcTo(QRectF(glass.left(), glass.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

void paintTubeGlass(QPainter& painter, const QRectF& glass, const QBrush& fill, bool selected, double shadow)
{
    const QColor border = QColor::fromRgba(selected ? 0xFF4F46E5 : ink::dark);
    const double width = selected ? 2.8 : 2.2;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(border);
    // The corner radii 10 and 25 are fixed here, and the shadow, fill and outline all use them so
    // they line up.
    const QPainterPath path = tubeGlassPath(glass, 10, 25);
    // The glass is see-through, so its hard shadow is drawn only where it shows below it.
    painter.drawPath(tubeGlassPath(glass.translated(0, shadow), 10, 25).subtracted(path));
    // The fill goes on after the shadow so the glass body covers the seam where the two shapes
    // meet.
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, width));
    // The pen is centred on its path, so insetting the path by half the pen width keeps the whole
    // stroke inside `glass`.
    painter.drawPath(tubeGlassPath(glass.adjusted(width / 2, width / 2, -width / 2, -width / 2), 10, 25));
    // Restoring leaves the caller's pen and brush as they were.
    painter.restore();
}

QColor sortTubeColor(int color) { return QColor::fromRgba(games::sortPaletteArgb(color)); }

// The undo pill is made once, as a child of the view; mouse tracking makes mouseMoveEvent fire
// with no button held, which the hand cursor over tubes needs.
SortTubesView::SortTubesView(const GameBuildContext& context, GameSessionController& session, Look look)
    : FreshEngineGameView(context, session)
    , look_(look)
{
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/undo"), 24, QColor::fromRgba(ink::dark)));
    options.color = QColor::fromRgba(0xFFFACC15);
    options.compact = look.compactUndo;
    undo_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameUndo()), [this] { onUndo(); }, options, this);
    setMouseTracking(true);
}

QWidget* SortTubesView::undoButton() const { return undo_; }

void SortTubesView::initFresh()
{
    // The engine comes first, because every later step reads board().
    buildFreshEngine();
    selected_.reset();
    // A fresh game may have fewer tubes, so the cursor is pulled back onto the last one.
    if (cursor_)
        cursor_ = std::min(*cursor_, tubeCount() - 1);
    scroll_ = 0;
    refreshUndo();
    // No animation: the new board replaces the old one at once.
    boardChanged(false, std::nullopt);
    // The tube count can change the row count, and so the design height.
    refreshDesignSize();
}

// The whole board at its widest, every row of tubes in it: the stage scales that to the game area, up
// where there is room and down (to a point) where a second row would otherwise be cut. The view is never
// laid out narrower than that, so a narrow window shows the same rows smaller rather than wrap a third row
// that would not fit.
void SortTubesView::refreshDesignSize()
{
    // The height adds margin, header, chrome, the rows at that width, the shadow strip, the gap,
    // the pill and the bottom margin, in the same order boardRect lays them out.
    const double board = boardWidth(maxBoardWidth);
    const double height = look_.margin + headerHeight() + boardChrome().height() + rows(board - boardChrome().width()).height
        + boardShadow + buttonGap + undo_->sizeHint().height() + look_.margin;
    const double width = std::ceil(board + 2 * look_.margin);
    setMinimumWidth(int(width));
    setViewDesignSize(this, QSizeF(width, std::ceil(height)), true);
}

std::optional<nlohmann::ordered_json> SortTubesView::restoreSave(const nlohmann::json& save)
{
    // A rejected save returns before anything in the view changes.
    auto state = restoreEngine(save);
    if (!state)
        return std::nullopt;
    // The selection stays as it is, unless the restored board has no such tube or nothing in it.
    if (selected_ && (*selected_ >= int(board().tubes().size()) || board().tubes()[std::size_t(*selected_)].empty()))
        setSelected(std::nullopt);
    refreshUndo();
    boardChanged(false, std::nullopt);
    // The restored board may have fewer rows, so the old scroll could now lie past the end.
    scroll_ = std::clamp(scroll_, 0.0, maxScroll());
    refreshDesignSize();
    return state;
}

// What the board's frame and padding take around the tubes, across and down.
QSizeF SortTubesView::boardChrome() const
{
    // The frame is measured on an arbitrary 1000 by 1000 box, and the difference is used as the
    // chrome for any size.
    const QRectF board(0, 0, 1000, 1000);
    // This 4 by 6 inset is the same one tubeArea applies; the two must match.
    const QRectF area = cartoonBoardContent(board, tubeBoardStyle).adjusted(4, 6, -4, -6);
    return board.size() - area.size();
}

// As wide as the rows of tubes, within `available`.
double SortTubesView::boardWidth(double available) const
{
    const double chrome = boardChrome().width();
    const Rows layout = rows(available - chrome);
    // With 6 glasses 50 wide and a gap of 14 per row, the row is 6*50 + 5*14 = 370, so the board
    // hugs 370 plus chrome when `available` is wider.
    const double rowWidth = layout.perRow * look_.glass.width() + (layout.perRow - 1) * look_.tubeGap;
    return std::min(available, rowWidth + chrome);
}

QRectF SortTubesView::boardRect() const
{
    const double top = look_.margin + headerHeight();
    // The board ends above the undo pill and its gap, which resizeEvent pins to the bottom margin.
    const double bottom = height() - look_.margin - undo_->sizeHint().height() - buttonGap;
    // Never wider than maxBoardWidth, and never negative in a tiny window.
    const double w = boardWidth(std::max(0.0, std::min(maxBoardWidth, width() - 2 * look_.margin)));
    // Centred across; a window too short gives a zero height rather than a negative one.
    return { width() / 2.0 - w / 2, top, w, std::max(0.0, bottom - top) };
}

QRectF SortTubesView::tubeArea() const
{
    // The shadow strip below the board is not part of its content.
    return cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), tubeBoardStyle).adjusted(4, 6, -4, -6);
}

SortTubesView::Rows SortTubesView::rows() const { return rows(tubeArea().width()); }

SortTubesView::Rows SortTubesView::rows(double areaWidth) const
{
    const int count = int(board().tubes().size());
    const double w = look_.glass.width();
    // n glasses need n*w + (n-1)*gap, so n fits while n is at most (areaWidth + gap)/(w + gap);
    // the small epsilon keeps an exact fit from rounding down. At least one tube is laid out per
    // row, even when it overflows.
    const int fits = std::max(1, int((areaWidth + look_.tubeGap) / (w + look_.tubeGap) + 1e-6));
    // With 7 tubes and 6 that fit, this gives 2 rows, and perRow below gives 4, so the rows hold 4
    // and 3 rather than 6 and 1. An empty board still counts as one row.
    const int rowCount = std::max(1, (count + fits - 1) / fits);
    // As many rows as the width needs, filled evenly, so a wrapped board never leaves one tube alone below.
    const int perRow = std::max(1, (count + rowCount - 1) / rowCount);
    // Headroom, glass and 5 more below it; tubeColumn repeats this row height, and the two must
    // agree.
    const double rowHeight = look_.headroom + look_.glass.height() + 5;
    return { perRow, rowCount, rowCount * rowHeight + (rowCount - 1) * look_.rowGap };
}

double SortTubesView::maxScroll() const { return std::max(0.0, rows().height - tubeArea().height()); }

QRectF SortTubesView::tubeColumn(int index) const
{
    const Rows layout = rows();
    const QRectF area = tubeArea();
    const int count = int(board().tubes().size());
    // With 7 tubes at 4 per row, index 5 is row 1, place 1, and its row holds min(4, 7 - 4) = 3
    // tubes.
    const int row = index / layout.perRow;
    const int inRow = std::min(layout.perRow, count - row * layout.perRow);
    const double w = look_.glass.width();
    // Each row, the shorter last one included, is centred on its own width.
    const double rowWidth = inRow * w + (inRow - 1) * look_.tubeGap;
    const double rowHeight = look_.headroom + look_.glass.height() + 5;
    // When every row fits, the block is centred and the scroll is ignored; otherwise it hangs from
    // the area's top, shifted up by the scroll.
    const double top = layout.height <= area.height() ? area.top() + (area.height() - layout.height) / 2 : area.top() - scroll_;
    const double x = area.center().x() - rowWidth / 2 + (index % layout.perRow) * (w + look_.tubeGap);
    // The column covers headroom and glass only; the 5 extra in the row height stays out of the
    // tappable box.
    return { x, top + row * (rowHeight + look_.rowGap), w, look_.headroom + look_.glass.height() };
}

QRectF SortTubesView::glassRect(int index) const
{
    const QRectF column = tubeColumn(index);
    return { column.left(), column.top() + look_.headroom, look_.glass.width(), look_.glass.height() };
}

void SortTubesView::resizeEvent(QResizeEvent*)
{
    // The pill is bottom-centred, inside the room boardRect leaves for it.
    const QSize hint = undo_->sizeHint();
    undo_->setGeometry(int(width() / 2.0 - hint.width() / 2.0), int(height() - look_.margin - hint.height()),
        hint.width(), hint.height());
    // A resize can change how many rows wrap, and so the scroll limit.
    scroll_ = std::clamp(scroll_, 0.0, maxScroll());
}

void SortTubesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeader(painter, QRectF(look_.margin, look_.margin, width() - 2 * look_.margin, headerHeight()));
    const QRectF board = boardRect();
    // With no room for the board below its shadow, only the header is painted.
    if (board.height() <= boardShadow)
        return;
    // Set before any paintTube call, so subclasses read this paint's ratio through spriteRatio().
    spriteRatio_ = plainScale_.of(painter, devicePixelRatioF());
    // The board is one picture per size and theme; the games draw their glasses and contents from pictures
    // made at `spriteRatio()` too.
    boardPicture_.paint(painter, board.adjusted(-1, -1, 1, 1), qHashMulti(0, isDark()),
        [&](QPainter& p) { paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), tubeBoardStyle, isDark()); });
    painter.save();
    // Tubes scrolled past the board's content are cut off at the frame.
    painter.setClipRect(cartoonBoardContent(board.adjusted(0, 0, 0, -boardShadow), tubeBoardStyle));
    const int count = int(this->board().tubes().size());
    for (int i = 0; i < count; ++i)
        paintTube(painter, i, tubeColumn(i));
    paintAboveTubes(painter);
    // The cursor can point past the last tube after a restore to a smaller board, and it is only
    // shown while the view has focus.
    if (cursor_ && *cursor_ < count && hasFocus())
        // The ring stays within the board's padding beside the outer tubes, where the board clips.
        paintCellCursor(painter, cursorBox(*cursor_), 12);
    // The cue's area is widened by 2 to the right, and it is told the layout direction.
    paintScrollCue(painter, tubeArea().adjusted(0, 0, 2, 0), scroll_, maxScroll(), layoutDirection() == Qt::RightToLeft);
    painter.restore();
}

std::optional<int> SortTubesView::tubeAt(QPointF point) const
{
    // Tubes scrolled out of the board cannot be tapped through the board's frame.
    if (!cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), tubeBoardStyle).contains(point))
        return std::nullopt;
    const int count = int(board().tubes().size());
    for (int i = 0; i < count; ++i)
        if (tubeColumn(i).contains(point))
            return i;
    return std::nullopt;
}

void SortTubesView::mousePressEvent(QMouseEvent* event)
{
    if (const auto tube = tubeAt(event->position()))
        onTapTube(*tube);
}

void SortTubesView::mouseMoveEvent(QMouseEvent* event)
{
    // A pointing hand over any tube, an arrow elsewhere.
    setCursor(tubeAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SortTubesView::wheelEvent(QWheelEvent* event)
{
    const double limit = maxScroll();
    if (limit <= 0)
        return;
    // One wheel notch is 120 units and moves 48 pixels; turning it away from the user (positive y)
    // scrolls up toward the first row.
    scroll_ = std::clamp(scroll_ - event->angleDelta().y() / 120.0 * 48, 0.0, limit);
    update();
}

QRectF SortTubesView::cursorBox(int tube) const { return tubeColumn(tube).adjusted(0, -2, 0, 2); }

// The rectangle to repaint when the cursor's ring is drawn around this tube.
QRect SortTubesView::cursorArea(int tube) const { return cellCursorReach(cursorBox(tube)); }

void SortTubesView::scrollToShow(int tube)
{
    const QRectF area = tubeArea(), column = tubeColumn(tube);
    double scroll = scroll_;
    // The column is brought in by exactly its overshoot at the top or at the bottom, then clamped
    // to the scroll range.
    if (column.top() < area.top())
        scroll -= area.top() - column.top();
    else if (column.bottom() > area.bottom())
        scroll += column.bottom() - area.bottom();
    scroll = std::clamp(scroll, 0.0, maxScroll());
    // Repaints only when the scroll actually moved.
    if (scroll != scroll_) {
        scroll_ = scroll;
        update();
    }
}

void SortTubesView::keyPressEvent(QKeyEvent* event)
{
    // The cursor walks the rows as they are laid out; the last row may be shorter.
    const Rows layout = rows();
    const int count = tubeCount();
    const int perRow = std::max(1, layout.perRow);
    std::optional<games::GridCell> cell;
    if (cursor_)
        cell = games::GridCell { *cursor_ / perRow, *cursor_ % perRow };
    const std::optional<int> before = cursor_;
    switch (cellKeyAction(cell, event->key(), event->isAutoRepeat(), layout.rows, perRow)) {
    case CellKeyAction::moved:
        // Moving down onto a shorter last row can land past the end: with 7 tubes at 4 per row,
        // down from index 3 gives 7, which becomes 6.
        cursor_ = std::min(cell->row * perRow + cell->col, count - 1);
        scrollToShow(*cursor_);
        // Only the old and new ring areas are repainted.
        for (const auto& at : { before, cursor_ })
            if (at)
                update(cursorArea(*at));
        return;
    case CellKeyAction::open:
        // Space or Enter on the cursor acts exactly like a tap on that tube.
        onTapTube(*cursor_);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    // Keys the cursor does not use go on to the base view.
    FreshEngineGameView::keyPressEvent(event);
}

void SortTubesView::setSelected(std::optional<int> tube)
{
    // Every selection change goes through here, so the subclass hook and the repaint always follow
    // it.
    selected_ = tube;
    selectionChanged();
    update();
}

void SortTubesView::onTapTube(int index)
{
    // Taps are ignored outside play.
    if (!isPlaying())
        return;
    const auto& tubes = board().tubes();
    if (!selected_) {
        // Nothing is lifted from an empty tube.
        if (tubes[std::size_t(index)].empty())
            return;
        session().audio().playTap();
        setSelected(index);
        return;
    }
    const int from = *selected_;
    // Tapping the lifted tube again puts it down.
    if (from == index) {
        setSelected(std::nullopt);
        return;
    }
    if (!moveOnto(from, index)) {
        session().audio().playError();
        // After a refused move, the tapped tube becomes the new selection when it has anything in
        // it; otherwise nothing stays selected.
        setSelected(tubes[std::size_t(index)].empty() ? std::nullopt : std::optional(index));
        return;
    }
    session().audio().playMerge();
    setSelected(std::nullopt);
    refreshUndo();
    // The move is passed on as (from, to) so the subclass can animate it.
    boardChanged(true, std::pair(from, index));
    const bool solved = board().isSolved();
    // A won game reports no state to save; any other move reports the board after the move.
    reportMove(currentScore(), solved ? MoveOutcome::won : MoveOutcome::continues,
        solved ? std::nullopt : std::optional(saveState()));
}

void SortTubesView::onUndo()
{
    // The undone state is saved, but the score waits for the next move.
    if (!isPlaying() || !undoMove())
        return;
    setSelected(std::nullopt);
    refreshUndo();
    boardChanged(true, std::nullopt);
    // The undo schedules an auto-save instead of reporting a move, so the score is not reported
    // here.
    scheduleAutoSave(saveState());
}

// The pill is dimmed whenever the board has nothing to undo.
void SortTubesView::refreshUndo() { setDimmedWhileDisabled(undo_, board().canUndo()); }

} // namespace tavlorin
