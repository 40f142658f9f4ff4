// Painting fruit merge.
#include "games/fruit_merge/ui/fruit_merge_painter.h"

#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QVarLengthArray>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // A sprite's box around the fruit's centre, in radii: the sphere's outline and its ground shadow.
    constexpr double spriteHalf = 1.2;

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

FruitMergeIcon::FruitMergeIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF22C55E), QColor::fromRgba(0xFFF59E0B), size, parent)
{
}

void FruitMergeIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // Every size follows a 44-unit design grid: an 88-pixel tile gives a unit of 2, so the outer
    // circle is 54.56 pixels wide.
    const double unit = tile.width() / 44;
    const double group = 27.28 * unit;
    const QRectF box(tile.center() - QPointF(group, group) / 2, QSizeF(group, group));
    // save and restore keep the antialiasing, pen and brush from leaking to the tile's other
    // painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF15803D));
    painter.drawEllipse(box);
    const double red = 21.12 * unit;
    painter.setBrush(QColor::fromRgba(0xFFEF4444));
    painter.drawEllipse(QRectF(box.center() - QPointF(red, red) / 2, QSizeF(red, red)));
    const double shine = 5.28 * unit;
    painter.setBrush(withOpacity(Qt::white, 0.7));
    // The shine is placed from the outer circle's top-left corner, not from the centre.
    painter.drawEllipse(QRectF(box.left() + 14.96 * unit, box.top() + 12.32 * unit, shine, shine));
    painter.restore();
}

const FruitLook& fruitLook(int tier)
{
    static constexpr std::array<FruitLook, FruitMergeEngine::tierCount> looks { {
#include "fruit_merge_looks.inc"
    } };
    // Clamped like FruitMergeEngine::tier, so a tier out of range gets the look of the nearest
    // end.
    return looks[std::size_t(std::clamp(tier, 0, FruitMergeEngine::tierCount - 1))];
}

// ---- layout ----------------------------------------------------------------------------------------------

double FruitMergeLayout::scale() const { return jar.height() / FruitMergeEngine::height; }

FruitMergeLayout FruitMergeLayout::at(QSizeF size, double worldWidth, double pillWidth, double pillHeight)
{
    FruitMergeLayout layout;
    layout.pill = QRectF(size.width() / 2 - pillWidth / 2, topPadding, pillWidth, pillHeight);
    // The frame's insets around the content, its shadow included, measured once on a large board.
    const QRectF probe(0, 0, 1000, 1000);
    // The probe's height is cut by the shadow, so the bottom inset measured against the whole
    // probe includes the shadow.
    const QRectF content = cartoonBoardContent(probe.adjusted(0, 0, 0, -boardShadow), BoardStyle {});
    const QMarginsF frame(content.left(), content.top(), probe.right() - content.right(),
        probe.bottom() - content.bottom());
    const QRectF room(sidePadding, layout.pill.bottom() + pillGap, size.width() - 2 * sidePadding,
        size.height() - bottomPadding - layout.pill.bottom() - pillGap);
    const double aspect = worldWidth / FruitMergeEngine::height;
    // Clamped at zero so a window smaller than the frame gives an empty jar rather than a negative
    // one.
    const double roomW = std::max(0.0, room.width() - frame.left() - frame.right());
    const double roomH = std::max(0.0, room.height() - frame.top() - frame.bottom());
    // The jar keeps the world's aspect and fits whichever side limits it: with an aspect of 0.75,
    // roomW 300 and roomH 500, jarW = min(300, 375) = 300 and jarH = 400.
    const double jarW = std::min(roomW, roomH * aspect), jarH = jarW / aspect;
    // The framed jar is centred in the room, and the jar is then offset by the frame's left and
    // top insets.
    layout.jar = QRectF(room.center().x() - (jarW + frame.left() + frame.right()) / 2 + frame.left(),
        room.top() + (room.height() - jarH - frame.top() - frame.bottom()) / 2 + frame.top(), jarW, jarH);
    layout.board = layout.jar.marginsAdded(frame);
    return layout;
}

// ---- jar ---------------------------------------------------------------------------------------------------

void paintFruit(QPainter& painter, QPointF centre, int tier, double rho)
{
    SphereOptions options;
    options.shadowScale = 0.75;
    Cartoon3D::drawSphere(painter, centre, QColor::fromRgba(fruitLook(tier).color), rho, options);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ink::dark));
    // Eyes never shrink below 1.6 pixels: rho 30 gives 2.7, rho 10 gives 1.6.
    const double eye = std::max(1.6, 0.09 * rho);
    for (const double side : { -1.0, 1.0 })
        painter.drawEllipse(QPointF(centre.x() + side * 0.24 * rho, centre.y() - 0.02 * rho), eye, eye);
    painter.restore();
}

QColor FruitMergePainter::dangerLineColor(const QColor& outline, double dangerProgress)
{
    // The line is already 35% of the way to the fixed colour at zero danger; at progress 0.5 the
    // blend is 0.675.
    return lerpColor(outline, QColor::fromRgba(0xFFF44336), std::clamp(0.35 + 0.65 * dangerProgress, 0.0, 1.0));
}

const QImage& FruitMergePainter::fruitSprite(int tier, double scale, qreal ratio)
{
    // All tiers are drawn together when the scale changes, so a first merge into a new tier costs no frame.
    if (spriteScale_ != scale || spriteRatio_ != ratio) {
        for (int t = 0; t < FruitMergeEngine::tierCount; ++t) {
            const double rho = FruitMergeEngine::radiusOf(t) * scale;
            // The sprite spans 1.2 radii each way plus 4 pixels: rho 20 at ratio 2 gives a 52-unit
            // side, 104 pixels.
            const double side = 2 * spriteHalf * rho + 4;
            const int pixels = int(std::ceil(side * ratio));
            QImage& image = sprites_[std::size_t(t)];
            image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            paintFruit(p, QPointF(pixels / ratio / 2, pixels / ratio / 2), t, rho);
        }
        spriteScale_ = scale;
        spriteRatio_ = ratio;
    }
    return sprites_[std::size_t(std::clamp(tier, 0, FruitMergeEngine::tierCount - 1))];
}

const QImage& FruitMergePainter::background(QSizeF size, qreal ratio, const QColor& behind)
{
    const QSize pixels = (size * ratio).toSize();
    // Rebuilt only when the pixel size, ratio or surround colour changes. The image is opaque, so
    // `behind` fills the corners outside the rounded rectangle.
    if (background_.size() != pixels || background_.devicePixelRatio() != ratio || backgroundBehind_ != behind) {
        background_ = QImage(pixels, QImage::Format_RGB32);
        background_.setDevicePixelRatio(ratio);
        background_.fill(behind);
        backgroundBehind_ = behind;
        QPainter p(&background_);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), size);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, QColor::fromRgba(0xFFFFFBEB));
        fill.setColorAt(1, QColor::fromRgba(0xFFFEF3C7));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(roundedRectPath(box, 16));
        // A soft highlight stripe from 4% to 9% of the width.
        p.fillRect(QRectF(0.04 * size.width(), 0, 0.05 * size.width(), size.height()), withOpacity(Qt::white, 0.35));
    }
    return background_;
}

QRectF FruitMergePainter::fruitArea(const QRectF& jar, double worldWidth, int tier, double x, double y)
{
    const double sx = jar.width() / worldWidth, sy = jar.height() / FruitMergeEngine::height;
    // The sprite's side rounded up to whole device pixels, and a pixel for its smoothed edge when it lands
    // between pixels.
    const double half = spriteHalf * FruitMergeEngine::radiusOf(tier) * sx + 2 + 1;
    const QPointF centre(jar.left() + x * sx, jar.top() + y * sy);
    return QRectF(centre - QPointF(half, half), QSizeF(2 * half, 2 * half)) & jar;
}

QRectF FruitMergePainter::aimArea(const QRectF& jar, double worldWidth, const FruitAim& aim)
{
    const double sx = jar.width() / worldWidth, sy = jar.height() / FruitMergeEngine::height;
    const double x = jar.left() + aim.x * sx;
    // The guide strip runs from the drop height down past the jar, and the final intersection cuts
    // it at the jar's bottom.
    const QRectF guide(x - 2, jar.top() + FruitMergeEngine::dropY * sy - 2, 4, jar.height());
    return (guide | fruitArea(jar, worldWidth, aim.tier, aim.x, FruitMergeEngine::dropY)) & jar;
}

QRectF FruitMergePainter::dangerLineArea(const QRectF& jar)
{
    const double y = jar.top() + FruitMergeEngine::dangerLineY * jar.height() / FruitMergeEngine::height;
    // A 4-pixel band centred on the line, matching its 2-pixel stroke with room for antialiasing.
    return QRectF(jar.left(), y - 2, jar.width(), 4) & jar;
}

void FruitMergePainter::paint(QPainter& painter, const QRectF& jar, const FruitMergeEngine& engine,
    std::optional<FruitAim> aim, const QColor& outline, const QColor& behind, const QRegion& exposed)
{
    if (jar.width() <= 0 || jar.height() <= 0)
        return;
    const qreal ratio = painterPixelRatio(painter);
    const double sx = jar.width() / engine.world().width, sy = jar.height() / FruitMergeEngine::height;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // On a whole device pixel: drawn between pixels, a repaint clipped to a few rectangles rounds the image's
    // place otherwise than a whole one and leaves a seam along the jar's wall.
    const auto onDevicePixel = [ratio](QPointF at) {
        return QPointF(std::round(at.x() * ratio) / ratio, std::round(at.y() * ratio) / ratio);
    };
    painter.drawImage(onDevicePixel(jar.topLeft()), background(jar.size(), ratio, behind));
    // Clipped to the jar and shifted to its corner, so world positions times sx and sy give local
    // coordinates.
    painter.setClipRect(jar);
    painter.translate(jar.topLeft());

    // The dashes are drawn only when the exposed region touches their band.
    if (exposed.intersects(dangerLineArea(jar).toAlignedRect())) {
        const double lineY = FruitMergeEngine::dangerLineY * sy;
        QVarLengthArray<QLineF, 64> dashes;
        // Dashes run from 8 to width - 8, and the last one is cut at that edge.
        for (double x = 8; x < jar.width() - 8; x += dashPeriod)
            dashes.append(QLineF(QPointF(x, lineY), QPointF(std::min(x + dashLength, jar.width() - 8), lineY)));
        painter.setPen(QPen(dangerLineColor(outline, engine.dangerProgress()), 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(dashes.data(), int(dashes.size()));
    }

    const auto drawSprite = [&](int tier, QPointF centre) {
        // Sprites are keyed by sx alone; the layout keeps the jar at the world's aspect, so sx and
        // sy agree.
        const QImage& sprite = fruitSprite(tier, sx, ratio);
        const double half = sprite.width() / ratio / 2;
        painter.drawImage(QPointF(centre.x() - half, centre.y() - half), sprite);
    };
    if (aim) {
        const double x = aim->x * sx;
        painter.setPen(QPen(withOpacity(outline, 0.45), 1.5));
        painter.drawLine(QPointF(x, FruitMergeEngine::dropY * sy), QPointF(x, jar.height()));
        drawSprite(aim->tier, QPointF(x, FruitMergeEngine::dropY * sy));
    }
    // Bodies are drawn in vector order, so merged fruit, appended last, appear above older ones.
    for (const FruitBody& body : engine.bodies())
        drawSprite(body.tier, QPointF(body.x * sx, body.y * sy));

    // With clipping off, the outline is drawn after the fruit and covers any sprite edge at the
    // wall.
    painter.setClipping(false);
    painter.setPen(QPen(outline, 2.5));
    painter.setBrush(Qt::NoBrush);
    // The 2.5-pixel stroke is inset by half its width so it lies wholly inside the jar's
    // rectangle.
    painter.drawPath(roundedRectPath(QRectF(QPointF(0, 0), jar.size()).adjusted(1.25, 1.25, -1.25, -1.25), 18));
    painter.restore();
}

} // namespace tavlorin
