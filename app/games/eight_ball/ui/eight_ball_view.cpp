// The eight ball playing view and its catalogue entry.
#include "games/eight_ball/ui/eight_ball_view.h"

#include "core/session/game_session_controller.h"
#include "games/common/ui/arcade_game_module.h"

#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <cmath>

namespace tavlorin {
namespace {

    constexpr QRgb woodDark = 0xFF3B2314;
    // The drawn cue line is 1.4 times the pull vector and 3 pixels wide.
    constexpr double cueReach = 1.4, cueWidth = 3;
    constexpr QRgb woodRim = 0xFF5C3A21;

    // The cue ball is white and balls 1 to 6 have their own colours; the 8, and any number not
    // listed, is drawn dark.
    QColor ballColor(int number)
    {
        switch (number) {
        case 0:
            return QColor::fromRgba(0xFFF8FAFC);
        case 1:
            return QColor::fromRgba(0xFFFACC15);
        case 2:
            return QColor::fromRgba(0xFF2563EB);
        case 3:
            return QColor::fromRgba(0xFFDC2626);
        case 4:
            return QColor::fromRgba(0xFF7C3AED);
        case 5:
            return QColor::fromRgba(0xFFF97316);
        case 6:
            return QColor::fromRgba(0xFF16A34A);
        default:
            return QColor::fromRgba(0xFF111827);
        }
    }

    void paintCloth(QPainter& painter, QSizeF drawn)
    {
        // Table units are scaled to the drawn board separately for each axis.
        const double sx = drawn.width() / EightBallEngine::width, sy = drawn.height() / EightBallEngine::height;
        painter.fillRect(QRectF(QPointF(0, 0), drawn), QColor::fromRgba(woodDark));

        // The cloth sits 10 table units inside the wooden frame on each side.
        const QRectF cloth(10 * sx, 10 * sy, 300 * sx, 480 * sy);
        QRadialGradient felt(cloth.center(), 0.6 * cloth.height());
        felt.setColorAt(0, QColor::fromRgba(0xFF16A34A));
        felt.setColorAt(1, QColor::fromRgba(0xFF14532D));
        painter.setBrush(felt);
        painter.setPen(QPen(QColor::fromRgba(0xFF0B2E1A), 2));
        painter.drawRoundedRect(cloth, 12 * sx, 12 * sx);

        const double pocketRadius = 17 * sx;
        painter.setPen(Qt::NoPen);
        for (const auto& p : EightBallEngine::pockets) {
            const QPointF at(p[0] * sx, p[1] * sy);
            painter.setBrush(QColor::fromRgba(woodRim));
            // Each pocket is a black disc of radius 17 table units, scaled across, inside a rim 2
            // pixels wider.
            painter.drawEllipse(at, pocketRadius + 2, pocketRadius + 2);
            painter.setBrush(Qt::black);
            painter.drawEllipse(at, pocketRadius, pocketRadius);
        }
    }

    void paintBalls(QPainter& painter, const EightBallEngine& engine, QSizeF drawn, std::optional<QPointF> pull, SphereSprites& sprites)
    {
        const double sx = drawn.width() / EightBallEngine::width, sy = drawn.height() / EightBallEngine::height;
        const PoolBall& cue = engine.cueBall();
        // The aim line shows only while a pull is held and every ball has stopped.
        if (pull && !engine.isMoving()) {
            const QPointF from(cue.x * sx, cue.y * sy);
            QColor white(Qt::white);
            white.setAlphaF(0.85);
            painter.setPen(QPen(white, cueWidth, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(from, from + cueReach * *pull);
        }

        const double radius = EightBallEngine::ballRadius * sx;
        painter.setPen(Qt::NoPen);
        for (const PoolBall& ball : engine.balls()) {
            if (ball.pocketed)
                continue;
            const QPointF at(ball.x * sx, ball.y * sy);
            sprites.draw(painter, at, ballColor(ball.number), radius);
            // Numbered balls get a white spot of 0.44 of the radius; the cue ball stays plain.
            if (ball.number != 0) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::white);
                painter.drawEllipse(at, 0.44 * radius, 0.44 * radius);
            }
        }
    }

} // namespace

// The frame loop's step range is the engine's own clamp range, and the table rests whenever
// isMoving reports that no ball is moving.
EightBallView::EightBallView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : PullShotView(context, session, std::move(timing), pullStrength, EightBallEngine::maxSpeed)
{
    setBoardColors(QColor::fromRgba(0xFF5C3A21), QColor::fromRgba(0xFF166534));
    start(false);
    startFrameLoop({ EightBallEngine::minStep, EightBallEngine::maxStep }, FrameLoop::Start::atOnce);
    restWhenTableStill([this] { return engine_->isMoving(); });
}

void EightBallView::initFresh()
{
    // A new engine starts from the fixed rack with the session's difficulty, and any held pull is
    // dropped.
    engine_ = std::make_unique<EightBallEngine>(engineDifficulty(session().difficulty()));
    clearPull();
}

void EightBallView::stepTable(double seconds)
{
    const bool dropped = engine_->step(seconds);
    const bool over = engine_->won() || engine_->lost();
    // The step reports whether a ball dropped, the score, whether the game is over and whether it
    // was won.
    reportMatchStep(dropped, engine_->score(), over, engine_->score(), engine_->won());
}

QPointF EightBallView::shotFrom() const { return { engine_->cueBall().x, engine_->cueBall().y }; }

// The keys first aim at the ball nearest the cue ball.
QPointF EightBallView::firstAimAt() const
{
    const PoolBall& cue = engine_->cueBall();
    // With no numbered ball left on the table, the keys aim one unit straight up from the cue
    // ball.
    QPointF nearest(cue.x, cue.y - 1);
    // A negative best means no ball has been found yet.
    double best = -1;
    for (const PoolBall& ball : engine_->balls()) {
        const double d = std::hypot(ball.x - cue.x, ball.y - cue.y);
        if (ball.number != 0 && !ball.pocketed && (best < 0 || d < best))
            best = d, nearest = QPointF(ball.x, ball.y);
    }
    return nearest;
}

ArcadeField EightBallView::field() const { return fieldInBand(0, 0, { EightBallEngine::width, EightBallEngine::height }); }

std::optional<QRegion> EightBallView::movingArea() const
{
    const ArcadeField f = field();
    // The sprites' radius is rounded to a quarter pixel.
    const double radius = EightBallEngine::ballRadius * f.sx() + 0.25;
    QRegion area;
    for (const PoolBall& ball : engine_->balls())
        if (!ball.pocketed)
            area += paintedBox(Cartoon3D::sphereBounds(f.toScreen(ball.x, ball.y), radius));
    // Uses the same condition as paintBalls, so the cue line is in the repainted area only when it
    // is drawn.
    if (const std::optional<QPointF> pull = heldPull(); pull && !engine_->isMoving()) {
        const QPointF from = f.toScreen(engine_->cueBall().x, engine_->cueBall().y);
        area += segmentArea(from, from + cueReach * *pull, cueWidth / 2);
    }
    // The area is clipped to the board, so nothing outside the table is repainted.
    return area & f.board.toAlignedRect();
}

void EightBallView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    const std::optional<QPointF> pull = heldPull();
    // The cloth and the balls are painted as two layers; the balls use the pull read once above.
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintCloth(p, f.board.size()); },
        [&](QPainter& p) { paintBalls(p, *engine_, f.board.size(), pull, sprites_); });
}

// A pull starts only on a table at rest; the whole drag is ignored otherwise, even if the balls stop.
GameModulePtr makeEightBallModule(std::string_view gameId) { return makeArcadeGameModuleOf<EightBallView>(gameId); }

} // namespace tavlorin
