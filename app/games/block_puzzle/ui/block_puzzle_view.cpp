// The block puzzle playing view and its icon.
#include "games/block_puzzle/ui/block_puzzle_view.h"

#include "core/theme/app_theme.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <nlohmann/json.hpp>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Pixel spacing of the view; cellMargin sits on each side of a tray or dragged cell, so such a
    // piece's pitch is its cell size plus 3, for example 16 + 3 = 19 in the tray and 28 + 3 = 31
    // while dragged.
    constexpr double sideMargin = 16, topMargin = 4, bottomMargin = 12, trayGap = 12, slotSpace = 4, cellMargin = 1.5;
    constexpr double slotRadius = 14;
    const QColor inkColor = QColor::fromRgba(ink::dark);

} // namespace

QColor blockPaletteColor(int value)
{
    static constexpr QRgb palette[9] = { 0x00000000, 0xFF6366F1, 0xFF06B6D4, 0xFF10B981, 0xFFF59E0B, 0xFFEC4899,
        0xFF8B5CF6, 0xFFF97316, 0xFF64748B };
    // A value outside 0 to 8 reads entry 0 instead of indexing past the table, so it paints like
    // an empty cell.
    return QColor::fromRgba(value >= 0 && value <= 8 ? palette[value] : palette[0]);
}

void paintMiniPiece(QPainter& painter, const BlockShape& shape, QPointF origin, double cellSize)
{
    const double pitch = cellSize + 2 * cellMargin;
    // The cell box passed to the block painter is shortened at the bottom by the style's depth,
    // the same trim that the board's blocks get.
    const BlockStyle style { blockPaletteColor(shape.colorIndex), 4, 2, 1.2 };
    for (const auto& cell : shape.cells) {
        const QRectF box(origin.x() + cell.col * pitch + cellMargin, origin.y() + cell.row * pitch + cellMargin, cellSize,
            cellSize);
        paintCartoonBlock(painter, box.adjusted(0, 0, 0, -style.depth), style);
    }
}

// ---- icon ------------------------------------------------------------------------------------------------

BlockPuzzleIcon::BlockPuzzleIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF06B6D4), size, parent)
{
}

void BlockPuzzleIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double inset = tile.width() * 0.16;
    // A 3 × 3 grid inset by 16% of the tile on each side, with a gap that scales with the tile
    // width.
    const SquareGrid cells { tile.adjusted(inset, inset, -inset, -inset), 3, 2.2 * tile.width() / 44 };
    const QColor white = Qt::white, faint = withOpacity(Qt::white, 0.25), yellow = QColor::fromRgba(0xFFFDE047);
    // Colours in row-major order: entry i fills row i / 3 and column i % 3.
    const QColor colors[9] = { white, white, faint, white, yellow, yellow, faint, yellow, faint };
    for (int i = 0; i < 9; ++i)
        painter.fillPath(roundedRectPath(cells.cell(i / 3, i % 3), 3), colors[i]);
}

// ---- view ----------------------------------------------------------------------------------------------

BlockPuzzleView::BlockPuzzleView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , driver_(this, [this] { return selectFade_.isRunning(driver_.now()); })
{
    start(true);
}

BlockPuzzleView::~BlockPuzzleView() = default;

void BlockPuzzleView::initFresh()
{
    // A new engine for each fresh game; an existing keyboard cursor is kept and re-clamped to the
    // new board and piece by followKeyCursor.
    engine_ = std::make_unique<BlockPuzzleEngine>(
        engineDifficulty(session().difficulty()), BlockPuzzleEngine::Options { .seed = engineSeed(session()) });
    selectedTray_ = firstAvailableTray();
    previousSelected_.reset();
    hoverCell_.reset();
    drag_.reset();
    followKeyCursor();
}

std::optional<nlohmann::ordered_json> BlockPuzzleView::restoreSave(const nlohmann::json& save)
{
    // A save that fromJson rejects leaves the engine and all view state as they were.
    auto restored = BlockPuzzleEngine::fromJson(save, engineDifficulty(session().difficulty()));
    if (!restored)
        return std::nullopt;
    engine_ = std::make_unique<BlockPuzzleEngine>(std::move(*restored));
    selectedTray_ = firstAvailableTray();
    hoverCell_.reset();
    drag_.reset();
    followKeyCursor();
    session().updateScore(engine_->score());
    // Returns the engine's own serialization of the restored game, not the raw save.
    return engine_->toJson();
}

std::optional<int> BlockPuzzleView::firstAvailableTray() const
{
    // Scans the slots in order, so it gives the leftmost filled slot, and nothing when all three
    // are empty.
    for (int slot = 0; slot < 3; ++slot)
        if (engine_->tray()[std::size_t(slot)])
            return slot;
    return std::nullopt;
}

QRectF BlockPuzzleView::boardRect() const
{
    // The board may use the height left after the top margin, the tray, the gap above the tray and
    // the bottom margin.
    const QRectF available(sideMargin, topMargin, width() - 2 * sideMargin,
        height() - topMargin - bottomMargin - trayHeight - trayGap);
    return topCentredSquare(available, maxBoardSide, available.height());
}

SquareGrid BlockPuzzleView::grid() const { return boardGrid(boardRect(), engine_->size(), cellGap); }

QRectF BlockPuzzleView::traySlotRect(int slot) const
{
    // Capped at maxTrayWidth and never negative on a narrow widget; at width 500 it is min(440,
    // 468) = 440, so each slot is about 146.7 wide and its box is about 138.7 after the 4 px inset
    // on each side.
    const double trayWidth = std::max(0.0, std::min(maxTrayWidth, width() - 2 * sideMargin));
    const double top = boardRect().bottom() + trayGap;
    const double slotWidth = trayWidth / 3;
    const double left = width() / 2.0 - trayWidth / 2 + slot * slotWidth;
    return { left + slotSpace, top, slotWidth - 2 * slotSpace, trayHeight };
}

QRectF BlockPuzzleView::miniPieceRect(const BlockShape& shape, const QRectF& slot) const
{
    const double pitch = trayCell + 2 * cellMargin;
    const QSizeF size(shape.cols() * pitch, shape.rows() * pitch);
    // Centres the piece's bounding box in the slot; a 2-row, 3-column shape at pitch 19 takes 57 ×
    // 38.
    return { slot.center() - QPointF(size.width() / 2, size.height() / 2), size };
}

std::set<int> BlockPuzzleView::previewCells() const
{
    // There is no preview without both a selection and a hover cell, nor when the piece does not
    // fit at that cell.
    if (!selectedTray_ || !hoverCell_)
        return {};
    const auto& shape = engine_->tray()[std::size_t(*selectedTray_)];
    if (!shape || !engine_->canPlace(*shape, hoverCell_->row, hoverCell_->col))
        return {};
    std::set<int> cells;
    for (const auto& cell : shape->cells)
        cells.insert((hoverCell_->row + cell.row) * engine_->size() + hoverCell_->col + cell.col);
    return cells;
}

std::optional<games::GridCell> BlockPuzzleView::dragCellAt(QPointF point) const
{
    const SquareGrid cells = grid();
    // A grid with no room for its cells yields no cell at all.
    if (cells.cellSize() <= 0)
        return std::nullopt;
    // Measured from half a gap before the first cell, each cell's share runs one pitch, so its drawn box
    // sits in the middle of it.
    const double pitch = cells.cellSize() + cells.gap;
    const QPointF from = point - cells.area.topLeft() + QPointF(cells.gap, cells.gap) / 2;
    const double reach = cells.side * pitch;
    if (from.x() < 0 || from.y() < 0 || from.x() >= reach || from.y() >= reach)
        return std::nullopt;
    const int last = engine_->size() - 1;
    // Example: cell 40 and gap 4 give a pitch of 44, and a point 2 px left of the first cell gives
    // from.x = −2 + 2 = 0, which is column 0. The clamp keeps rounding near the far edge inside
    // the engine's board.
    return games::GridCell { std::clamp(int(from.y() / pitch), 0, last), std::clamp(int(from.x() / pitch), 0, last) };
}

void BlockPuzzleView::select(std::optional<int> slot)
{
    // Choosing the slot that is already selected does nothing, so a running fade is not restarted.
    if (slot == selectedTray_)
        return;
    previousSelected_ = selectedTray_;
    selectedTray_ = slot;
    // The old slot is remembered so paintTraySlot can blend it out. The fade is timed on the
    // driver's clock, and kick wakes the driver, whose running test in the constructor is this
    // fade.
    selectFade_.start(driver_.now());
    driver_.kick();
}

void BlockPuzzleView::paintBoard(QPainter& painter) const
{
    const SquareGrid cells = grid();
    const int n = engine_->size();
    paintEmptyBoard(painter, cells);
    const std::set<int> preview = previewCells();
    const auto& selected = selectedTray_ ? engine_->tray()[std::size_t(*selectedTray_)] : std::nullopt;
    const QColor surface = cartoonBoardSurface(BoardStyle {}, isDark());
    for (int index = 0; index < n * n; ++index) {
        const int value = engine_->board()[std::size_t(index)];
        // A preview is drawn only on an empty cell and only while a selected piece exists, so a
        // filled cell always shows its own colour.
        const bool previewed = value == 0 && preview.count(index) && selected;
        if (value <= 0 && !previewed)
            continue;
        // The empty cell under a block is wiped back to the board's surface, so the block's rounded corners
        // show the board, as when the cell was never drawn.
        const QRectF cell = cells.cell(index / n, index % n);
        painter.fillRect(cell.toAlignedRect(), surface);
        // A placed block uses its full colour and a depth of 2.8; a preview uses the piece's
        // colour at 55% opacity and a shallower depth of 2.
        const BlockStyle style = value > 0
            ? BlockStyle { blockPaletteColor(value), 6, 2.8, 1.4 }
            : BlockStyle { withOpacity(blockPaletteColor(selected->colorIndex), 0.55), 6, 2, 1.4 };
        paintCartoonBlock(painter, cell.adjusted(0, 0, 0, -style.depth), style);
    }
}

void BlockPuzzleView::paintEmptyBoard(QPainter& painter, const SquareGrid& cells) const
{
    // The frame and its empty cells are most of what the board costs to draw; every view of the same board size,
    // theme and place shares one picture of them, so a new game's first frame and each move copy it.
    const QRect region = paintedBoardReach(boardRect());
    const qreal ratio = painterPixelRatio(painter);
    // The pixmap's size is the region times the pixel ratio, rounded up; an empty result draws
    // nothing, not even the frame.
    const QSize pixels(int(std::ceil(region.width() * ratio)), int(std::ceil(region.height() * ratio)));
    if (pixels.isEmpty())
        return;
    const int n = engine_->size();
    // The key covers the region's position and size, the board's side count, the theme and the
    // pixel ratio, so a change in any of them paints a new picture instead of reusing a stale one.
    const QString key = QStringLiteral("tavlorin-block-board-%1,%2,%3x%4-%5-%6-%7")
                            .arg(region.x())
                            .arg(region.y())
                            .arg(region.width())
                            .arg(region.height())
                            .arg(n)
                            .arg(isDark() ? 1 : 0)
                            .arg(ratio);
    QPixmap picture;
    // If the cache has evicted the picture, it is simply drawn again and reinserted.
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // Translating by the region's corner lets the frame and cells be drawn in widget
        // coordinates and still land inside the pixmap.
        p.translate(-region.topLeft());
        paintCartoonBoard(p, boardRect().adjusted(0, 0, 0, -boardShadow), BoardStyle {}, isDark());
        const ColorScheme scheme = AppTheme::forBrightness(isDark()).scheme;
        const CartoonShape empty { {}, 6, withOpacity(argbColor(scheme.surfaceContainerHighest), 0.75), 1,
            withOpacity(inkColor, 0.14) };
        for (int index = 0; index < n * n; ++index) {
            CartoonShape shape = empty;
            shape.rect = cells.cell(index / n, index % n);
            paintCartoonShape(p, shape);
        }
        p.end();
        QPixmapCache::insert(key, picture);
    }
    painter.drawPixmap(region.topLeft(), picture);
}

void BlockPuzzleView::paintTraySlot(QPainter& painter, int slot, qint64 now) const
{
    const QRectF box = traySlotRect(slot);
    const ColorScheme scheme = AppTheme::forBrightness(isDark()).scheme;
    const auto& shape = engine_->tray()[std::size_t(slot)];
    if (!shape) {
        // An empty slot is only a flat rounded box, with no border and no piece.
        painter.fillPath(roundedRectPath(box, slotRadius), argbColor(scheme.surfaceContainerLow));
        return;
    }
    const auto look = [&](bool selected) {
        return selected ? std::pair(withOpacity(argbColor(scheme.primaryContainer), 0.65), argbColor(scheme.primary))
                        : std::pair(argbColor(scheme.surfaceContainerHigh), withOpacity(argbColor(scheme.primary), 0));
    };
    auto [fill, border] = look(selectedTray_ == slot);
    // During the fade, only the newly selected slot and the previously selected slot blend from
    // their former look to their current one; t runs from 0 to 1 over selectMs.
    if (selectFade_.isRunning(now) && (slot == selectedTray_ || slot == previousSelected_)) {
        const auto [oldFill, oldBorder] = look(previousSelected_ == slot);
        const double t = selectFade_.value(now);
        fill = lerpColor(oldFill, fill, t);
        border = lerpColor(oldBorder, border, t);
    }
    paintCartoonShape(painter, { box, slotRadius, fill, 2, border });
    // The piece being dragged stays in its slot at 30% opacity, and save/restore keep that opacity
    // from reaching later painting.
    const bool dragged = drag_ && drag_->started && drag_->slot == slot;
    painter.save();
    if (dragged)
        painter.setOpacity(0.3);
    paintMiniPiece(painter, *shape, miniPieceRect(*shape, box).topLeft(), trayCell);
    painter.restore();
}

void BlockPuzzleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoard(painter);
    // One time is read for all three slots, so the two fading slots stay in step.
    const qint64 now = driver_.now();
    for (int slot = 0; slot < 3; ++slot)
        paintTraySlot(painter, slot, now);
    if (drag_ && drag_->started) {
        // The dragged piece is drawn last, on top, at the drag cell size, with its top-left at the
        // pointer minus the grab offset, so the point that was grabbed stays under the pointer.
        if (const auto& shape = engine_->tray()[std::size_t(drag_->slot)])
            paintMiniPiece(painter, *shape, drag_->pointer - drag_->grab, dragCell);
    }
    // The keyboard ring is shown only while the view has focus.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cursorRect(), 6);
}

QRectF BlockPuzzleView::cursorRect() const
{
    if (!cursor_)
        return {};
    const auto& shape = selectedTray_ ? engine_->tray()[std::size_t(*selectedTray_)] : std::nullopt;
    const int rows = shape ? shape->rows() : 1, cols = shape ? shape->cols() : 1;
    const SquareGrid cells = grid();
    // Spans from the cursor's cell to the far corner of the piece's bounding box; with no
    // selection it is a single cell. followKeyCursor keeps both corners on the board.
    return cells.cell(cursor_->row, cursor_->col).united(cells.cell(cursor_->row + rows - 1, cursor_->col + cols - 1));
}

void BlockPuzzleView::followKeyCursor()
{
    // Does nothing until a digit key has created the cursor.
    if (!cursor_)
        return;
    const auto& shape = selectedTray_ ? engine_->tray()[std::size_t(*selectedTray_)] : std::nullopt;
    const int n = engine_->size();
    const int rows = shape ? shape->rows() : 1, cols = shape ? shape->cols() : 1;
    // Clamps the origin so that the bounding box fits: on a board of size 8, a 3-row piece can
    // have its origin only in rows 0 to 5.
    cursor_ = games::GridCell { std::clamp(cursor_->row, 0, n - rows), std::clamp(cursor_->col, 0, n - cols) };
    // During a drag, the hover cell belongs to the drag and is left alone.
    if (!drag_)
        hoverCell_ = cursor_;
}

void BlockPuzzleView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Captured before any change, so that both the old ring area and the new one are repainted.
    const QRect before = cellCursorReach(cursorRect());
    if (key >= Qt::Key_1 && key <= Qt::Key_3) {
        // Qt's digit key codes are consecutive, so keys 1, 2 and 3 map to slots 0, 1 and 2.
        const int slot = key - Qt::Key_1;
        if (!isPlaying() || drag_ || !engine_->tray()[std::size_t(slot)])
            return;
        select(slot);
        // The first digit places the cursor at the board's centre, (4, 4) on size 8, and
        // followKeyCursor then clamps it for the piece.
        if (!cursor_)
            cursor_ = games::GridCell { engine_->size() / 2, engine_->size() / 2 };
        followKeyCursor();
        update(before);
        update(cellCursorReach(cursorRect()));
        return;
    }
    const auto& shape = selectedTray_ ? engine_->tray()[std::size_t(*selectedTray_)] : std::nullopt;
    const int n = engine_->size();
    std::optional<games::GridCell> cell = cursor_;
    // The last two arguments count the origin rows and columns at which the piece's bounding box
    // fits: 8 − 3 + 1 = 6 for a 3-row piece on size 8.
    switch (cellKeyAction(cell, key, event->isAutoRepeat(), n - (shape ? shape->rows() : 1) + 1, n - (shape ? shape->cols() : 1) + 1)) {
    case CellKeyAction::moved:
        // Cursor moves are ignored in the middle of a drag.
        if (drag_)
            return;
        cursor_ = cell;
        followKeyCursor();
        update(before);
        update(cellCursorReach(cursorRect()));
        return;
    case CellKeyAction::open:
        if (selectedTray_ && !drag_)
            tryPlace(*selectedTray_, cursor_->row, cursor_->col);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    // Keys that are not handled here go to the base view.
    FreshEngineGameView::keyPressEvent(event);
}

void BlockPuzzleView::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (!isPlaying())
        return;
    for (int slot = 0; slot < 3; ++slot) {
        if (!traySlotRect(slot).contains(at))
            continue;
        const auto& shape = engine_->tray()[std::size_t(slot)];
        if (!shape)
            return;
        // A press on a tray piece selects it and starts a pending drag, which begins only once the
        // pointer has moved far enough.
        select(slot);
        // The dragged piece is held where it was grabbed, scaled up from the tray's small cells.
        const QPointF inPiece = at - miniPieceRect(*shape, traySlotRect(slot)).topLeft();
        // The grab offset is scaled from tray pitch to drag pitch, a factor of 31 / 19, and the
        // held cell is found in tray-cell units.
        drag_ = Drag { slot, at, at, inPiece * ((dragCell + 2 * cellMargin) / (trayCell + 2 * cellMargin)),
            heldCell(*shape, inPiece / (trayCell + 2 * cellMargin)) };
        update();
        return;
    }
    // A tap on the board places the selected piece with its origin at the tapped cell.
    if (const auto cell = grid().cellAt(at); cell && selectedTray_)
        tryPlace(*selectedTray_, cell->first, cell->second);
}

void BlockPuzzleView::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag_)
        return;
    drag_->pointer = event->position();
    // The drag starts once the pointer has moved the platform's drag distance in Manhattan length
    // from the press; a press released before that only selects the piece.
    if (!drag_->started && (drag_->pointer - drag_->pressAt).manhattanLength() >= QApplication::startDragDistance())
        drag_->started = true;
    if (drag_->started)
        dragOver(drag_->pointer);
    update();
}

games::GridCell BlockPuzzleView::heldCell(const BlockShape& shape, QPointF inCells)
{
    // A press in a gap or beside the piece holds the cell whose centre is nearest.
    const auto distance = [inCells](const games::GridCell& cell) {
        const QPointF off = inCells - QPointF(cell.col + 0.5, cell.row + 0.5);
        // Squared distance to the cell's centre; a point at (1.2, 0.4) is 0.09 + 0.01 = 0.1 from
        // cell (0, 1). On a tie, min_element keeps the first of the cells.
        return QPointF::dotProduct(off, off);
    };
    return *std::min_element(shape.cells.begin(), shape.cells.end(),
        [&](const games::GridCell& a, const games::GridCell& b) { return distance(a) < distance(b); });
}

std::optional<games::GridCell> BlockPuzzleView::dropOrigin(QPointF pointer) const
{
    // The held cell lands on the board cell under the pointer, and the piece around it: the board's cells
    // are larger than the dragged piece's, so no other point of the drawn piece would do for every cell.
    const auto under = dragCellAt(pointer);
    if (!under)
        return std::nullopt;
    // The origin is the board cell minus the held cell: held (1, 0) under (4, 5) gives (3, 5). The
    // origin may fall off the board, and canPlace then rejects it.
    return games::GridCell { under->row - drag_->held.row, under->col - drag_->held.col };
}

void BlockPuzzleView::dragOver(QPointF point)
{
    // A cell takes the piece only where it fits; leaving the accepting cell drops the preview.
    const auto& shape = engine_->tray()[std::size_t(drag_->slot)];
    const auto cell = shape ? dropOrigin(point) : std::nullopt;
    // An unchanged origin needs no work, which avoids re-testing on every small move within a
    // cell.
    if (cell == hoverCell_)
        return;
    // The hover is cleared first, so an origin where the piece does not fit leaves no preview.
    hoverCell_.reset();
    if (cell && shape && engine_->canPlace(*shape, cell->row, cell->col)) {
        select(drag_->slot);
        hoverCell_ = cell;
    }
}

void BlockPuzzleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag_)
        return;
    const Drag drag = *drag_;
    // The drag is copied and cleared before placing, so the repaint after tryPlace no longer draws
    // a dragged piece.
    drag_.reset();
    if (drag.started) {
        // Re-tests at the release point, so the piece lands only where the last test found that it
        // fits.
        dragOver(event->position());
        const auto target = hoverCell_;
        hoverCell_.reset();
        if (target)
            tryPlace(drag.slot, target->row, target->col);
    }
    update();
}

void BlockPuzzleView::tryPlace(int trayIndex, int row, int col)
{
    // Input that reaches here after the game has ended is ignored.
    if (!isPlaying())
        return;
    const BlockPlacementResult result = engine_->place(trayIndex, row, col);
    // A placement the engine refuses plays the error sound and changes nothing.
    if (!result.placed) {
        session().audio().playError();
        return;
    }
    hoverCell_.reset();
    // Selection moves to the first slot that still holds a piece, or to none, and the cursor is
    // re-clamped to fit that piece.
    select(firstAvailableTray());
    followKeyCursor();
    if (result.linesCleared > 0)
        session().audio().playMerge();
    else
        session().audio().playTap();
    // The move is reported as lost when the engine finds that no piece left in the tray fits, and
    // otherwise play continues.
    reportMove(engine_->score(), result.gameOver ? MoveOutcome::lost : MoveOutcome::continues, engine_->toJson());
}

} // namespace tavlorin
