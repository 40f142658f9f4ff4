// Colours and small drawing helpers of the cartoon look: outlines, hard shadows, shades and pills.
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/device_scale.h"

#include <QtCore/QHash>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtGui/QRawFont>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavlorin {

QColor withOpacity(QColor color, double opacity)
{
    // Out-of-range opacities are clamped: 1.4 gives opaque and -0.2 transparent.
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor shiftLightness(const QColor& color, double delta, double lo, double hi)
{
    // Works in HSL so hue, saturation and alpha stay. Lightness 0.5 with delta 0.24 and hi 0.96
    // becomes 0.74; the result is returned as an RGB colour.
    const QColor hsl = color.toHsl();
    const double lightness = std::clamp(double(hsl.lightnessF()) + delta, lo, hi);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness), hsl.alphaF()).toRgb();
}

double relativeLuminance(const QColor& color)
{
    // Each sRGB channel is linearised (straight division below 0.03928, a power curve above)
    // before weighting. White gives 1 and black 0.
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor lerpColor(const QColor& from, const QColor& to, double t)
{
    // Linear per channel; t is not clamped, so values outside 0..1 go past either colour.
    auto mix = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
        mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Argument order does not matter. White and black give 1.05 / 0.05 = 21; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& ink, const QColor& background, double minRatio)
{
    if (contrastRatio(ink, background) >= minRatio)
        return ink;
    // Towards whichever end of the lightness scale the background is farther from, in small steps so the
    // colour keeps as much of itself as it can.
    const bool lighten = relativeLuminance(background) < 0.18;
    const QColor hsl = ink.toHsl();
    QColor candidate = ink;
    // Each step moves lightness by 0.02 from the ink's own. Fifty steps cover the whole scale: ink
    // at 0.6 on white tries 0.58, 0.56 and so on. If no step reaches minRatio, the last candidate,
    // clamped to 0 or 1 lightness, is returned.
    for (int step = 1; step <= 50; ++step) {
        const double lightness = std::clamp(hsl.lightnessF() + (lighten ? 0.02 : -0.02) * step, 0.0, 1.0);
        candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness), ink.alphaF()).toRgb();
        if (contrastRatio(candidate, background) >= minRatio)
            break;
    }
    return candidate;
}

QPainterPath roundedRectPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    // A radius of 999 on a 40×12 rect becomes 6, a pill. A zero or negative radius, or an empty
    // rect, gives a plain rectangle.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    if (r <= 0)
        path.addRect(rect);
    else
        path.addRoundedRect(rect, r, r);
    return path;
}

void paintCartoonShape(QPainter& painter, const CartoonShape& shape)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The shadow is the same shape moved depth down; the fill then covers all of it but the lower
    // strip.
    if (shape.depth > 0) {
        painter.setBrush(shape.shadow);
        painter.drawPath(roundedRectPath(shape.rect.translated(0, shape.depth), shape.radius));
    }
    painter.setBrush(shape.fill);
    painter.drawPath(roundedRectPath(shape.rect, shape.radius));
    if (shape.borderWidth > 0) {
        // Inside the edge: the stroke's centre line runs half a width in from the shape.
        const double half = shape.borderWidth / 2.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(shape.border, shape.borderWidth));
        // The radius shrinks by the half width from the already-limited radius, keeping the
        // outline concentric. For a 100×40 pill with border 4, the inset rect is 96×36 with radius
        // min(999, 20) - 2 = 18, still a pill.
        painter.drawPath(roundedRectPath(shape.rect.adjusted(half, half, -half, -half),
            std::max(0.0, std::min(shape.radius, std::min(shape.rect.width(), shape.rect.height()) / 2) - half)));
    }
    painter.restore();
}

namespace {
    // Three box blurs come close to a Gaussian; the image is small, so plain loops are quick enough once the
    // pixels are reached through one pointer (a scanLine call per pixel cost a lifted card's first frame
    // milliseconds).
    void boxBlurAlpha(QImage& image, int radius)
    {
        if (radius <= 0)
            return;
        // Indexes the bits one byte per pixel, which fits the Format_Alpha8 image softShadow
        // passes.
        const int w = image.width(), h = image.height();
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        // One buffer, sized for the longest row or column, is reused by every pass.
        std::vector<int> line(std::max(w, h));
        auto pass = [&](bool horizontal) {
            const int outer = horizontal ? h : w, inner = horizontal ? w : h;
            for (int o = 0; o < outer; ++o) {
                auto at = [&](int i) -> uchar& {
                    return horizontal ? bits[o * stride + i] : bits[i * stride + o];
                };
                // The row or column is copied first because writing in place would feed blurred
                // values back into the running sum.
                for (int i = 0; i < inner; ++i)
                    line[i] = at(i);
                // The first window is centred on pixel 0, with positions past either end taking
                // the edge pixel's value.
                int sum = 0;
                for (int i = -radius; i <= radius; ++i)
                    sum += line[std::clamp(i, 0, inner - 1)];
                for (int i = 0; i < inner; ++i) {
                    // A running sum: each output is the integer mean of 2·radius + 1 samples. Then
                    // the entering sample is added and the leaving one removed, both clamped to
                    // the ends. With radius 1, samples 0, 90, 90 give 60.
                    at(i) = uchar(sum / (2 * radius + 1));
                    sum += line[std::min(i + radius + 1, inner - 1)] - line[std::max(i - radius, 0)];
                }
            }
        };
        for (int k = 0; k < 3; ++k) {
            pass(true);
            pass(false);
        }
    }
}

SoftShadow softShadow(QSizeF size, double radius, double blur, const QColor& color, qreal devicePixelRatio)
{
    // Blur 10 gives sigma about 6.27 and a margin of 19. Blur 0 gives sigma and margin 0, and the
    // blur below then leaves a hard-edged copy.
    const double sigma = blur > 0 ? blur * 0.57735 + 0.5 : 0.0;
    const double margin = std::ceil(sigma * 3.0);
    const QString key = QStringLiteral("tavlorin-soft-%1x%2-%3-%4-%5-%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(color.rgba(), 8, 16)
                            .arg(devicePixelRatio);
    // The offset is rebuilt from the blur on every call, so a cache hit returns it as well.
    SoftShadow result { QPixmap(), QPointF(-margin, -margin) };
    if (QPixmapCache::find(key, &result.pixmap))
        return result;
    const QSizeF logical(size.width() + 2 * margin, size.height() + 2 * margin);
    // The mask covers the shape plus the margin on every side, in device pixels, so the blur works
    // at full resolution.
    QImage mask((logical * devicePixelRatio).toSize(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(devicePixelRatio, devicePixelRatio);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(roundedRectPath(QRectF(QPointF(margin, margin), size), radius));
    }
    // A box of half-width r repeated three times has about the spread of a Gaussian of sigma r.
    boxBlurAlpha(mask, int(std::lround(sigma * devicePixelRatio)));
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    // The image is filled with the colour, then DestinationIn keeps it only in proportion to the
    // mask's coverage, scaling the colour's alpha.
    tinted.fill(color);
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    result.pixmap = QPixmap::fromImage(tinted);
    result.pixmap.setDevicePixelRatio(devicePixelRatio);
    // QPixmapCache refuses a picture larger than its limit; such a shadow is built again on the
    // next call.
    QPixmapCache::insert(key, result.pixmap);
    return result;
}

QFont cartoonFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    // Rounded to whole pixels and at least 1, so 0.4 still gives 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(weight);
    return font;
}

double textWidth(const QFont& font, const QString& text)
{
    // The key holds the whole font (family list, size, weight, style), so two fonts never share a width.
    static QHash<QString, double> widths;
    QString key = font.toString();
    key += font.families().join(QLatin1Char(','));
    // The separator keeps the text from running into the font part of the key.
    key += QChar(0x1F);
    key += text;
    if (const auto found = widths.constFind(key); found != widths.constEnd())
        return *found;
    // Counts and clocks in labels make new texts all the time; a full table starts again.
    if (widths.size() >= 4096)
        widths.clear();
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

namespace {
    constexpr char16_t suitSigns[] = { u'\u2660', u'\u2665', u'\u2663', u'\u2666' };

    // The first family of a short list across platforms that has all four suits, or none.
    const QString& textSuitFamily()
    {
        // The search runs once, on the first call; families installed later are not seen.
        static const QString family = [] {
            for (const char* name : { "DejaVu Sans", "Segoe UI Symbol", "Apple Symbols", "Noto Sans Symbols2" }) {
                const QString candidate = QString::fromLatin1(name);
                if (!QFontDatabase::hasFamily(candidate))
                    continue;
                // Having the family is not enough: each of the four suit characters is checked in
                // its raw font.
                const QRawFont raw = QRawFont::fromFont(QFont(candidate));
                if (raw.isValid() && std::all_of(std::begin(suitSigns), std::end(suitSigns), [&](char16_t c) { return raw.supportsCharacter(QChar(c)); }))
                    return candidate;
            }
            return QString();
        }();
        return family;
    }
}

QFont withTextSuits(QFont font, const QString& text)
{
    // Only texts holding a suit are changed, and only when a suit family was found.
    const bool hasSuit = std::any_of(std::begin(suitSigns), std::end(suitSigns), [&](char16_t c) { return text.contains(QChar(c)); });
    if (!hasSuit || textSuitFamily().isEmpty())
        return font;
    QStringList families = font.families();
    // A font set up with a single family may list no families, so that family starts the list.
    if (families.isEmpty())
        families << font.family();
    // Already listed: returned unchanged so the family is never added twice.
    if (families.contains(textSuitFamily()))
        return font;
    const auto emoji = std::find_if(families.begin(), families.end(), [](const QString& f) { return f.contains(QLatin1String("Emoji"), Qt::CaseInsensitive); });
    // Goes before the first family whose name contains "Emoji"; with none, find_if gives end() and
    // the family is appended.
    families.insert(emoji, textSuitFamily());
    font.setFamilies(families);
    return font;
}

qreal painterPixelRatio(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    // A painter with no device gives 1.
    return device ? device->devicePixelRatioF() : 1.0;
}

void fitPictureCacheToWindow(QSize size, qreal ratio)
{
    // The static captures the limit on the first call only. Later calls add to that default, not
    // to a limit already grown.
    static const int defaultKb = QPixmapCache::cacheLimit();
    // One picture in KB: 1920×1080 at ratio 2 is 1920·1080·4·4 / 1024 = 32400. The wanted limit is
    // the default plus two such pictures, capped at 1024·1024 KB.
    const double pictureKb = double(size.width()) * size.height() * ratio * ratio * 4 / 1024;
    const int wanted = int(std::min(double(defaultKb + 2 * pictureKb), 1024.0 * 1024));
    if (wanted > QPixmapCache::cacheLimit())
        QPixmapCache::setCacheLimit(wanted);
}

QPixmap paintedPicture(QSize pixels, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    const bool shrunk = ratio < 1;
    QPixmap picture(pixels);
    // At ratio 1 or above, the pixmap's ratio is set before painting so the painter scales by
    // itself. Below 1 the painter is scaled by hand instead, and the ratio is set afterwards in
    // both cases. Ratio 0.5 with 200×100 pixels shows 400×200 logical pixels.
    if (!shrunk)
        picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        if (shrunk)
            painter.scale(ratio, ratio);
        draw(painter);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void CachedBackdrop::paint(QPainter& painter, const QRectF& region, quint64 key, const std::function<void(QPainter&)>& draw)
{
    // The region is rounded outward to whole logical pixels; an empty one draws nothing.
    const QRectF whole = region.toAlignedRect();
    if (whole.isEmpty())
        return;
    const std::optional<qreal> plain = plainDeviceScale(painter);
    const auto make = [&](qreal scale, QPointF offset) {
        // Room for the region at this scale plus the sub-pixel offset, rounded up: 100 wide at
        // scale 1.5 with offset 0.3 gives ceil(150.3) = 151.
        const QSize pixels(int(std::ceil(whole.width() * scale + offset.x())), int(std::ceil(whole.height() * scale + offset.y())));
        region_ = whole;
        key_ = key;
        cache_ = paintedPicture(pixels, scale, [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            // The picture's painter is already scaled, so the device offset is divided by the
            // scale before moving the region's corner there.
            p.translate(offset / scale - whole.topLeft());
            draw(p);
        });
    };
    if (!plain) {
        // Here a change of scale alone does not remake the picture; it is stretched instead. Phase
        // is reset because this picture is made without an offset.
        if (cache_.isNull() || region_ != whole || key_ != key) {
            make(painterDeviceScale(painter), QPointF());
            phase_ = QPoint();
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const qreal scale = cache_.devicePixelRatio();
        // A picture made by the plain branch keeps its phase, and drawing it this far back lines
        // its content up with the region.
        const QPointF offset = QPointF(phase_) / 1024;
        painter.drawPixmap(QRectF(whole.topLeft() - offset / scale, QSizeF(cache_.size()) / scale), cache_, QRectF(cache_.rect()));
        painter.restore();
        return;
    }
    // The region's corner in device pixels and its place within its pixel: the picture is made with the same
    // offset, so its edges blend as a direct paint's would.
    const QTransform device = painter.deviceTransform();
    const QPointF at = device.map(whole.topLeft());
    const QPointF corner(std::floor(at.x()), std::floor(at.y()));
    const QPointF offset = at - corner;
    const QPoint phase(int(std::lround(offset.x() * 1024)), int(std::lround(offset.y() * 1024)));
    // Besides region and key, a new plain scale or phase remakes the picture, since either moves
    // its pixels.
    if (cache_.isNull() || cache_.devicePixelRatio() != *plain || phase_ != phase || region_ != whole || key_ != key) {
        make(*plain, offset);
        phase_ = phase;
    }
    // Mapped one to one onto whole device pixels.
    painter.save();
    // The painter's origin is moved onto the whole device pixel. The pixmap, whose ratio equals
    // the device scale, then copies one pixel per device pixel, so smoothing is off.
    painter.translate(device.inverted().map(corner));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QPointF(0, 0), cache_);
    painter.restore();
}

} // namespace tavlorin

#include <QtGui/QIcon>

namespace tavlorin {

void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& box, const QColor& color)
{
    // A null icon or an empty box draws nothing.
    if (icon.isNull() || box.isEmpty())
        return;
    const qreal ratio = painterPixelRatio(painter);
    // The ratio enters the key only through the pixel size, so two ratios giving the same pixels
    // share one entry.
    const QSize pixels = (box.size() * ratio).toSize();
    const QString key = QStringLiteral("tavlorin-icon-%1-%2x%3-%4")
                            .arg(icon.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba(), 8, 16);
    QPixmap tinted;
    if (!QPixmapCache::find(key, &tinted)) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            icon.paint(&p, QRect(QPoint(0, 0), pixels));
            // SourceIn replaces the icon's colour everywhere while keeping its alpha.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), color);
        }
        tinted = QPixmap::fromImage(image);
        QPixmapCache::insert(key, tinted);
    }
    // Set on every draw, cache hits included, so the pixmap covers about the box's logical size at
    // this painter's ratio.
    tinted.setDevicePixelRatio(ratio);
    painter.drawPixmap(box.topLeft(), tinted);
}

} // namespace tavlorin
