// The bowling playing view and its catalogue entry.
#include "games/bowling/ui/bowling_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

    // These values come back through the key table as the int that onKeyAction receives.
    enum Action { aimLeft, aimRight, bowlStraight };

    void paintLane(QPainter& painter, QSizeF drawn)
    {
        // The 300-unit field is scaled to the drawn width. The lane then spans field x 24 to 276,
        // a little outside the 30 to 270 the engine lets the ball reach.
        const double sx = drawn.width() / BowlingEngine::width;
        Cartoon3D::drawPerspectiveArena(painter, drawn, QColor::fromRgba(0xFF1E293B), QColor::fromRgba(0xFF334155),
            QColor::fromRgba(0xFF312E81), QColor::fromRgba(0xFF1E1B4B), 0.18);

        const QRectF lane(24 * sx, 0, 252 * sx, drawn.height());
        QLinearGradient wood(lane.topLeft(), lane.bottomLeft());
        wood.setColorAt(0, QColor::fromRgba(0xFFD97706));
        wood.setColorAt(1, QColor::fromRgba(0xFFFDE68A));
        painter.fillRect(lane, wood);
        painter.setPen(QPen(QColor(120, 72, 20, 60), 1.2));
        // Five lines split the lane into six boards.
        for (int i = 1; i <= 5; ++i) {
            const double x = lane.left() + lane.width() * i / 6;
            painter.drawLine(QPointF(x, 0), QPointF(x, drawn.height()));
        }
        painter.setPen(QPen(QColor::fromRgba(0xFF1E1B4B), 2.2));
        painter.drawLine(lane.topLeft(), lane.bottomLeft());
        painter.drawLine(lane.topRight(), lane.bottomRight());
    }

    void paintPinsAndBall(QPainter& painter, const BowlingEngine& engine, QSizeF drawn, SphereSprites& sprites)
    {
        // Positions scale separately on each axis, but both radii use sx only, so pins and ball
        // stay round.
        const double sx = drawn.width() / BowlingEngine::width, sy = drawn.height() / BowlingEngine::height;
        const double pinRadius = BowlingEngine::pinRadius * sx;
        for (const BowlingPin& pin : engine.pins()) {
            if (!pin.standing)
                continue;
            const QPointF at(pin.x * sx, pin.y * sy);
            // Fallen pins are not drawn at all. A standing pin is a white sphere with a red cap at
            // 45% of its radius.
            sprites.draw(painter, at, Qt::white, pinRadius, false);
            sprites.draw(painter, at, QColor::fromRgba(0xFFDC2626), 0.45 * pinRadius, false);
        }

        const double r = BowlingEngine::ballRadius * sx;
        const QPointF ball(engine.ballX() * sx, engine.ballY() * sy);
        sprites.draw(painter, ball, QColor::fromRgba(0xFF4F46E5), r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFF1E1B4B));
        // The three finger holes are offset in proportion to r, so they scale with the ball.
        painter.drawEllipse(ball + QPointF(-0.18 * r, -0.12 * r), 0.1 * r, 0.1 * r);
        painter.drawEllipse(ball + QPointF(0.12 * r, -0.18 * r), 0.1 * r, 0.1 * r);
        painter.drawEllipse(ball + QPointF(0, 0.12 * r), 0.11 * r, 0.11 * r);
    }

} // namespace

BowlingView::BowlingView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , frameLabel_(l10n::toQString(viewTexts(context).hudFrame()))
    , rollLabel_(l10n::toQString(viewTexts(context).hudRoll()))
{
    setBoardColors(QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF1E293B));
    // The arrows and A or D nudge the aim. Space, Enter (through ArcadeKey::act) and Up bowl
    // straight.
    setKeyTable({ { Qt::Key_Left, true, aimLeft }, { Qt::Key_A, true, aimLeft }, { Qt::Key_Right, true, aimRight },
        { Qt::Key_D, true, aimRight }, { ArcadeKey::act, false, bowlStraight },
        { Qt::Key_Up, false, bowlStraight } });
    start(false);
    startFrameLoop({ BowlingEngine::minStep, BowlingEngine::maxStep }, FrameLoop::Start::atOnce);
    restWhenStill([this] { return engine_->rolling(); });
}

void BowlingView::initFresh()
{
    // A fresh engine gets fresh shown pins and HUD text, so the first showChanges compares against
    // this rack rather than the last game's.
    engine_ = std::make_unique<BowlingEngine>();
    swipe_.clear();
    shownPins_ = standingPins();
    shownHud_ = hudText();
}

void BowlingView::onFrame(double seconds)
{
    const int fell = engine_->step(seconds);
    // The engine never loses, so the final argument is always true.
    reportMatchStep(fell > 0, engine_->score(), engine_->finished(), engine_->score(), true);
    showChanges();
}

void BowlingView::showChanges()
{
    const ArcadeField f = field();
    const std::vector<bool> standing = standingPins();
    // Only pins whose standing flag changed are repainted. After a re-rack, every pin that was
    // down is repainted where it stands again.
    update(changedParts(shownPins_, standing, [&](std::size_t i) {
        const BowlingPin& pin = engine_->pins()[i];
        return SphereSprites::painted(f.toScreen(pin.x, pin.y), BowlingEngine::pinRadius * f.sx());
    }));
    shownPins_ = standing;
    if (const QString hud = hudText(); hud != shownHud_) {
        // Both the old and the new pill areas are repainted, because the text width can change
        // with the numbers.
        update(QRegion(hudPillArea(shownHud_)) + hudPillArea(hud));
        shownHud_ = hud;
    }
}

std::vector<bool> BowlingView::standingPins() const
{
    // The vector's index i matches engine_->pins()[i], which showChanges relies on to find a
    // changed pin's place.
    std::vector<bool> standing;
    for (const BowlingPin& pin : engine_->pins())
        standing.push_back(pin.standing);
    return standing;
}

QString BowlingView::hudText() const
{
    return QStringLiteral("%1 %2 / %3  •  %4 %5")
        .arg(frameLabel_)
        .arg(engine_->frame())
        .arg(BowlingEngine::frames)
        .arg(rollLabel_)
        .arg(engine_->roll());
}

ArcadeField BowlingView::field() const { return fieldBelowHud(hudText(), { BowlingEngine::width, BowlingEngine::height }); }

// The ball, the only thing that moves: the pins fall and stand up again in place.
std::optional<QRegion> BowlingView::movingArea() const
{
    const ArcadeField f = field();
    // The ball's painted area is clipped to the board, so a repaint never reaches past it.
    return QRegion(SphereSprites::painted(f.toScreen(engine_->ballX(), engine_->ballY()), BowlingEngine::ballRadius * f.sx()))
        & f.board.toAlignedRect();
}

void BowlingView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, hudText(), event->region());
    const ArcadeField f = field();
    // The lane is the lower layer, with the pins and ball painted over it.
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintLane(p, f.board.size()); },
        [&](QPainter& p) { paintPinsAndBall(p, *engine_, f.board.size(), sprites_); });
}

void BowlingView::bowl(double curveVx)
{
    // The tap sound plays only when the engine accepts the bowl. The repaint happens either way,
    // since the aim may have moved.
    if (engine_->bowl(curveVx))
        session().audio().playTap();
    repaintMoved();
}

// The keys, like the pointer, leave the status to the engine and the frame loop: a paused game moves
// nothing however the ball is aimed.
void BowlingView::onKeyAction(int action)
{
    if (action == bowlStraight) {
        if (session().status() == GameSessionStatus::playing)
            bowl(0);
        return;
    }
    // Each aim key moves the ball 12 field units, and setAimX clamps the result to 42 to 258.
    engine_->setAimX(engine_->ballX() + (action == aimLeft ? -keyStep : keyStep));
    repaintMoved();
}

void BowlingView::mousePressEvent(QMouseEvent* event) { swipe_.press(event->position(), qint64(event->timestamp())); }

void BowlingView::mouseMoveEvent(QMouseEvent* event)
{
    // A move that the gesture does not report leaves the aim alone.
    if (!swipe_.move(event->position(), qint64(event->timestamp())))
        return;
    engine_->setAimX(field().toField(event->position()).x());
    repaintMoved();
}

void BowlingView::mouseReleaseEvent(QMouseEvent* event)
{
    const auto release = swipe_.release(event->position(), qint64(event->timestamp()));
    if (!release)
        return;
    if (release->swiped) {
        // The curve is 15% of the release's sideways speed: 600 gives 90, and anything past about
        // 933 hits the engine's 140 cap.
        bowl(curveShare * release->velocity.x());
        return;
    }
    // A tap that is not a swipe aims at the tapped x and bowls straight from there.
    engine_->setAimX(field().toField(event->position()).x());
    bowl(0);
}

GameModulePtr makeBowlingModule(std::string_view gameId) { return makeArcadeGameModuleOf<BowlingView>(gameId); }

} // namespace tavlorin
