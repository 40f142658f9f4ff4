// The memory match playing view and its icon.
#include "games/memory_match/ui/memory_match_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double padding = 16, gap = 8;
    const BoardStyle boardStyle { QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFFE0E7FF), { 10, 10, 10, 10 }, 22 };
    constexpr QRgb faceDown = 0xFF6366F1;

    constexpr MemorySymbol symbols[] {
#include "memory_symbols.inc"
    };

} // namespace

const MemorySymbol& memorySymbol(int pairId) { return symbols[pairId % std::size(symbols)]; }

MemoryMatchIcon::MemoryMatchIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFFEC4899), QColor::fromRgba(0xFF8B5CF6), QStringLiteral("round/style"), 0.56,
        Qt::white, size, parent)
{
}

MemoryMatchView::MemoryMatchView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , scheduler_(SessionScheduler::qtTimers())
{
    setFocusPolicy(Qt::StrongFocus);
    start(false);
    statusListener_ = session.addListener([this] { onSessionStatus(); });
}

MemoryMatchView::~MemoryMatchView() { session().removeListener(statusListener_); }

void MemoryMatchView::initFresh()
{
    // The pending turn-back belongs to the old deal.
    hideTimer_.reset();
    hideOnResume_ = false;
    cursor_.reset();
    askedLooks_.clear();
    engine_ = std::make_unique<MemoryMatchEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
}

QRectF MemoryMatchView::boardRect() const
{
    const MemoryLayout l = engine_->layout();
    const QMarginsF& pad = boardStyle.padding;
    // The board keeps the grid's columns : rows shape, inside 440 × 440 and the view less its padding.
    const double availableWidth = std::min(maxBoard, width() - 2 * padding) - pad.left() - pad.right();
    const double availableHeight = std::min(maxBoard, height() - 2 * padding) - pad.top() - pad.bottom() - boardShadow;
    const double cell = std::max(4.0,
        std::min((availableWidth - gap * (l.columns - 1)) / l.columns, (availableHeight - gap * (l.rows - 1)) / l.rows));
    const QSizeF size(cell * l.columns + gap * (l.columns - 1) + pad.left() + pad.right(),
        cell * l.rows + gap * (l.rows - 1) + pad.top() + pad.bottom());
    return { QPointF(width() / 2.0 - size.width() / 2, std::max(padding, height() / 2.0 - size.height() / 2)), size };
}

QRectF MemoryMatchView::cardRect(int index) const
{
    const MemoryLayout l = engine_->layout();
    const QRectF content = cartoonBoardContent(boardRect(), boardStyle);
    const double cell = (content.width() - gap * (l.columns - 1)) / l.columns;
    const int row = index / l.columns, col = index % l.columns;
    return { content.left() + col * (cell + gap), content.top() + row * (cell + gap), cell, cell };
}

namespace {
    // Every pixel a card in `card` may touch: its block and shadow fill the box, and the cursor's ring goes
    // round its face, which lies inside the box.
    QRect repaintBox(const QRectF& card) { return cellCursorReach(card); }
}

int MemoryMatchView::lookOf(int index) const
{
    const MemoryCardItem& card = engine_->cards()[std::size_t(index)];
    const bool cursor = cursor_ && cursor_->row * engine_->layout().columns + cursor_->col == index && hasFocus();
    return int(card.revealed) | int(card.matched) << 1 | int(cursor) << 2;
}

void MemoryMatchView::repaintChanged()
{
    // A flip, a turn-back or a cursor step changes one or two cards: only those repaint, over the board's
    // kept picture, so a step costs a few cards' outlines rather than every card's.
    const int count = int(engine_->cards().size());
    if (int(askedLooks_.size()) != count) {
        // Not painted since the deal or the size changed: the next paint is whole anyway.
        update();
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int look = lookOf(i);
        if (look != askedLooks_[std::size_t(i)]) {
            askedLooks_[std::size_t(i)] = look;
            update(repaintBox(cardRect(i)));
        }
    }
}

void MemoryMatchView::resizeEvent(QResizeEvent* event)
{
    askedLooks_.clear();
    FreshEngineGameView::resizeEvent(event);
}

void MemoryMatchView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF board = boardRect();
    board_.paint(painter, cartoonBoardBounds(board), quint64(isDark()),
        [&](QPainter& p) { paintCartoonBoard(p, board, boardStyle, isDark()); });
    const auto& cards = engine_->cards();
    const int columns = engine_->layout().columns;
    // What a paint shows is what the next change is told apart from, the first paint's whole board included.
    if (askedLooks_.size() != cards.size())
        askedLooks_.assign(cards.size(), -1);
    for (const MemoryCardItem& card : cards) {
        if (!event->region().intersects(repaintBox(cardRect(card.id))))
            continue;
        askedLooks_[std::size_t(card.id)] = lookOf(card.id);
        const MemorySymbol& symbol = memorySymbol(card.pairId);
        const QColor color = QColor::fromRgba(symbol.color);
        const bool faceUp = card.revealed || card.matched;
        const BlockStyle style { card.matched ? lerpColor(color, Qt::white, 0.72) : (faceUp ? QColor(Qt::white) : QColor::fromRgba(faceDown)),
            12, card.matched ? 2.0 : 3.5, card.matched ? 2.2 : 1.8 };
        const QRectF box = cardRect(card.id);
        const QRectF face = box.adjusted(0, 0, 0, -style.depth);
        paintCartoonBlock(painter, face, style);
        // The glyph sizes are those of a 64 px card, scaled with the card.
        const double scale = face.width() / 64;
        if (faceUp)
            paintCentredIcon(painter, face, 28 * scale, QString::fromLatin1(symbol.icon), color);
        else
            paintCentredIcon(painter, face, 24 * scale, QStringLiteral("round/question_mark"), Qt::white);
        if (cursor_ && cursor_->row * columns + cursor_->col == card.id && hasFocus())
            paintCellCursor(painter, face, 12, cursorColor());
    }
}

// The ring lies on the board's surface beside an indigo card: indigo on the pale board, pale indigo on the
// dark one, so it reads in both themes.
QColor MemoryMatchView::cursorColor() const { return QColor::fromRgba(isDark() ? 0xFFA5B4FC : 0xFF4F46E5); }

void MemoryMatchView::tapCard(int index)
{
    if (!isPlaying())
        return;
    const MemoryFlipResult result = engine_->flip(index);
    if (!result.accepted)
        return;
    repaintChanged();
    if (result.matched) {
        session().audio().playMerge();
        reportMove(engine_->score(), result.won ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
    } else if (result.mismatch) {
        session().audio().playError();
        startHideTimer();
    } else {
        session().audio().playTap();
    }
}

void MemoryMatchView::startHideTimer()
{
    hideTimer_ = scheduler_->startOneShot(mismatchShown, [this] {
        // Destroying the timer from its own callback is allowed; the view owns it, so it is alive here.
        hideTimer_.reset();
        engine_->hideMismatch();
        repaintChanged();
    });
}

void MemoryMatchView::onSessionStatus()
{
    if (hideTimer_ && session().status() == GameSessionStatus::paused) {
        hideTimer_.reset();
        hideOnResume_ = true;
    } else if (hideOnResume_ && isPlaying()) {
        hideOnResume_ = false;
        startHideTimer();
    }
}

void MemoryMatchView::keyPressEvent(QKeyEvent* event)
{
    const MemoryLayout l = engine_->layout();
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), l.rows, l.columns)) {
    case CellKeyAction::moved:
        repaintChanged();
        return;
    case CellKeyAction::open:
        tapCard(cursor_->row * l.columns + cursor_->col);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    QWidget::keyPressEvent(event);
}

void MemoryMatchView::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < int(engine_->cards().size()); ++i)
        if (cardRect(i).contains(event->position()))
            return tapCard(i);
}

} // namespace tavlorin
