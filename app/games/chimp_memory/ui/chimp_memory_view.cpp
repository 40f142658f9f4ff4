// The chimp memory playing view and its icon.
#include "games/chimp_memory/ui/chimp_memory_view.h"

#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // The page margin, the gap below the goal chip, and the gap between cells.
    constexpr double margin = 12, chipGap = 12, gap = 8;
    constexpr int side = ChimpMemoryEngine::side;
    const BoardStyle boardStyle { QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFFE0E7FF), { 8, 8, 8, 8 }, 22 };

} // namespace

ChimpMemoryIcon::ChimpMemoryIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFF4F46E5), QStringLiteral("round/visibility"),
        0.56, Qt::white, size, parent)
{
    setHorizontalGradient(true);
}

ChimpMemoryView::ChimpMemoryView(const GameBuildContext& context, GameSessionController& session)
    : LevelDrivenGameView(context, session)
    , goalLabel_(l10n::toQString(viewTexts(context).hudGoal()))
    , engine_(level(), seed())
{
    setFocusPolicy(Qt::StrongFocus);
    start();
}

ChimpMemoryView::~ChimpMemoryView() = default;

// A new board with the same number count from the continuing generator; the key cursor leaves the
// board.
void ChimpMemoryView::resetInPlace()
{
    engine_.reset();
    cursor_.reset();
}

QString ChimpMemoryView::goalText() const
{
    // After two right taps of 5 this reads "Goal: 3/5"; once the board is cleared, nextNumber is N
    // + 1, so it reads "6/5".
    return QStringLiteral("%1: %2/%3").arg(goalLabel_).arg(engine_.nextNumber()).arg(engine_.numberCount());
}

QRectF ChimpMemoryView::chipRect() const { return layoutGameChips({ { goalText(), {} } }, width() / 2.0, margin)[0]; }

QRectF ChimpMemoryView::boardRect() const
{
    const double top = chipRect().bottom() + chipGap;
    const double w = std::min(maxWidth, width() - 2 * margin);
    // The height is capped by the space left below the chip and by maxHeight less what the chip
    // row takes.
    const double h = std::min(height() - margin - top, maxHeight - (top - margin));
    return topCentredSquare(QRectF(width() / 2.0 - w / 2, top, w, h), maxWidth, h);
}

QRectF ChimpMemoryView::cellRect(int index) const
{
    return boardGrid(boardRect(), side, gap).cell(index / side, index % side);
}

void ChimpMemoryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGameChip(painter, chipRect(), { goalText(), {} }, isDark());
    paintCartoonBoard(painter, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle, isDark());
    const QColor ink = QColor::fromRgba(ink::dark);
    for (int i = 0; i < ChimpMemoryEngine::cellCount; ++i) {
        const QRectF box = cellRect(i);
        const int number = engine_.grid()[std::size_t(i)];
        if (number > 0) {
            // Once hidden, every remaining number is a yellow block showing "?".
            const BlockStyle style { engine_.hidden() ? QColor::fromRgba(0xFFFACC15) : QColor(Qt::white), 12, 3.5, 1.8 };
            const QRectF face = box.adjusted(0, 0, 0, -style.depth);
            paintCartoonBlock(painter, face, style);
            paintFittedText(painter, face, engine_.hidden() ? QStringLiteral("?") : QString::number(number), 22,
                QFont::Bold, ink, 4);
        }
        // The ring is drawn over the block's face, which is its box minus the block's depth.
        if (cursor_ && cursor_->row * side + cursor_->col == i && hasFocus())
            paintCellCursor(painter, box.adjusted(0, 0, 0, -3.5), 12);
    }
}

// Empty cells are ignored here, so a tap on a blank or on an already tapped cell reports no move.
void ChimpMemoryView::tapCell(int index)
{
    // The frame's pause card takes the taps; keys reach the view, so the status is checked for them.
    if (engine_.grid()[std::size_t(index)] == 0)
        return;
    engine_.tapCell(index);
    // A score is reported after each tap on a numbered cell, the wrong one included: won when
    // cleared, lost on a wrong number, otherwise play continues.
    reportMove(engine_.score(),
        engine_.completed() ? MoveOutcome::won : (engine_.failed() ? MoveOutcome::lost : MoveOutcome::continues));
}

void ChimpMemoryView::keyPressEvent(QKeyEvent* event)
{
    // The flag action has no meaning in this game and falls through to the base key handling.
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), side, side)) {
    case CellKeyAction::moved:
        update();
        return;
    case CellKeyAction::open:
        if (isPlaying())
            tapCell(cursor_->row * side + cursor_->col);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ChimpMemoryView::mousePressEvent(QMouseEvent* event)
{
    // Only the first cell holding the press point is tapped.
    for (int i = 0; i < ChimpMemoryEngine::cellCount; ++i)
        if (cellRect(i).contains(event->position()))
            return tapCell(i);
}

} // namespace tavlorin
