// The target aim field.
#include "games/families/target_aim/ui/target_aim_view.h"

#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/shown_parts.h"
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

    // What a target of `radius` about the origin covers: its rim's pen reaches past the face, the ground
    // shadow and the face's dark edge below it hang lower.
    QRectF targetReach(double radius)
    {
        const double r = radius + rimPen;
        return QRectF(-r, -r, 2 * r, r + std::max({ r, radius + 5, 1.145 * radius }));
    }

    // What a shot's mark about the origin covers: the rays with their round caps, and the ball's shadow.
    QRectF shotReach()
    {
        const double reach = shotBurst + 1.5;
        return QRectF(-reach, -reach, 2 * reach, 2 * reach).united(Cartoon3D::sphereBounds(QPointF(0, 0), shotBall));
    }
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
    setFocusPolicy(Qt::StrongFocus);
    start();
}

void TargetAimView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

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

QPointF TargetAimView::aimFractions(games::GridCell cell)
{
    return { (cell.col + 0.5) / aimSteps, (cell.row + 0.5) / aimSteps };
}

// A round ring about the aimed point, as wide as the bullseye drawn.
QRectF TargetAimView::aimRing(games::GridCell cell) const
{
    const QPointF fractions = aimFractions(cell);
    const double radius = 0.3 * targetRadius();
    return QRectF(pointOf(fractions.x(), fractions.y()) - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

QRegion TargetAimView::shotArea() const
{
    const TargetAimEngine& engine = *engine_;
    QRegion area = paintedBox(targetReach(targetRadius()).translated(pointOf(engine.targetX(), engine.targetY())));
    if (engine.lastShotX() && engine.lastShotY())
        area += paintedBox(shotReach().translated(pointOf(*engine.lastShotX(), *engine.lastShotY())));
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
        // Both are copied from pictures made once: the target's rings and gradients cost a frame's worth at a
        // large size.
        const double radius = targetRadius();
        drawSprite(painter, QStringLiteral("target_aim_target:%1:%2").arg(config_.accentColor, 8, 16).arg(radius, 0, 'f', 3),
            pointOf(engine.targetX(), engine.targetY()), targetReach(radius), [&](QPainter& p) {
                Cartoon3D::drawBullseyeTarget(p, QPointF(0, 0), argb(config_.accentColor), radius);
            });
        if (engine.lastShotX() && engine.lastShotY()) {
            drawSprite(painter, QStringLiteral("target_aim_shot"), pointOf(*engine.lastShotX(), *engine.lastShotY()),
                shotReach(), [](QPainter& p) {
                    Cartoon3D::drawStarburst(p, QPointF(0, 0), shotBurst);
                    Cartoon3D::drawSphere(p, QPointF(0, 0), argb(0xFFEF4444), shotBall);
                });
        }
        painter.restore();
    }
    if (aim_) {
        const QRectF ring = aimRing(*aim_);
        paintCellCursor(painter, ring, ring.width() / 2);
    }
}

void TargetAimView::mousePressEvent(QMouseEvent* event)
{
    const QRectF field = fieldRect();
    if (event->button() != Qt::LeftButton || !field.contains(event->position()))
        return;
    shootAt((event->position().x() - field.left()) / field.width(), (event->position().y() - field.top()) / field.height());
}

void TargetAimView::keyPressEvent(QKeyEvent* event)
{
    const auto ring = [this](games::GridCell at) { return cellCursorReach(aimRing(at)); };
    const auto shoot = [this](games::GridCell at) {
        const QPointF fractions = aimFractions(at);
        shootAt(fractions.x(), fractions.y());
    };
    if (!playCellKey(*this, aim_, *event, aimSteps, aimSteps, ring, shoot))
        FamilyView::keyPressEvent(event);
}

void TargetAimView::shootAt(double x, double y)
{
    // The aim ring stays where it is, over whatever the shot repainted.
    const QRegion before = shotArea();
    engine_->shoot(x, y);
    QRegion changed = before + shotArea() + hudRect().toAlignedRect();
    if (aim_)
        changed += cellCursorReach(aimRing(*aim_));
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

} // namespace tavlorin::families
