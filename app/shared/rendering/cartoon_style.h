// Colours and small drawing helpers of the cartoon look: outlines, hard shadows, shades and pills.
#pragma once

#include <QtCore/QRectF>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <functional>

class QPainter;

namespace tavlorin {

namespace ink {
    // Outlines and hard shadows of games and screens.
    inline constexpr QRgb dark = 0xFF0F172A;
    // Outlines and shadows of the game frame's own controls and cards.
    inline constexpr QRgb frame = 0xFF1E293B;
}
// The dark ink as a colour, for pens and brushes.
inline const QColor inkQColor = QColor::fromRgba(ink::dark);

// A corner radius this large draws a pill.
inline constexpr double pillRadius = 999.0;

// `color` with its alpha replaced by `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);
// `color` with its HSL lightness replaced by clamp(L + delta, lo, hi).
QColor shiftLightness(const QColor& color, double delta, double lo, double hi);
// The sRGB relative luminance, 0 for black to 1 for white.
double relativeLuminance(const QColor& color);
// `from` blended towards `to` by t (0..1), channel by channel including alpha.
QColor lerpColor(const QColor& from, const QColor& to, double t);
// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// `ink` darkened (on a light background) or lightened (on a dark one), keeping its hue, just enough to read at
// `minRatio` against `background`; unchanged when it already does. Accent colours chosen for fills are often
// too pale for text on white or too dark for text on a dark card.
QColor readableOn(const QColor& ink, const QColor& background, double minRatio = 4.5);

// A rounded rectangle whose radius is limited to half the shorter side, so 999 makes a pill.
QPainterPath roundedRectPath(const QRectF& rect, double radius);

// The common cartoon shape: a hard shadow `depth` below (none when depth <= 0), the fill, then an
// outline of `borderWidth` drawn inside the shape's edge.
struct CartoonShape {
    QRectF rect;
    double radius = 0;
    QBrush fill;
    double borderWidth = 0;
    QColor border = QColor::fromRgba(ink::dark);
    double depth = 0;
    QColor shadow = QColor::fromRgba(ink::dark);
};
void paintCartoonShape(QPainter& painter, const CartoonShape& shape);

// A blurred copy of a rounded rectangle in `color`, for the few soft shadows of the look (lifted cards,
// glowing faces). Cached per size, radius, blur, colour and pixel ratio; draw it at the returned offset.
struct SoftShadow {
    QPixmap pixmap;
    QPointF offset; // top-left of the pixmap relative to the shape's top-left
};
SoftShadow softShadow(QSizeF size, double radius, double blur, const QColor& color, qreal devicePixelRatio);

// The look's text font at a pixel size (rounded to whole pixels) and weight.
QFont cartoonFont(double pixelSize, QFont::Weight weight = QFont::Normal);
// The advance of `text` in `font`, as QFontMetricsF gives it, remembered per font and text: measuring a text
// with an emoji makes Qt decode the emoji's picture again each time, which layouts that measure their labels
// on every paint and every tap cannot afford. GUI thread only.
double textWidth(const QFont& font, const QString& text);
// `font` for drawing `text`: when the text holds a card suit (♠ ♥ ♣ ♦), a family that draws the suits as
// text in the pen's colour goes before the emoji family of the list, which would otherwise draw them as
// colour pictures (Qt takes no notice of the text-presentation selector). Other texts get `font` unchanged.
QFont withTextSuits(QFont font, const QString& text);

// The painter's device pixel ratio (1 for devices without one).
qreal painterPixelRatio(const QPainter& painter);

// A transparent picture of `pixels` at pixel ratio `ratio`, painted by `draw` at that ratio even below one
// (a view a stage shows shrunk), which a painter on its own takes as one: the drawing would come out enlarged
// and cut off.
QPixmap paintedPicture(QSize pixels, qreal ratio, const std::function<void(QPainter&)>& draw);

// Grows Qt's shared picture cache (never shrinks it) so that, besides its default share, it holds two
// pictures as large as a window of `size` (logical pixels) at `ratio`. Its default of 10 MB is less than one
// such picture of a large window at pixel ratio 2, and a picture too large for the cache is never kept: a
// game's backdrop would be drawn again for every frame.
void fitPictureCacheToWindow(QSize size, qreal ratio);

// What stays still between frames (a board, its backdrop, lanes, bricks), drawn once into a picture of `region`
// and drawn again only when the region, the painter's device scale (the screen's ratio times a stage's
// enlargement), where the region falls between device pixels or `key` changes; a frame then costs one copy,
// which lands one to one on the device pixels a direct paint would touch. Under a turn or a perspective (a
// stage's lean) the picture made last is stretched over the region.
class CachedBackdrop {
public:
    // `draw` paints in the view's coordinates.
    void paint(QPainter& painter, const QRectF& region, quint64 key, const std::function<void(QPainter&)>& draw);

private:
    QPixmap cache_;
    QRectF region_;
    QPoint phase_; // where the region's corner falls within its device pixel, in 1024ths
    quint64 key_ = 0;
};

} // namespace tavlorin

class QIcon;

namespace tavlorin {

// Draws `icon` filling `box`, recoloured to `color` (icons are single-colour glyphs). Cached per icon,
// size, colour and pixel ratio.
void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& box, const QColor& color);

} // namespace tavlorin
