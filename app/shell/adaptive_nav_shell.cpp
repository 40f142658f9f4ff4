// The navigation frame around the five branch screens.
#include "shell/adaptive_nav_shell.h"

#include "core/theme/app_theme.h"
#include "shared/icons/brand_logo.h"
#include "shared/icons/material_icon.h"

#include <QtCore/QEasingCurve>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr QRgb kInk = 0xFF1E293B;
    constexpr QRgb kYellow = 0xFFFACC15;
    // Rail items start below the header tile and its padding, at 64 + 2 × 12 = 88, with 8 pixels
    // between items.
    constexpr int kRailHeaderHeight = 64;
    constexpr int kRailPadding = 12;
    constexpr int kItemGap = 8;

    // Labels keep 2 pixels clear of each side of their item.
    constexpr qreal kLabelInset = 2;
    // The compact rail's items stand closer to its edges than the header tile, for labels of long languages.
    constexpr int kCompactItemInset = 6;

    // Only the rails use this height; bar items take the bar's full height. Wide items put the
    // label beside the icon, while compact items stack them and need 64.
    int itemHeight(NavLayout layout) { return layout == NavLayout::wideRail ? 48 : 64; }

    // The lines `text` breaks into within `width`: between words only, or (with `anywhere`) also inside a
    // word too long for a line. Between words only, a line may stay wider than `width`.
    QStringList wrappedLines(const QString& text, const QFont& font, qreal width, bool anywhere)
    {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        // Each line gets the width before the next is created, and QTextLayout breaks the text
        // there.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The line's start and length index into the original text. trimmed drops the space
            // left at a break.
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

} // namespace

NavLayout navLayoutForWidth(int width)
{
    // For example, a width of 800 gets the compact rail.
    if (width >= 1000)
        return NavLayout::wideRail;
    if (width >= 720)
        return NavLayout::compactRail;
    return NavLayout::bottomBar;
}

NavigationBarWidget::NavigationBarWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The fade runs 0 to 1 over 110 ms with OutCubic easing. Each step repaints, and paintRail
    // reads the value as the opacity of the two moving fills.
    selection_.setDuration(110);
    selection_.setStartValue(0.0);
    selection_.setEndValue(1.0);
    selection_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&selection_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void NavigationBarWidget::setLayoutKind(NavLayout layout)
{
    // sizeHint depends on the layout kind, so the parent must ask for it again.
    layout_ = layout;
    updateGeometry();
    update();
}

void NavigationBarWidget::setDestinations(std::array<NavDestination, kBranchCount> destinations)
{
    destinations_ = std::move(destinations);
    update();
}

void NavigationBarWidget::setSelected(int index)
{
    // Tapping the selected index does not restart the fade.
    if (index == selected_)
        return;
    // The old index is kept so its fill can fade out while the new one fades in.
    previous_ = selected_;
    selected_ = index;
    // Stopping first makes a selection mid-fade start over from 0.
    selection_.stop();
    selection_.start();
}

void NavigationBarWidget::setDark(bool dark)
{
    dark_ = dark;
    update();
}

void NavigationBarWidget::setServiceHost(const QString& host)
{
    serviceHost_ = host;
    update();
}

QSize NavigationBarWidget::sizeHint() const
{
    switch (layout_) {
    case NavLayout::wideRail:
        // For rails the width matters and for the bar the height. The 600 on the other axis is
        // unused by the shell, which sets the geometry itself.
        return { kWideRailWidth, 600 };
    case NavLayout::compactRail:
        return { kCompactRailWidth, 600 };
    case NavLayout::bottomBar:
        break;
    }
    return { 600, kBottomBarHeight };
}

QRectF NavigationBarWidget::destinationRect(int index) const
{
    if (layout_ == NavLayout::bottomBar) {
        // Right to left the first destination stands at the right end, as a row of that language reads.
        const qreal w = width() / qreal(kBranchCount);
        const int slot = layoutDirection() == Qt::RightToLeft ? kBranchCount - 1 - index : index;
        return { slot * w, 0, w, qreal(height()) };
    }
    // In the wide rail, index 2 starts at 64 + 24 + 2 × (48 + 8) = 200.
    const qreal top = kRailHeaderHeight + 2 * kRailPadding + index * (itemHeight(layout_) + kItemGap);
    // Compact items are inset 6, wide ones 12, the same as the header tile.
    const int inset = layout_ == NavLayout::compactRail ? kCompactItemInset : kRailPadding;
    return { qreal(inset), top, qreal(width() - 2 * inset), qreal(itemHeight(layout_)) };
}

int NavigationBarWidget::indexAt(QPointF point) const
{
    // A point over the header, a gap or below the last item matches nothing and gives -1.
    for (int i = 0; i < kBranchCount; ++i) {
        if (destinationRect(i).contains(point))
            return i;
    }
    return -1;
}

void NavigationBarWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking, set in the constructor, delivers moves with no button held, so the cursor
    // follows hover.
    setCursor(indexAt(event->position()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void NavigationBarWidget::leaveEvent(QEvent*) { unsetCursor(); }

void NavigationBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position());
    // A release over an item only reports its index; the shell decides between switching and
    // reselecting.
    if (index >= 0)
        emit destinationTapped(index);
}

void NavigationBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The full opaque fill is what WA_OpaquePaintEvent relies on.
    painter.fillRect(rect(), argbColor(dark_ ? 0xFF111827 : 0xFFFFFFFF));
    if (layout_ == NavLayout::bottomBar)
        paintBar(painter);
    else
        paintRail(painter);
}

void NavigationBarWidget::paintRail(QPainter& painter)
{
    const bool wide = layout_ == NavLayout::wideRail;
    // Laid out left to right, then mirrored across the rail for a language written right to left; the
    // texts themselves keep their reading order (their alignment is leading).
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto placed = [&](const QRectF& rect) {
        // Only x is mirrored: the left edge becomes width() minus the right edge.
        return rtl ? QRectF(width() - rect.right(), rect.top(), rect.width(), rect.height()) : rect;
    };
    // Spelled out: a painter on a grab's pixmap does not take the widget's direction.
    const Qt::Alignment leading = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QColor ink = QColor::fromRgba(kInk);
    const QColor text = dark_ ? QColor(0xE2, 0xE8, 0xF0) : ink;
    // The rail's edge towards the content.
    painter.setPen(QPen(dark_ ? QColor(0x47, 0x55, 0x69) : ink, 2));
    // The edge line is drawn at x 1 or width-1, so the 2-pixel pen stays inside the widget.
    const qreal edge = layoutDirection() == Qt::RightToLeft ? 1 : width() - 1;
    painter.drawLine(QPointF(edge, 0), QPointF(edge, height()));

    // Header tile: logo on an indigo-to-violet gradient, with the product name in the wide rail.
    const QRectF header(kRailPadding, kRailPadding, width() - 2 * kRailPadding, kRailHeaderHeight);
    QLinearGradient gradient(header.topLeft(), header.bottomRight());
    gradient.setColorAt(0, QColor(0x4F, 0x46, 0xE5));
    gradient.setColorAt(1, QColor(0x7C, 0x3A, 0xED));
    painter.setPen(QPen(ink, 2));
    painter.setBrush(gradient);
    painter.drawRoundedRect(header, 16, 16);
    // The logo is a 30-pixel square, centred in the compact rail and 16 pixels from the header's
    // left in the wide rail.
    const QRectF logoRect = placed(
        QRectF(wide ? header.left() + 16 : header.center().x() - 15, header.center().y() - 15, 30, 30));
    QPainterPath logoClip;
    logoClip.addRoundedRect(logoRect, 8, 8);
    // save and restore keep the logo's clip from limiting the drawing that follows.
    painter.save();
    painter.setClipPath(logoClip);
    const QPixmap logo = brandLogo();
    // Without a logo image, a yellow square fills its place.
    if (!logo.isNull())
        painter.drawPixmap(logoRect, logo, QRectF(logo.rect()));
    else
        painter.fillRect(logoRect, QColor::fromRgba(kYellow));
    painter.restore();
    if (wide) {
        QFont font = this->font();
        font.setPixelSize(18);
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The name starts 58 pixels in: the logo's 16-pixel offset, its 30 pixels of width and a
        // 12-pixel gap.
        const QRectF nameRect = placed(QRectF(header.left() + 58, header.top(), header.width() - 70, header.height()));
        painter.drawText(nameRect, leading,
            QFontMetrics(font).elidedText(QStringLiteral("TavLorin"), Qt::ElideRight, int(nameRect.width())));
    }

    // When no fade runs, t is 1, so the selected item is fully filled and the previous one not at
    // all.
    const qreal t = selection_.state() == QAbstractAnimation::Running ? selection_.currentValue().toReal() : 1.0;
    for (int i = 0; i < kBranchCount; ++i) {
        const QRectF item = destinationRect(i);
        const bool selected = i == selected_;
        // At t = 0.4 the new item's fill shows at 40 % opacity and the old one's at 60 %.
        qreal fill = selected ? t : (i == previous_ ? 1.0 - t : 0.0);
        if (fill > 0) {
            painter.setOpacity(fill);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            // A dark copy 3 pixels lower, drawn first, shows as a shadow under the yellow fill.
            painter.drawRoundedRect(item.translated(0, 3), 16, 16);
            painter.setPen(QPen(ink, 2));
            painter.setBrush(QColor::fromRgba(kYellow));
            painter.drawRoundedRect(item, 16, 16);
            painter.setOpacity(1.0);
        }
        const QColor color = selected ? ink : text;
        const NavDestination& d = destinations_[i];
        const QString iconName = selected ? d.activeIcon : d.icon;
        QFont font = this->font();
        if (wide) {
            // The icon sits 14 pixels into the item, and the label starts 12 pixels after it and
            // stops 8 short of the item's right edge.
            const QRectF iconRect(item.left() + 14, item.center().y() - 11, 22, 22);
            paintMaterialIcon(painter, placed(iconRect), iconName, color);
            font.setPixelSize(14);
            font.setWeight(selected ? QFont::Black : QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(color);
            const QRectF labelRect
                = placed(QRectF(iconRect.right() + 12, item.top(), item.right() - iconRect.right() - 20, item.height()));
            painter.drawText(labelRect, leading,
                QFontMetrics(font).elidedText(d.label, Qt::ElideRight, int(labelRect.width())));
        } else {
            const QRectF iconRect(item.center().x() - 11, item.top() + 10, 22, 22);
            paintMaterialIcon(painter, iconRect, iconName, color);
            // For rails destinationLabel returns exactly one line, already elided to fit.
            const DestinationLabel label = destinationLabel(i);
            font = label.font;
            font.setWeight(selected ? QFont::Black : QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(color);
            const QRectF labelRect(item.left() + kLabelInset, iconRect.bottom() + 4, item.width() - 2 * kLabelInset, 16);
            // value(0) gives an empty string if there are no lines, so an empty label draws
            // nothing.
            painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, label.lines.value(0));
        }
    }

    // The host badge shows only in the wide rail and only when a host is set.
    if (wide && !serviceHost_.isEmpty()) {
        const QRectF badge(kRailPadding, height() - kRailPadding - 34, width() - 2 * kRailPadding, 34);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(QColor(0xDC, 0xFC, 0xE7));
        painter.drawRoundedRect(badge, 17, 17);
        paintMaterialIcon(painter, placed(QRectF(badge.left() + 10, badge.center().y() - 9, 18, 18)), QStringLiteral("round/cloud_done"),
            QColor(0x16, 0xA3, 0x4A));
        QFont font = this->font();
        font.setPixelSize(12);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(QColor(0x16, 0x65, 0x34));
        const QRectF hostRect = placed(QRectF(badge.left() + 34, badge.top(), badge.width() - 44, badge.height()));
        painter.drawText(hostRect, leading,
            QFontMetrics(font).elidedText(serviceHost_, Qt::ElideRight, int(hostRect.width())));
    }
}

NavigationBarWidget::DestinationLabel NavigationBarWidget::destinationLabel(int index) const
{
    const QString& text = destinations_[std::size_t(index)].label;
    // For example, a 100-pixel bar slot leaves 96 pixels for text.
    const qreal room = destinationRect(index).width() - 2 * kLabelInset;
    const bool bar = layout_ == NavLayout::bottomBar;
    // The bar tries 12 down to 10 pixels, the rails 10 down to 8.
    const int largest = bar ? 12 : 10;
    const int smallest = bar ? 10 : 8;
    // Measured at the selected weight, the widest, so a label keeps its size and breaks as the selection moves.
    QFont font = this->font();
    font.setWeight(QFont::Black);
    // The first size at which the whole label fits on one line wins. If none fits, the font is
    // left at the smallest size.
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= room)
            return { font, { text } };
    }
    // The rail's item has room for one line only; in the bar, two lines broken between words, at the largest
    // size that holds them, else broken anywhere at the least.
    if (!bar)
        return { font, { QFontMetricsF(font).elidedText(text, Qt::ElideRight, room) } };
    // The two-line pass starts again at the largest size.
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        const QStringList lines = wrappedLines(text, font, room, false);
        // Every line must fit the room, since breaking only between words can leave a word wider
        // than it.
        if (lines.size() <= 2
            && std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return metrics.horizontalAdvance(line) <= room; }))
            return { font, lines };
    }
    // Here the font is still at the smallest size, the last one the loop tried.
    QStringList lines = wrappedLines(text, font, room, true);
    if (lines.size() > 2) {
        // No language's label comes to this; were one to, its end is cut rather than drawn off the bar.
        const QString rest = text.mid(text.indexOf(lines[1], lines[0].size()));
        lines = { lines[0], QFontMetricsF(font).elidedText(rest, Qt::ElideRight, room) };
    }
    return { font, lines };
}

void NavigationBarWidget::paintBar(QPainter& painter)
{
    const QColor ink = QColor::fromRgba(kInk);
    const QColor text = dark_ ? QColor(0xE2, 0xE8, 0xF0) : ink;
    painter.setPen(QPen(dark_ ? QColor(0x47, 0x55, 0x69) : ink, 2));
    painter.drawLine(QPointF(0, 1), QPointF(width(), 1));
    // All labels are measured first, so the bar knows whether any needs two lines before drawing
    // one.
    std::array<DestinationLabel, kBranchCount> labels;
    bool twoLines = false;
    for (int i = 0; i < kBranchCount; ++i) {
        labels[std::size_t(i)] = destinationLabel(i);
        twoLines = twoLines || labels[std::size_t(i)].lines.size() > 1;
    }
    // A label on two lines takes the room of the gaps above and below the pill, in every destination alike.
    const qreal pillTop = twoLines ? 5 : 10;
    const qreal labelGap = twoLines ? 2 : 4;
    for (int i = 0; i < kBranchCount; ++i) {
        const QRectF item = destinationRect(i);
        const bool selected = i == selected_;
        // A 60 x 30 pill centred on the item; it is drawn only for the selected item, but the icon
        // is always centred on it.
        const QRectF pill(item.center().x() - 30, item.top() + pillTop, 60, 30);
        if (selected) {
            painter.setPen(QPen(ink, 2));
            painter.setBrush(QColor::fromRgba(kYellow));
            painter.drawRoundedRect(pill, 15, 15);
        }
        const NavDestination& d = destinations_[std::size_t(i)];
        paintMaterialIcon(painter, QRectF(pill.center().x() - 11, pill.center().y() - 11, 22, 22),
            selected ? d.activeIcon : d.icon, selected ? ink : text);
        const DestinationLabel& label = labels[std::size_t(i)];
        QFont font = label.font;
        font.setWeight(selected ? QFont::Black : QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(text);
        // Lines are stacked one font height apart, centred across the item.
        const qreal step = QFontMetricsF(font).height();
        for (int line = 0; line < label.lines.size(); ++line)
            painter.drawText(QRectF(item.left() + kLabelInset, pill.bottom() + labelGap + line * step,
                                 item.width() - 2 * kLabelInset, step),
                Qt::AlignHCenter | Qt::AlignTop, label.lines[line]);
    }
}

AdaptiveNavShell::AdaptiveNavShell(BranchFactory factory, QWidget* parent)
    : QWidget(parent)
    , factory_(std::move(factory))
    , stack_(new QStackedWidget(this))
    , navigation_(new NavigationBarWidget(this))
{
    // A tap on the current branch is reported as a reselection and neither switches nor rebuilds
    // anything.
    connect(navigation_, &NavigationBarWidget::destinationTapped, this, [this](int index) {
        const auto branch = static_cast<Branch>(index);
        if (branch == current_)
            emit branchReselected(branch);
        else
            showBranch(branch);
    });
    // Home is created and shown during construction, so the stack holds a screen from the start.
    showBranch(Branch::home);
}

void AdaptiveNavShell::showBranch(Branch branch)
{
    const int index = static_cast<int>(branch);
    if (!branches_[index]) {
        // Screens are built on their first visit and then kept. A missing factory or a null result
        // leaves a plain widget, so that branch is not built again.
        QWidget* screen = factory_ ? factory_(branch, stack_) : nullptr;
        if (!screen)
            screen = new QWidget(stack_);
        branches_[index] = screen;
        stack_->addWidget(screen);
    }
    // changed must be worked out before current_ is overwritten.
    const bool changed = branch != current_;
    current_ = branch;
    stack_->setCurrentWidget(branches_[index]);
    // Selection is set every time; setSelected ignores an index it already has.
    navigation_->setSelected(index);
    if (changed)
        emit branchChanged(branch);
}

void AdaptiveNavShell::resizeEvent(QResizeEvent*) { relayout(); }

void AdaptiveNavShell::changeEvent(QEvent* event)
{
    // A language written right to left moves the rail to the right edge at once, not at the next resize.
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
    QWidget::changeEvent(event);
}

void AdaptiveNavShell::relayout()
{
    // For example, at width 900 the compact rail takes kCompactRailWidth pixels and the stack gets
    // the rest.
    layout_ = navLayoutForWidth(width());
    navigation_->setLayoutKind(layout_);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (layout_) {
    case NavLayout::wideRail:
    case NavLayout::compactRail: {
        const int rail = layout_ == NavLayout::wideRail ? kWideRailWidth : kCompactRailWidth;
        // Right to left, the rail stands at the right edge and the stack starts at x 0.
        navigation_->setGeometry(rtl ? width() - rail : 0, 0, rail, height());
        stack_->setGeometry(rtl ? 0 : rail, 0, width() - rail, height());
        break;
    }
    case NavLayout::bottomBar:
        // The bar is not mirrored here, because destinationRect already reverses its slots for
        // right to left.
        navigation_->setGeometry(0, height() - kBottomBarHeight, width(), kBottomBarHeight);
        stack_->setGeometry(0, 0, width(), height() - kBottomBarHeight);
        break;
    }
}

} // namespace tavlorin
