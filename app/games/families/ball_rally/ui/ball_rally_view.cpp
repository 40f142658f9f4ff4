// The ball rally court.
#include "games/families/ball_rally/ui/ball_rally_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double lineGap = 10;
    constexpr double courtRadius = 18;
    QFont hudFont() { return cartoonFont(17, QFont::Bold); }
}

BallRallyView::BallRallyView(const GameBuildContext& context, GameSessionController& session, BallRallyConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<BallRallyEngine>(ballRallyForLevel(config_, sessionLevel()), seed());
    start();
    startFrameSteps(16, [this] { tick(); });
}

QRectF BallRallyView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 360, 500); }

QRectF BallRallyView::courtRect() const
{
    const QRectF area = contentRect().adjusted(0, QFontMetricsF(hudFont()).height() + lineGap, 0, 0);
    return fitAspect(area, BallRallyEngine::width, BallRallyEngine::height);
}

QPointF BallRallyView::pointOf(double x, double y) const
{
    const QRectF court = courtRect();
    return { court.left() + x * court.width() / BallRallyEngine::width, court.top() + y * court.height() / BallRallyEngine::height };
}

QString BallRallyView::hudText() const
{
    const BallRallyEngine& engine = *engine_;
    return l10n::toQString(texts().hudYou()) + ' ' + QString::number(engine.playerPoints()) + QStringLiteral(" - ")
        + QString::number(engine.aiPoints()) + ' ' + l10n::toQString(texts().hudAi()) + QStringLiteral(" (")
        + l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetPoints) + ')';
}

void BallRallyView::tick()
{
    engine_->step();
    reportMove(engine_->score(), engine_->won(), engine_->lost());
}

void BallRallyView::follow(QPointF point)
{
    const QRectF court = courtRect();
    if (court.width() <= 0)
        return;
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
    FamilyView::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && courtRect().contains(event->position()))
        follow(event->position());
}

void BallRallyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BallRallyEngine& engine = *engine_;
    const QRectF content = contentRect();
    const QString text = hudText();
    const QRectF line(content.left(), content.top(), content.width(), QFontMetricsF(hudFont()).height());
    hud_.paint(painter, line, qHash(text), [&](QPainter& p) {
        p.setFont(hudFont());
        p.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
        p.drawText(line, Qt::AlignCenter, text);
    });

    const QRectF court = courtRect();
    const QPainterPath shape = roundedRectPath(court, courtRadius);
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
        const double circle = 0.16 * court.width();
        p.drawEllipse(court.center(), circle, circle);
    });
    painter.save();
    painter.setClipPath(shape);

    const double sx = court.width() / BallRallyEngine::width, sy = court.height() / BallRallyEngine::height;
    const auto paddle = [&](double x, double y, const QColor& color) {
        const QPointF centre = pointOf(x, y);
        const QSizeF size(BallRallyEngine::paddleWidth * sx, BallRallyEngine::paddleHeight * sy);
        Cartoon3D::drawExtrudedBox(painter, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), color, 4, 8);
    };
    paddle(engine.aiX(), BallRallyEngine::aiY, argb(0xFFEF4444));
    paddle(engine.playerX(), BallRallyEngine::playerY, argb(config_.accentColor));
    Cartoon3D::drawSphere(painter, pointOf(engine.ballX(), engine.ballY()), argb(0xFFFACC15), BallRallyEngine::ballRadius * sx);
    painter.restore();
}

} // namespace tavlorin::families
