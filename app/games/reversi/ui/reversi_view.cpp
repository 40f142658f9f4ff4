// The reversi playing view and its catalogue entry.
#include "games/reversi/ui/reversi_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Vertical space between the disc-count chip and the board; `turnMs` is how long a turn
    // animation lasts, and `paintEvent` divides the elapsed time by it to get the turn's progress.
    constexpr double sectionGap = 14;
    constexpr int turnMs = 160;
    // The same font measures the count text in `chipRect` and paints it in `paintEvent`, so the
    // chip's width always fits its text.
    QFont chipFont() { return cartoonFont(13, QFont::Bold); }

    // Frame and surface colours handed to `paintCartoonBoard`; the cells are painted over the
    // surface separately in `paintEvent`.
    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF065F46);
        style.surfaceColor = QColor::fromRgba(0xFF047857);
        return style;
    }

    // A disc of `colour` in `cell`, squeezed sideways to `widthFactor` of its width while it turns.
    constexpr double discPen = 1.8, discShadow = 2.5;
    // A disc spans 0.8 of its cell's width, leaving a margin to the cell's edge; for example, a 50
    // px cell gives a radius of 20.
    double discRadius(const QRectF& cell) { return cell.width() * 0.4; }

    // The shadow goes first, shifted `discShadow` down, so the body covers all but its lower rim.
    // The width is floored at 0.5 so the ellipse never vanishes when `widthFactor` reaches 0 at
    // mid-turn.
    void paintDisc(QPainter& painter, const QRectF& cell, int colour, double widthFactor)
    {
        const double radius = discRadius(cell);
        const QPointF centre = cell.center();
        const double rx = std::max(0.5, radius * widthFactor);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        painter.drawEllipse(centre + QPointF(0, discShadow), rx, radius);
        const bool isBlack = colour == ReversiEngine::black;
        // The gradient's centre sits up and to the left of the disc's centre, so each disc is lit
        // from the top left.
        QRadialGradient fill(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
        fill.setColorAt(0, QColor::fromRgba(isBlack ? 0xFF475569 : 0xFFFFFFFF));
        fill.setColorAt(1, QColor::fromRgba(isBlack ? 0xFF0F172A : 0xFFCBD5E1));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor::fromRgba(ink::dark), discPen));
        painter.drawEllipse(centre, rx, radius);
    }

    // Every pixel paintDisc may touch in `cell`, however far the disc has turned: the disc with its
    // outline, and its shadow below.
    QRectF discBounds(const QRectF& cell)
    {
        // `out` is half the pen width, because the outline straddles the ellipse's edge.
        const double r = discRadius(cell), out = discPen / 2;
        const QRectF disc(cell.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
        // The union is built at full width: a turning disc is only ever narrower, so these bounds
        // cover every frame of the turn.
        return paintedBounds(disc.adjusted(-out, -out, out, out) | disc.translated(0, discShadow));
    }

} // namespace

// When the turn animation ends, `turn_` calls `onTurnShown`, which lets the game move on.
ReversiView::ReversiView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
    , turn_(*this, session, [this] { onTurnShown(); })
{
    setMouseTracking(true);
    // A frame of a turn repaints only the discs that turn.
    turn_.setArea([this] { return turningArea(); });
    start(false);
}

// A cell counts as changed when `before_` differs from the engine's board. That covers the discs
// that turn and the newly placed disc, whose square was empty. Bounds are rounded outward to whole
// pixels.
QRegion ReversiView::turningArea() const
{
    QRegion area;
    for (int row = 0; row < ReversiEngine::size; ++row)
        for (int col = 0; col < ReversiEngine::size; ++col)
            if (before_[std::size_t(row)][std::size_t(col)] != engine_->cell(row, col))
                area += discBounds(cellRect(row, col)).toAlignedRect();
    return area;
}

ReversiView::~ReversiView() = default;

// Cancelling the running turn and copying the fresh board into `before_` leaves no cell differing,
// so nothing from the previous game is drawn turning.
void ReversiView::initFresh()
{
    engine_ = std::make_unique<ReversiEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    turn_.cancel();
    before_ = engine_->board();
}

QString ReversiView::countText() const
{
    return QStringLiteral("⚫ %1  ⚪ %2").arg(engine_->countDiscs(ReversiEngine::black)).arg(engine_->countDiscs(ReversiEngine::white));
}

// The chip is the count text's width plus 28 of padding.
QRectF ReversiView::chipRect() const { return chipBesideSwitch(textWidth(chipFont(), countText()) + 28); }

// The board starts `sectionGap` below the chip, and its side is capped at `maxBoardSide`.
QRectF ReversiView::boardRect() const { return squareBoardBelow(chipRect().bottom() + sectionGap, maxBoardSide); }

// Derived from `boardRect` on every call, so the cells follow any resize without cached geometry.
QRectF ReversiView::cellRect(int row, int col) const { return boardGrid(boardRect(), ReversiEngine::size, cellGap).cell(row, col); }

// The switch is placed knowing the chip's width, so the two share the row above the board.
void ReversiView::resizeEvent(QResizeEvent*) { placeSwitch(chipRect().width()); }

void ReversiView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTextChip(painter, chipRect(), countText(), chipFont(), 0xFFECFDF5, ink::dark, isDark());
    // The board and its empty cells stay one picture per size and theme, and a disc at rest is kept per colour
    // and cell: a frame of turning discs draws only those afresh.
    board_.paint(painter, size(), isDark(), [&](QPainter& p) {
        // The board's rectangle is shortened by `boardShadow` at the bottom, leaving room for its
        // shadow within the board area.
        paintCartoonBoard(p, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
        for (int row = 0; row < ReversiEngine::size; ++row)
            for (int col = 0; col < ReversiEngine::size; ++col) {
                const QRectF cell = cellRect(row, col);
                QLinearGradient green(cell.topLeft(), cell.bottomRight());
                green.setColorAt(0, QColor::fromRgba(0xFF10B981));
                green.setColorAt(1, QColor::fromRgba(0xFF059669));
                p.setBrush(green);
                p.setPen(QPen(QColor(0, 0, 0, 40), 1));
                p.drawRoundedRect(cell, 5, 5);
            }
    });
    const bool turning = turn_.isRunning();
    // Progress through the turn is 0 to 1 and is 1 at rest. For example, 80 ms into the 160 ms
    // turn gives t = 0.5.
    const double t = turning ? std::clamp(double(turn_.elapsedMs()) / turnMs, 0.0, 1.0) : 1.0;
    std::vector<ReversiEngine::Square> hints;
    // Hints show the legal squares of the colour to move, and only while the game runs and has no
    // winner.
    if (engine_->winner() == 0 && isPlaying())
        hints = engine_->legalMoves(engine_->turn());
    for (int row = 0; row < ReversiEngine::size; ++row)
        for (int col = 0; col < ReversiEngine::size; ++col) {
            const QRectF cell = cellRect(row, col);
            const int now = engine_->cell(row, col);
            const int was = before_[std::size_t(row)][std::size_t(col)];
            if (now != ReversiEngine::empty) {
                // Only a disc that changed colour turns: its width follows |cos(tπ)|, which is 1
                // at the start, 0 edge-on at t = 0.5 and 1 again at the end. The colour swaps at
                // the edge-on moment. At t = 0.25 the disc is about 0.71 wide and still shows its
                // old colour. A newly placed disc is drawn at rest.
                if (turning && was != ReversiEngine::empty && was != now) {
                    paintDisc(painter, cell, t < 0.5 ? was : now, std::abs(std::cos(t * M_PI)));
                } else {
                    // The key holds the colour and the cell width, so each colour and each board
                    // size gets its own kept picture.
                    const QString look = QStringLiteral("reversi-disc|%1|%2").arg(now).arg(cell.width());
                    drawKeptPicture(
                        painter, look, discBounds(cell), [&](QPainter& p) { paintDisc(p, cell, now, 1); });
                }
            } else if (std::find(hints.begin(), hints.end(), ReversiEngine::Square(row, col)) != hints.end()) {
                QColor dot = QColor::fromRgba(0xFFFACC15);
                dot.setAlphaF(0.78f);
                painter.setBrush(dot);
                painter.setPen(QPen(QColor(0, 0, 0, 120), 1));
                painter.drawEllipse(cell.center(), 5.5, 5.5);
            }
        }
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellRect(cursor_->row, cursor_->col), 5);
}

void ReversiView::keyPressEvent(QKeyEvent* event)
{
    // The ring reaches a little outside its cell.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(cellRect(at.row, at.col)); };
    // Keys the cell-key handler does not use go on to the base view, so the view's other keys
    // still work.
    if (!playCellKey(*this, cursor_, *event, ReversiEngine::size, ReversiEngine::size, ring,
            [this](games::GridCell at) { onTap(at.row, at.col); }))
        TwoPlayerGameView::keyPressEvent(event);
}

void ReversiView::mouseMoveEvent(QMouseEvent* event)
{
    const auto cell = boardGrid(boardRect(), ReversiEngine::size, cellGap).cellAt(event->position());
    // The pointing hand shows only over a square where the colour to move would turn at least one
    // disc.
    const bool legal = cell && isPlaying() && !engine_->flippedBy(cell->first, cell->second, engine_->turn()).empty();
    setCursor(legal ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReversiView::mousePressEvent(QMouseEvent* event)
{
    if (const auto cell = boardGrid(boardRect(), ReversiEngine::size, cellGap).cellAt(event->position()))
        onTap(cell->first, cell->second);
}

bool ReversiView::playAndTurn(int row, int col)
{
    // The board is copied before `play` changes it. `before_` takes the copy only when the move is
    // accepted, so a refused tap leaves a turn still in progress untouched.
    const auto previous = engine_->board();
    if (!engine_->play(row, col))
        return false;
    before_ = previous;
    turn_.start(turnMs);
    update();
    return true;
}

void ReversiView::onTap(int row, int col)
{
    // The discs of the last move turn before anything else may happen on the board.
    if (!isPlaying() || turn_.isRunning() || !playAndTurn(row, col))
        return;
    session().audio().playTap();
    // The score reported after each move is 10 per black disc; for example, 12 black discs report
    // 120.
    reportMove(10 * engine_->countDiscs(ReversiEngine::black), MoveOutcome::continues);
}

// Once a move's discs have turned: the end, or the computer's reply (again after a pass of the player's).
void ReversiView::onTurnShown()
{
    // Syncing `before_` with the board ends the turn's differences, so every disc is next drawn at
    // rest from its kept picture.
    before_ = engine_->board();
    update();
    // The end is reported before the computer is asked for a move.
    checkEnd();
    // The computer plays only when there is no winner, the game is against the computer and white
    // is to move. When white must pass, the engine hands the move back to black and nothing
    // happens here.
    if (engine_->winner() != 0 || !vsAi() || engine_->turn() != ReversiEngine::white)
        return;
    // When `pickAiMove` returns nothing, no reply is played.
    if (const auto reply = engine_->pickAiMove())
        playAndTurn(reply->first, reply->second);
}

void ReversiView::checkEnd()
{
    // Scores scale with black's final count: 15 per disc for a draw, 20 per disc otherwise. For
    // example, a win with 40 black discs reports 800. In a two-player game any decided end is
    // reported as won.
    const int b = engine_->countDiscs(ReversiEngine::black);
    switch (engine_->winner()) {
    case 0:
        return;
    case ReversiEngine::drawn:
        reportEnd(15 * b, MoveOutcome::draw);
        return;
    default:
        reportEnd(20 * b, !vsAi() || engine_->winner() == ReversiEngine::black ? MoveOutcome::won : MoveOutcome::lost);
    }
}

// The catalogue entry builds a fresh view for each session through the board-game module factory.
GameModulePtr makeReversiModule(std::string_view gameId)
{
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new ReversiView(context, session);
    });
}

} // namespace tavlorin
