// The dino run playing view and its catalogue entry.
#include "games/dino_run/ui/dino_run_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/stage/view_hints.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin {

namespace {

    constexpr double cactusDepth = 3.5, runnerDepth = 4;

    QRectF cactusBox(const CactusObstacle& cactus, double sx, double sy)
    {
        // This maps field units to widget units. A cactus 40 high has its top at (196 − 40) × sy
        // and its bottom on the ground line.
        return { cactus.x * sx, (DinoRunEngine::groundY - cactus.height) * sy, cactus.width * sx, cactus.height * sy };
    }

    QRectF runnerBox(const DinoRunEngine& engine, double sx, double sy)
    {
        return { DinoRunEngine::runnerLeft * sx, engine.dinoY * sy, DinoRunEngine::runnerWidth * sx,
            DinoRunEngine::runnerHeight * sy };
    }

    QRect spriteArea(const QRectF& bounds, const ArcadeField& field)
    {
        // Sprite bounds are relative to the scene; shifting them by the board's top-left corner
        // gives widget coordinates before paintedBox turns them into the box to repaint.
        return paintedBox(bounds.translated(field.board.topLeft()));
    }

} // namespace

void paintDinoRunBackdrop(QPainter& painter, QSizeF drawn)
{
    // The last argument is computed from the engine: 196 / 240 ≈ 0.82, the ground line's share of
    // the field height.
    Cartoon3D::drawPerspectiveArena(painter, drawn, QColor::fromRgba(0xFFFDE68A), QColor::fromRgba(0xFFF59E0B),
        QColor::fromRgba(0xFFE0F2FE), QColor::fromRgba(0xFF7DD3FC), DinoRunEngine::groundY / DinoRunEngine::height);
}

// The cacti and the runner, each drawn once as a picture and copied wherever it stands.
void paintDinoRunActors(QPainter& painter, const DinoRunEngine& engine, QSizeF drawn)
{
    const double sx = drawn.width() / DinoRunEngine::width, sy = drawn.height() / DinoRunEngine::height;
    for (const CactusObstacle& cactus : engine.obstacles) {
        const QRectF box = cactusBox(cactus, sx, sy);
        const QRectF shape(QPointF(0, 0), box.size());
        // The key carries the scaled size, so after a resize a cactus gets a picture of its new
        // size, while cacti of equal size share one key.
        drawSprite(painter, QStringLiteral("cactus:%1x%2").arg(box.width()).arg(box.height()), box.topLeft(),
            Cartoon3D::extrudedBoxBounds(shape, cactusDepth),
            [&](QPainter& p) { Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(0xFF16A34A), cactusDepth, 6); });
    }
    const QRectF runner = runnerBox(engine, sx, sy);
    const QRectF shape(QPointF(0, 0), runner.size());
    drawSprite(painter, QStringLiteral("runner:%1x%2").arg(runner.width()).arg(runner.height()), runner.topLeft(),
        Cartoon3D::extrudedBoxBounds(shape, runnerDepth), [&](QPainter& p) {
            Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(0xFF4F46E5), runnerDepth, 8);
            // The eye sits at field x 87, which is 23 units in from the runner's left edge at 64.
            // Both radii scale with sx so the eye stays round whatever the aspect.
            const QPointF eye((87 - DinoRunEngine::runnerLeft) * sx, 10 * sy);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(eye, 4.2 * sx, 4.2 * sx);
            p.setBrush(QColor::fromRgba(0xFF0F172A));
            p.drawEllipse(eye + QPointF(1.2 * sx, 0), 2.1 * sx, 2.1 * sx);
        });
}

void paintDinoRunField(QPainter& painter, const DinoRunEngine& engine, QSizeF drawn)
{
    // The backdrop depends only on the drawn size, so it goes through the cached path under one
    // fixed key; the actors are painted fresh each time.
    paintCachedBackdrop(painter, QStringLiteral("dino_run"), drawn, [&](QPainter& p) { paintDinoRunBackdrop(p, drawn); });
    paintDinoRunActors(painter, engine, drawn);
}

DinoRunView::DinoRunView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    // Besides the act key, Up also reaches onKeyAction, which jumps.
    setKeyTable({ { ArcadeKey::act, false, 0 }, { Qt::Key_Up, false, 0 } });
    start(false);
    // The loop's step bounds are the engine's own minStep and maxStep, the same range step clamps
    // to.
    startFrameLoop({ DinoRunEngine::minStep, DinoRunEngine::maxStep }, FrameLoop::Start::onFirstInput);
    // The field at its widest; the stage scales it up to the game area.
    setViewDesignSize(this, viewSizeForField({ DinoRunEngine::width, DinoRunEngine::height }, maxFieldWidth));
}

// Each fresh game builds a new engine from the session's difficulty and seed, so the old
// obstacles, distance and speed are dropped with it.
void DinoRunView::initFresh() { engine_ = std::make_unique<DinoRunEngine>(engineDifficulty(session().difficulty()), engineSeed(session())); }

void DinoRunView::onFrame(double seconds)
{
    engine_->step(seconds);
    // The score is reported after the step, so the frame with a collision reports the final score
    // together with the end.
    reportRunStep(engine_->score(), engine_->gameOver);
}

// A jump asked for in the air, or while paused, is dropped without a sound.
void DinoRunView::jump()
{
    // isPlaying is tested first, so while paused the engine is never asked and no velocity
    // changes.
    if (isPlaying() && engine_->jump())
        session().audio().playTap();
}

ArcadeField DinoRunView::field() const { return fieldInView({ DinoRunEngine::width, DinoRunEngine::height }, maxFieldWidth); }

// The cacti and the runner; the eye lies inside the runner's box, and a picture lands up to half a pixel off.
std::optional<QRegion> DinoRunView::movingArea() const
{
    const ArcadeField f = field();
    const double sx = f.sx(), sy = f.sy();
    QRegion area;
    for (const CactusObstacle& cactus : engine_->obstacles)
        area += spriteArea(Cartoon3D::extrudedBoxBounds(cactusBox(cactus, sx, sy), cactusDepth), f);
    // The same scale and depths as paintDinoRunActors are used, so the region covers exactly the
    // pictures drawn there.
    area += spriteArea(Cartoon3D::extrudedBoxBounds(runnerBox(*engine_, sx, sy), runnerDepth), f);
    // A cactus coming in or gone lies partly past the scene, where nothing of it is drawn.
    return area & f.board.toAlignedRect();
}

void DinoRunView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    const QSizeF drawn = f.board.size();
    // Both layers paint in scene coordinates at the board's size, the same field that movingArea
    // measures, so the repainted region matches what is drawn.
    paintBoardLayers(painter, f, 0, QColor::fromRgba(0xFF16A34A), [&](QPainter& p) { paintDinoRunBackdrop(p, drawn); },
        [&](QPainter& p) { paintDinoRunActors(p, *engine_, drawn); });
}

void DinoRunView::mousePressEvent(QMouseEvent* event)
{
    // Only a press inside the scene jumps; presses on the rest of the view are ignored.
    if (field().board.contains(event->position()))
        jump();
}

GameModulePtr makeDinoRunModule(std::string_view gameId) { return makeArcadeGameModuleOf<DinoRunView>(gameId); }

} // namespace tavlorin
