// The mini racing playing view and its catalogue entry.
#include "games/mini_racing/ui/mini_racing_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    enum RacingAction { laneLeft, laneRight };

    constexpr std::array<QRgb, 5> rivalColors { 0xFFEF4444, 0xFFF59E0B, 0xFF22C55E, 0xFF8B5CF6, 0xFFEC4899 };
    constexpr QRgb wheelColor = 0xFF0F172A;
    constexpr double bodyDepth = 4.5;
    // A wheel's middle stands this far out past the body's side; the wheel is 0.14 of the body wide.
    constexpr double wheelGap = 1, wheelWidth = 0.14;

    // One car, front to the top: wheels, body, the player's stripe, windscreen with its glint, and lights.
    void drawCar(QPainter& painter, const QColor& color, bool isPlayer, QPointF centre, double width, double length)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(wheelColor));
        const double wheelW = wheelWidth * width, wheelL = 0.22 * length;
        for (const double side : { -1.0, 1.0 })
            for (const double along : { -0.26, 0.26 }) {
                const QPointF at(centre.x() + side * (width / 2 + wheelGap), centre.y() + along * length);
                painter.drawRoundedRect(QRectF(at.x() - wheelW / 2, at.y() - wheelL / 2, wheelW, wheelL), 2, 2);
            }
        const QRectF body(centre.x() - width / 2, centre.y() - length / 2, width, length);
        Cartoon3D::drawExtrudedBox(painter, body, color, bodyDepth, 10);
        painter.setPen(Qt::NoPen);
        if (isPlayer) {
            painter.setBrush(QColor::fromRgba(0xFFFDE047));
            painter.drawRect(QRectF(centre.x() - 0.09 * width, centre.y() - 0.425 * length, 0.18 * width, 0.85 * length));
        }
        const QRectF screen(centre.x() - 0.34 * width, centre.y() - 0.1 * length - 0.15 * length, 0.68 * width, 0.3 * length);
        painter.setBrush(QColor::fromRgba(0xFF1E293B));
        painter.drawRoundedRect(screen, 4, 4);
        painter.setBrush(withOpacity(Qt::white, 0.22));
        painter.drawRoundedRect(QRectF(screen.topLeft() + QPointF(2, 2), QSizeF(screen.width() * 0.45, screen.height() * 0.4)), 3, 3);
        const double lightY = isPlayer ? body.top() + 4 + 3 : body.bottom() - 4 - 3;
        painter.setBrush(QColor::fromRgba(isPlayer ? 0xFFFEF9C3 : 0xFFFCA5A5));
        for (const double x : { body.left() + 0.22 * width, body.right() - 0.22 * width })
            painter.drawEllipse(QPointF(x, lightY), 3, 3);
    }

    // The car's place on the road, and what it covers about its centre, the antialiased edge included: its
    // wheels stand out past the body's sides.
    struct CarPlace {
        QPointF centre;
        double width, length;

        QRectF reach() const
        {
            const QRectF body(-width / 2, -length / 2, width, length);
            const double wheels = wheelGap + wheelWidth * width / 2 + 1;
            return Cartoon3D::extrudedBoxBounds(body, bodyDepth) | body.adjusted(-wheels, -1, wheels, 1);
        }
        // What it covers on the road.
        QRectF bounds() const { return reach().translated(centre); }
    };

    // Every rival, then the player's car, at `drawn` size.
    template <typename Visit>
    void forEachCar(const MiniRacingEngine& engine, QSizeF drawn, Visit visit)
    {
        const double laneWidth = drawn.width() / MiniRacingEngine::lanes, sy = drawn.height() / MiniRacingEngine::roadLength;
        const double carWidth = 0.56 * laneWidth, carLength = MiniRacingEngine::carLength * sy;
        for (const RivalCar& rival : engine.rivals)
            visit(CarPlace { QPointF((rival.lane + 0.5) * laneWidth, rival.y * sy), carWidth, carLength },
                QColor::fromRgba(rivalColors[std::size_t(rival.colorIndex) % rivalColors.size()]), false);
        visit(CarPlace { QPointF((engine.lane + 0.5) * laneWidth, MiniRacingEngine::playerY * sy), carWidth, carLength },
            QColor::fromRgba(0xFF38BDF8), true);
    }

} // namespace

// Kerbs and lane markings stay put on the screen; the rivals' motion alone shows the speed.
void paintMiniRacingRoad(QPainter& painter, QSizeF drawn)
{
    const double w = drawn.width(), h = drawn.height(), laneWidth = w / MiniRacingEngine::lanes;
    QLinearGradient road(0, 0, 0, h);
    road.setColorAt(0, QColor::fromRgba(0xFF334155));
    road.setColorAt(1, QColor::fromRgba(0xFF1E293B));
    painter.fillRect(QRectF(0, 0, w, h), road);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i * 22 < h; ++i) {
        painter.setBrush(QColor::fromRgba(i % 2 ? 0xFFFFFFFF : 0xFFDC2626));
        painter.drawRect(QRectF(0, i * 22, 8, 22));
        painter.drawRect(QRectF(w - 8, i * 22, 8, 22));
    }
    painter.setPen(QPen(withOpacity(Qt::white, 0.55), 3, Qt::SolidLine, Qt::RoundCap));
    for (const double x : { laneWidth, 2 * laneWidth })
        for (double y = 0; y < h; y += 36)
            painter.drawLine(QPointF(x, y), QPointF(x, std::min(y + 18, h)));
}

void paintMiniRacingCars(QPainter& painter, const MiniRacingEngine& engine, QSizeF drawn)
{
    // Each car's paths, gradients and outline drawn once, then copied wherever the car is.
    forEachCar(engine, drawn, [&](const CarPlace& car, const QColor& color, bool isPlayer) {
        const QString look = QStringLiteral("car:%1:%2:%3x%4").arg(color.rgba()).arg(isPlayer).arg(car.width).arg(car.length);
        drawSprite(painter, look, car.centre, car.reach(),
            [&](QPainter& p) { drawCar(p, color, isPlayer, QPointF(0, 0), car.width, car.length); });
    });
}

void paintMiniRacingField(QPainter& painter, const MiniRacingEngine& engine, QSizeF drawn)
{
    paintCachedBackdrop(painter, QStringLiteral("mini_racing"), drawn, [&](QPainter& p) { paintMiniRacingRoad(p, drawn); });
    paintMiniRacingCars(painter, engine, drawn);
}

MiniRacingView::MiniRacingView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    setKeyTable({ { Qt::Key_Left, false, laneLeft }, { Qt::Key_A, false, laneLeft }, { Qt::Key_Right, false, laneRight },
        { Qt::Key_D, false, laneRight } });
    start(false);
    startFrameLoop({ MiniRacingEngine::minStep, MiniRacingEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void MiniRacingView::initFresh()
{
    engine_ = std::make_unique<MiniRacingEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
}

void MiniRacingView::onFrame(double seconds)
{
    engine_->step(seconds);
    reportRunStep(engine_->score(), engine_->crashed);
}

// Keys and taps reach the engine whatever the session's status; the car shows in its lane at the next redraw.
void MiniRacingView::onKeyAction(int action) { engine_->moveLane(action == laneLeft ? -1 : 1); }

ArcadeField MiniRacingView::field() const
{
    return fieldInView({ MiniRacingEngine::aspect * MiniRacingEngine::roadLength, MiniRacingEngine::roadLength });
}

std::optional<QRegion> MiniRacingView::movingArea() const
{
    const ArcadeField f = field();
    QRegion area;
    forEachCar(*engine_, f.board.size(),
        [&](const CarPlace& car, const QColor&, bool) {
            area += paintedBox(car.bounds().translated(f.board.topLeft()));
        });
    // A rival coming in or gone lies partly past the road, where nothing of it is drawn.
    return area & f.board.toAlignedRect();
}

void MiniRacingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    const QSizeF drawn = f.board.size();
    paintBoardLayers(painter, f, 0, QColor::fromRgba(0xFFDC2626), [&](QPainter& p) { paintMiniRacingRoad(p, drawn); },
        [&](QPainter& p) { paintMiniRacingCars(p, *engine_, drawn); });
}

void MiniRacingView::mousePressEvent(QMouseEvent* event)
{
    const ArcadeField f = field();
    if (!f.board.contains(event->position()) || f.board.width() <= 0)
        return;
    engine_->setLane(int(std::floor((event->position().x() - f.board.left()) / (f.board.width() / MiniRacingEngine::lanes))));
    session().audio().playTap();
}

GameModulePtr makeMiniRacingModule(std::string_view gameId) { return makeArcadeGameModuleOf<MiniRacingView>(gameId); }

} // namespace tavlorin
