// The minesweeper playing view and its icon.
#include "games/minesweeper/ui/minesweeper_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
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
#include <cmath>

namespace tavlorin {
namespace {

    constexpr double margin = 12, chipsGap = 8, cellGap = 3;
    const BoardStyle boardStyle { QColor::fromRgba(0xFF334155), QColor::fromRgba(0xFFCBD5E1), { 8, 8, 8, 8 }, 20 };
    const QColor mineRed = QColor::fromRgba(0xFFDC2626);

    QColor numberColor(int mines)
    {
        static constexpr QRgb colors[8]
            = { 0xFF2563EB, 0xFF16A34A, 0xFFDC2626, 0xFF4F46E5, 0xFF991B1B, 0xFF0891B2, 0xFF1E293B, 0xFF64748B };
        return QColor::fromRgba(colors[std::clamp(mines, 1, 8) - 1]);
    }

    void paintCellFace(QPainter& painter, const QRectF& cell, const MineCell& mine)
    {
        if (!mine.revealed) {
            const BlockStyle style { QColor::fromRgba(mine.flagged ? 0xFFFACC15 : 0xFF38BDF8), 6, 2.5, 1.4 };
            const QRectF face = cell.adjusted(0, 0, 0, -style.depth);
            paintCartoonBlock(painter, face, style);
            if (mine.flagged)
                paintCentredIcon(painter, face, 16, QStringLiteral("round/flag"), mineRed);
            return;
        }
        paintCartoonShape(painter,
            { cell, 5, QColor::fromRgba(mine.hasMine ? 0xFFFEE2E2 : 0xFFF8FAFC), 1, withOpacity(QColor::fromRgba(ink::dark), 0.2) });
        if (mine.hasMine) {
            paintCentredIcon(painter, cell, 16, QStringLiteral("round/flare"), mineRed);
        } else if (mine.adjacentMines > 0) {
            paintFittedText(painter, cell, QString::number(mine.adjacentMines), 18, QFont::Black,
                numberColor(mine.adjacentMines), 2);
        }
    }

    // Every pixel paintCellFace may touch: a hidden cell's block and its shadow, or a revealed cell's tile,
    // fill the cell, and the icon or digit lies on it.
    QRectF cellBounds(const QRectF& cell) { return paintedBounds(cell); }

    // A cell shows one of a dozen faces; each is kept as a picture per size, so a board of a few hundred
    // blocks, icons and digits costs as many copies.
    void paintCell(QPainter& painter, const QRectF& cell, const MineCell& mine)
    {
        const int face = !mine.revealed ? (mine.flagged ? 1 : 0) : (mine.hasMine ? 2 : 3 + mine.adjacentMines);
        drawKeptPicture(painter, QStringLiteral("mine-cell|%1").arg(face), cellBounds(cell),
            [&](QPainter& p) { paintCellFace(p, cell, mine); });
    }

    // The pixels a cell's face, or the cursor's ring around it, may touch.
    QRect cellBox(const QRectF& cell) { return cellBounds(cell).toAlignedRect() | cellCursorReach(cell); }

    // The pixels the chips may touch, their shadows included.
    QRegion chipsArea(const std::vector<QRectF>& chips)
    {
        QRegion area;
        for (const QRectF& chip : chips)
            area += gameChipReach(chip);
        return area;
    }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

MinesweeperIcon::MinesweeperIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF475569), QColor::fromRgba(0xFF1E293B), QStringLiteral("round/flag"), 0.56, QColor::fromRgba(0xFFEF4444), size, parent)
{
}

// ---- view ----------------------------------------------------------------------------------------------

MinesweeperView::MinesweeperView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , minesLabel_(l10n::toQString(viewTexts(context).gameMinesLeft()))
    , flagLabel_(l10n::toQString(viewTexts(context).gameFlagMode()))
{
    setFocusPolicy(Qt::StrongFocus);
    hold_.setSingleShot(true);
    hold_.setInterval(holdMs);
    connect(&hold_, &QTimer::timeout, this, [this] {
        if (pressed_)
            toggleFlag(pressed_->row, pressed_->col);
        pressed_.reset();
    });
    start(false);
}

MinesweeperView::~MinesweeperView() = default;

void MinesweeperView::initFresh()
{
    engine_ = std::make_unique<MinesweeperEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    flagMode_ = false;
    cursor_.reset();
    pressed_.reset();
    hold_.stop();
    // A fresh engine is shown by a whole repaint.
    rememberShown();
}

std::vector<MineCell> MinesweeperView::cells() const
{
    const int side = engine_->size();
    std::vector<MineCell> cells;
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col)
            cells.push_back(engine_->cellAt(row, col));
    return cells;
}

void MinesweeperView::rememberShown()
{
    shownCells_ = cells();
    shownMines_ = engine_->minesRemaining();
    shownChips_ = chipBoxes();
}

std::vector<GameChip> MinesweeperView::chips() const
{
    return { { QStringLiteral("%1: %2").arg(minesLabel_).arg(engine_->minesRemaining()), QStringLiteral("round/flag") },
        { flagLabel_, QStringLiteral("round/outlined_flag"), true, flagMode_ } };
}

std::vector<QRectF> MinesweeperView::chipBoxes() const { return layoutGameChips(chips(), width() / 2.0, margin); }

QRectF MinesweeperView::flagChip() const { return chipBoxes()[1]; }

QRectF MinesweeperView::boardRect() const
{
    const double top = chipBoxes()[0].bottom() + chipsGap;
    const QRectF available(margin, top, width() - 2 * margin, height() - margin - top);
    return topCentredSquare(available, maxBoardSide, available.height());
}

// Cells of one whole-pixel size on whole pixels: each face is then one kept picture, not one for every place
// within a pixel that a cell of a fractional size lands on.
SquareGrid MinesweeperView::grid() const
{
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle);
    const int side = engine_->size();
    const double cell = std::floor((std::min(content.width(), content.height()) - cellGap * (side - 1)) / side);
    const double span = cell * side + cellGap * (side - 1);
    const QPointF corner(std::round(content.center().x() - span / 2), std::round(content.center().y() - span / 2));
    return { QRectF(corner, QSizeF(span, span)), side, cellGap };
}

// A move repaints the cells it changed and the chips if their counts did, not the board.
void MinesweeperView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRegion& exposed = event->region();
    const std::vector<GameChip> shown = chips();
    const std::vector<QRectF> boxes = layoutGameChips(shown, width() / 2.0, margin);
    if (exposed.intersects(chipsArea(boxes))) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            paintGameChip(painter, boxes[i], shown[i], isDark());
    }
    const QRectF board = boardRect().adjusted(0, 0, 0, -boardShadow);
    board_.paint(painter, cartoonBoardBounds(board), isDark(),
        [&](QPainter& p) { paintCartoonBoard(p, board, boardStyle, isDark()); });
    const SquareGrid cells = grid();
    for (int row = 0; row < engine_->size(); ++row)
        for (int col = 0; col < engine_->size(); ++col)
            if (exposed.intersects(cellBox(cells.cell(row, col))))
                paintCell(painter, cells.cell(row, col), engine_->cellAt(row, col));
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cells.cell(cursor_->row, cursor_->col), 6);
}

// Repaints the cells that changed since the view last asked, and the chips if the count of mines left did.
void MinesweeperView::repaintChanges()
{
    const int side = engine_->size();
    if (shownCells_.size() != std::size_t(side * side)) {
        update();
    } else {
        const SquareGrid squares = grid();
        update(changedParts(shownCells_, cells(),
            [&](std::size_t i) { return cellBox(squares.cell(int(i) / side, int(i) % side)); }));
    }
    if (engine_->minesRemaining() != shownMines_)
        update(chipsArea(shownChips_) + chipsArea(chipBoxes()));
    rememberShown();
}

void MinesweeperView::repaintCursor(std::optional<games::GridCell> before)
{
    const SquareGrid cells = grid();
    for (const auto& at : { before, cursor_ })
        if (at)
            update(cellBox(cells.cell(at->row, at->col)));
}

void MinesweeperView::handleTap(int row, int col)
{
    if (!isPlaying())
        return;
    if (flagMode_) {
        toggleFlag(row, col);
        return;
    }
    if (!engine_->reveal(row, col))
        return;
    // The view repaints the cells the move changed, the mines a loss shows included, rather than the whole
    // board a report would.
    repaintChanges();
    session().updateScore(engine_->score());
    if (engine_->won() || engine_->lost())
        session().finish(engine_->score(), engine_->won() ? GameSessionStatus::won : GameSessionStatus::lost);
    else
        session().audio().playTap();
}

void MinesweeperView::toggleFlag(int row, int col)
{
    if (!isPlaying())
        return;
    engine_->toggleFlag(row, col);
    session().audio().playTap();
    repaintChanges();
}

void MinesweeperView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<games::GridCell> before = cursor_;
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), engine_->size(), engine_->size())) {
    case CellKeyAction::moved:
        repaintCursor(before);
        return;
    case CellKeyAction::open:
        handleTap(cursor_->row, cursor_->col);
        return;
    case CellKeyAction::flag:
        toggleFlag(cursor_->row, cursor_->col);
        return;
    case CellKeyAction::none:
        break;
    }
    QWidget::keyPressEvent(event);
}

void MinesweeperView::mousePressEvent(QMouseEvent* event)
{
    if (flagChip().contains(event->position())) {
        flagMode_ = !flagMode_;
        update(chipsArea(chipBoxes()));
        return;
    }
    const auto cell = grid().cellAt(event->position());
    if (!cell)
        return;
    if (event->button() == Qt::RightButton) {
        toggleFlag(cell->first, cell->second);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressed_ = games::GridCell { cell->first, cell->second };
        hold_.start();
    }
}

void MinesweeperView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press the hold already flagged has been consumed.
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    hold_.stop();
    const games::GridCell cell = *pressed_;
    pressed_.reset();
    const auto under = grid().cellAt(event->position());
    if (under && under->first == cell.row && under->second == cell.col)
        handleTap(cell.row, cell.col);
}

} // namespace tavlorin
