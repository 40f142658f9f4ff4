// The basketball view and its catalogue entry.
#include "games/basketball_shot/ui/basketball_shot_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    // Both of the keys bound in the constructor map to this single action.
    enum Action { throwAtHoopAction };

    void paintCourt(QPainter& painter, QSizeF drawn)
    {
        const double h = drawn.height();
        Cartoon3D::drawPerspectiveArena(painter, drawn, QColor::fromRgba(0xFFB45309), QColor::fromRgba(0xFFF59E0B),
            QColor::fromRgba(0xFF93C5FD), QColor::fromRgba(0xFF2563EB), 0.54);
        painter.setPen(QPen(QColor(255, 255, 255, 110), 3));
        painter.setBrush(Qt::NoBrush);
        const QRectF arc(0.18 * drawn.width(), 0.8 * h, 0.64 * drawn.width(), 0.3 * h);
        // Qt angles are in sixteenths of a degree, so 0 to 180 × 16 draws the upper half of the
        // arc.
        painter.drawArc(arc, 0, 180 * 16);
    }

    // Painting and movingArea both build from these pieces, so the repainted region matches what
    // is drawn.
    struct CourtPieces {
        QPointF rim;
        double rimWidth;
        QPointF ball;
        double ballRadius;
        SphereOptions ballOptions;
        std::array<QPointF, 5> trail;
        std::array<double, 5> trailRadius;
    };

    CourtPieces courtPieces(const BasketballShotEngine& engine, QSizeF drawn)
    {
        using E = BasketballShotEngine;
        // sx and sy scale engine units to the drawn board; the ball's size scales with sx only.
        const double sx = drawn.width() / E::width, sy = drawn.height() / E::height, h = drawn.height();
        CourtPieces pieces;
        pieces.rim = QPointF(engine.hoopX() * sx, E::rimY * sy);
        pieces.rimWidth = E::rimWidth * sx;
        pieces.ball = QPointF(engine.ballX() * sx, engine.ballY() * sy);
        for (int i = 1; i <= 5; ++i) {
            const double t = i / 6.0;
            // Five dots run from the ball towards the rim at t = 1/6 … 5/6, lifted by the parabola
            // 4t(1 − t) × 0.14h, which is highest, 0.14h, halfway.
            pieces.trail[i - 1] = pieces.ball + (pieces.rim - pieces.ball) * t - QPointF(0, 4 * t * (1 - t) * 0.14 * h);
            // The dots shrink towards the rim: about 3.1 at t = 1/6 and about 2.3 at t = 5/6.
            pieces.trailRadius[i - 1] = (1.1 - 0.4 * t) * 3;
        }
        // The ball shrinks and its shadow fades as it rises away from the floor.
        const double k = std::clamp((0.9 * h - pieces.ball.y()) / (0.72 * h), 0.0, 1.0);
        pieces.ballOptions.pattern = SpherePattern::basketball;
        pieces.ballOptions.groundShadowCenter = QPointF(pieces.ball.x(), 0.9 * h);
        pieces.ballOptions.shadowScale = 1 - 0.55 * k;
        pieces.ballRadius = E::ballRadius * sx * (1 - 0.22 * k);
        return pieces;
    }

    void paintHoopAndBall(QPainter& painter, const BasketballShotEngine& engine, QSizeF drawn)
    {
        using E = BasketballShotEngine;
        const CourtPieces pieces = courtPieces(engine, drawn);
        // The hoop is copied from a picture per rim width and sway of its net, the sway taken to whole pixels
        // of the net's reach: its board, net and rim are many gradients and outlines, which a frame cannot
        // afford to fill afresh.
        const double sway = std::round(8 * (engine.hoopX() - 180) / 140) / 8;
        drawSprite(painter, QStringLiteral("basketball-hoop:%1:%2").arg(pieces.rimWidth).arg(sway), pieces.rim,
            Cartoon3D::basketballHoopBounds(QPointF(0, 0), pieces.rimWidth),
            [&](QPainter& p) { Cartoon3D::drawBasketballHoop(p, QPointF(0, 0), pieces.rimWidth, sway); });

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 150));
        for (std::size_t i = 0; i < pieces.trail.size(); ++i)
            painter.drawEllipse(pieces.trail[i], pieces.trailRadius[i], pieces.trailRadius[i]);

        Cartoon3D::drawSphere(painter, pieces.ball, QColor::fromRgba(0xFFF97316), pieces.ballRadius, pieces.ballOptions);

        const double sy = drawn.height() / E::height;
        // The starburst shows while the ball is within half a rim width of the rim across, and
        // within 24 engine units of it up or down.
        if (std::abs(pieces.ball.x() - pieces.rim.x()) < pieces.rimWidth / 2 && std::abs(pieces.ball.y() - pieces.rim.y()) < 24 * sy)
            Cartoon3D::drawStarburst(painter, pieces.rim, 0.65 * pieces.rimWidth);
    }

} // namespace

BasketballShotView::BasketballShotView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , shotsLabel_(l10n::toQString(viewTexts(context).gameShotsLeft()))
{
    // The action key and Up both throw straight at the hoop.
    setKeyTable({ { ArcadeKey::act, false, throwAtHoopAction }, { Qt::Key_Up, false, throwAtHoopAction } });
    setFramelessBoard();
    start(false);
    // The loop uses the same step bounds the engine clamps to, and it waits for the first input
    // before it runs.
    startFrameLoop({ BasketballShotEngine::minStep, BasketballShotEngine::maxStep }, FrameLoop::Start::onFirstInput);
    // A hoop that slides keeps the loop running; a still one rests between shots.
    restWhenStill([this] {
        // On the lowest difficulty the hoop is still, so the loop can rest whenever no ball is
        // flying.
        return engine_->inFlight() || BasketballShotEngine::hoopSpeed(engineDifficulty(this->session().difficulty())) > 0;
    });
}

void BasketballShotView::initFresh()
{
    engine_ = std::make_unique<BasketballShotEngine>(engineDifficulty(session().difficulty()));
    // Drops any swipe that was in progress from the game before.
    swipe_.clear();
}

void BasketballShotView::onFrame(double seconds)
{
    const bool basket = engine_->step(seconds);
    reportMatchStep(basket, engine_->score(), engine_->finished(), engine_->score(), true);
}

QString BasketballShotView::hudText() const { return QStringLiteral("%1: %2").arg(shotsLabel_).arg(engine_->shotsLeft()); }

ArcadeField BasketballShotView::field() const
{
    return fieldBelowHud(hudText(), { BasketballShotEngine::width, BasketballShotEngine::height });
}

std::optional<QRegion> BasketballShotView::movingArea() const
{
    const ArcadeField f = field();
    const CourtPieces pieces = courtPieces(*engine_, f.board.size());
    QRegion area;
    const auto add = [&](const QRectF& r) { area += r.translated(f.board.topLeft()).toAlignedRect(); };
    // The hoop and the trail dots go through paintedBox, while the ball's sphere bounds are only
    // aligned to whole pixels; all are shifted to the board's origin.
    area += paintedBox(Cartoon3D::basketballHoopBounds(pieces.rim, pieces.rimWidth).translated(f.board.topLeft()));
    add(Cartoon3D::sphereBounds(pieces.ball, pieces.ballRadius, pieces.ballOptions));
    for (std::size_t i = 0; i < pieces.trail.size(); ++i) {
        const double r = pieces.trailRadius[i];
        area += paintedBox(QRectF(pieces.trail[i] - QPointF(r, r), QSizeF(2 * r, 2 * r)).translated(f.board.topLeft()));
    }
    return area;
}

void BasketballShotView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, hudText(), event->region());
    const ArcadeField f = field();
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintCourt(p, f.board.size()); },
        [&](QPainter& p) { paintHoopAndBall(p, *engine_, f.board.size()); });
}

void BasketballShotView::shoot(double vx, double vy)
{
    if (engine_->shoot(vx, vy))
        session().audio().playTap();
    update();
}

// The sideways speed is 1.1 times the distance to the hoop, and the upward speed is a fixed 760:
// with the hoop at 250 and the ball at 180, vx is 77.
void BasketballShotView::throwAtHoop() { shoot((engine_->hoopX() - engine_->ballX()) * 1.1, -760); }

void BasketballShotView::onKeyAction(int)
{
    // Keys do nothing unless the session is playing.
    if (session().status() == GameSessionStatus::playing)
        throwAtHoop();
}

// Event timestamps go to the swipe tracker with each position.
void BasketballShotView::mousePressEvent(QMouseEvent* event) { swipe_.press(event->position(), qint64(event->timestamp())); }

void BasketballShotView::mouseMoveEvent(QMouseEvent* event) { swipe_.move(event->position(), qint64(event->timestamp())); }

void BasketballShotView::mouseReleaseEvent(QMouseEvent* event)
{
    const auto release = swipe_.release(event->position(), qint64(event->timestamp()));
    if (!release)
        return;
    // A swipe throws with its velocity scaled by swipeShareX and swipeShareY; a release that is
    // not a swipe throws at the hoop instead.
    if (release->swiped)
        shoot(swipeShareX * release->velocity.x(), swipeShareY * release->velocity.y());
    else
        throwAtHoop();
}

// The game id is passed on to the generic arcade module.
GameModulePtr makeBasketballShotModule(std::string_view gameId) { return makeArcadeGameModuleOf<BasketballShotView>(gameId); }

} // namespace tavlorin
