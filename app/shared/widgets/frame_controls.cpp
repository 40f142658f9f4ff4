// The game frame's own small controls: the pressable surface, the icon button built on it and the
// metric pill of score, best score and time.
#include "shared/widgets/frame_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {
    // Outline width, counted on both sides of the content when sizing the surface and removed
    // again when placing the content inside the shape.
    constexpr double surfaceBorder = 2.2;
    constexpr double liftRoom = 1;   // a hovered surface rises by 1
    constexpr double shadowRoom = 4; // the deepest shadow, under a hovered surface
    const QColor frameInk = QColor::fromRgba(ink::frame);

    // One resting look of a press surface: its vertical offset (negative lifts it) and the
    // distance of its hard shadow.
    struct Look {
        double offset;
        double shadow;
    };

    // Pressed wins over hovered. The hovered lift of 1 and shadow of 4 are what liftRoom and
    // shadowRoom reserve, and the rest values 0 and 3 match the starting values of offset_ and
    // shadow_.
    Look lookFor(bool pressed, bool hovered)
    {
        if (pressed)
            return { 2.5, 0.5 };
        if (hovered)
            return { -1, 4 };
        return { 0, 3 };
    }

}

// The lambda captures text, font and colour by value, so it stays usable after the arguments are
// gone; the size is the text's advance and line height, each rounded up.
PressContent PressContent::text(const QString& text, const QFont& font, const QColor& color)
{
    const QFontMetricsF metrics(font);
    return { [=](QPainter& p, const QRectF& box) {
                p.setFont(font);
                p.setPen(color);
                p.drawText(box, Qt::AlignCenter, text);
            },
        QSizeF(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height())) };
}

PressContent PressContent::icon(const QIcon& icon, double size, const QColor& color)
{
    // An icon's content box is a square of `size`.
    return { [=](QPainter& p, const QRectF& box) { paintTintedIcon(p, icon, box, color); }, QSizeF(size, size) };
}

CartoonPressSurface::CartoonPressSurface(PressContent content, PressSurfaceStyle style, std::function<void()> onTap,
    QWidget* parent)
    : QWidget(parent)
    , content_(std::move(content))
    , style_(style)
    , onTap_(std::move(onTap))
    , driver_(this, [this] { return offset_.isRunning(driver_.now()) || shadow_.isRunning(driver_.now()); })
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Fixed, because sizeHint already holds the exact room the surface, its lift and its shadow
    // need.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    tooltipTimer_.setSingleShot(true);
    tooltipTimer_.setInterval(350);
    connect(&tooltipTimer_, &QTimer::timeout, this, [this] {
        // The state is checked again at timeout, so a pointer that pressed or left in the meantime
        // gets no tooltip.
        if (hovered_ && !pressed_ && !tooltip_.isEmpty())
            QToolTip::showText(mapToGlobal(rect().bottomLeft()), tooltip_, this);
    });
}

void CartoonPressSurface::setContent(PressContent content)
{
    // Compared before the move, so the layout is only asked again when the content's size actually
    // changed.
    const bool resized = content.size != content_.size;
    content_ = std::move(content);
    if (resized)
        updateGeometry();
    update();
}

void CartoonPressSurface::setFillColor(const QColor& color)
{
    style_.color = color;
    update();
}

// The shape starts liftRoom down, so the hovered lift of 1 still stays inside the widget. Example
// for the icon button: 20 content, 7 insets, 2.2 border gives 20 + 14 + 4.4 = 38.4 square, at x =
// 4.
QRectF CartoonPressSurface::surfaceRect() const
{
    const double w = content_.size.width() + style_.insets.left() + style_.insets.right() + 2 * surfaceBorder;
    const double h = content_.size.height() + style_.insets.top() + style_.insets.bottom() + 2 * surfaceBorder;
    return QRectF(style_.sideMargin, liftRoom, w, h);
}

QSize CartoonPressSurface::sizeHint() const
{
    const QRectF r = surfaceRect();
    // Side margins on both sides, lift room above and shadow room below. The icon button's 38.4
    // square asks for ceil(46.4) = 47 by ceil(43.4) = 44.
    return QSize(int(std::ceil(r.width() + 2 * style_.sideMargin)), int(std::ceil(r.height() + liftRoom + shadowRoom)));
}

void CartoonPressSurface::setState(bool pressed, bool hovered)
{
    // An unchanged state returns early, so repeated events do not retarget the animations.
    if (pressed == pressed_ && hovered == hovered_)
        return;
    pressed_ = pressed;
    hovered_ = hovered;
    const Look look = lookFor(pressed, hovered);
    offset_.setTarget(look.offset, driver_.now());
    shadow_.setTarget(look.shadow, driver_.now());
    driver_.kick();
}

void CartoonPressSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qint64 now = driver_.now();
    // Only the shape moves with the offset; the shadow distance is passed separately, so a pressed
    // surface sinks toward its shadow.
    const QRectF shape = surfaceRect().translated(0, offset_.value(now));
    paintCartoonShape(p, { shape, style_.radius, style_.color, surfaceBorder, frameInk, shadow_.value(now), frameInk });
    // The content box moves with the shape and lies inside the border and the insets.
    if (content_.paint) {
        const QRectF box = shape.adjusted(surfaceBorder + style_.insets.left(), surfaceBorder + style_.insets.top(),
            -surfaceBorder - style_.insets.right(), -surfaceBorder - style_.insets.bottom());
        content_.paint(p, box);
    }
}

void CartoonPressSurface::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class and never start a press.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    tooltipTimer_.stop();
    QToolTip::hideText();
    // The hover state is kept, so a press on a hovered surface returns to the hovered look on
    // release.
    setState(true, hovered_);
}

// Only a press is cancelled here: coming back over the surface does not press it again.
void CartoonPressSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging off the surface cancels the press, as a tap recogniser gives up once the pointer leaves.
    if (pressed_ && !rect().contains(event->position().toPoint()))
        setState(false, hovered_);
}

void CartoonPressSurface::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no press in progress is ignored, such as one after dragging off cancelled it.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // The look is settled before the action runs; a release outside only ends the press and runs
    // nothing.
    setState(false, inside);
    if (inside && onTap_) {
        // The action may close the view that holds this surface; it runs last and with its own copy.
        auto tap = onTap_;
        tap();
    }
}

// Entering keeps any press in progress and starts the tooltip delay only when there is text to
// show.
void CartoonPressSurface::enterEvent(QEnterEvent*)
{
    setState(pressed_, true);
    if (!tooltip_.isEmpty())
        tooltipTimer_.start();
}

// Leaving ends both the press and the hover, so a later release over the surface runs nothing.
void CartoonPressSurface::leaveEvent(QEvent*)
{
    tooltipTimer_.stop();
    setState(false, false);
}

bool CartoonPressSurface::event(QEvent* event)
{
    // The tooltip has its own delay; the platform's would come later with the same text.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

CartoonPressSurface* cartoonIconBtn(std::function<void()> onPressed, const QString& tooltip,
    const IconButtonOptions& options, QWidget* parent)
{
    // A custom icon wins over `icon`; the standard icon is drawn 20 px square.
    PressContent content = options.customIcon ? *options.customIcon : PressContent::icon(options.icon, 20, options.iconColor);
    PressSurfaceStyle style;
    style.color = options.bg;
    style.radius = pillRadius;
    style.insets = QMarginsF(7, 7, 7, 7);
    style.sideMargin = 4;
    auto* button = new CartoonPressSurface(std::move(content), style, std::move(onPressed), parent);
    button->setTooltipText(tooltip);
    return button;
}

MetricPill::MetricPill(const QString& label, const QString& value, const QColor& color, const QIcon& icon, bool animate,
    QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , value_(value)
    , color_(color)
    , icon_(icon)
    , animate_(animate)
    , driver_(this, [this] { return grow_.isRunning(driver_.now()); })
{
    // Expanding across, so pills in one row share its width; fixed in height at the hinted 52.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A running score changes the value at every step of the game: only the value's box is drawn again.
    driver_.setArea([this] { return QRegion(valueArea()); });
}

// An unchanged value paints nothing. Without animation only the value's box is repainted.
void MetricPill::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    if (animate_)
        restartGrow();
    else
        repaintValue();
}

void MetricPill::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    update();
}

void MetricPill::restartGrow()
{
    // Starting the tween again from now restarts an unfinished grow from 1.22.
    grow_.start(driver_.now());
    driver_.kick();
}

void MetricPill::repaintValue() { update(valueArea()); }

double MetricPill::valueScale() const
{
    // The scale goes from 1.22 at the tween's start to 1 at its end. If the curve overshoots past
    // 1, the scale briefly dips below 1 before settling.
    if (!animate_)
        return 1.0;
    const qint64 now = driver_.now();
    if (!grow_.isRunning(now))
        return 1.0;
    return 1.22 + (1.0 - 1.22) * curves::easeOutBack(grow_.value(now));
}

void MetricPill::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show animates, so hiding and showing the pill again does not replay the grow.
    if (animate_ && !shownOnce_)
        restartGrow();
    shownOnce_ = true;
}

void MetricPill::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout_.reset();
}

void MetricPill::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Text metrics may change, so the layout, the background and the grown value are all dropped.
    // The cached measurement recomputes too, since it needs a current layout.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        layout_.reset();
        background_ = {};
        grown_ = {};
    }
}

QSize MetricPill::sizeHint() const
{
    // Two lines (11 and 17 px text), 1 between them, inside 2.2 outlines with room for the 3.5 shadow.
    return QSize(96, 52);
}

const MetricPill::Layout& MetricPill::layout() const
{
    // Rebuilt only when the widget's size differs from the one the layout was made for.
    if (layout_ && layout_->size == size())
        return *layout_;
    Layout l;
    l.size = size();
    // The bottom 3.5 is left for the box's shadow.
    l.box = QRectF(0, 0, width(), height() - 3.5);
    const QFontMetricsF labelMetrics(cartoonFont(11, QFont::Bold)), valueMetrics(cartoonFont(17, QFont::Black));
    const double blockHeight = labelMetrics.height() + 1 + valueMetrics.height();
    const double top = l.box.top() + (l.box.height() - blockHeight) / 2;
    // The label row: icon, 4, label, centred and cut with an ellipsis when the box is narrow.
    const double room = std::max(0.0, l.box.width() - 2 * 2.2 - 8 - 14 - 4);
    l.label = labelMetrics.elidedText(label_, Qt::ElideRight, room);
    const double rowWidth = 14 + 4 + labelMetrics.horizontalAdvance(l.label);
    const double left = l.box.center().x() - rowWidth / 2;
    l.iconBox = QRectF(left, top + (labelMetrics.height() - 14) / 2, 14, 14);
    // The label starts 18 after the row's left edge: the 14 icon plus the 4 gap.
    l.labelAt = QPointF(left + 18, top + labelMetrics.ascent());
    // Figures in cells as wide as the widest digit, so a ticking value does not jitter.
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        l.digitWidth = std::max(l.digitWidth, valueMetrics.horizontalAdvance(digit));
    l.valueHeight = valueMetrics.height();
    l.valueAscent = valueMetrics.ascent();
    // The value is centred horizontally in the box, and vertically in its own line below the label
    // and the 1 px gap.
    l.valueCenter = QPointF(l.box.center().x(), top + labelMetrics.height() + 1 + l.valueHeight / 2);
    layout_ = l;
    return *layout_;
}

const MetricPill::ValueText& MetricPill::measured(const QString& value) const
{
    // One value is cached at a time, valid while the layout it was measured with still stands.
    if (measured_.text == value && layout_ && layout_->size == size())
        return measured_;
    const Layout& l = layout();
    const QFontMetricsF metrics(cartoonFont(17, QFont::Black));
    measured_ = { value, 0, {} };
    for (QChar c : value) {
        const double advance = metrics.horizontalAdvance(c);
        measured_.advances.push_back(advance);
        // Digits take the widest digit's cell; other characters keep their own advance. "1:05" is
        // three digit cells plus the colon's advance.
        measured_.width += c.isDigit() ? l.digitWidth : advance;
    }
    return measured_;
}

QRectF MetricPill::valueBox(const QString& value, double scale) const
{
    const Layout& l = layout();
    // Heavy glyphs reach a little past their advances, and smoothing a pixel further.
    const double overhang = 4;
    const QSizeF size(measured(value).width * scale + 2 * overhang, l.valueHeight * scale + 2 * overhang);
    return QRectF(l.valueCenter - QPointF(size.width() / 2, size.height() / 2), size);
}

QRect MetricPill::valueArea() const
{
    // Measured at 1.22 while animating, the largest the text gets. It is joined with the last
    // drawn box so the old text is painted over, and clipped to the widget.
    return (valueBox(value_, animate_ ? 1.22 : 1.0) | shownValue_).toAlignedRect() & rect();
}

// The value's characters in their cells, about the value's centre at (0, 0).
void MetricPill::paintValueText(QPainter& p, const QString& value) const
{
    // The painter must already be translated to the value's centre; each character is centred in
    // its cell.
    const Layout& l = layout();
    const ValueText& text = measured(value);
    p.setFont(cartoonFont(17, QFont::Black));
    p.setPen(dark_ ? QColor(Qt::white) : frameInk);
    double x = -text.width / 2;
    const double baseline = -l.valueHeight / 2 + l.valueAscent;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const double advance = text.advances[std::size_t(i)];
        const double cell = value[i].isDigit() ? l.digitWidth : advance;
        p.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(value[i]));
        x += cell;
    }
}

void MetricPill::paintEvent(QPaintEvent* event)
{
    const Layout& l = layout();
    const qreal ratio = devicePixelRatioF();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The background is redrawn only when the size, the pixel ratio or the theme changed.
    if (background_.size() != size() * ratio || background_.devicePixelRatio() != ratio || backgroundDark_ != dark_) {
        background_ = QPixmap(size() * ratio);
        background_.setDevicePixelRatio(ratio);
        background_.fill(Qt::transparent);
        backgroundDark_ = dark_;
        QPainter b(&background_);
        b.setRenderHint(QPainter::Antialiasing);
        b.setRenderHint(QPainter::TextAntialiasing);
        paintCartoonShape(b, { l.box, 16, dark_ ? frameInk : QColor(Qt::white), 2.2, frameInk, 3.5, frameInk });
        paintTintedIcon(b, icon_, l.iconBox, color_);
        b.setFont(cartoonFont(11, QFont::Bold));
        b.setPen(dark_ ? QColor::fromRgba(0xFF94A3B8) : QColor::fromRgba(0xFF64748B));
        b.drawText(l.labelAt, l.label);
    }
    const QRect dirty = event->rect();
    // Only the dirty part is copied, its source rectangle scaled into the pixmap's device pixels.
    p.drawPixmap(dirty, background_, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio).toRect());

    const double scale = valueScale();
    const QRectF shown = valueBox(value_, scale);
    // A paint of part of the value leaves the rest of the last one standing.
    shownValue_ = dirty.contains(shownValue_.toAlignedRect()) ? shown : shownValue_ | shown;
    // A paint that does not reach the value leaves it out, while the value's box is still
    // recorded.
    if (!dirty.intersects(shown.toAlignedRect()))
        return;
    p.translate(l.valueCenter);
    // At rest the glyphs are drawn directly, without going through the scaled pixmap.
    if (scale == 1.0) {
        paintValueText(p, value_);
        return;
    }
    // The grown pixmap is rebuilt when the text, the theme or the ratio changes, or after a font
    // change dropped it.
    if (grownText_ != value_ || grownDark_ != dark_ || grown_.devicePixelRatio() != ratio || grown_.isNull()) {
        grownText_ = value_;
        grownDark_ = dark_;
        grownBox_ = valueBox(value_, 1.22).translated(-l.valueCenter);
        // One extra pixel each way covers rounding of the fractional box.
        grown_ = QPixmap((grownBox_.size() * ratio).toSize() + QSize(1, 1));
        grown_.setDevicePixelRatio(ratio);
        grown_.fill(Qt::transparent);
        QPainter g(&grown_);
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::TextAntialiasing);
        g.translate(-grownBox_.topLeft());
        g.scale(1.22, 1.22);
        paintValueText(g, value_);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap holds the text at 1.22, so scaling by scale / 1.22 shows it at the current scale
    // about the value's centre.
    p.scale(scale / 1.22, scale / 1.22);
    p.drawPixmap(grownBox_.topLeft(), grown_);
}

} // namespace tavlorin
