// The platform jump playing view and its catalogue entry.
#include "games/platform_jump/ui/platform_jump_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

    enum JumpAction { steerLeft, steerRight };

} // namespace

void paintPlatformJumpField(QPainter& painter, const PlatformJumpEngine& engine, QSizeF drawn)
{
    const double sx = drawn.width() / PlatformJumpEngine::width, sy = drawn.height() / PlatformJumpEngine::height;
    // The clouds stay put: the platforms alone show the climb.
    paintCachedBackdrop(painter, QStringLiteral("platform_jump"), drawn, [&](QPainter& p) {
        QLinearGradient sky(0, 0, 0, drawn.height());
        sky.setColorAt(0, QColor::fromRgba(0xFFBAE6FD));
        sky.setColorAt(1, QColor::fromRgba(0xFFFEF9C3));
        p.fillRect(QRectF(QPointF(0, 0), drawn), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(Qt::white, 0.7));
        for (const QPointF at : { QPointF(0.22, 0.18), QPointF(0.78, 0.34), QPointF(0.32, 0.65) }) {
            const QPointF c(at.x() * drawn.width(), at.y() * drawn.height());
            p.drawEllipse(c, 18 * sx, 18 * sx);
            p.drawEllipse(c + QPointF(16 * sx, 4 * sy), 14 * sx, 14 * sx);
            p.drawEllipse(c + QPointF(-15 * sx, 5 * sy), 13 * sx, 13 * sx);
        }
    });
    for (const JumpPlatform& p : engine.platforms) {
        const QRgb color = p.spring ? 0xFF22C55E : p.vx != 0 ? 0xFFF59E0B : 0xFF3B82F6;
        const QRectF box(p.x * sx, p.y * sy, p.width * sx, PlatformJumpEngine::platformThickness * sy);
        Cartoon3D::drawExtrudedBox(painter, box, QColor::fromRgba(color), 4.5, 7);
        if (p.spring) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(0xFFFDE047));
            painter.drawRoundedRect(QRectF(box.center().x() - 7 * sx, box.top() - 3 * sy, 14 * sx, 6 * sy), 2, 2);
        }
    }
    const double r = PlatformJumpEngine::playerRadius * sx;
    const QPointF c(engine.playerX * sx, engine.playerY * sy);
    Cartoon3D::drawSphere(painter, c, QColor::fromRgba(0xFF6366F1), r);
    painter.setPen(Qt::NoPen);
    for (const double side : { -1.0, 1.0 }) {
        const QPointF eye = c + QPointF(side * 0.32 * r, -0.12 * r);
        painter.setBrush(Qt::white);
        painter.drawEllipse(eye, 0.22 * r, 0.22 * r);
        painter.setBrush(QColor::fromRgba(0xFF0F172A));
        painter.drawEllipse(eye + QPointF(0, 1), 0.11 * r, 0.11 * r);
    }
}

PlatformJumpView::PlatformJumpView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    setKeyTable({ { Qt::Key_Left, true, steerLeft }, { Qt::Key_A, true, steerLeft }, { Qt::Key_Right, true, steerRight },
        { Qt::Key_D, true, steerRight } });
    start(false);
    startFrameLoop({ PlatformJumpEngine::minStep, PlatformJumpEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void PlatformJumpView::initFresh()
{
    engine_ = std::make_unique<PlatformJumpEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    dragging_ = false;
}

void PlatformJumpView::onFrame(double seconds)
{
    if (engine_->step(seconds))
        session().audio().playTap();
    reportRunStep(engine_->score(), engine_->gameOver);
}

// Keys and pointer steer whatever the session's status; the new column shows at the next redraw.
void PlatformJumpView::onKeyAction(int action) { engine_->movePlayer(action == steerLeft ? -keyStep : keyStep); }

ArcadeField PlatformJumpView::field() const { return fieldInView({ PlatformJumpEngine::width, PlatformJumpEngine::height }); }

void PlatformJumpView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    paintBoard(painter, f, QColor::fromRgba(0xFF0EA5E9), [&](QPainter& p) { paintPlatformJumpField(p, *engine_, f.board.size()); });
}

void PlatformJumpView::mousePressEvent(QMouseEvent* event)
{
    dragging_ = field().board.contains(event->position());
    if (dragging_)
        engine_->setPlayerX(field().toField(event->position()).x());
}

void PlatformJumpView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        engine_->setPlayerX(field().toField(event->position()).x());
}

void PlatformJumpView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

GameModulePtr makePlatformJumpModule(std::string_view gameId) { return makeArcadeGameModuleOf<PlatformJumpView>(gameId); }

} // namespace tavlorin
