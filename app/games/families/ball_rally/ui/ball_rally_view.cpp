// The ball rally court.
#include "games/families/ball_rally/ui/ball_rally_view.h"

#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>

namespace tavlorin::families {
namespace {
    // Space between the HUD line and the court.
    constexpr double lineGap = 10;
    constexpr double courtRadius = 18;
    // Extruded depth of the paddles, used both to paint them and to find their painted bounds.
    constexpr double paddleDepth = 4;
    QFont hudFont() { return cartoonFont(17, QFont::Bold); }

    // Paddles and ball in widget coordinates for one frame, built by rallyPieces.
    struct RallyPieces {
        QRectF ai, player;
        QPointF ball;
        double ballRadius;
    };
}

BallRallyView::BallRallyView(const GameBuildContext& context, GameSessionController& session, BallRallyConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine plays the level-scaled copy, while config_ keeps the family's own colours for
    // painting.
    engine_ = std::make_unique<BallRallyEngine>(ballRallyForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    // Each 16 ms frame runs one engine step.
    startFrameSteps(16, [this] { tick(); });
}

// Taking focus when shown lets the keys steer the paddle without a click first.
void BallRallyView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

QRectF BallRallyView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 360, 500); }

QRectF BallRallyView::hudRect() const
{
    const QRectF content = contentRect();
    // The HUD is one line of hudFont tall, across the top of the content.
    return { content.left(), content.top(), content.width(), QFontMetricsF(hudFont()).height() };
}

QRectF BallRallyView::courtRect() const
{
    const QRectF area = contentRect().adjusted(0, QFontMetricsF(hudFont()).height() + lineGap, 0, 0);
    // The court sits below the HUD line and its gap, fitted to the engine's 320 by 420 shape.
    return fitAspect(area, BallRallyEngine::width, BallRallyEngine::height);
}

namespace {
    RallyPieces rallyPieces(const BallRallyEngine& engine, const QRectF& court)
    {
        // sx and sy map engine units to pixels; the fitted aspect keeps them equal, so the ball's
        // radius scales by sx alone.
        const double sx = court.width() / BallRallyEngine::width, sy = court.height() / BallRallyEngine::height;
        const auto paddle = [&](double x, double y) {
            const QSizeF size(BallRallyEngine::paddleWidth * sx, BallRallyEngine::paddleHeight * sy);
            // A paddle's rectangle is centred on its engine position.
            return QRectF(court.left() + x * sx - size.width() / 2, court.top() + y * sy - size.height() / 2, size.width(), size.height());
        };
        return { paddle(engine.aiX(), BallRallyEngine::aiY), paddle(engine.playerX(), BallRallyEngine::playerY),
            QPointF(court.left() + engine.ballX() * sx, court.top() + engine.ballY() * sy), BallRallyEngine::ballRadius * sx };
    }
}

QRegion BallRallyView::movingArea() const
{
    const QRectF court = courtRect();
    const RallyPieces pieces = rallyPieces(*engine_, court);
    // The region covers each piece's painted bounds, the paddles' depth and the sphere's shading
    // included, so a repaint of it leaves no trace behind.
    QRegion area = QRegion(paintedBox(Cartoon3D::extrudedBoxBounds(pieces.ai, paddleDepth)))
        + paintedBox(Cartoon3D::extrudedBoxBounds(pieces.player, paddleDepth))
        + paintedBox(Cartoon3D::sphereBounds(pieces.ball, pieces.ballRadius));
    // Clipping to the court keeps a partial repaint from touching the HUD.
    return area & court.toAlignedRect();
}

QPointF BallRallyView::pointOf(double x, double y) const
{
    const QRectF court = courtRect();
    // Maps an engine point to widget pixels with the same scaling as rallyPieces.
    return { court.left() + x * court.width() / BallRallyEngine::width, court.top() + y * court.height() / BallRallyEngine::height };
}

QString BallRallyView::hudText() const
{
    const BallRallyEngine& engine = *engine_;
    // Reads as the player label and points, a dash, the computer's points and label, then the goal
    // in parentheses, each label from the localized texts.
    return l10n::toQString(texts().hudYou()) + ' ' + QString::number(engine.playerPoints()) + QStringLiteral(" - ")
        + QString::number(engine.aiPoints()) + ' ' + l10n::toQString(texts().hudAi()) + QStringLiteral(" (")
        + l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetPoints) + ')';
}

void BallRallyView::tick()
{
    // Held keys move the paddle keySpeed units a second times one step; movePlayer clamps the
    // result.
    if (const double dx = held_.direction().x())
        engine_->movePlayer(engine_->playerX() + dx * keySpeed * fixedStepSeconds);
    engine_->step();
    // Only the pieces' moved area, and the HUD line when its text changed since last painted, is
    // handed to reportMove for repainting.
    QRegion changed = moved_.dirty(movingArea());
    if (hudText() != shownHud_)
        changed += hudRect().toAlignedRect();
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

void BallRallyView::follow(QPointF point)
{
    const QRectF court = courtRect();
    // A court with no width would divide by zero below.
    if (court.width() <= 0)
        return;
    // The pointer's x is mapped back into engine units.
    engine_->movePlayer((point.x() - court.left()) * BallRallyEngine::width / court.width());
    // While the rally runs the next frame shows the paddle; a repaint per pointer move would double a drag's cost.
    if (!isPlaying())
        update();
}

void BallRallyView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && courtRect().contains(event->position()))
        follow(event->position());
}

void BallRallyView::mouseMoveEvent(QMouseEvent* event)
{
    // The base class sees every move before the court check.
    FamilyView::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && courtRect().contains(event->position()))
        follow(event->position());
}

// A key let go of while paused or after the end reaches no handler, yet must not leave the paddle running.
bool BallRallyView::event(QEvent* event)
{
    // Key releases are caught here, before dispatch, so one reaches held_ even when
    // keyReleaseEvent would not run.
    if (event->type() == QEvent::KeyRelease)
        held_.take(static_cast<const QKeyEvent&>(*event));
    return FamilyView::event(event);
}

// The paddle moves on the rally's own frames; a press only starts a waiting rally.
void BallRallyView::keyPressEvent(QKeyEvent* event)
{
    // A key held_ takes steers the paddle; any other key goes to the base class, which can start a
    // waiting rally.
    if (!held_.take(*event))
        FamilyView::keyPressEvent(event);
}

void BallRallyView::focusOutEvent(QFocusEvent* event)
{
    // Losing focus drops every held key, since their releases will not arrive here.
    held_.clear();
    FamilyView::focusOutEvent(event);
}

void BallRallyView::paintEvent(QPaintEvent* event)
{
    const QRegion& exposed = event->region();
    // moved_ is told what was painted, so the next tick's dirty region covers where the pieces
    // were last drawn.
    moved_.painted(exposed, movingArea());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BallRallyEngine& engine = *engine_;
    const QRectF line = hudRect();
    if (exposed.intersects(line.toAlignedRect())) {
        const QString text = hudText();
        // shownHud_ records the text actually painted, which tick compares against to decide
        // whether the HUD line must repaint.
        shownHud_ = text;
        // The HUD picture is keyed by the text's hash, so it is redrawn only when the text
        // changes.
        hud_.paint(painter, line, qHash(text), [&](QPainter& p) {
            p.setFont(hudFont());
            p.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
            p.drawText(line, Qt::AlignCenter, text);
        });
    }

    const QRectF court = courtRect();
    const QPainterPath shape = roundedRectPath(court, courtRadius);
    // The court backdrop is kept as a picture under key 0; the gradient, centre line and circle
    // are painted into it.
    backdrop_.paint(painter, court, 0, [&](QPainter& p) {
        const QColor base = argb(config_.courtColor);
        QRadialGradient floor(court.center(), 0.88 * std::min(court.width(), court.height()));
        floor.setColorAt(0, shiftLightness(base, 0.12, 0.1, 0.9));
        floor.setColorAt(1, shiftLightness(base, -0.12, 0.05, 0.85));
        p.fillPath(shape, floor);
        p.setClipPath(shape);
        p.setPen(QPen(withOpacity(Qt::white, 0.45), 3));
        p.drawLine(QPointF(court.left(), court.center().y()), QPointF(court.right(), court.center().y()));
        p.setPen(QPen(withOpacity(Qt::white, 0.28), 2.5));
        p.setBrush(Qt::NoBrush);
        // The centre circle's radius is 16% of the court's width.
        const double circle = 0.16 * court.width();
        p.drawEllipse(court.center(), circle, circle);
    });
    painter.save();
    // Pieces are clipped to the rounded court so a ball leaving past an edge doesn't paint over
    // the corners.
    painter.setClipPath(shape);

    // The paddles and the ball, each drawn once as a picture and copied wherever it stands.
    const RallyPieces pieces = rallyPieces(engine, court);
    // The computer's paddle uses a fixed colour, the player's the family's accent colour.
    for (const auto& [box, color] : { std::pair(pieces.ai, QRgb(0xFFEF4444)), std::pair(pieces.player, config_.accentColor) }) {
        const QRectF shape(QPointF(0, 0), box.size());
        // Each sprite is keyed by colour and pixel size, so a resize or another colour draws a
        // fresh picture instead of scaling an old one.
        drawSprite(painter, QStringLiteral("rally-paddle:%1:%2x%3").arg(color).arg(box.width()).arg(box.height()),
            box.topLeft(), Cartoon3D::extrudedBoxBounds(shape, paddleDepth),
            [&](QPainter& p) { Cartoon3D::drawExtrudedBox(p, shape, argb(color), paddleDepth, 8); });
    }
    const double radius = pieces.ballRadius;
    // The ball's sprite is keyed by its pixel radius and placed by its centre.
    drawSprite(painter, QStringLiteral("rally-ball:%1").arg(radius), pieces.ball, Cartoon3D::sphereBounds(QPointF(0, 0), radius),
        [&](QPainter& p) { Cartoon3D::drawSphere(p, QPointF(0, 0), argb(0xFFFACC15), radius); });
    // Restoring drops the court clip taken before the pieces were drawn.
    painter.restore();
}

} // namespace tavlorin::families
