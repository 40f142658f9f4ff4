// The dino run playing view and its catalogue entry.
#include "games/dino_run/ui/dino_run_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/widgets/game_3d_stage.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin {

void paintDinoRunField(QPainter& painter, const DinoRunEngine& engine, QSizeF drawn)
{
    const double sx = drawn.width() / DinoRunEngine::width, sy = drawn.height() / DinoRunEngine::height;
    paintCachedBackdrop(painter, QStringLiteral("dino_run"), drawn, [&](QPainter& p) {
        Cartoon3D::drawPerspectiveArena(p, drawn, QColor::fromRgba(0xFFFDE68A), QColor::fromRgba(0xFFF59E0B),
            QColor::fromRgba(0xFFE0F2FE), QColor::fromRgba(0xFF7DD3FC), DinoRunEngine::groundY / DinoRunEngine::height);
    });
    for (const CactusObstacle& cactus : engine.obstacles) {
        const QRectF box(cactus.x * sx, (DinoRunEngine::groundY - cactus.height) * sy, cactus.width * sx, cactus.height * sy);
        Cartoon3D::drawExtrudedBox(painter, box, QColor::fromRgba(0xFF16A34A), 3.5, 6);
    }
    const QRectF runner(DinoRunEngine::runnerLeft * sx, engine.dinoY * sy, DinoRunEngine::runnerWidth * sx,
        DinoRunEngine::runnerHeight * sy);
    Cartoon3D::drawExtrudedBox(painter, runner, QColor::fromRgba(0xFF4F46E5), 4, 8);
    const QPointF eye(87 * sx, (engine.dinoY + 10) * sy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(eye, 4.2 * sx, 4.2 * sx);
    painter.setBrush(QColor::fromRgba(0xFF0F172A));
    painter.drawEllipse(eye + QPointF(1.2 * sx, 0), 2.1 * sx, 2.1 * sx);
}

DinoRunView::DinoRunView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    setKeyTable({ { Qt::Key_Space, false, 0 }, { Qt::Key_Up, false, 0 } });
    start(false);
    startFrameLoop({ DinoRunEngine::minStep, DinoRunEngine::maxStep }, FrameLoop::Start::onFirstInput);
    // The field at its widest; the stage scales it up to the game area.
    setViewDesignSize(this, viewSizeForField({ DinoRunEngine::width, DinoRunEngine::height }, maxFieldWidth));
}

void DinoRunView::initFresh() { engine_ = std::make_unique<DinoRunEngine>(engineDifficulty(session().difficulty()), engineSeed(session())); }

void DinoRunView::onFrame(double seconds)
{
    engine_->step(seconds);
    reportRunStep(engine_->score(), engine_->gameOver);
}

// A jump asked for in the air, or while paused, is dropped without a sound.
void DinoRunView::jump()
{
    if (isPlaying() && engine_->jump())
        session().audio().playTap();
}

ArcadeField DinoRunView::field() const { return fieldInView({ DinoRunEngine::width, DinoRunEngine::height }, maxFieldWidth); }

void DinoRunView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    paintBoard(painter, f, QColor::fromRgba(0xFF16A34A), [&](QPainter& p) { paintDinoRunField(p, *engine_, f.board.size()); });
}

void DinoRunView::mousePressEvent(QMouseEvent* event)
{
    if (field().board.contains(event->position()))
        jump();
}

GameModulePtr makeDinoRunModule(std::string_view gameId) { return makeArcadeGameModuleOf<DinoRunView>(gameId); }

} // namespace tavlorin
