// The shared building blocks of the cartoon look: board panel, raised block, outlined surface, pill
// button, direction pad, title bar and polka-dot background.
#include "shared/widgets/cartoon_controls.h"

#include "shared/rendering/kept_picture.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tavlorin {

namespace {
    // The outline and shadow colour of the board, the block, the pill, the pad keys and the title
    // bar's bottom rule; the surface uses it only in light mode.
    const QColor inkColor = QColor::fromRgba(ink::dark);


    // The gradient runs down the rect's vertical centre line, from `top` at its top edge to
    // `bottom` at its bottom edge, so every point at one height gets one colour; it is in the
    // painter's coordinates, so `rect` must be the box actually painted.
    QLinearGradient verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom)
    {
        QLinearGradient gradient(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        return gradient;
    }

    QMargins roundedMargins(const QMarginsF& m)
    {
        // Qt layouts take whole-pixel margins; each side is rounded to the nearest integer, halves
        // away from zero (9.1 gives 9, 9.5 gives 10).
        return QMargins(int(std::lround(m.left())), int(std::lround(m.top())), int(std::lround(m.right())),
            int(std::lround(m.bottom())));
    }

    // A child laid out inside fixed margins; the holder's size follows the child's.
    QBoxLayout* holdChild(QWidget* holder, QWidget* child, const QMarginsF& margins)
    {
        // Built with `holder` as its parent, the layout is installed on the holder, and addWidget
        // makes the child a child widget of the holder.
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(roundedMargins(margins));
        layout->setSpacing(0);
        // A null child leaves an empty layout, so the holder's size then comes from the margins
        // alone.
        if (child)
            layout->addWidget(child);
        return layout;
    }

    // Paints a cached picture of `paint` at the widget's size and ratio, re-drawing it only when stale.
    void paintCached(QWidget* widget, QPixmap& cache, const std::function<void(QPainter&)>& paint)
    {
        const qreal ratio = widget->devicePixelRatioF();
        // The cache is kept in device pixels: a 100×40 widget at ratio 1.5 needs a 150×60 pixmap.
        const QSize pixels = (QSizeF(widget->size()) * ratio).toSize();
        // A change of size or of screen ratio makes the picture stale. Owners reset the cache to a
        // null pixmap on resize or on a theme change, and for any non-empty widget its size then
        // differs, so the picture is built again.
        if (cache.size() != pixels || cache.devicePixelRatio() != ratio) {
            cache = QPixmap(pixels);
            cache.setDevicePixelRatio(ratio);
            // A new QPixmap's contents are undefined, and parts outside the painted shapes must
            // stay see-through.
            cache.fill(Qt::transparent);
            QPainter p(&cache);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        QPainter p(widget);
        // The pixmap carries its ratio, so drawing it at the origin covers the widget in logical
        // pixels.
        p.drawPixmap(0, 0, cache);
    }

    // The board's outer outline, the gap between the frame and the inner surface, and the inner
    // outline. The surface is inset by 2.6 + 5 = 7.6 on every side.
    constexpr double boardBorder = 2.6, boardFramePadding = 5, boardInnerBorder = 1.5;
}

// ---- board -------------------------------------------------------------------------------------------

QRectF paintCartoonBoard(QPainter& p, const QRectF& shape, const BoardStyle& style, bool dark)
{
    const QColor top = shiftLightness(style.frameColor, 0.12, 0.0, 0.92);
    const QColor bottom = shiftLightness(style.frameColor, -0.12, 0.05, 0.9);
    // The outer frame casts a shadow of boardShadow in ink.
    paintCartoonShape(p, { shape, style.radius, verticalGradient(shape, top, bottom), boardBorder, inkColor, boardShadow, inkColor });
    const double inset = boardBorder + boardFramePadding;
    // A 200×100 board puts its inner surface at (7.6, 7.6), 184.8×84.8 in size.
    const QRectF inner = shape.adjusted(inset, inset, -inset, -inset);
    // The inner radius is 5 less, so its corners nest inside the frame's; a small radius is
    // clamped to zero. The faint outline has no shadow.
    paintCartoonShape(p, { inner, std::max(0.0, style.radius - 5), cartoonBoardSurface(style, dark), boardInnerBorder,
        withOpacity(inkColor, 0.25), 0, {} });
    // The returned box comes from cartoonBoardContent, so what is painted here and what a layout
    // computes from it stay the same box.
    return cartoonBoardContent(shape, style);
}

QColor cartoonBoardSurface(const BoardStyle& style, bool dark)
{
    // In dark mode a light surface colour (relative luminance above 0.8) is swapped for a dark
    // slate; darker colours are kept in both modes.
    return dark && relativeLuminance(style.surfaceColor) > 0.8 ? QColor::fromRgba(0xFF1E293B) : style.surfaceColor;
}

QRectF cartoonBoardContent(const QRectF& shape, const BoardStyle& style)
{
    const double inset = boardBorder + boardFramePadding;
    const QRectF inner = shape.adjusted(inset, inset, -inset, -inset);
    // The content is the inner surface less its outline and the style's padding. With a padding of
    // 10, each side loses 7.6 + 1.5 + 10 = 19.1, so a 200×100 board leaves 161.8×61.8.
    return inner.marginsRemoved(style.padding + QMarginsF(boardInnerBorder, boardInnerBorder, boardInnerBorder, boardInnerBorder));
}

CartoonBoard3D::CartoonBoard3D(QWidget* child, BoardStyle style, bool dark, QWidget* parent)
    : QWidget(parent), child_(child), style_(style), dark_(dark)
{
    // The margins repeat cartoonBoardContent's insets (2.6 + 5 + 1.5 on each side, plus padding).
    // The bottom also gets boardShadow, because paintEvent paints the board that much shorter than
    // the widget, so the child sits in the content box.
    const double inset = boardBorder + boardFramePadding + boardInnerBorder;
    holdChild(this, child, style.padding + QMarginsF(inset, inset, inset, inset + boardShadow));
}

void CartoonBoard3D::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    // A null cache makes paintCached paint the board afresh with the new surface.
    cache_ = QPixmap();
    update();
}

// Drops the old picture; the next paint builds one at the new size.
void CartoonBoard3D::resizeEvent(QResizeEvent*) { cache_ = QPixmap(); }

void CartoonBoard3D::paintEvent(QPaintEvent*)
{
    paintCached(this, cache_, [this](QPainter& p) {
        // The board's shape stops boardShadow above the widget's bottom edge, the strip the
        // constructor reserved below it.
        paintCartoonBoard(p, QRectF(0, 0, width(), height() - boardShadow), style_, dark_);
    });
}

// ---- block -------------------------------------------------------------------------------------------

namespace {
    // The gloss band of a block's face, with the block's inner top-left at the origin. Cutting it out of the
    // face is most of a block's cost, and a board paints many blocks of a few sizes, so each cut is kept per
    // inner size, radius and border; a block then moves its copy into place.
    const QPainterPath& blockGloss(const QSizeF& inner, double radius, double borderWidth)
    {
        // Sizes are compared exactly, so a block only shares a cut with blocks of exactly the same
        // inner size, radius and border.
        struct Key {
            double width, height, radius, border;
            bool operator==(const Key&) const = default;
        };
        struct Hash {
            std::size_t operator()(const Key& k) const { return qHashMulti(0, k.width, k.height, k.radius, k.border); }
        };
        // One table shared by every block. References into an unordered_map survive insertions but
        // not the clear below; paintCartoonBlock copies the path at once through translated.
        static std::unordered_map<Key, QPainterPath, Hash> cuts;
        const Key key { inner.width(), inner.height(), radius, borderWidth };
        if (const auto found = cuts.find(key); found != cuts.end())
            return found->second;
        // A view whose blocks follow an animation makes new sizes every frame; a full table starts again.
        if (cuts.size() >= 512)
            cuts.clear();
        const QRectF box(QPointF(0, 0), inner);
        // The band starts 3 in from each side and 2 below the inner top, and is 4 tall: an inner
        // width of 60 spans x 3 to 57.
        const QRectF gloss(3, 2, std::max(0.0, inner.width() - 6), 4);
        // The face's corners are the outer radius less the border, the same curve the outline
        // leaves inside.
        const QPainterPath face = roundedRectPath(box, std::max(0.0, radius - borderWidth));
        return cuts.emplace(key, roundedRectPath(gloss, radius).intersected(face)).first->second;
    }
}

void paintCartoonBlock(QPainter& p, const QRectF& shape, const BlockStyle& style)
{
    // The face shades from 0.14 lighter at the top to 0.14 darker at the bottom of the style
    // colour, with the depth drawn as an ink shadow.
    const QColor top = shiftLightness(style.color, 0.14, 0.0, 0.96);
    const QColor bottom = shiftLightness(style.color, -0.14, 0.05, 1.0);
    paintCartoonShape(p, { shape, style.radius, verticalGradient(shape, top, bottom), style.borderWidth, inkColor, style.depth, inkColor });
    const QRectF inner = shape.adjusted(style.borderWidth, style.borderWidth, -style.borderWidth, -style.borderWidth);
    // This repeats blockGloss's band only to test its width: when the inner width is 6 or less, no
    // gloss is drawn.
    const QRectF gloss(inner.left() + 3, inner.top() + 2, std::max(0.0, inner.width() - 6), 4);
    if (gloss.width() > 0) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(Qt::white, 0.28));
        // On a large radius the band is wider than the rounded top it lies on; only the face may show it.
        p.drawPath(blockGloss(inner.size(), style.radius, style.borderWidth).translated(inner.topLeft()));
        p.restore();
    }
}

// The driver is handed a test that reports whether the style change is still running at the
// driver's time.
CartoonBlock3D::CartoonBlock3D(BlockStyle style, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , from_(style)
    , to_(style)
    , child_(child)
    , driver_(this, [this] { return change_.isRunning(driver_.now()); })
{
    // With a child the block is as large as the child; without one it takes all the space it is given.
    if (child_)
        child_->setParent(this);
    // A fixed policy holds a block with a child to its sizeHint.
    setSizePolicy(child_ ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed)
                         : QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
}

// While a change runs, each field moves from from_ to to_ by the eased progress k: a radius going
// from 10 to 20 at k = 0.5 reads 15. Once the change ends, to_ is returned exactly.
BlockStyle CartoonBlock3D::currentStyle() const
{
    const qint64 now = driver_.now();
    if (!change_.isRunning(now))
        return to_;
    const double k = curves::easeOutCubic(change_.value(now));
    auto mix = [k](double a, double b) { return a + (b - a) * k; };
    return { lerpColor(from_.color, to_.color, k), mix(from_.radius, to_.radius), mix(from_.depth, to_.depth),
        mix(from_.borderWidth, to_.borderWidth) };
}

void CartoonBlock3D::setStyle(const BlockStyle& style)
{
    // Starting from the style now on screen means a restyle in mid-change goes on from where the
    // block is, with no jump.
    from_ = currentStyle();
    to_ = style;
    change_.start(driver_.now());
    // resizeEvent ignores its argument; called here, it moves the child into the new border and
    // depth at once.
    resizeEvent(nullptr);
    driver_.kick();
}

QSize CartoonBlock3D::sizeHint() const
{
    if (!child_)
        return QSize(48, 48);
    const double b = to_.borderWidth;
    // The child's hint plus the border on both sides and the depth below: a 100×30 child with a
    // border of 2.5 and depth 4 gives 105×39.
    return child_->sizeHint() + QSize(int(std::ceil(2 * b)), int(std::ceil(2 * b + to_.depth)));
}

void CartoonBlock3D::resizeEvent(QResizeEvent*)
{
    if (!child_)
        return;
    const double b = to_.borderWidth;
    // The child is placed by the target style, not the eased one, so it settles at once while the
    // frame eases.
    child_->setGeometry(QRectF(b, b, width() - 2 * b, height() - to_.depth - 2 * b).toRect());
}

void CartoonBlock3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const BlockStyle style = currentStyle();
    // The shape leaves room for the larger of the current and the target depth, so the shadow
    // stays inside the widget whether the depth grows or shrinks.
    paintCartoonBlock(p, QRectF(0, 0, width(), height() - std::max(style.depth, to_.depth)), style);
}

// ---- surface -----------------------------------------------------------------------------------------

void paintCartoonSurface(QPainter& p, const QRectF& shape, const SurfaceStyle& style, bool dark)
{
    QBrush fill;
    if (style.gradient) {
        QLinearGradient gradient = *style.gradient;
        // ObjectMode reads the gradient's points as fractions of the painted shape's bounding box,
        // so one style gradient fits surfaces of any size.
        gradient.setCoordinateMode(QGradient::ObjectMode);
        fill = QBrush(gradient);
    } else {
        // With neither a gradient nor a colour, the surface is slate in dark mode and white in
        // light mode.
        fill = style.color.value_or(dark ? QColor::fromRgba(0xFF1E293B) : QColor(Qt::white));
    }
    const QColor border = dark ? QColor::fromRgba(0xFF475569) : inkColor;
    const QColor shadow = dark ? QColor::fromRgba(0xFF020617) : inkColor;
    // A negative depth paints no shadow; the constructor and paintEvent clamp it the same way.
    paintCartoonShape(p, { shape, style.radius, fill, style.borderWidth, border, std::max(0.0, style.depth), shadow });
}

CartoonSurface::CartoonSurface(QWidget* child, SurfaceStyle style, bool dark, QWidget* parent)
    : QWidget(parent), style_(style), dark_(dark)
{
    const double b = style.borderWidth;
    // The child sits inside the padding, the border on every side and the depth below.
    holdChild(this, child, style.padding + QMarginsF(b, b, b, b + std::max(0.0, style.depth)));
}

void CartoonSurface::setDark(bool dark)
{
    dark_ = dark;
    update();
}

void CartoonSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCartoonSurface(p, QRectF(0, 0, width(), height() - std::max(0.0, style_.depth)), style_, dark_);
}

// ---- pill button -------------------------------------------------------------------------------------

namespace {
    // Pill outline 2.2; shadow 3.5 at rest and 1.5 fully pressed; the face drops 2 on a full
    // press.
    constexpr double pillBorder = 2.2, pillShadow = 3.5, pillPressedShadow = 1.5, pillDrop = 2;
}

CartoonPillButton::CartoonPillButton(const QString& label, std::function<void()> onTap, Options options, QWidget* parent)
    : PressableWidget(std::move(onTap), 80, curves::linear, parent), label_(label), options_(std::move(options))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF CartoonPillButton::contentSize() const
{
    // paintEvent chooses the same font sizes, icon size and 6 gap, so the size measured here and
    // the layout drawn there agree.
    const QFontMetricsF metrics(cartoonFont(options_.compact ? 13 : 14, QFont::Black));
    const double iconSize = options_.compact ? 16 : 18;
    double width = metrics.horizontalAdvance(label_);
    double height = metrics.height();
    if (!options_.icon.isNull()) {
        width += iconSize + 6;
        height = std::max(height, iconSize);
    }
    return { width, height };
}

QSize CartoonPillButton::sizeHint() const
{
    const QSizeF content = contentSize();
    const double padX = options_.compact ? 12 : 16, padY = options_.compact ? 7 : 10;
    // A 50×20 label with no icon, not compact: 50 + 2 × (16 + 2.2) = 86.4 gives 87 wide; 20 + 2 ×
    // (10 + 2.2) + 3.5 = 47.9 gives 48 tall.
    return QSize(int(std::ceil(content.width() + 2 * (padX + pillBorder))),
        int(std::ceil(content.height() + 2 * (padY + pillBorder) + pillShadow)));
}

void CartoonPillButton::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    update();
}

void CartoonPillButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Dimming fades the whole painting, shadow included, to 45% opacity.
    if (dimmed_)
        p.setOpacity(0.45);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double k = pressProgress();
    const QRectF shape = QRectF(0, 0, width(), height() - pillShadow).translated(0, pillDrop * k);
    // The face drops by 2k while its shadow shrinks by the same 2k, so the shadow's bottom stays
    // at the widget's bottom edge. At k = 0.5 the drop is 1 and the shadow 2.5.
    const double shadow = pillShadow + (pillPressedShadow - pillShadow) * k;
    paintCartoonShape(p, { shape, pillRadius, options_.color, pillBorder, inkColor, shadow, inkColor });

    const QSizeF content = contentSize();
    // The icon and label are centred as one group on the moving face, icon first, with a 6 gap
    // after it.
    double x = shape.center().x() - content.width() / 2;
    const double cy = shape.center().y();
    if (!options_.icon.isNull()) {
        const double iconSize = options_.compact ? 16 : 18;
        paintTintedIcon(p, options_.icon, QRectF(x, cy - iconSize / 2, iconSize, iconSize), options_.foregroundColor);
        x += iconSize + 6;
    }
    const QFont font = cartoonFont(options_.compact ? 13 : 14, QFont::Black);
    const QFontMetricsF metrics(font);
    // The baseline is chosen so the text's line box is centred vertically on the face.
    const QPointF origin(x, cy - metrics.height() / 2 + metrics.ascent());
    // At rest the label comes from a kept picture: an emoji in it is decoded again at every draw, and a table's
    // buttons are repainted with every part around them. Pressed, it moves by fractions of a pixel each frame.
    if (k == 0) {
        drawTextPicture(p, origin, font, options_.foregroundColor, label_);
        return;
    }
    p.setFont(font);
    p.setPen(options_.foregroundColor);
    p.drawText(origin, label_);
}

// ---- direction pad -----------------------------------------------------------------------------------

void paintPadArrow(QPainter& p, const QRectF& box, PadDirection direction, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center());
    // The arrow is drawn on a 24-unit grid centred in `box` and scaled by its width alone, so a
    // box that isn't square gets no stretching.
    const double s = box.width() / 24.0;
    p.scale(s, s);
    // Up turns 0°, right 90°, down 180°, and any other direction 270°.
    p.rotate(direction == PadDirection::up ? 0 : direction == PadDirection::right ? 90 : direction == PadDirection::down ? 180 : 270);
    // An upward arrow on a 24 grid: a shaft and a head with rounded ends and corners.
    QPainterPath arrow;
    // The shaft runs from 7.5 below the centre to the tip at −7, and the two head strokes meet it
    // at that tip.
    arrow.moveTo(0, 7.5);
    arrow.lineTo(0, -7);
    arrow.moveTo(-6.5, -0.5);
    arrow.lineTo(0, -7);
    arrow.lineTo(6.5, -0.5);
    // The 2.6 pen width is in grid units, so it scales with the arrow.
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.restore();
}

namespace {
    class DPadKey3D : public PressableWidget {
    public:
        DPadKey3D(PadDirection direction, std::function<void()> onPressed, QWidget* parent)
            : PressableWidget(std::move(onPressed), 90, curves::easeOut, parent), direction_(direction)
        {
            setFixedSize(48, 48);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            const double k = pressProgress();
            // The 44-tall face leaves 4 below it. On a press it drops 3 while its shadow shrinks
            // from 3.5 to 1, so the shadow ends at 47.5 at rest and at 48 fully pressed.
            const QRectF shape = QRectF(0, 0, 48, 44).translated(0, 3 * k);
            paintCartoonShape(p, { shape, 14, verticalGradient(shape, QColor::fromRgba(0xFFFEF08A), QColor::fromRgba(0xFFFACC15)),
                                     2.2, inkColor, 3.5 + (1 - 3.5) * k, inkColor });
            // The arrow's 24×24 box is centred on the face and moves with it.
            paintPadArrow(p, QRectF(shape.center() - QPointF(12, 12), QSizeF(24, 24)), direction_, inkColor);
        }

    private:
        PadDirection direction_;
    };
}

CartoonDPad3D::CartoonDPad3D(std::function<void()> onUp, std::function<void()> onDown, std::function<void()> onLeft,
    std::function<void()> onRight, QWidget* parent)
    : QWidget(parent)
{
    // The keys are stored by enum value, which key() uses to return them.
    keys_[int(PadDirection::up)] = new DPadKey3D(PadDirection::up, std::move(onUp), this);
    keys_[int(PadDirection::down)] = new DPadKey3D(PadDirection::down, std::move(onDown), this);
    keys_[int(PadDirection::left)] = new DPadKey3D(PadDirection::left, std::move(onLeft), this);
    keys_[int(PadDirection::right)] = new DPadKey3D(PadDirection::right, std::move(onRight), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The up key is centred above a row holding left, down and right.
    column->addWidget(keys_[int(PadDirection::up)], 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(keys_[int(PadDirection::left)]);
    row->addWidget(keys_[int(PadDirection::down)]);
    row->addWidget(keys_[int(PadDirection::right)]);
    column->addLayout(row);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QWidget* CartoonDPad3D::key(PadDirection direction) const { return keys_[int(direction)]; }

// ---- title bar ---------------------------------------------------------------------------------------

namespace {
    // The action row's height, and the room kept below the bar for its dark rule.
    constexpr int appBarRow = 56, appBarOutline = 3;
}

CartoonAppBar::CartoonAppBar(const QString& title, bool showLogo, QList<QWidget*> actions, QWidget* bottom, QWidget* parent)
    : QWidget(parent), title_(title), showLogo_(showLogo), actions_(actions), bottom_(bottom)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    logo_ = QPixmap(QStringLiteral(":/assets/brand/tavlorin_logo.png"));
    auto* column = new QVBoxLayout(this);
    // The 3 kept below the layout leaves room for the 2.6 rule that paintEvent draws along the
    // bottom.
    column->setContentsMargins(0, 0, 0, appBarOutline);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 8, 0);
    // The stretch pushes the actions to the trailing edge; a box layout mirrors under
    // right-to-left, so they move to the left there.
    row->addStretch(1);
    for (QWidget* action : actions)
        row->addWidget(action, 0, Qt::AlignVCenter);
    auto* rowHolder = new QWidget(this);
    rowHolder->setFixedHeight(appBarRow);
    rowHolder->setLayout(row);
    // With no actions, clicks on the row pass through to the bar.
    rowHolder->setAttribute(Qt::WA_TransparentForMouseEvents, actions.isEmpty());
    column->addWidget(rowHolder);
    if (bottom_)
        column->addWidget(bottom_);
}

void CartoonAppBar::setLogo(const QPixmap& logo)
{
    logo_ = logo;
    update();
}

void CartoonAppBar::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    update();
}

QSize CartoonAppBar::sizeHint() const
{
    // The row, plus the optional bottom widget's hinted height, plus the outline; 360 is a nominal
    // width.
    return QSize(360, appBarRow + (bottom_ ? bottom_->sizeHint().height() : 0) + appBarOutline);
}

void CartoonAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient background(0, 0, width(), 0);
    background.setColorAt(0, QColor::fromRgba(0xFF4F46E5));
    background.setColorAt(1, QColor::fromRgba(0xFF7C3AED));
    p.fillRect(rect(), background);
    p.fillRect(QRectF(0, height() - 2.6, width(), 2.6), inkColor);

    // The logo and the title stand at the leading edge (the right, right to left), the actions at the other.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Logo and title centre on the action row, not on the whole bar, so a bottom widget doesn't
    // move them.
    const double cy = appBarRow / 2.0;
    double lead = 16;
    if (showLogo_) {
        // A 34-square frame 16 from the leading edge; the title then starts 16 + 34 + 10 = 60 in.
        const QRectF frame(rtl ? width() - 16 - 34 : 16, cy - 17, 34, 34);
        const QRectF image = frame.adjusted(2, 2, -2, -2);
        if (!logo_.isNull()) {
            p.save();
            p.setClipPath(roundedRectPath(image, 8));
            p.drawPixmap(image, logo_, QRectF(logo_.rect()));
            p.restore();
        }
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRectPath(frame.adjusted(1, 1, -1, -1), 9));
        lead = 16 + 34 + 10;
    }
    QFont font = cartoonFont(20, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    const QFontMetricsF metrics(font);
    // Before the actions are considered, the title spans from the leading inset to 16 from the far
    // edge.
    double left = rtl ? 16 : lead;
    double right = rtl ? width() - lead : width() - 16;
    // The title keeps clear of the actions, which stand at its far side.
    for (QWidget* action : actions_) {
        // The action's x in the bar's coordinates, read from its laid-out position.
        const double actionLeft = action->mapTo(this, QPoint(0, 0)).x();
        if (rtl)
            left = std::max(left, actionLeft + action->width() + 8.0);
        else
            right = std::min(right, actionLeft - 8.0);
    }
    // The title is elided to fit the span left over: a 360 bar with the logo and an action at x
    // 300 has right = 292, so 232 remains. A span that closes up is clamped to zero.
    const QString title = metrics.elidedText(title_, Qt::ElideRight, std::max(0.0, right - left));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(left, cy - metrics.height() / 2, std::max(0.0, right - left), metrics.height()),
        (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, title);
}

// ---- polka background --------------------------------------------------------------------------------

namespace {
    constexpr double kPolkaPeriod = 26;
}

bool polkaBackgroundTiles(const QPainter& painter)
{
    // One period drawn once and tiled gives the same pixels as dot-by-dot drawing wherever a period is a whole
    // number of device pixels under a plain translation. Not shrunk: a painter takes a tile's pixel ratio
    // under one as one.
    const QTransform& transform = painter.deviceTransform();
    // The transform may hold only a translation and a scale, with equal x and y scale of at least
    // 1. The period must come to whole device pixels (scale 1.5 gives 39 and passes; 1.25 gives
    // 32.5 and fails), and so must the translation.
    const double scale = transform.m11();
    return transform.type() <= QTransform::TxScale && scale == transform.m22() && scale >= 1
        && std::abs(kPolkaPeriod * scale - std::round(kPolkaPeriod * scale)) < 1e-9
        && std::abs(transform.dx() - std::round(transform.dx())) < 1e-9 && std::abs(transform.dy() - std::round(transform.dy())) < 1e-9;
}

void paintPolkaBackground(QPainter& p, const QSizeF& size, bool dark)
{
    // Dots start 12 in from the top and the left and repeat every 26, each 2.1 in radius.
    constexpr double period = kPolkaPeriod, first = 12, radius = 2.1;
    const QColor paper = QColor::fromRgba(dark ? 0xFF0B1120 : 0xFFF0F6FF);
    const QColor dot = QColor::fromRgba(dark ? 0xFF1E293B : 0xFFDBEAFE);
    auto drawDot = [&](QPainter& painter, QPointF centre) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(centre, radius, radius);
    };
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), size), paper);
    // A thousand antialiased dots take milliseconds; where the grid tiles, one period is drawn once.
    const bool tiles = polkaBackgroundTiles(p);
    const double scale = p.deviceTransform().m11();
    // Counts the dots the loop below would draw across: a width of 100 gives ceil(88 / 26) = 4
    // columns, at 12, 38, 64 and 90; a width of 90 gives 3, since the loop stops before x = 90.
    const int columns = size.width() > first ? int(std::ceil((size.width() - first) / period)) : 0;
    const int rows = size.height() > first ? int(std::ceil((size.height() - first) / period)) : 0;
    if (tiles && columns > 0 && rows > 0) {
        // The tile is one period square in device pixels; at scale 1.5 it is 39 pixels, and its
        // ratio makes it 26 logical units.
        const int side = int(std::round(period * scale));
        QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
        tile.setDevicePixelRatio(scale);
        // The tile's paper matches the background already filled, so tiling repaints that paper
        // unchanged.
        tile.fill(paper);
        {
            QPainter painter(&tile);
            // One dot at (12, 12) in each tile; tiled from a brush origin of (0, 0), it gives dots
            // at 12 + 26k, as the loop does.
            drawDot(painter, QPointF(first, first));
        }
        // The last row and column end where their dots do, as the dots themselves would.
        p.setBrushOrigin(0, 0);
        // The tiled area stops after the last period that holds a dot, clipped to the size: a
        // width of 100 gives 4 × 26 = 104, cut to 100.
        p.fillRect(QRectF(0, 0, std::min(size.width(), columns * period), std::min(size.height(), rows * period)), QBrush(tile));
    } else {
        // Used wherever tiling would not match pixel for pixel, and when no full row or column
        // fits.
        for (double y = first; y < size.height(); y += period)
            for (double x = first; x < size.width(); x += period)
                drawDot(p, QPointF(x, y));
    }
    p.restore();
}

CartoonPolkaBackground::CartoonPolkaBackground(QWidget* child, bool dark, QWidget* parent)
    : QWidget(parent), child_(child), dark_(dark)
{
    // Zero margins: the child fills the background.
    holdChild(this, child, {});
}

void CartoonPolkaBackground::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    cache_ = QPixmap();
    update();
}

void CartoonPolkaBackground::resizeEvent(QResizeEvent*) { cache_ = QPixmap(); }

void CartoonPolkaBackground::paintEvent(QPaintEvent*)
{
    // The dots are painted once per size and theme, then drawn from the cached picture.
    paintCached(this, cache_, [this](QPainter& p) { paintPolkaBackground(p, size(), dark_); });
}

} // namespace tavlorin
