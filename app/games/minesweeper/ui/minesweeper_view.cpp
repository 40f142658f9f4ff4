// The minesweeper playing view and its icon.
#include "games/minesweeper/ui/minesweeper_view.h"

#include "games/common/ui/game_chips.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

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

    // A cell shows one of a dozen faces; each is kept as a picture per size, so a board of a few hundred
    // blocks, icons and digits costs as many copies.
    void paintCell(QPainter& painter, const QRectF& cell, const MineCell& mine)
    {
        const int face = !mine.revealed ? (mine.flagged ? 1 : 0) : (mine.hasMine ? 2 : 3 + mine.adjacentMines);
        drawKeptPicture(painter, QStringLiteral("mine-cell|%1").arg(face), cell.adjusted(-2, -2, 2, 2),
            [&](QPainter& p) { paintCellFace(p, cell, mine); });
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
}

std::vector<QRectF> MinesweeperView::chipBoxes() const
{
    return layoutGameChips({ { QStringLiteral("%1: %2").arg(minesLabel_).arg(engine_->minesRemaining()),
                               QStringLiteral("round/flag") },
                               { flagLabel_, QStringLiteral("round/outlined_flag"), true, flagMode_ } },
        width() / 2.0, margin);
}

QRectF MinesweeperView::flagChip() const { return chipBoxes()[1]; }

QRectF MinesweeperView::boardRect() const
{
    const double top = chipBoxes()[0].bottom() + chipsGap;
    const QRectF available(margin, top, width() - 2 * margin, height() - margin - top);
    return topCentredSquare(available, maxBoardSide, available.height());
}

SquareGrid MinesweeperView::grid() const
{
    const QRectF board = boardRect();
    return { cartoonBoardContent(board.adjusted(0, 0, 0, -boardShadow), boardStyle), engine_->size(), cellGap };
}

void MinesweeperView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto chips = chipBoxes();
    paintGameChip(painter, chips[0],
        { QStringLiteral("%1: %2").arg(minesLabel_).arg(engine_->minesRemaining()), QStringLiteral("round/flag") },
        isDark());
    paintGameChip(painter, chips[1], { flagLabel_, QStringLiteral("round/outlined_flag"), true, flagMode_ }, isDark());
    const QRectF board = boardRect().adjusted(0, 0, 0, -boardShadow);
    board_.paint(painter, board.adjusted(-4, -4, 4, boardShadow + 4), isDark(),
        [&](QPainter& p) { paintCartoonBoard(p, board, boardStyle, isDark()); });
    const SquareGrid cells = grid();
    for (int row = 0; row < engine_->size(); ++row)
        for (int col = 0; col < engine_->size(); ++col)
            paintCell(painter, cells.cell(row, col), engine_->cellAt(row, col));
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cells.cell(cursor_->row, cursor_->col), 6);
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
    const MoveOutcome outcome
        = engine_->won() ? MoveOutcome::won : (engine_->lost() ? MoveOutcome::lost : MoveOutcome::continues);
    if (outcome == MoveOutcome::continues)
        session().audio().playTap();
    reportMove(engine_->score(), outcome, std::nullopt);
}

void MinesweeperView::toggleFlag(int row, int col)
{
    if (!isPlaying())
        return;
    engine_->toggleFlag(row, col);
    session().audio().playTap();
    update();
}

void MinesweeperView::keyPressEvent(QKeyEvent* event)
{
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), engine_->size(), engine_->size())) {
    case CellKeyAction::moved:
        update();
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
        update();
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
