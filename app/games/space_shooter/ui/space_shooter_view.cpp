// The space shooter view and its catalogue entry.
#include "games/space_shooter/ui/space_shooter_view.h"

#include "core/session/game_session_controller.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

    enum Action { shipLeft, shipRight, actKey };

    constexpr double hullPen = 2.2;

    void paintShip(QPainter& painter, QPointF centre, double sx, double sy)
    {
        const auto at = [&](double dx, double dy) { return centre + QPointF(dx * sx, dy * sy); };
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFFF97316));
        const QPointF flame[3] = { at(-6, 13), at(0, 24), at(6, 13) };
        painter.drawPolygon(flame, 3);
        painter.setBrush(QColor::fromRgba(0xFF0F172A));
        const QPointF back[3] = { at(0, -15), at(-17, 17), at(17, 17) };
        painter.drawPolygon(back, 3);
        QLinearGradient hullFill(at(0, -19), at(0, 14));
        hullFill.setColorAt(0, QColor::fromRgba(0xFF818CF8));
        hullFill.setColorAt(1, QColor::fromRgba(0xFF4F46E5));
        painter.setBrush(hullFill);
        painter.setPen(QPen(QColor::fromRgba(0xFF0F172A), hullPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF hull[3] = { at(0, -19), at(-17, 14), at(17, 14) };
        painter.drawPolygon(hull, 3);
        Cartoon3D::drawSphere(painter, at(0, 2), QColor::fromRgba(0xFF38BDF8), 6.2 * sx);
    }

    void paintSky(QPainter& painter, QSizeF drawn)
    {
        QLinearGradient sky(0, 0, 0, drawn.height());
        sky.setColorAt(0, QColor::fromRgba(0xFF090D1F));
        sky.setColorAt(0.5, QColor::fromRgba(0xFF1E1B4B));
        sky.setColorAt(1, QColor::fromRgba(0xFF0F172A));
        painter.fillRect(QRectF(QPointF(0, 0), drawn), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 115));
        for (int i = 0; i < 24; ++i) {
            const double radius = i % 3 == 0 ? 1.8 : 1.1;
            painter.drawEllipse(QPointF((73 * i + 19) % 100 / 100.0 * drawn.width(), (41 * i + 7) % 100 / 100.0 * drawn.height()),
                radius, radius);
        }
    }

    // What a ship centred at `centre` may touch: hull with its outline, flame, and the antialiased edge.
    QRectF shipBounds(QPointF centre, double sx, double sy)
    {
        constexpr double out = hullPen / 2 + 1;
        return QRectF(centre + QPointF(-17 * sx - out, -19 * sy - out), centre + QPointF(17 * sx + out, 24 * sy + out));
    }

    QRectF bulletBar(const Bullet& bullet, double sx, double sy)
    {
        return QRectF(bullet.x * sx - 2.75 * sx, bullet.y * sy - 7 * sy, 5.5 * sx, 14 * sy);
    }
    constexpr double bulletGlow = 1.5;
    // What a bullet in `bar` may touch: the bar, its glow round it and the antialiased edge.
    QRectF bulletBounds(const QRectF& bar)
    {
        constexpr double out = bulletGlow + 1;
        return bar.adjusted(-out, -out, out, out);
    }

    QRectF enemyBox(const EnemyShip& enemy, double sx, double sy)
    {
        return QRectF(QPointF(enemy.x * sx, enemy.y * sy) - QPointF(15 * sx, 11 * sy), QSizeF(30 * sx, 22 * sy));
    }

    void paintShips(QPainter& painter, const SpaceShooterEngine& engine, QSizeF drawn)
    {
        const double sx = drawn.width() / SpaceShooterEngine::width, sy = drawn.height() / SpaceShooterEngine::height;
        painter.setPen(Qt::NoPen);
        QColor glow = QColor::fromRgba(0xFF38BDF8);
        glow.setAlphaF(0.45);
        for (const Bullet& bullet : engine.bullets()) {
            const QRectF bar = bulletBar(bullet, sx, sy);
            painter.setBrush(glow);
            painter.drawRoundedRect(bar.adjusted(-bulletGlow, -bulletGlow, bulletGlow, bulletGlow), 4, 4);
            painter.setBrush(QColor::fromRgba(0xFF7DD3FC));
            painter.drawRoundedRect(bar, 3, 3);
        }

        for (const EnemyShip& enemy : engine.enemies()) {
            const QPointF centre(enemy.x * sx, enemy.y * sy);
            Cartoon3D::drawExtrudedBox(painter, enemyBox(enemy, sx, sy),
                QColor::fromRgba(enemy.hp >= 2 ? 0xFFF59E0B : 0xFFEF4444), 4, 7);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(0xFFFEF08A));
            painter.drawEllipse(centre + QPointF(-5.5 * sx, -1 * sy), 2.5 * sx, 2.5 * sx);
            painter.drawEllipse(centre + QPointF(5.5 * sx, -1 * sy), 2.5 * sx, 2.5 * sx);
        }

        paintShip(painter, QPointF(engine.shipX() * sx, SpaceShooterEngine::shipY * sy), sx, sy);
    }

} // namespace

SpaceShooterView::SpaceShooterView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , livesLabel_(l10n::toQString(viewTexts(context).gameLives()))
{
    setBoardColors(QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF090D1F));
    // The ship fires on its own, so the act key has nothing to do but start a waiting game, as it does in
    // every arcade game.
    setKeyTable({ { Qt::Key_Left, true, shipLeft }, { Qt::Key_A, true, shipLeft }, { Qt::Key_Right, true, shipRight },
        { Qt::Key_D, true, shipRight }, { ArcadeKey::act, false, actKey } });
    start(false);
    startFrameLoop({ SpaceShooterEngine::minStep, SpaceShooterEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void SpaceShooterView::initFresh()
{
    engine_ = std::make_unique<SpaceShooterEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
}

void SpaceShooterView::onFrame(double seconds)
{
    const int lives = engine_->lives();
    const bool destroyed = engine_->step(seconds);
    // A lost life changes the hearts in the pill, which a repaint of the moving ships leaves alone.
    if (engine_->lives() != lives)
        update();
    reportMatchStep(destroyed, engine_->score(), engine_->isGameOver(), engine_->score(), false);
}

QString SpaceShooterView::hudText() const
{
    return QStringLiteral("%1: %2").arg(livesLabel_, QStringLiteral("❤️").repeated(engine_->lives()));
}

// The pill keeps the height of three hearts when fewer are left, so the field does not jump.
ArcadeField SpaceShooterView::field() const
{
    return fieldBelowHud(QStringLiteral("%1: ❤️").arg(livesLabel_), { SpaceShooterEngine::width, SpaceShooterEngine::height });
}

std::optional<QRegion> SpaceShooterView::movingArea() const
{
    const ArcadeField f = field();
    const double sx = f.board.width() / SpaceShooterEngine::width, sy = f.board.height() / SpaceShooterEngine::height;
    QRegion area;
    const auto add = [&](const QRectF& r) { area += r.translated(f.board.topLeft()).toAlignedRect(); };
    for (const Bullet& bullet : engine_->bullets())
        add(bulletBounds(bulletBar(bullet, sx, sy)));
    for (const EnemyShip& enemy : engine_->enemies())
        add(Cartoon3D::extrudedBoxBounds(enemyBox(enemy, sx, sy), 4));
    add(shipBounds(QPointF(engine_->shipX() * sx, SpaceShooterEngine::shipY * sy), sx, sy));
    return area;
}

void SpaceShooterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, hudText(), event->region(), QColor::fromRgba(paleYellowPill));
    const ArcadeField f = field();
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintSky(p, f.board.size()); },
        [&](QPainter& p) { paintShips(p, *engine_, f.board.size()); });
}

// Neither keys nor pointer look at the session: the ship can be placed while paused, but nothing moves
// until the game plays again.
void SpaceShooterView::onKeyAction(int action)
{
    if (action == actKey)
        return;
    engine_->moveShip(action == shipLeft ? -keyStep : keyStep);
    repaintMoved();
}

void SpaceShooterView::mousePressEvent(QMouseEvent* event) { placeShip(event->position()); }

void SpaceShooterView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        placeShip(event->position());
}

void SpaceShooterView::placeShip(QPointF position)
{
    engine_->setShipX(field().toField(position).x());
    // While the game plays the next frame shows the ship; a repaint per pointer move would double a drag's cost.
    if (!isPlaying())
        repaintMoved();
}

GameModulePtr makeSpaceShooterModule(std::string_view gameId) { return makeArcadeGameModuleOf<SpaceShooterView>(gameId); }

} // namespace tavlorin
