// The tic-tac-toe playing view and its catalogue entry.
#include "games/tic_tac_toe/ui/tic_tac_toe_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double sectionGap = 14;
    constexpr QRgb xColor = 0xFF6366F1, oColor = 0xFFEC4899;
    QFont chipFont() { return cartoonFont(13, QFont::Black); }

    // The block a cell shows for `mark`.
    BlockStyle cellBlock(int mark)
    {
        BlockStyle block { mark == TicTacToeEngine::markX ? QColor::fromRgba(xColor)
                : mark == TicTacToeEngine::markO        ? QColor::fromRgba(oColor)
                                                        : QColor(Qt::white) };
        block.radius = 16;
        block.borderWidth = 2.2;
        block.depth = mark == TicTacToeEngine::empty ? 4 : 5;
        return block;
    }
    // The block's face: the block and its shadow fill the cell.
    QRectF cellFace(const QRectF& cell, const BlockStyle& block) { return cell.adjusted(0, 0, 0, -block.depth); }
    // Every pixel a cell showing `mark` may touch; the mark is drawn on the face.
    QRectF cellBounds(const QRectF& cell, int mark)
    {
        const BlockStyle block = cellBlock(mark);
        return cartoonBlockBounds(cellFace(cell, block), block);
    }
    // The board's frame without the shadow below it.
    QRectF boardShape(const QRectF& board) { return board.adjusted(0, 0, 0, -boardShadow); }

} // namespace

TicTacToeView::TicTacToeView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::pillButtons)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    start(false);
}

TicTacToeView::~TicTacToeView() = default;

void TicTacToeView::initFresh()
{
    engine_ = std::make_unique<TicTacToeEngine>(engineDifficulty(session().difficulty()));
    placeHeader();
}

QString TicTacToeView::turnText() const
{
    return engine_->turn() == TicTacToeEngine::markX ? QStringLiteral("✖️ Turn") : QStringLiteral("⭕ Turn");
}

QRectF TicTacToeView::turnChipRect() const
{
    return chipBesideSwitch(textWidth(chipFont(), turnText()) + 28);
}

QRectF TicTacToeView::boardRect() const { return squareBoardBelow(turnChipRect().bottom() + sectionGap, maxBoardSide); }

QRectF TicTacToeView::cellRect(int index) const { return boardGrid(boardRect(), 3, cellGap).cell(index / 3, index % 3); }

int TicTacToeView::cellAt(QPointF point) const
{
    const auto cell = boardGrid(boardRect(), 3, cellGap).cellAt(point);
    return cell ? cell->first * 3 + cell->second : -1;
}

void TicTacToeView::resizeEvent(QResizeEvent*) { placeHeader(); }

// The switch and the turn chip are centred as one row, and the chip is as wide as its text: each turn places
// the switch again, or a game that ends on the other side's turn would leave it where the first turn had it.
void TicTacToeView::placeHeader() { placeSwitch(turnChipRect().width()); }

void TicTacToeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool xTurn = engine_->turn() == TicTacToeEngine::markX;
    paintTextChip(painter, turnChipRect(), turnText(), chipFont(), xTurn ? 0xFFE0E7FF : 0xFFFCE7F3, xTurn ? 0xFF4F46E5 : 0xFFDB2777,
        isDark());

    // The board is one picture per size and theme, and each cell one per mark and size, so a whole repaint at
    // a high pixel ratio copies them rather than filling every outline and gradient again.
    const QRectF board = boardRect();
    board_.paint(painter, cartoonBoardBounds(boardShape(board)), isDark(), [&](QPainter& p) {
        BoardStyle style;
        style.surfaceColor = QColor::fromRgba(0xFFE0E7FF);
        paintCartoonBoard(p, boardShape(board), style, isDark());
    });
    for (int index = 0; index < 9; ++index) {
        const int mark = engine_->cells()[std::size_t(index)];
        const QRectF cell = cellRect(index);
        drawKeptPicture(painter, QStringLiteral("tic-tac-toe-cell|%1|%2|%3").arg(mark).arg(cell.width()).arg(cell.height()),
            cellBounds(cell, mark), [&](QPainter& p) { paintCell(p, cell, mark); });
    }
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellRect(cursor_->row * 3 + cursor_->col), 16);
}

void TicTacToeView::paintCell(QPainter& painter, const QRectF& cell, int mark) const
{
    const BlockStyle block = cellBlock(mark);
    const QRectF face = cellFace(cell, block);
    paintCartoonBlock(painter, face, block);
    if (mark == TicTacToeEngine::empty)
        return;
    const QString text = mark == TicTacToeEngine::markX ? QStringLiteral("X") : QStringLiteral("O");
    const double size = std::min(44.0, face.height() * 0.6);
    paintFittedText(painter, face.translated(0, 2.5), text, size, QFont::Black, QColor::fromRgba(ink::dark), 2);
    paintFittedText(painter, face, text, size, QFont::Black, Qt::white, 2);
}

void TicTacToeView::mouseMoveEvent(QMouseEvent* event)
{
    const int index = cellAt(event->position());
    const bool free = index >= 0 && engine_->cells()[std::size_t(index)] == TicTacToeEngine::empty;
    setCursor(free ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TicTacToeView::mousePressEvent(QMouseEvent* event)
{
    const int index = cellAt(event->position());
    if (index >= 0)
        onTap(index);
}

void TicTacToeView::keyPressEvent(QKeyEvent* event)
{
    // The digits 1 to 9 name the cells in reading order.
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9) {
        onTap(event->key() - Qt::Key_1);
        return;
    }
    const auto ring = [this](games::GridCell at) { return cellCursorReach(cellRect(at.row * 3 + at.col)); };
    if (!playCellKey(*this, cursor_, *event, 3, 3, ring, [this](games::GridCell at) { onTap(at.row * 3 + at.col); }))
        TwoPlayerGameView::keyPressEvent(event);
}

void TicTacToeView::onTap(int index)
{
    const QRectF chipBefore = turnChipRect();
    if (!isPlaying() || !engine_->play(index))
        return;
    session().audio().playTap();
    // A move changes its cell and the turn chip, whose width follows its text.
    update(cellBounds(cellRect(index), engine_->cells()[std::size_t(index)]).toAlignedRect());
    checkEnd();
    if (engine_->winner() == 0 && vsAi() && engine_->turn() == TicTacToeEngine::markO) {
        const int reply = engine_->pickAiMove();
        if (reply >= 0 && engine_->play(reply)) {
            update(cellBounds(cellRect(reply), engine_->cells()[std::size_t(reply)]).toAlignedRect());
            checkEnd();
        }
    }
    update(textChipBounds(chipBefore).toAlignedRect() | textChipBounds(turnChipRect()).toAlignedRect());
    placeHeader();
}

void TicTacToeView::checkEnd()
{
    switch (engine_->winner()) {
    case 0:
        return;
    case TicTacToeEngine::drawn:
        reportEnd(150, MoveOutcome::draw);
        return;
    case TicTacToeEngine::markX:
        reportEnd(500, MoveOutcome::won);
        return;
    default:
        if (vsAi())
            reportEnd(50, MoveOutcome::lost);
        else
            reportEnd(500, MoveOutcome::won);
    }
}

GameModulePtr makeTicTacToeModule(std::string_view gameId)
{
    return makeBoardGameModuleOf<TicTacToeView>(gameId);
}

} // namespace tavlorin
