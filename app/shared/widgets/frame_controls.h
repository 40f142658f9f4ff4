// The game frame's own small controls: the pressable surface, the icon button built on it and the
// metric pill of score, best score and time.
#pragma once

#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/animation_driver.h"

#include <QtCore/QMarginsF>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavlorin {

// What a press surface shows: a painter for the content box and the box's size.
struct PressContent {
    std::function<void(QPainter&, const QRectF&)> paint;
    QSizeF size;

    static PressContent text(const QString& text, const QFont& font, const QColor& color);
    static PressContent icon(const QIcon& icon, double size, const QColor& color);
};

struct PressSurfaceStyle {
    QColor color = Qt::white;
    double radius = pillRadius;
    QMarginsF insets { 7, 7, 7, 7 };
    // Room beside the surface that belongs to the control (the icon button keeps 4 on each side).
    double sideMargin = 0;
};

// A surface that sinks when pressed and lifts when hovered; its action runs on release over it.
class CartoonPressSurface : public QWidget {
public:
    CartoonPressSurface(PressContent content, PressSurfaceStyle style, std::function<void()> onTap = {},
        QWidget* parent = nullptr);

    void setContent(PressContent content);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setFillColor(const QColor& color);
    // Shown after the pointer has rested 350 ms on the surface; a press dismisses it.
    void setTooltipText(const QString& text) { tooltip_ = text; }
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // The outlined shape in widget coordinates at rest.
    QRectF surfaceRect() const;
    // The current vertical offset of the surface (negative = lifted) and its shadow distance.
    double offset() const { return offset_.value(driver_.now()); }
    double shadow() const { return shadow_.value(driver_.now()); }

    // The width its content asks for, within the surface's insets.
    double contentWidth() const { return content_.size.width(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setState(bool pressed, bool hovered);

    PressContent content_;
    PressSurfaceStyle style_;
    std::function<void()> onTap_;
    QString tooltip_;
    QTimer tooltipTimer_;
    bool pressed_ = false;
    bool hovered_ = false;
    AnimatedDouble offset_ { 0, 90 };
    AnimatedDouble shadow_ { 3, 90 };
    AnimationDriver driver_;
};

struct IconButtonOptions {
    QColor bg = Qt::white;
    std::optional<PressContent> customIcon; // shown instead of `icon`
    QIcon icon;
    QColor iconColor = QColor::fromRgba(ink::frame);
};

// The frame's round icon button: a pill press surface with 7 inside, 4 beside, and a tooltip.
CartoonPressSurface* cartoonIconBtn(std::function<void()> onPressed, const QString& tooltip,
    const IconButtonOptions& options = {}, QWidget* parent = nullptr);

// Score, best score or time: an outlined box taking an equal share of its row.
class MetricPill : public QWidget {
public:
    MetricPill(const QString& label, const QString& value, const QColor& color, const QIcon& icon, bool animate,
        QWidget* parent = nullptr);

    // A new text restarts the grow-and-settle animation when the pill animates.
    void setValue(const QString& value);
    QString value() const { return value_; }
    void setDark(bool dark);
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    // The value text's current scale (1.22 at a change, settling to 1).
    double valueScale() const;
    // The part of the pill that a change of value repaints while the pill grows and settles.
    QRect valueArea() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the parts go at the pill's size, measured once per size and font.
    struct Layout {
        QSize size;
        QRectF box;
        QString label; // cut to fit
        QPointF labelAt;
        QRectF iconBox;
        QPointF valueCenter;
        double valueHeight = 0, valueAscent = 0, digitWidth = 0;
    };
    // A value's width in cells and the advance of each of its characters.
    struct ValueText {
        QString text;
        double width = 0;
        std::vector<double> advances;
    };
    const Layout& layout() const;
    const ValueText& measured(const QString& value) const;
    // The box the value's text covers at `scale`, its glyphs' overhang included.
    QRectF valueBox(const QString& value, double scale) const;
    void paintValueText(QPainter& painter, const QString& value) const;
    void restartGrow();
    void repaintValue();

    QString label_;
    QString value_;
    QColor color_;
    QIcon icon_;
    bool animate_;
    bool dark_ = false;
    bool shownOnce_ = false;
    Tween grow_ { 200 };
    AnimationDriver driver_;
    mutable std::optional<Layout> layout_;
    mutable ValueText measured_;
    // The box, outline, shadow, icon and label, drawn once per size, theme and pixel ratio.
    QPixmap background_;
    bool backgroundDark_ = false;
    // The value text at its largest scale: the frames of a grow draw it smaller instead of laying the glyphs
    // out and rasterising them again at each new scale.
    QPixmap grown_;
    QString grownText_;
    bool grownDark_ = false;
    QRectF grownBox_;
    // Where the value was drawn last, which the next value's repaint covers too.
    QRectF shownValue_;
};

} // namespace tavlorin
