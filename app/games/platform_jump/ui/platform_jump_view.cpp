// The platform jump playing view and its catalogue entry.
#include "games/platform_jump/ui/platform_jump_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

    // Any action other than steerLeft steers right in onKeyAction.
    enum JumpAction { steerLeft, steerRight };

} // namespace

namespace {

    // The same depth is used when drawing and when measuring reach, so dirty regions cover the
    // extrusion.
    constexpr double platformDepth = 4.5;

    QRectF platformBox(const JumpPlatform& platform, double sx, double sy)
    {
        // Engine units are scaled to pixels. With a 720 px wide board sx is 2, so a 72-unit
        // platform is 144 px wide.
        return { platform.x * sx, platform.y * sy, platform.width * sx, PlatformJumpEngine::platformThickness * sy };
    }

    // A spring's pad stands on the box's top edge.
    QRectF springPad(const QRectF& box, double sx, double sy)
    {
        // The pad is 14 × 6 engine units, centred, with half of it above the box's top edge.
        return { box.center().x() - 7 * sx, box.top() - 3 * sy, 14 * sx, 6 * sy };
    }

    // What a platform covers about its box's top-left corner, and the character about its centre, the
    // antialiased edge included.
    QRectF platformReach(QSizeF box, bool spring, double sx, double sy)
    {
        // Reach is measured from the box's own origin, matching the sprite's drawing origin.
        const QRectF shape(QPointF(0, 0), box);
        const QRectF reach = Cartoon3D::extrudedBoxBounds(shape, platformDepth);
        // The pad is grown by 1 px for its antialiased edge.
        return spring ? reach | springPad(shape, sx, sy).adjusted(-1, -1, 1, 1) : reach;
    }

    // The reach is centred on the origin, because the character's sprite is placed at its centre.
    QRectF playerReach(double radius) { return Cartoon3D::sphereBounds(QPointF(0, 0), radius); }

} // namespace

// The clouds stay put: the platforms alone show the climb.
void paintPlatformJumpSky(QPainter& painter, QSizeF drawn)
{
    // Cloud radii all scale by sx so the circles stay round. Vertical offsets use sy.
    const double sx = drawn.width() / PlatformJumpEngine::width, sy = drawn.height() / PlatformJumpEngine::height;
    QLinearGradient sky(0, 0, 0, drawn.height());
    sky.setColorAt(0, QColor::fromRgba(0xFFBAE6FD));
    sky.setColorAt(1, QColor::fromRgba(0xFFFEF9C3));
    painter.fillRect(QRectF(QPointF(0, 0), drawn), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::white, 0.7));
    // Cloud centres are fractions of the drawn size, so they hold their place at any scale.
    for (const QPointF at : { QPointF(0.22, 0.18), QPointF(0.78, 0.34), QPointF(0.32, 0.65) }) {
        const QPointF c(at.x() * drawn.width(), at.y() * drawn.height());
        painter.drawEllipse(c, 18 * sx, 18 * sx);
        painter.drawEllipse(c + QPointF(16 * sx, 4 * sy), 14 * sx, 14 * sx);
        painter.drawEllipse(c + QPointF(-15 * sx, 5 * sy), 13 * sx, 13 * sx);
    }
}

// The platforms and the character, each drawn once as a picture and copied wherever it stands.
void paintPlatformJumpActors(QPainter& painter, const PlatformJumpEngine& engine, QSizeF drawn)
{
    const double sx = drawn.width() / PlatformJumpEngine::width, sy = drawn.height() / PlatformJumpEngine::height;
    for (const JumpPlatform& platform : engine.platforms) {
        // A sliding spring platform shows spring green. The sprite key carries both the colour and
        // the pixel size, so each distinct look gets its own picture.
        const QRgb color = platform.spring ? 0xFF22C55E : platform.vx != 0 ? 0xFFF59E0B : 0xFF3B82F6;
        const QRectF box = platformBox(platform, sx, sy);
        const QRectF shape(QPointF(0, 0), box.size());
        drawSprite(painter, QStringLiteral("platform:%1:%2x%3").arg(color).arg(box.width()).arg(box.height()), box.topLeft(),
            platformReach(box.size(), platform.spring, sx, sy), [&](QPainter& p) {
                Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(color), platformDepth, 7);
                if (platform.spring) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor::fromRgba(0xFFFDE047));
                    p.drawRoundedRect(springPad(shape, sx, sy), 2, 2);
                }
            });
    }
    const double r = PlatformJumpEngine::playerRadius * sx;
    // The key carries the pixel radius, and the sprite is placed at the character's centre.
    drawSprite(painter, QStringLiteral("jumper:%1").arg(r), QPointF(engine.playerX * sx, engine.playerY * sy), playerReach(r),
        [&](QPainter& p) {
            Cartoon3D::drawSphere(p, QPointF(0, 0), QColor::fromRgba(0xFF6366F1), r);
            p.setPen(Qt::NoPen);
            for (const double side : { -1.0, 1.0 }) {
                // Eye offsets scale with the radius, and each pupil sits 1 px below its eye's
                // centre.
                const QPointF eye(side * 0.32 * r, -0.12 * r);
                p.setBrush(Qt::white);
                p.drawEllipse(eye, 0.22 * r, 0.22 * r);
                p.setBrush(QColor::fromRgba(0xFF0F172A));
                p.drawEllipse(eye + QPointF(0, 1), 0.11 * r, 0.11 * r);
            }
        });
}

void paintPlatformJumpField(QPainter& painter, const PlatformJumpEngine& engine, QSizeF drawn)
{
    // The sky goes through the cached backdrop under this name, and the actors are painted over it
    // on every call.
    paintCachedBackdrop(painter, QStringLiteral("platform_jump"), drawn, [&](QPainter& p) { paintPlatformJumpSky(p, drawn); });
    paintPlatformJumpActors(painter, engine, drawn);
}

PlatformJumpView::PlatformJumpView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    // The arrow keys and A/D map to the two steering actions.
    setKeyTable({ { Qt::Key_Left, true, steerLeft }, { Qt::Key_A, true, steerLeft }, { Qt::Key_Right, true, steerRight },
        { Qt::Key_D, true, steerRight } });
    start(false);
    // The loop's step bounds are the engine's own minStep and maxStep.
    startFrameLoop({ PlatformJumpEngine::minStep, PlatformJumpEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void PlatformJumpView::initFresh()
{
    // Dragging is cleared, so a press held from the last game does not steer the new character.
    engine_ = std::make_unique<PlatformJumpEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    dragging_ = false;
}

void PlatformJumpView::onFrame(double seconds)
{
    // The tap sound plays on every bounce, spring or plain.
    if (engine_->step(seconds))
        session().audio().playTap();
    // The score is heightClimbed / 5, so 500 units climbed report 100.
    reportRunStep(engine_->score(), engine_->gameOver);
}

// Keys and pointer steer whatever the session's status; the new column shows at the next redraw.
void PlatformJumpView::onKeyAction(int action) { engine_->movePlayer(action == steerLeft ? -keyStep : keyStep); }

// Maps the 360 × 520 engine field into the view.
ArcadeField PlatformJumpView::field() const { return fieldInView({ PlatformJumpEngine::width, PlatformJumpEngine::height }); }

// Every platform and the character: while the character climbs, the whole column of platforms moves down.
std::optional<QRegion> PlatformJumpView::movingArea() const
{
    const ArcadeField f = field();
    const double sx = f.sx(), sy = f.sy();
    // Moves a board-local rectangle into view coordinates and takes the pixels it touches.
    const auto place = [&](const QRectF& area) { return paintedBox(area.translated(f.board.topLeft())); };
    QRegion area;
    for (const JumpPlatform& platform : engine_->platforms) {
        const QRectF box = platformBox(platform, sx, sy);
        area += place(platformReach(box.size(), platform.spring, sx, sy).translated(box.topLeft()));
    }
    area += place(playerReach(PlatformJumpEngine::playerRadius * sx).translated(engine_->playerX * sx, engine_->playerY * sy));
    // Clipping to the board drops platforms generated above its top edge.
    return area & f.board.toAlignedRect();
}

void PlatformJumpView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    const QSizeF drawn = f.board.size();
    // The sky and the actors go in as separate layers.
    paintBoardLayers(painter, f, 0, QColor::fromRgba(0xFF0EA5E9), [&](QPainter& p) { paintPlatformJumpSky(p, drawn); },
        [&](QPainter& p) { paintPlatformJumpActors(p, *engine_, drawn); });
}

void PlatformJumpView::mousePressEvent(QMouseEvent* event)
{
    // Only a press inside the board starts a drag, and a press outside ends any earlier one.
    dragging_ = field().board.contains(event->position());
    if (dragging_)
        engine_->setPlayerX(field().toField(event->position()).x());
}

void PlatformJumpView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        engine_->setPlayerX(field().toField(event->position()).x());
}

// A release of any button ends the drag.
void PlatformJumpView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// The catalogue entry is built around this view type.
GameModulePtr makePlatformJumpModule(std::string_view gameId) { return makeArcadeGameModuleOf<PlatformJumpView>(gameId); }

} // namespace tavlorin
