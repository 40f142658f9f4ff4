// The pills and framed boards of the smaller arcade games.
#include "games/common/ui/arcade_hud.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QIcon>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavlorin {
namespace {

QFont pillFont()
{
    return cartoonFont(15, QFont::ExtraBold);
}
constexpr double pillGap = 10;

SurfaceStyle pillStyle(const QColor& color)
{
    SurfaceStyle style;
    style.color = color;
    return style;
}

} // namespace

void reportGain(GameSessionController& session, qint64 score)
{
    // The score is compared with the value held before this update, so the check has to come
    // before updateScore.
    if (score <= session.score())
        session.audio().playMerge();
    session.updateScore(score);
}

double arcadePillRowHeight()
{
    const SurfaceStyle style;
    // The font's line height plus the default style's top and bottom padding, rounded up to a
    // whole pixel: a 20.4-pixel line with 8 + 8 padding gives 37.
    return std::ceil(QFontMetricsF(pillFont()).height() + style.padding.top() + style.padding.bottom());
}

const QIcon& arcadeGlyph(const QString& name)
{
    // Filled on first use with one entry per name and never emptied; std::map keeps each element
    // in place as others are inserted, so the returned reference stays valid for the program's
    // life.
    static std::map<QString, QIcon> glyphs;
    auto found = glyphs.find(name);
    if (found == glyphs.end())
        found = glyphs.emplace(name, QIcon(materialIcon(name, 48, Qt::black, 1.0))).first;
    return found->second;
}

QRect arcadePillRowArea(double width)
{
    // Starts 2 pixels above arcadeHudTop and reaches 10 below the row's height to take in outlines
    // and shadows; toAlignedRect rounds outward to whole pixels.
    return QRectF(0, arcadeHudTop - 2, width, arcadePillRowHeight() + 10).toAlignedRect();
}

double paintArcadePills(QPainter& painter, double width, double top, const std::vector<ArcadePill>& pills)
{
    const SurfaceStyle plain;
    const double height = arcadePillRowHeight();
    std::vector<double> widths;
    // Starting one gap below zero makes n pills add only n − 1 gaps: widths 60 and 80 give −10 +
    // 70 + 90 = 150.
    double total = -pillGap;
    for (const ArcadePill& pill : pills) {
        widths.push_back(
            std::ceil(textWidth(pillFont(), pill.text) + plain.padding.left() + plain.padding.right()));
        total += widths.back() + pillGap;
    }
    // Centres the row: across 300 pixels, that 150-wide row starts at 75. With no pills the total
    // stays −10 and the loop draws nothing, but a bottom is still returned.
    double x = std::round((width - total) / 2);
    // save and restore keep the font and pen set here out of the caller's painter.
    painter.save();
    painter.setFont(pillFont());
    for (std::size_t i = 0; i < pills.size(); ++i) {
        const QRectF shape(x, top, widths[i], height);
        // Each pill takes the default style with only its own colour, so its padding matches what
        // its width and the row height were measured with.
        const SurfaceStyle style = pillStyle(pills[i].color);
        paintCartoonSurface(painter, shape, style, false);
        painter.setPen(inkQColor);
        // The text is centred inside the padding, clear of the pill's rounded edge.
        painter.drawText(shape.marginsRemoved(style.padding), Qt::AlignCenter, pills[i].text);
        x += widths[i] + pillGap;
    }
    painter.restore();
    // The returned bottom includes the default surface depth, not just the row height.
    return top + height + plain.depth;
}

QRectF fitAspect(const QRectF& space, double aspect, double maxWidth, double maxHeight)
{
    // The width is bounded directly and through each height times `aspect`: space 400×300 at
    // aspect 2 gives min(400, 600) = 400, then a height of 200, centred.
    double width = std::min({ space.width(), maxWidth, space.height() * aspect, maxHeight * aspect });
    // Negative space gives an empty box, and flooring keeps the box inside the space.
    width = std::floor(std::max(0.0, width));
    const double height = std::floor(width / aspect);
    return { QPointF(std::round(space.center().x() - width / 2), std::round(space.center().y() - height / 2)),
        QSizeF(width, height) };
}

namespace {
// The frame's width on each side, measured on the board's own layout so it never drifts from it.
double frameInset(const BoardStyle& style)
{
    // A large square with the padding left empty ({}), so the content's left edge is the frame's
    // width alone.
    const QRectF probe(0, 0, 1000, 1000);
    return cartoonBoardContent(probe, BoardStyle { style.frameColor, style.surfaceColor, {}, style.radius })
        .left();
}
}

QMarginsF boardFrameMargins(const BoardStyle& style)
{
    const double inset = frameInset(style);
    // The shadow is added only below, the same boardShadow the cache's area reserves under the
    // shape.
    return style.padding + QMarginsF(inset, inset, inset, inset + boardShadow);
}

namespace {
QRectF boardShape(const QRectF& field, const BoardStyle& style)
{
    const double inset = frameInset(style);
    // Unlike boardFrameMargins, this has no shadow: it is the outline the board itself is painted
    // on.
    return field.marginsAdded(style.padding + QMarginsF(inset, inset, inset, inset));
}

void paintClipped(
    QPainter& painter, const QRectF& field, double clipRadius, const std::function<void(QPainter&)>& paint)
{
    // An empty function leaves the painter untouched, so an absent backdrop or field costs
    // nothing.
    if (!paint)
        return;
    painter.save();
    // IntersectClip keeps any clip the caller set, and restore then drops both this clip and the
    // translation.
    painter.setClipPath(roundedRectPath(field, clipRadius), Qt::IntersectClip);
    painter.translate(field.topLeft());
    paint(painter);
    painter.restore();
}
} // namespace

void FramedBoardCache::paint(QPainter& painter, const QRectF& field, const BoardStyle& style,
    double clipRadius, bool dark, const std::function<void(QPainter&)>& paintBackdrop)
{
    const QRectF shape = boardShape(field, style);
    // The shape with its outline and shadow, on whole pixels around the field (which lies on whole pixels).
    const QRectF area = shape.adjusted(-2, -2, 2, boardShadow + 2);
    // Flooring the corner and taking the ceiling of the far edges rounds the area outward, so the
    // pixmap keeps the whole outline and shadow.
    const QPointF corner(std::floor(area.left()), std::floor(area.top()));
    const QSizeF size(std::ceil(area.right()) - corner.x(), std::ceil(area.bottom()) - corner.y());
    const qreal ratio = painterPixelRatio(painter);
    // The picture is rebuilt only when size, pixel ratio or theme change; the field's position,
    // the style, clipRadius and the backdrop are not compared, so at the same size a new style or
    // backdrop keeps the old picture.
    if (pixmap_.isNull() || size_ != size || ratio_ != ratio || dark_ != dark) {
        // The pixmap gets logical size × ratio device pixels, and setting its ratio makes
        // drawPixmap place it at logical size.
        pixmap_ = QPixmap((size * ratio).toSize());
        pixmap_.setDevicePixelRatio(ratio);
        pixmap_.fill(Qt::transparent);
        QPainter cache(&pixmap_);
        cache.setRenderHint(QPainter::Antialiasing);
        // Shifts the painter so the area's corner lands at the pixmap's origin, letting shape and
        // field be given in the caller's coordinates.
        cache.translate(-corner);
        paintCartoonBoard(cache, shape, style, dark);
        paintClipped(cache, field, clipRadius, paintBackdrop);
        size_ = size;
        ratio_ = ratio;
        dark_ = dark;
    }
    painter.drawPixmap(corner, pixmap_);
}

void paintFramedField(QPainter& painter, const QRectF& field, const BoardStyle& style, double clipRadius,
    bool dark, const std::function<void(QPainter&)>& paintField, FramedBoardCache* cache,
    const std::function<void(QPainter&)>& paintBackdrop)
{
    // With a cache the frame and backdrop come from its pixmap; without one they are painted
    // directly on every call.
    if (cache) {
        cache->paint(painter, field, style, clipRadius, dark, paintBackdrop);
    } else {
        paintCartoonBoard(painter, boardShape(field, style), style, dark);
        paintClipped(painter, field, clipRadius, paintBackdrop);
    }
    // The field is painted on every call, after the frame and backdrop and so above them.
    paintClipped(painter, field, clipRadius, paintField);
}

} // namespace tavlorin
