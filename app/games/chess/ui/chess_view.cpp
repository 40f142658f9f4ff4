// The chess playing view and its catalogue entry.
#include "games/chess/ui/chess_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/worker_pool.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tavlorin {
namespace {

    // Vertical space between the bottom of the thinking chip's slot and the top of the board.
    constexpr double sectionGap = 14;
    // The same font measures the chip in thinkingChipRect and draws its text in paintEvent, so the
    // label always fits its chip.
    QFont chipFont() { return cartoonFont(13, QFont::Black); }

    // Built fresh on each call; squareRect and the cached board picture both use it, so the
    // squares land inside the frame that is drawn.
    BoardStyle woodenFrame()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF92400E);
        style.surfaceColor = QColor::fromRgba(0xFFB45309);
        style.padding = { 10, 10, 10, 10 };
        style.radius = 18;
        return style;
    }

} // namespace

ChessView::ChessView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
    , thinkingLabel_(l10n::toQString(viewTexts(context).gameAiThinking()))
{
    start(false);
}

ChessView::~ChessView() = default;

// A new engine at the session's difficulty replaces the old one with its board and selection.
// Raising searchGeneration_ makes onSearchResult drop an answer still coming for the previous
// board. Clearing aiThinking_ hides the chip and lets taps through again.
void ChessView::initFresh()
{
    engine_ = std::make_unique<ChessEngine>(engineDifficulty(session().difficulty()));
    selected_.reset();
    targets_.clear();
    aiThinking_ = false;
    ++searchGeneration_;
}

QString ChessView::glyph(const ChessPiece& piece)
{
    // Both strings follow ChessPieceType's order from pawn to king, so the enum value indexes them
    // directly, from 0 to 5.
    static const char16_t white[] = u"♙♘♗♖♕♔";
    static const char16_t black[] = u"♟♞♝♜♛♚";
    const auto index = std::size_t(piece.type);
    return QString(QChar(piece.color == ChessColor::white ? white[index] : black[index]));
}

QRectF ChessView::thinkingChipRect() const
{
    // The chip is the label's width plus 28 of padding, sized the same whether or not it is shown.
    return chipBesideSwitch(textWidth(chipFont(), thinkingLabel_) + 28, true);
}

// The board keeps its place whether or not the chip shows, so nothing jumps while the computer thinks.
QRectF ChessView::boardRect() const { return squareBoardBelow(thinkingChipRect().bottom() + sectionGap, maxBoardSide); }

// The squares fill the largest 8 × 8 square that fits the frame's content, centred in it. For a
// 400 × 420 content area, side is 50 and the origin is 200 left of and above the centre; index 9
// is then row 1, column 1, at origin + (50, 50).
QRectF ChessView::squareRect(int index) const
{
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), woodenFrame());
    const double side = std::min(content.width(), content.height()) / 8;
    const QPointF origin(content.center().x() - 4 * side, content.center().y() - 4 * side);
    return { origin.x() + (index % 8) * side, origin.y() + (index / 8) * side, side, side };
}

// The mode switch is placed with room for the chip's width beside it.
void ChessView::resizeEvent(QResizeEvent*) { placeSwitch(thinkingChipRect().width(), true); }

void ChessView::paintPiece(QPainter& painter, const QRectF& square, const ChessPiece& piece) const
{
    // Each piece is kept as a picture per glyph and square size: filling and outlining the glyph's outline
    // for 32 pieces at every paint cost more than the rest of the board.
    const double margin = 2 + square.height() * 0.1;
    // The key holds the glyph, which already differs by colour, and the square's size, so each
    // piece look is drawn once per size. The kept area is widened by the margin so the offset
    // shadow and the outline are not cut off.
    const QString look = QStringLiteral("chess-piece|%1|%2|%3").arg(glyph(piece)).arg(square.width()).arg(square.height());
    drawKeptPicture(painter, look, square.adjusted(-margin, -margin, margin, margin), [&](QPainter& p) {
        QFont font(QStringLiteral("Noto Sans Symbols 2"));
        // The glyph is 78% of the square's height, at least 8 pixels.
        font.setPixelSize(std::max(8, int(square.height() * 0.78)));
        QPainterPath path;
        path.addText(0, 0, font, glyph(piece));
        const QRectF bounds = path.boundingRect();
        // Text paths start at the baseline, so the glyph's bounding box is moved onto the square's
        // centre.
        path.translate(square.center() - bounds.center());
        const bool white = piece.color == ChessColor::white;
        p.setPen(Qt::NoPen);
        // A translucent copy is drawn first, 4% of the square's height lower, as the piece's
        // shadow.
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawPath(path.translated(0, square.height() * 0.04));
        // The outline widens with the square, never thinner than 1 pixel.
        p.setPen(QPen(QColor::fromRgba(white ? ink::dark : 0xFF0F172A), std::max(1.0, square.height() / 40)));
        p.setBrush(white ? QColor(Qt::white) : QColor::fromRgba(0xFF334155));
        p.drawPath(path);
    });
}

void ChessView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (aiThinking_)
        paintTextChip(painter, thinkingChipRect(), thinkingLabel_, chipFont(), 0xFFE0E7FF, 0xFF4F46E5, isDark());
    // The frame and the empty squares stay one picture per size and theme.
    board_.paint(painter, size(), isDark(), [&](QPainter& p) {
        // Square colours alternate on row + column, so square 0 at the top left is the light
        // colour.
        paintCartoonBoard(p, boardRect().adjusted(0, 0, 0, -boardShadow), woodenFrame(), isDark());
        for (int index = 0; index < 64; ++index)
            p.fillRect(squareRect(index), QColor::fromRgba((index / 8 + index % 8) % 2 == 0 ? 0xFFFDF2D8 : 0xFFC08552));
    });
    // Pieces are drawn over the cached board at every paint, in this order per square: selection
    // fill, target dot, then the piece, which covers the dot when the target square holds a piece
    // to capture.
    const ChessSquares squares = engine_->board();
    for (int index = 0; index < 64; ++index) {
        const QRectF square = squareRect(index);
        if (selected_ == index)
            painter.fillRect(square, QColor::fromRgba(0xFF6366F1));
        if (std::find(targets_.begin(), targets_.end(), index) != targets_.end()) {
            painter.setPen(QPen(QColor::fromRgba(ink::dark), 1.5));
            painter.setBrush(QColor::fromRgba(0xFF22C55E));
            const double radius = square.width() * 0.14;
            painter.drawEllipse(square.center(), radius, radius);
        }
        if (squares[std::size_t(index)])
            paintPiece(painter, square, *squares[std::size_t(index)]);
    }
    // The key cursor ring shows only while the view has focus.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, squareRect(cursor_->row * 8 + cursor_->col), 0);
}

void ChessView::keyPressEvent(QKeyEvent* event)
{
    // The ring reaches a little outside its square.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(squareRect(at.row * 8 + at.col)); };
    // Keys that playCellKey does not handle go to the base view.
    if (!playCellKey(*this, cursor_, *event, 8, 8, ring, [this](games::GridCell at) { onTapSquare(at.row * 8 + at.col); }))
        TwoPlayerGameView::keyPressEvent(event);
}

void ChessView::mousePressEvent(QMouseEvent* event)
{
    // The first square holding the press point is tapped; presses on the frame or outside the
    // board do nothing.
    for (int index = 0; index < 64; ++index)
        if (squareRect(index).contains(event->position())) {
            onTapSquare(index);
            return;
        }
}

void ChessView::onTapSquare(int index)
{
    // Against the computer black is never the player's, also when a pause swallowed its move.
    if (!isPlaying() || aiThinking_ || (vsAi() && engine_->turn() == ChessColor::black))
        return;
    // A tap on one of the selected piece's targets plays the move. If the engine refuses it, the
    // selection and its dots stay as they are.
    if (selected_ && std::find(targets_.begin(), targets_.end(), index) != targets_.end()) {
        if (!engine_->makeMove({ *selected_, index }))
            return;
        session().audio().playTap();
        selected_.reset();
        targets_.clear();
        update();
        checkEnd();
        // checkEnd runs first, so a mate or stalemate from white's move ends the game before any
        // search starts.
        if (!engine_->isOver() && vsAi() && engine_->turn() == ChessColor::black)
            runAiMove();
        return;
    }
    // Any other tap clears the selection. Tapping a piece of the side to move selects it, even
    // when it was already selected, so tapping the same piece again does not deselect it. An empty
    // square or an opposing piece that is not a target leaves nothing selected.
    const auto piece = engine_->board()[std::size_t(index)];
    targets_.clear();
    selected_.reset();
    if (piece && piece->color == engine_->turn()) {
        selected_ = index;
        for (const ChessMove& move : engine_->legalMovesFor(index))
            targets_.push_back(move.to);
    }
    update();
}

void ChessView::runAiMove()
{
    // Set before the search starts, so taps are refused and the chip shows at once.
    aiThinking_ = true;
    update();
    // The generation, the board and the difficulty are captured by value, so the worker never
    // reads the view's engine.
    const int generation = searchGeneration_;
    const ChessSquares squares = engine_->board();
    const games::Difficulty difficulty = engineDifficulty(session().difficulty());
    // The answer comes back through the UI thread's event queue and is dropped once the view is gone.
    QPointer<ChessView> self(this);
    workerPool().start([self, generation, squares, difficulty] {
        const std::optional<ChessMove> move = ChessEngine::computeBestMove(squares, difficulty);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, move] {
                if (self)
                    self->onSearchResult(generation, move);
            },
            Qt::QueuedConnection);
    });
}

// onSessionNotified searches again for black once play resumes.
void ChessView::onSearchResult(int generation, std::optional<ChessMove> move)
{
    // A fresh game (a mode switch) since the search began: the answer belongs to a board that is gone.
    if (generation != searchGeneration_)
        return;
    aiThinking_ = false;
    update();
    // When play is not running, aiThinking_ is cleared but the move is dropped; onSessionNotified
    // searches again once play resumes.
    if (!move || !isPlaying())
        return;
    // A move the engine refuses leaves the board unchanged, with no sound and no end check.
    if (!engine_->makeMove(*move))
        return;
    session().audio().playTap();
    checkEnd();
}

void ChessView::onSessionNotified()
{
    // A pause swallowed the computer's answer: search again once play resumes.
    if (isPlaying() && vsAi() && !aiThinking_ && !engine_->isOver() && engine_->turn() == ChessColor::black)
        runAiMove();
}

// The values passed to reportEnd are 300 for a draw, 100 when black wins against the computer, and
// 1000 for any other winner, including black in a two-player game.
void ChessView::checkEnd()
{
    if (engine_->isDraw()) {
        reportEnd(300, MoveOutcome::draw);
        return;
    }
    if (!engine_->winner())
        return;
    if (vsAi() && *engine_->winner() == ChessColor::black)
        reportEnd(100, MoveOutcome::lost);
    else
        reportEnd(1000, MoveOutcome::won);
}

GameModulePtr makeChessModule(std::string_view gameId)
{
    // The view is wrapped in the common board game module under the given id.
    return makeBoardGameModuleOf<ChessView>(gameId);
}

} // namespace tavlorin
