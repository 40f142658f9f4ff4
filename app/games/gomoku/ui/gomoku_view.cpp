// The gomoku playing view and its catalogue entry.
#include "games/gomoku/ui/gomoku_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/animation.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavlorin {
namespace {

    // The space between the mode switch's bottom and the board.
    constexpr double sectionGap = 14;
    constexpr int n = GomokuEngine::size;

    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFFB45309);
        style.surfaceColor = QColor::fromRgba(0xFFE7C68E);
        style.padding = { 4, 4, 4, 4 };
        style.radius = 14;
        return style;
    }

    // A stone's radius on a grid of `pitch` between its points.
    double stoneRadius(double pitch) { return 0.42 * pitch; }
    // A growing stone overshoots its size on the way in; the ease-out-back curve stays below this.
    constexpr double growthOvershoot = 1.2;

} // namespace

// The animation is handed onStoneShown, which ends the game or makes the computer's reply once a
// stone has grown in.
GomokuView::GomokuView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
    , animation_(*this, session, [this] { onStoneShown(); })
{
    // A frame of a stone growing in repaints only its point.
    animation_.setArea([this] { return growingArea(); });
    start(false);
}

// Covers the stone at 1.2 times its resting radius, so overshooting frames are not clipped. With a
// 420-wide grid the pitch is 28, the radius is 11.76, and the area is sized for about 14.1.
QRegion GomokuView::growingArea() const
{
    const std::optional<int> last = engine_->lastMove();
    if (!last)
        return {};
    const double largest = growthOvershoot * stoneRadius(gridRect().width() / n);
    return paintedBox(Cartoon3D::sphereBounds(pointCentre(*last / n, *last % n), largest));
}

GomokuView::~GomokuView() = default;

// Builds an engine from the session's difficulty and seed. Cancelling the animation keeps a stone
// from the earlier game from blocking taps on the new board.
void GomokuView::initFresh()
{
    engine_ = std::make_unique<GomokuEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    animation_.cancel();
}

// A square below the mode switch, no wider than maxBoardSide.
QRectF GomokuView::boardRect() const { return squareBoardBelow(modeSwitch()->geometry().bottom() + sectionGap, maxBoardSide); }

// The board's content area, less the shadow strip, reduced to a centred square. It is split into n
// equal cells whose centres are the points.
QRectF GomokuView::gridRect() const
{
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle());
    const double side = std::min(content.width(), content.height());
    return { content.center().x() - side / 2, content.center().y() - side / 2, side, side };
}

// Each point sits in the middle of its cell. With a pitch of 28, column 0 is at 14 and column 14
// at 406.
QPointF GomokuView::pointCentre(int row, int col) const
{
    const QRectF grid = gridRect();
    const double s = grid.width() / n;
    return grid.topLeft() + QPointF((col + 0.5) * s, (row + 0.5) * s);
}

// All board geometry is worked out from the view's size at each use, so a resize only has to move
// the switch.
void GomokuView::resizeEvent(QResizeEvent*) { placeSwitch(0, true); }

void GomokuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF grid = gridRect();
    const double s = grid.width() / n;
    // The board and its lines stay one picture per size and theme, and a stone at rest is kept per colour and
    // size: a frame of the growing stone draws only that one afresh.
    board_.paint(painter, size(), isDark(), [&](QPainter& p) {
        paintCartoonBoard(p, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
        QLinearGradient wood(grid.topLeft(), grid.bottomRight());
        wood.setColorAt(0, QColor::fromRgba(0xFFF3D299));
        wood.setColorAt(1, QColor::fromRgba(0xFFDEB887));
        QPainterPath rounded;
        rounded.addRoundedRect(grid, 10, 10);
        p.fillPath(rounded, wood);
        p.setPen(QPen(QColor::fromRgba(0xFF5C4033), 1.1));
        // Lines run from half a pitch in to half a pitch short of the edge, so they end on the
        // outer points.
        for (int i = 0; i < n; ++i) {
            const double at = (i + 0.5) * s;
            p.drawLine(grid.topLeft() + QPointF(0.5 * s, at), grid.topLeft() + QPointF(grid.width() - 0.5 * s, at));
            p.drawLine(grid.topLeft() + QPointF(at, 0.5 * s), grid.topLeft() + QPointF(at, grid.width() - 0.5 * s));
        }
    });
    // The last stone grows in while the animation runs; its marker comes once it has.
    const std::optional<int> last = engine_->lastMove();
    // Outside the animation the growth is 1, the full size.
    const double growth = isAnimating() ? curves::easeOutBack(double(animation_.elapsedMs()) / animation_.durationMs()) : 1.0;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            if (const int stone = engine_->cell(row, col); stone != GomokuEngine::empty) {
                const QColor color = QColor::fromRgba(stone == GomokuEngine::black ? 0xFF1E293B : 0xFFF8FAFC);
                const QPointF centre = pointCentre(row, col);
                // Only the growing stone is drawn afresh. Resting stones come from pictures kept
                // per colour and pitch, so a resize makes new ones.
                if (last == row * n + col && isAnimating()) {
                    // The radius never drops below 5% of full size, even at the start of the
                    // curve.
                    Cartoon3D::drawSphere(painter, centre, color, stoneRadius(s) * std::max(0.05, growth));
                    continue;
                }
                drawKeptPicture(painter, QStringLiteral("gomoku-stone|%1|%2").arg(stone).arg(s),
                    Cartoon3D::sphereBounds(centre, stoneRadius(s)), [&](QPainter& p) { Cartoon3D::drawSphere(p, centre, color, stoneRadius(s)); });
            }
    // The marker on the last stone waits until it has finished growing.
    if (last && !isAnimating()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFFEF4444));
        painter.drawEllipse(pointCentre(*last / n, *last % n), 0.14 * s, 0.14 * s);
    }
    if (cursor_ && hasFocus())
        paintCellCursor(painter, pointSquare(cursor_->row, cursor_->col), 4);
}

QRectF GomokuView::pointSquare(int row, int col) const
{
    const double s = gridRect().width() / n;
    const QPointF centre = pointCentre(row, col);
    return { centre.x() - s / 2, centre.y() - s / 2, s, s };
}

void GomokuView::keyPressEvent(QKeyEvent* event)
{
    // The ring reaches a little outside its square.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(pointSquare(at.row, at.col)); };
    // Keys not taken for the cursor or placing go on to the base view.
    if (!playCellKey(*this, cursor_, *event, n, n, ring, [this](games::GridCell at) { onTapCell(at.row, at.col); }))
        TwoPlayerGameView::keyPressEvent(event);
}

void GomokuView::mousePressEvent(QMouseEvent* event)
{
    const QRectF grid = gridRect();
    // A zero-wide grid is refused, which keeps the division below from dividing by zero.
    if (!grid.contains(event->position()) || grid.width() <= 0)
        return;
    const double s = grid.width() / n;
    // The floor of the offset over the pitch gives the cell: a y offset of 60 with a pitch of 28
    // is row 2. A click on the far edge gives 15, which the engine refuses.
    onTapCell(int(std::floor((event->position().y() - grid.top()) / s)), int(std::floor((event->position().x() - grid.left()) / s)));
}

void GomokuView::onTapCell(int row, int col)
{
    // Taps are ignored while not playing or while a stone grows. Only a stone that is placed plays
    // the tap sound.
    if (!isPlaying() || isAnimating() || !place(row, col))
        return;
    session().audio().playTap();
}

bool GomokuView::place(int row, int col)
{
    if (!engine_->play(row, col))
        return false;
    // Each placed stone starts the growth, and onStoneShown follows it.
    animation_.start(growMs);
    return true;
}

void GomokuView::onStoneShown()
{
    checkEnd();
    // The computer's reply goes through place, so its stone grows in too. Its end calls this
    // again, which reports the computer's win or hands the move back to black.
    if (engine_->winner() == 0 && vsAi() && engine_->turn() == GomokuEngine::white)
        if (const auto reply = engine_->pickAiMove())
            place(reply->first, reply->second);
}

void GomokuView::checkEnd()
{
    // A draw scores 200. Any win in a two-player game, or black's win against the computer, scores
    // 800. The computer's win scores 100 as a loss.
    switch (engine_->winner()) {
    case 0:
        return;
    case GomokuEngine::drawn:
        reportEnd(200, MoveOutcome::draw);
        return;
    default:
        if (!vsAi() || engine_->winner() == GomokuEngine::black)
            reportEnd(800, MoveOutcome::won);
        else
            reportEnd(100, MoveOutcome::lost);
    }
}

GameModulePtr makeGomokuModule(std::string_view gameId)
{
    // Each build makes a new view for the session.
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new GomokuView(context, session);
    });
}

} // namespace tavlorin
