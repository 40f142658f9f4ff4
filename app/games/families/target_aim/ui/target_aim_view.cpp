// The target aim field.
#include "games/families/target_aim/ui/target_aim_view.h"

#include "games/common/ui/moving_area.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double aspect = 0.85;
    constexpr double lineGap = 10;
    constexpr double fieldRadius = 18;
    constexpr double rimWidth = 2; // the field's own rim
    constexpr double rimPen = 1.3; // half the target's rim pen
    constexpr double shotBurst = 18, shotBall = 7.5;
    QRectF insideRim(const QRectF& field) { return field.adjusted(rimWidth, rimWidth, -rimWidth, -rimWidth); }
    QFont hudFont() { return cartoonFont(15, QFont::Bold); }

    ArenaLook fieldLook(const TargetAimConfig& config)
    {
        const QColor sky = argb(config.fieldColor);
        return { argb(0xFF16A34A), argb(0xFF86EFAC), shiftLightness(sky, 0.1, 0.15, 0.92),
            shiftLightness(sky, -0.14, 0.1, 0.85), 0.56, { .isGrass = true } };
    }
}

TargetAimView::TargetAimView(const GameBuildContext& context, GameSessionController& session, TargetAimConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<TargetAimEngine>(targetAimForLevel(config_, sessionLevel()), seed());
    start();
}

QRectF TargetAimView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 420, 520); }

QRectF TargetAimView::fieldRect() const
{
    const QRectF content = contentRect();
    const double line = QFontMetricsF(hudFont()).height();
    const QRectF area = content.adjusted(0, line + lineGap, 0, 0);
    return fitAspect(area, aspect, 1);
}

QPointF TargetAimView::pointOf(double x, double y) const
{
    const QRectF field = fieldRect();
    return { field.left() + x * field.width(), field.top() + y * field.height() };
}

QString TargetAimView::hudText() const
{
    const TargetAimEngine& engine = *engine_;
    const QString dot = QStringLiteral(" \u2022 ");
    return l10n::toQString(texts().hudRound()) + QStringLiteral(": ") + QString::number(engine.shotsLeft()) + dot
        + l10n::toQString(texts().hudWind()) + QStringLiteral(": ") + QString::fromStdString(windText(engine.wind())) + dot
        + l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore);
}

QRectF TargetAimView::hudRect() const
{
    const QRectF content = contentRect();
    return QRectF(content.left(), content.top(), content.width(), QFontMetricsF(hudFont()).height());
}

double TargetAimView::targetRadius() const { return 0.2 * fieldRect().width(); }

QRegion TargetAimView::shotArea() const
{
    const TargetAimEngine& engine = *engine_;
    const QPointF target = pointOf(engine.targetX(), engine.targetY());
    const double r = targetRadius();
    // The rim's pen reaches past the face; the ground shadow and the face's dark edge below it hang lower.
    QRegion area = paintedBox(QRectF(target.x() - r - rimPen, target.y() - r - rimPen, 2 * (r + rimPen),
        r + rimPen + std::max({ r + rimPen, r + 5, 1.145 * r })));
    if (engine.lastShotX() && engine.lastShotY()) {
        const QPointF shot = pointOf(*engine.lastShotX(), *engine.lastShotY());
        const double reach = shotBurst + 1.5; // the rays' round caps
        area += paintedBox(QRectF(shot.x() - reach, shot.y() - reach, 2 * reach, 2 * reach)
                               .united(Cartoon3D::sphereBounds(shot, shotBall)));
    }
    return area.intersected(paintedBox(insideRim(fieldRect())));
}

void TargetAimView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TargetAimEngine& engine = *engine_;
    // The line's arrows come from a fallback font, slow to draw on every paint: it is drawn once per change.
    const QString text = hudText();
    const QRectF line = hudRect();
    hud_.paint(painter, line, qHash(text), [&](QPainter& p) {
        p.setFont(hudFont());
        p.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
        p.drawText(line, Qt::AlignCenter, text);
    });

    // The grass and its rim stay as they are for the whole round; a shot repaints only the targets and the
    // marks it moved, which lie inside the rim.
    const QRectF field = fieldRect();
    backdrop_.paint(painter, field, 0, [&](QPainter& p) {
        paintArena(p, field, fieldRadius, fieldLook(config_));
        p.setPen(QPen(withOpacity(QColor::fromRgba(ink::dark), 0.35), rimWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRectPath(field.adjusted(rimWidth / 2, rimWidth / 2, -rimWidth / 2, -rimWidth / 2), fieldRadius - rimWidth / 2));
    });
    if (event->region().intersects(shotArea())) {
        painter.save();
        painter.setClipPath(roundedRectPath(insideRim(field), fieldRadius - rimWidth), Qt::IntersectClip);
        Cartoon3D::drawBullseyeTarget(painter, pointOf(engine.targetX(), engine.targetY()), argb(config_.accentColor),
            targetRadius());
        if (engine.lastShotX() && engine.lastShotY()) {
            const QPointF shot = pointOf(*engine.lastShotX(), *engine.lastShotY());
            Cartoon3D::drawStarburst(painter, shot, shotBurst);
            Cartoon3D::drawSphere(painter, shot, argb(0xFFEF4444), shotBall);
        }
        painter.restore();
    }
}

void TargetAimView::mousePressEvent(QMouseEvent* event)
{
    const QRectF field = fieldRect();
    if (event->button() != Qt::LeftButton || !field.contains(event->position()))
        return;
    const QRegion before = shotArea();
    engine_->shoot((event->position().x() - field.left()) / field.width(),
        (event->position().y() - field.top()) / field.height());
    reportMove(engine_->score(), engine_->won(), engine_->lost(), before + shotArea() + hudRect().toAlignedRect());
}

} // namespace tavlorin::families
