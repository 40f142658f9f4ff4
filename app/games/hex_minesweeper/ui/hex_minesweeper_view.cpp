// The hex minesweeper playing view and its icon.
#include "games/hex_minesweeper/ui/hex_minesweeper_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/common/ui/moving_area.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Sizes are in panel units. The painter scales them by the layout's scale factor.
    constexpr double margin = 12, chipsGap = 10, cell = 42, cellMargin = 2, rowGap = 6;
    constexpr double padX = 10, padY = 12;
    constexpr int side = HexMinesweeperEngine::side;
    // Odd rows sit half a cell (with its margins) to the right.
    constexpr double pitch = cell + 2 * cellMargin, oddShift = pitch / 2;
    // One pitch is 42 + 4 = 46, so the grid is 7 × 46 + 23 = 345 wide and 7 × 48 = 336 tall.
    constexpr double gridWidth = side * pitch + oddShift, gridHeight = side * (cell + rowGap);
    const BoardStyle boardStyle { QColor::fromRgba(0xFF0F766E), QColor::fromRgba(0xFFCCFBF1), { padX, padY, padX, padY }, 22 };

    // Shows the level's total mine count, not the count left after flags.
    GameChip countChip(int mines) { return { QStringLiteral("💣 %1").arg(mines), {} }; }
    GameChip flagChipOf(bool on) { return { QStringLiteral("🚩"), {}, true, on }; }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

HexMinesweeperIcon::HexMinesweeperIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF0F766E), QColor::fromRgba(0xFF14B8A6), QStringLiteral("round/hexagon"), 0.56, Qt::white, size, parent)
{
    setHorizontalGradient(true);
}

// ---- view ----------------------------------------------------------------------------------------------

HexMinesweeperView::HexMinesweeperView(const GameBuildContext& context, GameSessionController& session)
    : LevelDrivenGameView(context, session)
    , engine_(level(), seed())
{
    // Strong focus lets the view take the arrow, Space/Enter and F keys after a click or tab.
    setFocusPolicy(Qt::StrongFocus);
    // shownFaces_ is filled before start(), so the first repaintChanges has 49 faces to compare
    // against.
    rememberShown();
    start();
}

HexMinesweeperView::~HexMinesweeperView() = default;

void HexMinesweeperView::resetInPlace()
{
    // The cursor is cleared along with the board, so no ring is left on a new game.
    engine_.reset();
    cursor_.reset();
    // The reset is shown by a whole repaint.
    rememberShown();
}

HexMinesweeperView::Layout HexMinesweeperView::layout() const
{
    Layout result;
    // The two chips are centred on the view's middle at the top margin, and the panel starts
    // chipsGap below them.
    const auto chips = layoutGameChips({ countChip(engine_.mineCount()), flagChipOf(flagMode_) }, width() / 2.0, margin);
    result.chips[0] = chips[0];
    result.chips[1] = chips[1];
    const double top = chips[0].bottom() + chipsGap;
    // The last row has no gap below it, hence the minus rowGap: 365 wide by 354 plus the shadow
    // tall.
    const QSizeF natural(gridWidth + 2 * padX, gridHeight - rowGap + 2 * padY + boardShadow);
    const double availableWidth = std::min(maxWidth, width() - 2 * margin);
    const double availableHeight = height() - margin - top;
    // The panel only shrinks to fit, never grows, and never goes under a tenth. In a 300-wide view
    // the width allows 276 / 365 ≈ 0.76, and the height ratio may lower it further.
    result.scale = std::clamp(std::min(availableWidth / natural.width(), availableHeight / natural.height()), 0.1, 1.0);
    // The panel keeps its unscaled size and only its left edge uses the scaled width. Every user
    // scales the size by scale.
    result.panel = QRectF(width() / 2.0 - natural.width() * result.scale / 2, top, natural.width(), natural.height());
    return result;
}

// The layout is recomputed on each call, so the chip always follows the current size and flag
// mode.
QRectF HexMinesweeperView::flagChip() const { return layout().chips[1]; }

QRectF HexMinesweeperView::cellInPanel(int row, int col) const
{
    // Cell (1, 2) lands at x = 10 + 23 + 92 + 2 = 127, y = 12 + 48 = 60.
    const double x = padX + (row % 2 == 1 ? oddShift : 0) + col * pitch + cellMargin;
    return { x, padY + row * (cell + rowGap), cell, cell };
}

std::string HexMinesweeperView::playState() const
{
    // Only which cells are open or flagged, row by row, plus the loss flag make up the state.
    // Numbers and mine positions are not included.
    std::vector<bool> shown;
    for (int row = 0; row < HexMinesweeperEngine::side; ++row)
        for (int col = 0; col < HexMinesweeperEngine::side; ++col)
            shown.push_back(engine_.isRevealed(row, col) || engine_.isFlagged(row, col));
    return stateText(shown, engine_.lost());
}

QRectF HexMinesweeperView::cellRect(int row, int col) const
{
    const Layout l = layout();
    const QRectF inPanel = cellInPanel(row, col);
    // Panel units to view units: the offset and the size are both multiplied by scale before the
    // panel origin is added.
    return { l.panel.topLeft() + inPanel.topLeft() * l.scale, inPanel.size() * l.scale };
}

QRect HexMinesweeperView::cellBox(const Layout& l, int row, int col) const
{
    // The cell's block and the cursor's ring around it, in the panel's units.
    const QRectF box = cellInPanel(row, col);
    // The union covers the block and the cursor ring, so a repaint of the box also clears a ring
    // left there.
    const QRectF reach = paintedBlockReach(box) | cellCursorReach(box);
    return paintedBox(QRectF(l.panel.topLeft() + reach.topLeft() * l.scale, reach.size() * l.scale));
}

QRegion HexMinesweeperView::chipsArea(const Layout& l) const
{
    QRegion area;
    for (const QRectF& chip : l.chips)
        area += gameChipReach(chip);
    return area;
}

int HexMinesweeperView::faceOf(int row, int col) const
{
    // The codes are 0 closed, 1 flagged, 2 opened mine, and 3 + count for an opened safe cell, so
    // an open cell with 2 mine neighbours is 5. Every look that differs gets a different number.
    if (!engine_.isRevealed(row, col))
        return engine_.isFlagged(row, col) ? 1 : 0;
    return engine_.hasMine(row, col) ? 2 : 3 + engine_.adjacent(row, col);
}

std::vector<int> HexMinesweeperView::faces() const
{
    std::vector<int> faces;
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col)
            faces.push_back(faceOf(row, col));
    return faces;
}

void HexMinesweeperView::rememberShown() { shownFaces_ = faces(); }

void HexMinesweeperView::repaintChanges()
{
    const Layout l = layout();
    // Index i maps back row by row: i = 10 is row 1, column 3.
    update(changedParts(shownFaces_, faces(), [&](std::size_t i) { return cellBox(l, int(i) / side, int(i) % side); }));
    // The faces are remembered after the update, so the next comparison starts from what was just
    // repainted.
    rememberShown();
}

void HexMinesweeperView::repaintCursor(std::optional<games::GridCell> before)
{
    const Layout l = layout();
    // Both the cell left and the cell reached are repainted. Either may be empty, as on the first
    // arrow press.
    for (const auto& at : { before, cursor_ })
        if (at)
            update(cellBox(l, at->row, at->col));
}

std::optional<games::GridCell> HexMinesweeperView::cellAt(QPointF point) const
{
    // The hit test uses each cell's square box. A point in the margins or the row gaps hits no
    // cell.
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col)
            if (cellRect(row, col).contains(point))
                return games::GridCell { row, col };
    return std::nullopt;
}

// A move repaints the cells it changed, a cursor step the cells it left and reached, the flag mode the chips.
void HexMinesweeperView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout l = layout();
    const QRegion& exposed = event->region();
    // The chips are painted only when the exposed region touches them, as after a flag-mode
    // toggle.
    if (exposed.intersects(chipsArea(l))) {
        paintGameChip(painter, l.chips[0], countChip(engine_.mineCount()), isDark());
        paintGameChip(painter, l.chips[1], flagChipOf(flagMode_), isDark());
    }
    // Everything below is drawn in panel units, matching cellInPanel and cellBox.
    painter.translate(l.panel.topLeft());
    painter.scale(l.scale, l.scale);
    // The board and each cell's look are kept pictures: a flag and a mine are emoji, which Qt decodes at every
    // draw, and a hundred blocks cost far more than their copies.
    const QRectF board = QRectF(QPointF(0, 0), l.panel.size());
    // The theme is part of the key, so light and dark boards are kept as separate pictures.
    drawKeptPicture(painter, QStringLiteral("hex-board|%1").arg(isDark()), paintedBounds(board),
        [&](QPainter& p) { paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), boardStyle, isDark()); });
    const QColor ink = QColor::fromRgba(ink::dark);
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            // Cells outside the repainted region are skipped, which keeps a cursor step down to
            // two cells.
            if (!exposed.intersects(cellBox(l, row, col)))
                continue;
            const bool open = engine_.isRevealed(row, col);
            const bool flagged = engine_.isFlagged(row, col);
            // Closed cells are teal, flagged ones yellow, an opened mine red, and an opened safe
            // cell white.
            QRgb color = flagged ? 0xFFFACC15 : 0xFF14B8A6;
            QString text = flagged ? QStringLiteral("🚩") : QString();
            if (open && engine_.hasMine(row, col)) {
                color = 0xFFF44336;
                text = QStringLiteral("💣");
            } else if (open) {
                color = 0xFFFFFFFF;
                // A safe cell with no mine neighbours shows no text.
                text = engine_.adjacent(row, col) > 0 ? QString::number(engine_.adjacent(row, col)) : QString();
            }
            // Opened cells sit lower (depth 1.5 against 3.5). The face is the box minus that
            // depth.
            const BlockStyle style { QColor::fromRgba(color), 13, open ? 1.5 : 3.5, 2 };
            const QRectF box = cellInPanel(row, col);
            const QRectF face = box.adjusted(0, 0, 0, -style.depth);
            // The key holds the colour as 8 hex digits, whether the cell is open, and its text.
            // Equal-looking cells therefore share one kept picture.
            drawKeptPicture(painter, QStringLiteral("hex-cell|%1|%2|%3").arg(color, 8, 16).arg(open).arg(text), paintedBounds(box),
                [&](QPainter& p) {
                    paintCartoonBlock(p, face, style);
                    if (!text.isEmpty())
                        paintFittedText(p, face, text, 16, QFont::Black, ink, 4);
                });
            // The ring is drawn only while the view has focus, although the cursor position is
            // kept without it.
            if (cursor_ && *cursor_ == games::GridCell { row, col } && hasFocus())
                paintCellCursor(painter, face, 13);
        }
    }
}

void HexMinesweeperView::tap(int row, int col)
{
    // The frame's pause card already takes the taps; keys reach the view, so the status is checked here too.
    if (!isPlaying())
        return;
    // In flag mode a tap only flips the flag and repaints. No move is reported and the score does
    // not change.
    if (flagMode_) {
        engine_.toggleFlag(row, col);
        repaintChanges();
        return;
    }
    // A refused reveal, such as on a flagged or open cell, reports nothing.
    if (!engine_.reveal(row, col))
        return;
    reportMove(engine_.score(),
        engine_.won() ? MoveOutcome::won : (engine_.lost() ? MoveOutcome::lost : MoveOutcome::continues));
}

void HexMinesweeperView::keyPressEvent(QKeyEvent* event)
{
    // The cursor is copied before the key moves it, so the cell it leaves can be repainted.
    const std::optional<games::GridCell> before = cursor_;
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), side, side)) {
    case CellKeyAction::moved:
        repaintCursor(before);
        return;
    case CellKeyAction::open:
        // Space/Enter goes through tap, so in flag mode it flags instead of opening.
        tap(cursor_->row, cursor_->col);
        return;
    case CellKeyAction::flag:
        // F flags whatever the flag mode. Its status check is here because this path does not go
        // through tap.
        if (isPlaying() && engine_.toggleFlag(cursor_->row, cursor_->col))
            repaintChanges();
        return;
    case CellKeyAction::none:
        break;
    }
    // Keys the cell handler does not use go to the base QWidget handler.
    QWidget::keyPressEvent(event);
}

void HexMinesweeperView::mousePressEvent(QMouseEvent* event)
{
    // The chip is tested before the cells and toggles the mode even when play is over. Only the
    // chips are repainted.
    if (flagChip().contains(event->position())) {
        flagMode_ = !flagMode_;
        update(chipsArea(layout()));
        return;
    }
    if (const auto cell = cellAt(event->position()))
        tap(cell->row, cell->col);
}

} // namespace tavlorin
