// The flying bird playing view and its catalogue entry.
#include "games/flying_bird/ui/flying_bird_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <functional>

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

namespace {

    constexpr double pipeDepth = 4;

    // What one moving thing looks like and where it stands at `drawn` size: drawn about the origin within
    // `reach` by `paint`, with the origin at `at`.
    struct Actor {
        QString look;
        QPointF at;
        QRectF reach;
        std::function<void(QPainter&)> paint;
    };

    // The pipes, then the bird, each copied from a picture made once per size: the pipes' and the bird's
    // gradients and outlines are too many to fill afresh at every frame.
    template <typename Visit>
    void forEachActor(const FlyingBirdEngine& engine, QSizeF drawn, Visit visit)
    {
        const double sx = drawn.width() / FlyingBirdEngine::width, sy = drawn.height() / FlyingBirdEngine::height;
        const auto pipe = [&](double left, double top, double w, double h) {
            const QRectF shape(0, 0, w, h);
            visit(Actor { QStringLiteral("flying_bird-pipe:%1x%2").arg(w).arg(h), QPointF(left, top),
                Cartoon3D::extrudedBoxBounds(shape, pipeDepth),
                [shape](QPainter& p) { Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(0xFF22C55E), pipeDepth, 6); } });
        };
        for (const PipeObstacle& obstacle : engine.pipes) {
            const double left = obstacle.x * sx, w = FlyingBirdEngine::pipeWidth * sx;
            const double top = (obstacle.gapCenter - obstacle.gap / 2) * sy, bottom = (obstacle.gapCenter + obstacle.gap / 2) * sy;
            if (top > 0)
                pipe(left, 0, w, top);
            if (bottom < drawn.height() - 4)
                pipe(left, bottom, w, drawn.height() - 4 - bottom);
        }
        const double r = FlyingBirdEngine::birdRadius * sx;
        // The beak reaches past the body on the right.
        const QRectF reach = Cartoon3D::sphereBounds(QPointF(0, 0), r) | QRectF(0.75 * r, -0.12 * r, 0.6 * r, 0.4 * r);
        visit(Actor { QStringLiteral("flying_bird-bird:%1").arg(r), QPointF(FlyingBirdEngine::birdX * sx, engine.birdY * sy), reach,
            [r](QPainter& p) {
                const QPointF c(0, 0);
                Cartoon3D::drawSphere(p, c, QColor::fromRgba(0xFFFACC15), r);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0xFFF97316));
                const QPointF beak[3] = { c + QPointF(0.75 * r, -0.12 * r), c + QPointF(1.35 * r, 0.08 * r), c + QPointF(0.75 * r, 0.28 * r) };
                p.drawPolygon(beak, 3);
                p.setBrush(Qt::white);
                p.drawEllipse(c + QPointF(0.32 * r, -0.22 * r), 0.26 * r, 0.26 * r);
                p.setBrush(QColor::fromRgba(0xFF0F172A));
                p.drawEllipse(c + QPointF(0.4 * r, -0.22 * r), 0.13 * r, 0.13 * r);
            } });
    }

} // namespace

// A pipe waiting past the right edge gets its pictures once it comes in, so the first paint makes only the
// pictures of what it shows.
void paintFlyingBirdActors(QPainter& painter, const FlyingBirdEngine& engine, QSizeF drawn)
{
    const QRectF scene(QPointF(0, 0), drawn);
    forEachActor(engine, drawn, [&](const Actor& actor) {
        if (scene.intersects(actor.reach.translated(actor.at)))
            drawSprite(painter, actor.look, actor.at, actor.reach, actor.paint);
    });
}

FlyingBirdView::FlyingBirdView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    setKeyTable({ { ArcadeKey::act, false, 0 }, { Qt::Key_Up, false, 0 } });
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

std::optional<QRegion> FlyingBirdView::movingArea() const
{
    const ArcadeField f = field();
    QRegion area;
    forEachActor(*engine_, f.board.size(),
        [&](const Actor& actor) { area += paintedBox(actor.reach.translated(actor.at + f.board.topLeft())); });
    // A pipe coming in or gone lies partly past the scene, where nothing of it is drawn.
    return area & f.board.toAlignedRect();
}

void FlyingBirdView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    // The frame and the arena come from one picture, so a frame copies them rather than fill and outline
    // them again.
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
