// The flying bird playing view and its catalogue entry.
#include "games/flying_bird/ui/flying_bird_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin {

void paintFlyingBirdArena(QPainter& painter, QSizeF drawn)
{
    ArenaOptions grass;
    grass.isGrass = true;
    Cartoon3D::drawPerspectiveArena(painter, drawn, QColor::fromRgba(0xFF86EFAC), QColor::fromRgba(0xFF22C55E),
        QColor::fromRgba(0xFFE0F2FE), QColor::fromRgba(0xFF7DD3FC), 0.88, grass);
}

void paintFlyingBirdField(QPainter& painter, const FlyingBirdEngine& engine, QSizeF drawn)
{
    paintCachedBackdrop(painter, QStringLiteral("flying_bird"), drawn, [&](QPainter& p) { paintFlyingBirdArena(p, drawn); });
    paintFlyingBirdActors(painter, engine, drawn);
}

void paintFlyingBirdActors(QPainter& painter, const FlyingBirdEngine& engine, QSizeF drawn)
{
    const double sx = drawn.width() / FlyingBirdEngine::width, sy = drawn.height() / FlyingBirdEngine::height;
    const QColor pipeColor = QColor::fromRgba(0xFF22C55E);
    for (const PipeObstacle& pipe : engine.pipes) {
        const double left = pipe.x * sx, w = FlyingBirdEngine::pipeWidth * sx;
        const double top = (pipe.gapCenter - pipe.gap / 2) * sy, bottom = (pipe.gapCenter + pipe.gap / 2) * sy;
        if (top > 0)
            Cartoon3D::drawExtrudedBox(painter, QRectF(left, 0, w, top), pipeColor, 4, 6);
        if (bottom < drawn.height() - 4)
            Cartoon3D::drawExtrudedBox(painter, QRectF(left, bottom, w, drawn.height() - 4 - bottom), pipeColor, 4, 6);
    }
    const double r = FlyingBirdEngine::birdRadius * sx;
    const QPointF c(FlyingBirdEngine::birdX * sx, engine.birdY * sy);
    Cartoon3D::drawSphere(painter, c, QColor::fromRgba(0xFFFACC15), r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFF97316));
    const QPointF beak[3] = { c + QPointF(0.75 * r, -0.12 * r), c + QPointF(1.35 * r, 0.08 * r), c + QPointF(0.75 * r, 0.28 * r) };
    painter.drawPolygon(beak, 3);
    painter.setBrush(Qt::white);
    painter.drawEllipse(c + QPointF(0.32 * r, -0.22 * r), 0.26 * r, 0.26 * r);
    painter.setBrush(QColor::fromRgba(0xFF0F172A));
    painter.drawEllipse(c + QPointF(0.4 * r, -0.22 * r), 0.13 * r, 0.13 * r);
}

FlyingBirdView::FlyingBirdView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    setKeyTable({ { Qt::Key_Space, false, 0 }, { Qt::Key_Up, false, 0 } });
    start(false);
    startFrameLoop({ FlyingBirdEngine::minStep, FlyingBirdEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void FlyingBirdView::initFresh()
{
    engine_ = std::make_unique<FlyingBirdEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
}

void FlyingBirdView::onFrame(double seconds)
{
    const bool passed = engine_->step(seconds);
    reportMatchStep(passed, engine_->score, engine_->gameOver, engine_->score, false);
}

void FlyingBirdView::flap()
{
    if (isPlaying() && engine_->flap())
        session().audio().playTap();
}

ArcadeField FlyingBirdView::field() const { return fieldInView({ FlyingBirdEngine::width, FlyingBirdEngine::height }); }

void FlyingBirdView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    // The frame and the arena come from one picture; at pixel ratio 2 the frame's fill and outline were a
    // third of each frame's paint.
    const QSizeF drawn = f.board.size();
    paintBoardLayers(
        painter, f, 0, QColor::fromRgba(0xFF0EA5E9), [drawn](QPainter& p) { paintFlyingBirdArena(p, drawn); },
        [&](QPainter& p) { paintFlyingBirdActors(p, *engine_, drawn); });
}

void FlyingBirdView::mousePressEvent(QMouseEvent* event)
{
    if (field().board.contains(event->position()))
        flap();
}

GameModulePtr makeFlyingBirdModule(std::string_view gameId) { return makeArcadeGameModuleOf<FlyingBirdView>(gameId); }

} // namespace tavlorin
