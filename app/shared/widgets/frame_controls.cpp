// The game frame's own small controls: the pressable surface, the icon button built on it and the
// metric pill of score, best score and time.
#include "shared/widgets/frame_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {
    constexpr double surfaceBorder = 2.2;
    constexpr double liftRoom = 1;   // a hovered surface rises by 1
    constexpr double shadowRoom = 4; // the deepest shadow, under a hovered surface
    const QColor frameInk = QColor::fromRgba(ink::frame);

    struct Look {
        double offset;
        double shadow;
    };

    Look lookFor(bool pressed, bool hovered)
    {
        if (pressed)
            return { 2.5, 0.5 };
        if (hovered)
            return { -1, 4 };
        return { 0, 3 };
    }

}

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
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    tooltipTimer_.setSingleShot(true);
    tooltipTimer_.setInterval(350);
    connect(&tooltipTimer_, &QTimer::timeout, this, [this] {
        if (hovered_ && !pressed_ && !tooltip_.isEmpty())
            QToolTip::showText(mapToGlobal(rect().bottomLeft()), tooltip_, this);
    });
}

void CartoonPressSurface::setContent(PressContent content)
{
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

QRectF CartoonPressSurface::surfaceRect() const
{
    const double w = content_.size.width() + style_.insets.left() + style_.insets.right() + 2 * surfaceBorder;
    const double h = content_.size.height() + style_.insets.top() + style_.insets.bottom() + 2 * surfaceBorder;
    return QRectF(style_.sideMargin, liftRoom, w, h);
}

QSize CartoonPressSurface::sizeHint() const
{
    const QRectF r = surfaceRect();
    return QSize(int(std::ceil(r.width() + 2 * style_.sideMargin)), int(std::ceil(r.height() + liftRoom + shadowRoom)));
}

void CartoonPressSurface::setState(bool pressed, bool hovered)
{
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
    const QRectF shape = surfaceRect().translated(0, offset_.value(now));
    paintCartoonShape(p, { shape, style_.radius, style_.color, surfaceBorder, frameInk, shadow_.value(now), frameInk });
    if (content_.paint) {
        const QRectF box = shape.adjusted(surfaceBorder + style_.insets.left(), surfaceBorder + style_.insets.top(),
            -surfaceBorder - style_.insets.right(), -surfaceBorder - style_.insets.bottom());
        content_.paint(p, box);
    }
}

void CartoonPressSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    tooltipTimer_.stop();
    QToolTip::hideText();
    setState(true, hovered_);
}

void CartoonPressSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging off the surface cancels the press, as a tap recogniser gives up once the pointer leaves.
    if (pressed_ && !rect().contains(event->position().toPoint()))
        setState(false, hovered_);
}

void CartoonPressSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    setState(false, inside);
    if (inside && onTap_) {
        // The action may close the view that holds this surface; it runs last and with its own copy.
        auto tap = onTap_;
        tap();
    }
}

void CartoonPressSurface::enterEvent(QEnterEvent*)
{
    setState(pressed_, true);
    if (!tooltip_.isEmpty())
        tooltipTimer_.start();
}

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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MetricPill::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    if (animate_)
        restartGrow();
    update();
}

void MetricPill::setDark(bool dark)
{
    dark_ = dark;
    update();
}

void MetricPill::restartGrow()
{
    grow_.start(driver_.now());
    driver_.kick();
}

double MetricPill::valueScale() const
{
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
    if (animate_ && !shownOnce_)
        restartGrow();
    shownOnce_ = true;
}

QSize MetricPill::sizeHint() const
{
    // Two lines (11 and 17 px text), 1 between them, inside 2.2 outlines with room for the 3.5 shadow.
    return QSize(96, 52);
}

void MetricPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(0, 0, width(), height() - 3.5);
    paintCartoonShape(p, { box, 16, dark_ ? frameInk : QColor(Qt::white), 2.2, frameInk, 3.5, frameInk });

    const QFont labelFont = cartoonFont(11, QFont::Bold);
    const QFont valueFont = cartoonFont(17, QFont::Black);
    const QFontMetricsF labelMetrics(labelFont), valueMetrics(valueFont);
    const double blockHeight = labelMetrics.height() + 1 + valueMetrics.height();
    const double top = box.top() + (box.height() - blockHeight) / 2;

    // The label row: icon, 4, label, centred and cut with an ellipsis when the box is narrow.
    const double room = std::max(0.0, box.width() - 2 * 2.2 - 8 - 14 - 4);
    const QString label = labelMetrics.elidedText(label_, Qt::ElideRight, room);
    const double rowWidth = 14 + 4 + labelMetrics.horizontalAdvance(label);
    const double left = box.center().x() - rowWidth / 2;
    paintTintedIcon(p, icon_, QRectF(left, top + (labelMetrics.height() - 14) / 2, 14, 14), color_);
    p.setFont(labelFont);
    p.setPen(dark_ ? QColor::fromRgba(0xFF94A3B8) : QColor::fromRgba(0xFF64748B));
    p.drawText(QPointF(left + 18, top + labelMetrics.ascent()), label);

    // Figures in cells as wide as the widest digit, so a ticking value does not jitter.
    double digitWidth = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        digitWidth = std::max(digitWidth, valueMetrics.horizontalAdvance(digit));
    double valueWidth = 0;
    for (QChar c : value_)
        valueWidth += c.isDigit() ? digitWidth : valueMetrics.horizontalAdvance(c);
    const double valueTop = top + labelMetrics.height() + 1;
    const QPointF valueCenter(box.center().x(), valueTop + valueMetrics.height() / 2);
    const double scale = valueScale();
    p.save();
    p.translate(valueCenter);
    p.scale(scale, scale);
    p.setFont(valueFont);
    p.setPen(dark_ ? QColor(Qt::white) : frameInk);
    double x = -valueWidth / 2;
    const double baseline = -valueMetrics.height() / 2 + valueMetrics.ascent();
    for (QChar c : value_) {
        const double cell = c.isDigit() ? digitWidth : valueMetrics.horizontalAdvance(c);
        p.drawText(QPointF(x + (cell - valueMetrics.horizontalAdvance(c)) / 2, baseline), QString(c));
        x += cell;
    }
    p.restore();
}

} // namespace tavlorin
