// The target aim field.
#include "games/families/target_aim/ui/target_aim_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin::families {
namespace {
    constexpr double aspect = 0.85;
    constexpr double lineGap = 10;
    constexpr double fieldRadius = 18;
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

void TargetAimView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TargetAimEngine& engine = *engine_;
    const QRectF content = contentRect();
    // The line's arrows come from a fallback font, slow to draw on every paint: it is drawn once per change.
    const QString text = hudText();
    const QRectF line(content.left(), content.top(), content.width(), QFontMetricsF(hudFont()).height());
    hud_.paint(painter, line, qHash(text), [&](QPainter& p) {
        p.setFont(hudFont());
        p.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
        p.drawText(line, Qt::AlignCenter, text);
    });

    const QRectF field = fieldRect();
    // The field changes only with a shot or a new target.
    const quint64 key = qHashMulti(0, engine.targetX(), engine.targetY(), engine.lastShotX().value_or(-1),
        engine.lastShotY().value_or(-1), engine.shotsLeft());
    backdrop_.paint(painter, field, key, [&](QPainter& p) {
        paintArena(p, field, fieldRadius, fieldLook(config_));
        p.setClipPath(roundedRectPath(field, fieldRadius));
        Cartoon3D::drawBullseyeTarget(p, pointOf(engine.targetX(), engine.targetY()), argb(config_.accentColor),
            0.2 * field.width());
        if (engine.lastShotX() && engine.lastShotY()) {
            const QPointF shot = pointOf(*engine.lastShotX(), *engine.lastShotY());
            Cartoon3D::drawStarburst(p, shot, 18);
            Cartoon3D::drawSphere(p, shot, argb(0xFFEF4444), 7.5);
        }
        p.setClipping(false);
        p.setPen(QPen(withOpacity(QColor::fromRgba(ink::dark), 0.35), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRectPath(field.adjusted(1, 1, -1, -1), fieldRadius - 1));
    });
}

void TargetAimView::mousePressEvent(QMouseEvent* event)
{
    const QRectF field = fieldRect();
    if (event->button() != Qt::LeftButton || !field.contains(event->position()))
        return;
    engine_->shoot((event->position().x() - field.left()) / field.width(),
        (event->position().y() - field.top()) / field.height());
    reportMove(engine_->score(), engine_->won(), engine_->lost());
}

} // namespace tavlorin::families
