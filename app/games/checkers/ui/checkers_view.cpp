// The checkers playing view and its catalogue entry.
#include "games/checkers/ui/checkers_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/animation.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Space in pixels between the bottom of the mode switch and the top of the board.
    constexpr double sectionGap = 14;

    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF78350F);
        style.surfaceColor = QColor::fromRgba(0xFF451A03);
        return style;
    }

    QColor pieceColor(int piece) { return QColor::fromRgba(piece > 0 ? 0xFFEF4444 : 0xFF1E293B); }

    // The radius is 0.44 of the shorter cell side less 8, held to 6..24 px: a 50 px cell gives
    // 0.44 × 42 ≈ 18.5, while a 70 px cell would give 27.3 and is held at 24.
    double pieceRadius(QSizeF cell) { return std::clamp(0.44 * (std::min(cell.width(), cell.height()) - 8), 6.0, 24.0); }
    // A king's star fills its square but for a 4 px margin.
    QRectF starBox(QSizeF cell) { return { -(cell.width() / 2 - 4), -(cell.height() / 2 - 4), cell.width() - 8, cell.height() - 8 }; }
    // Where a piece's sprite draws around its centre on a square of `cell`: the ball with its shadow below, and
    // a king's star.
    QRectF pieceReach(QSizeF cell)
    {
        const double radius = pieceRadius(cell);
        // The ball's box runs from -1.1r to +1.2r across and -1.1r to +1.3r down, the extra depth
        // below making room for the shadow; for r = 20 that is x -22..24 and y -22..26, then
        // joined with the star's box.
        return QRectF(-1.1 * radius, -1.1 * radius, 2.3 * radius, 2.4 * radius).united(starBox(cell));
    }

} // namespace

CheckersView::CheckersView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
    , animation_(*this, session, [this] { onMoveShown(); })
{
    // Each frame of a slide repaints only the region slideArea gives.
    animation_.setArea([this] { return slideArea(); });
    start(false);
}

CheckersView::~CheckersView() = default;

void CheckersView::initFresh()
{
    // A new game replaces the engine and drops the selection, the sliding move and its animation,
    // all of which refer to squares of the old board.
    engine_ = std::make_unique<CheckersEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    selected_.reset();
    motion_.reset();
    animation_.cancel();
}

// The board's place is worked out from the mode switch on every call, so nothing about it is
// stored and a resize only has to place the switch.
QRectF CheckersView::boardRect() const { return squareBoardBelow(modeSwitch()->geometry().bottom() + sectionGap, maxBoardSide); }

QRectF CheckersView::cellRect(int row, int col) const { return boardGrid(boardRect(), 8, 0).cell(row, col); }

void CheckersView::resizeEvent(QResizeEvent*) { placeSwitch(0, true); }

void CheckersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame and its squares are one kept picture per size and theme, and each piece a sprite per look,
    // so a whole repaint costs copies and a slide moves one.
    const QRectF board = boardRect();
    drawKeptPicture(painter, QStringLiteral("checkers-board|%1").arg(isDark()), paintedBounds(board), [&](QPainter& p) {
        // The frame is painted with the shadow strip taken off its bottom edge.
        paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
        // The squares with an odd row + col are the ones the engine plays on.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                p.fillRect(cellRect(row, col), QColor::fromRgba((row + col) % 2 ? 0xFF92400E : 0xFFFEF3C7));
    });
    // The marked destinations come from the engine's current legal moves, so a piece that could
    // only step shows none while some capture is due.
    std::vector<std::pair<int, int>> targets;
    if (selected_)
        for (const CheckerMove& move : engine_->legalMoves(engine_->turn()))
            if (move.fromRow == selected_->first && move.fromCol == selected_->second)
                targets.emplace_back(move.toRow, move.toCol);
    const auto paintPiece = [&](QPointF centre, QSizeF cell, int piece) {
        const double radius = pieceRadius(cell);
        const QRectF star = starBox(cell);
        drawSprite(painter, QStringLiteral("checkers-piece|%1|%2|%3x%4").arg(piece).arg(radius).arg(cell.width()).arg(cell.height()),
            centre, pieceReach(cell), [&](QPainter& p) {
                Cartoon3D::drawSphere(p, QPointF(0, 0), pieceColor(piece), radius);
                if (piece == CheckersEngine::redKing || piece == CheckersEngine::darkKing)
                    paintFittedText(p, star, QStringLiteral("★"), 18, QFont::Black, QColor::fromRgba(0xFFFACC15), 0);
            });
    };
    const bool sliding = motion_ && animation_.isRunning();
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const QRectF cell = cellRect(row, col);
            if (selected_ == std::pair(row, col))
                painter.fillRect(cell, QColor::fromRgba(0xFF6366F1));
            // Destinations are always empty squares, so the dot drawn there hides no piece.
            if (std::find(targets.begin(), targets.end(), std::pair(row, col)) != targets.end()) {
                painter.setBrush(QColor::fromRgba(0xFF22C55E));
                painter.setPen(QPen(QColor::fromRgba(ink::dark), 1.5));
                painter.drawEllipse(cell.center(), 7, 7);
                continue;
            }
            const int piece = engine_->piece(row, col);
            // The sliding piece is drawn on its way, above the board, not on the square it is heading for.
            if (piece == 0 || (sliding && row == motion_->move.toRow && col == motion_->move.toCol))
                continue;
            paintPiece(cell.center(), cell.size(), piece);
        }
    // The keyboard ring shows only while the view has focus.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellRect(cursor_->row, cursor_->col), 0);
    if (!sliding)
        return;
    const CheckerMove& move = motion_->move;
    // t runs from 0 at the start of the slide to 1 at its end, held at 1 if a frame comes late.
    const double t = std::clamp(double(animation_.elapsedMs()) / animation_.durationMs(), 0.0, 1.0);
    if (move.isCapture()) {
        // The taken piece fades as the jumping piece passes over it.
        const QRectF cell = cellRect(*move.capturedRow, *move.capturedCol);
        painter.save();
        // The opacity 1.5 - 2t stays full until t = 0.25, is 0.5 at t = 0.5 and reaches 0 at t =
        // 0.75, once the jumper is past the middle.
        painter.setOpacity(std::clamp(1.5 - 2 * t, 0.0, 1.0));
        paintPiece(cell.center(), cell.size(), motion_->taken);
        painter.restore();
    }
    const QRectF from = cellRect(move.fromRow, move.fromCol), to = cellRect(move.toRow, move.toCol);
    const double eased = curves::easeOut(t);
    // A jump lifts the piece in an arc over the one it takes.
    const double lift = move.isCapture() ? 0.35 * from.height() * std::sin(M_PI * t) : 0;
    // The piece is drawn as it left its square, so a man that crowns slides as a man and shows its
    // star only once it has landed.
    paintPiece(from.center() + (to.center() - from.center()) * eased - QPointF(0, lift), from.size(), motion_->piece);
}

// Where the sliding piece may be drawn on its way, a jump's arc included, which also holds the piece it
// takes: its frames repaint only there.
QRegion CheckersView::slideArea() const
{
    if (!motion_)
        return {};
    const CheckerMove& move = motion_->move;
    const QRectF from = cellRect(move.fromRow, move.fromCol), to = cellRect(move.toRow, move.toCol);
    // The lift used is the arc's peak, where the sine is 1, so the piece's position in every frame
    // falls inside.
    const double lift = move.isCapture() ? 0.35 * from.height() : 0;
    const QRectF piece = pieceReach(from.size());
    // The piece's boxes at both ends, joined, span the diagonal between them and so also the
    // captured square in its middle; the top is raised by the lift.
    return paintedBox(piece.translated(from.center()).united(piece.translated(to.center())).adjusted(0, -lift, 0, 0));
}

void CheckersView::mousePressEvent(QMouseEvent* event)
{
    // A press outside the grid finds no cell and is ignored.
    if (const auto cell = boardGrid(boardRect(), 8, 0).cellAt(event->position()))
        onTap(cell->first, cell->second);
}

void CheckersView::keyPressEvent(QKeyEvent* event)
{
    // The ring reaches a little outside its square.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(cellRect(at.row, at.col)); };
    // Keys that playCellKey does not use go on to the base view.
    if (!playCellKey(*this, cursor_, *event, 8, 8, ring, [this](games::GridCell at) { onTap(at.row, at.col); }))
        TwoPlayerGameView::keyPressEvent(event);
}

void CheckersView::onTap(int row, int col)
{
    // No tap counts outside play or while a slide runs; this also covers the computer's reply,
    // which starts sliding as soon as the player's move has landed.
    if (!isPlaying() || isAnimating())
        return;
    if (selected_) {
        for (const CheckerMove& move : engine_->legalMoves(engine_->turn())) {
            if (move.fromRow != selected_->first || move.fromCol != selected_->second || move.toRow != row || move.toCol != col)
                continue;
            // A tap on a destination of the selected piece plays that move; if the engine refuses
            // it, the tap falls through and is handled like a tap on any square.
            if (!play(move))
                break;
            session().audio().playTap();
            selected_.reset();
            return;
        }
    }
    const int piece = engine_->piece(row, col);
    // A tap on a piece of the side to move selects it, in either mode; a tap on any other square
    // clears the selection.
    if (piece != 0 && (piece > 0 ? 1 : -1) == engine_->turn())
        selected_ = std::pair(row, col);
    else
        selected_.reset();
    update();
}

bool CheckersView::play(const CheckerMove& move)
{
    // The moving and taken pieces are read before applyMove, which empties both squares and may
    // crown the mover.
    const int piece = engine_->piece(move.fromRow, move.fromCol);
    const int taken = move.isCapture() ? engine_->piece(*move.capturedRow, *move.capturedCol) : 0;
    if (!engine_->applyMove(move))
        return false;
    motion_ = Motion { move, piece, taken };
    animation_.start(move.isCapture() ? jumpMs : stepMs);
    return true;
}

void CheckersView::onMoveShown()
{
    motion_.reset();
    checkEnd();
    // The computer answers only when playing against it, with the game going on and dark to move;
    // its reply goes through play, so its slide ends here again with red to move and stops.
    if (engine_->winner() != 0 || !vsAi() || engine_->turn() != CheckersEngine::dark)
        return;
    if (const auto reply = engine_->pickAiMove())
        play(*reply);
}

void CheckersView::checkEnd()
{
    if (engine_->winner() == 0)
        return;
    // In two-player mode a decisive result is always reported as a win; against the computer only
    // red's win is.
    if (engine_->winner() == CheckersEngine::drawn)
        reportEnd(200, MoveOutcome::draw);
    else if (!vsAi() || engine_->winner() == CheckersEngine::red)
        reportEnd(800, MoveOutcome::won);
    else
        reportEnd(100, MoveOutcome::lost);
}

GameModulePtr makeCheckersModule(std::string_view gameId)
{
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new CheckersView(context, session);
    });
}

} // namespace tavlorin
