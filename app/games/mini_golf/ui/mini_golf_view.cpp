// The mini golf playing view and its catalogue entry.
#include "games/mini_golf/ui/mini_golf_view.h"

#include "core/session/game_session_controller.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tavlorin {
namespace {

    // Draws the still course at `drawn` size. Engine units are scaled on each axis separately, so
    // the 340 by 500 course fills the board whatever its shape.
    void paintCourse(QPainter& painter, const MiniGolfEngine& engine, QSizeF drawn)
    {
        const double sx = drawn.width() / MiniGolfEngine::width, sy = drawn.height() / MiniGolfEngine::height;
        painter.fillRect(QRectF(QPointF(0, 0), drawn), QColor::fromRgba(0xFF14532D));

        // The fairway leaves a 10-unit rough on every side: 10 + 320 + 10 = 340 and 10 + 480 + 10
        // = 500, the engine's width and height.
        const QRectF fairway(10 * sx, 10 * sy, 320 * sx, 480 * sy);
        QPainterPath shape;
        shape.addRoundedRect(fairway, 12 * sx, 12 * sx);
        painter.fillPath(shape, QColor::fromRgba(0xFF22C55E));
        painter.save();
        // The clip keeps the stripes inside the rounded corners.
        painter.setClipPath(shape);
        const double band = fairway.height() / 10;
        // Every other tenth of the fairway gets a faint band: i = 0, 2, 4, 6, 8, so five bands.
        for (int i = 0; i < 10; i += 2)
            painter.fillRect(QRectF(fairway.left(), fairway.top() + i * band, fairway.width(), band), QColor(255, 255, 255, 26));
        // Restoring drops the clip before the outline, so the outer half of the 2-pixel pen is not
        // cut away at the edge.
        painter.restore();
        painter.setPen(QPen(QColor(0, 0, 0, 50), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);

        for (const GolfObstacle& block : engine.obstacles())
            Cartoon3D::drawExtrudedBox(painter, QRectF(block.x * sx, block.y * sy, block.w * sx, block.h * sy),
                QColor::fromRgba(0xFFF59E0B), 5, 7);

        const QPointF cup(engine.cupX() * sx, engine.cupY() * sy);
        // The cup radius is scaled by sx alone so the hole stays round. The white rim under it is
        // 2.5 pixels wider.
        const double cupRadius = 16 * sx;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 150));
        painter.drawEllipse(cup, cupRadius + 2.5, cupRadius + 2.5);
        painter.setBrush(QColor::fromRgba(0xFF1F2937));
        painter.drawEllipse(cup, cupRadius, cupRadius);
        painter.setPen(QPen(QColor::fromRgba(0xFF030712), 2));
        painter.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree. This dark arc starts at 20 degrees and
        // sweeps 140, on a circle 0.8 of the cup's radius.
        painter.drawArc(QRectF(cup - QPointF(cupRadius * 0.8, cupRadius * 0.8), QSizeF(1.6, 1.6) * cupRadius), 20 * 16, 140 * 16);
        // The flagpole rises 26 course units above the cup's centre. The triangle's tip points 15
        // units right, and it is 11 units tall.
        const QPointF top(cup.x(), cup.y() - 26 * sy);
        painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(cup, top);
        const QPointF flag[3] = { top, top + QPointF(15 * sx, 5 * sy), top + QPointF(0, 11 * sy) };
        painter.setPen(QPen(QColor::fromRgba(0xFF7F1D1D), 1));
        painter.setBrush(QColor::fromRgba(0xFFEF4444));
        painter.drawPolygon(flag, 3);
    }

    // The ball is drawn a little larger than the engine's 10-unit radius. The aim's tip lies 1.2
    // times the pull from the ball, so a pull of 50 pixels puts it 60 pixels away.
    constexpr double ballRadius = 10.8, aimReach = 1.2;
    // The aim: a dark line under a yellow one, and a yellow dot at its tip.
    constexpr double aimShadowPen = 5, aimPen = 2.8, aimTipRadius = 4.5;

    // Every pixel the aim from `ball` to `tip` may touch: its wider, dark line and the dot at its tip.
    QRegion aimArea(QPointF ball, QPointF tip)
    {
        const QPointF corner(aimTipRadius, aimTipRadius);
        // Half the dark pen's width bounds both lines, since the yellow one is narrower. The dot's
        // box spans its radius each way from the tip.
        return segmentArea(ball, tip, aimShadowPen / 2) + paintedBox(QRectF(tip - corner, tip + corner));
    }

    void paintBall(QPainter& painter, const MiniGolfEngine& engine, QSizeF drawn, std::optional<QPointF> pull, SphereSprites& sprites)
    {
        const double sx = drawn.width() / MiniGolfEngine::width, sy = drawn.height() / MiniGolfEngine::height;
        const QPointF ball(engine.ballX() * sx, engine.ballY() * sy);
        // The same test as in movingArea, so the region marked for redraw holds everything painted
        // here.
        if (pull && !engine.isMoving()) {
            const QPointF tip = ball + aimReach * *pull;
            // The dark line goes first so the yellow one lies on top of it.
            painter.setPen(QPen(QColor(0, 0, 0, 140), aimShadowPen, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(ball, tip);
            const QColor yellow = QColor::fromRgba(0xFFFDE047);
            painter.setPen(QPen(yellow, aimPen, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(ball, tip);
            painter.setPen(Qt::NoPen);
            painter.setBrush(yellow);
            painter.drawEllipse(tip, aimTipRadius, aimTipRadius);
        }
        sprites.draw(painter, ball, Qt::white, ballRadius * sx);
    }

} // namespace

// The base class turns a pull into a putt using pullStrength and the engine's top speed.
MiniGolfView::MiniGolfView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : PullShotView(context, session, std::move(timing), pullStrength, MiniGolfEngine::maxSpeed)
    , holeLabel_(l10n::toQString(viewTexts(context).gameHole()))
    , movesLabel_(l10n::toQString(viewTexts(context).gameMoves()))
{
    setBoardColors(QColor::fromRgba(0xFF7C4A1E), QColor::fromRgba(0xFF15803D));
    start(false);
    // The frame loop is given the engine's own step bounds, 0.001 to 0.03 seconds.
    startFrameLoop({ MiniGolfEngine::minStep, MiniGolfEngine::maxStep }, FrameLoop::Start::atOnce);
    restWhenTableStill([this] { return engine_->isMoving(); });
}

void MiniGolfView::initFresh()
{
    // A new engine starts on hole 1 with no strokes. Clearing the pull keeps an old aim from
    // showing on it.
    engine_ = std::make_unique<MiniGolfEngine>();
    clearPull();
}

void MiniGolfView::stepTable(double seconds)
{
    const bool holed = engine_->step(seconds);
    // The next hole brings its own course and pill.
    if (holed)
        update();
    // The report follows every step, whether or not the ball was holed.
    reportMatchStep(holed, engine_->score(), engine_->finished(), engine_->score(), true);
}

QString MiniGolfView::hudText() const
{
    // With hole 2 and 3 strokes this reads "⛳ <hole label> 2/5 • <moves label>: 3".
    return QStringLiteral("⛳ %1 %2/%3  •  %4: %5")
        .arg(holeLabel_)
        .arg(engine_->hole())
        .arg(MiniGolfEngine::holes)
        .arg(movesLabel_)
        .arg(engine_->strokes());
}

// Both points are in course units, not screen pixels.
QPointF MiniGolfView::shotFrom() const { return { engine_->ballX(), engine_->ballY() }; }

QPointF MiniGolfView::firstAimAt() const { return { engine_->cupX(), engine_->cupY() }; }

// The board sits below the pill, so its place depends on the HUD text.
ArcadeField MiniGolfView::field() const { return fieldBelowHud(hudText(), { MiniGolfEngine::width, MiniGolfEngine::height }); }

std::optional<QRegion> MiniGolfView::movingArea() const
{
    const ArcadeField f = field();
    const QPointF ball = f.toScreen(engine_->ballX(), engine_->ballY());
    // The sprite's radius is rounded to a quarter pixel.
    QRegion area = paintedBox(Cartoon3D::sphereBounds(ball, ballRadius * f.sx() + 0.25));
    // The aim is added only while a pull is held and the ball lies still, matching paintBall.
    if (const std::optional<QPointF> pull = heldPull(); pull && !engine_->isMoving()) {
        const QPointF tip = ball + aimReach * *pull;
        area += aimArea(ball, tip);
    }
    // Clipping to the board keeps a ball or aim tip near an edge from dirtying the pill or the
    // margins.
    return area & f.board.toAlignedRect();
}

void MiniGolfView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill is painted against the event's region, so partial repaints still cover it where
    // needed.
    paintHudPill(painter, hudText(), event->region(), QColor::fromRgba(paleYellowPill));
    const ArcadeField f = field();
    const std::optional<QPointF> pull = heldPull();
    // The course changes only with the hole.
    paintBoardLayers(painter, f, engine_->hole(), [&](QPainter& p) { paintCourse(p, *engine_, f.board.size()); },
        [&](QPainter& p) { paintBall(p, *engine_, f.board.size(), pull, sprites_); });
}

// The catalogue entry that builds this view for `gameId`.
GameModulePtr makeMiniGolfModule(std::string_view gameId) { return makeArcadeGameModuleOf<MiniGolfView>(gameId); }

} // namespace tavlorin
