// Geometry and text helpers for the grid games.
#include "games/common/ui/grid_painting.h"

#include "games/common/ui/cartoon_reach.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>

namespace tavlorin {

// A cell's corner is the area's corner plus its index times the pitch (cell size plus gap); with a
// 32 px area, side 3 and gap 2, each cell is (32 − 2·2) / 3 ≈ 9.33 px, so column 2 starts at 2 ·
// 11.33 ≈ 22.67.
QRectF SquareGrid::cell(int row, int col) const
{
    const double size = cellSize();
    return { area.left() + col * (size + gap), area.top() + row * (size + gap), size, size };
}

std::optional<std::pair<int, int>> SquareGrid::cellAt(QPointF point) const
{
    const double size = cellSize();
    // A gap wider than the area makes the cell size zero or negative, and then no point maps to a
    // cell.
    if (size <= 0 || !area.contains(point))
        return std::nullopt;
    // Dividing by the pitch picks the cell whose pitch span holds the point; the clamp keeps
    // rounding at the far edge within 0..side−1.
    const int col = std::clamp(int((point.x() - area.left()) / (size + gap)), 0, side - 1);
    const int row = std::clamp(int((point.y() - area.top()) / (size + gap)), 0, side - 1);
    // A point in the gap after a cell falls inside that cell's pitch but outside its square: with
    // 9.33 px cells and a 2 px gap, x = 10 gives column 0, whose square ends at 9.33, so it
    // returns none.
    if (!cell(row, col).contains(point))
        return std::nullopt;
    return std::pair { row, col };
}

SquareGrid boardGrid(const QRectF& board, int side, double gap)
{
    // The shadow strip is cut off first so that the grid centres on the board's face, not on the
    // face plus its shadow.
    const QRectF content = cartoonBoardContent(board.adjusted(0, 0, 0, -boardShadow), BoardStyle {});
    // This is the largest square inside the content box, floored at zero when the box is empty.
    const double size = std::max(0.0, std::min(content.width(), content.height()));
    return { QRectF(content.center().x() - size / 2, content.center().y() - size / 2, size, size), side, gap };
}

QRectF topCentredSquare(const QRectF& available, double maxSide, double height)
{
    // The side is the smallest of the cap, the width and the height, and never negative.
    const double side = std::max(0.0, std::min({ maxSide, available.width(), height }));
    return { available.center().x() - side / 2, available.top(), side, side };
}

void paintFittedText(QPainter& painter, const QRectF& box, const QString& text, double maxPixelSize,
    QFont::Weight weight, const QColor& color, double inset)
{
    const QRectF room = box.adjusted(inset, inset, -inset, -inset);
    // When the insets swallow the box, nothing is drawn.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    QFont font = cartoonFont(maxPixelSize, weight);
    const QFontMetricsF metrics(font);
    // The font shrinks by whichever of width and height is tighter and never grows; the 1 px
    // floors avoid dividing by zero on empty text. A 200 px line in 100 px of room gives a scale
    // of 0.5, so a 20 px font drops to 10 px.
    const double scale = std::min({ 1.0, room.width() / std::max(1.0, textWidth(font, text)),
        room.height() / std::max(1.0, metrics.height()) });
    if (scale < 1.0)
        font = cartoonFont(std::max(1.0, std::floor(maxPixelSize * scale)), weight);
    painter.setFont(font);
    painter.setPen(color);
    // The text is centred in the whole box; the inset only bounds its size.
    painter.drawText(box, Qt::AlignCenter, text);
}

namespace {
    SurfaceStyle countPillStyle(const QColor& color)
    {
        SurfaceStyle style;
        style.color = color;
        style.radius = pillRadius;
        style.borderWidth = 2;
        style.depth = 3;
        style.padding = { 14, 6, 14, 6 };
        return style;
    }
    QFont countPillFont() { return cartoonFont(13.5, QFont::Black); }
} // namespace

QRectF countPillRect(double centreX, double top, const QString& text)
{
    // The colour plays no part in measuring; only the style's padding is read.
    const SurfaceStyle style = countPillStyle(Qt::white);
    const QFontMetricsF metrics(countPillFont());
    // The pill is the text's width and line height plus the style's padding on each side, the same
    // style and font that paintCountPill draws with.
    const double w = textWidth(countPillFont(), text) + style.padding.left() + style.padding.right();
    const double h = metrics.height() + style.padding.top() + style.padding.bottom();
    return { centreX - w / 2, top, w, h };
}

void paintCountPill(QPainter& painter, const QRectF& pill, const QString& text, const QColor& color)
{
    paintCartoonSurface(painter, pill, countPillStyle(color), false);
    painter.setFont(countPillFont());
    painter.setPen(QColor::fromRgba(ink::dark));
    painter.drawText(pill, Qt::AlignCenter, text);
}

QRect countPillReach(const QRectF& pill) { return paintedBox(countPillBounds(pill)); }

namespace {
    // How far a text chip's outline and its antialiased edge reach out of its box.
    constexpr double textChipBleed = 3;
} // namespace

void paintTextChip(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, QRgb fill, QRgb ink, bool dark)
{
    // The picture's key holds the text, font, fill, ink and dark flag, so a change to any of them
    // keeps a picture of its own.
    const QString look = QStringLiteral("text-chip|%1|%2|%3|%4|%5").arg(text, font.key()).arg(fill).arg(ink).arg(int(dark));
    // The picture's bounds grow by the bleed so that the outline and its antialiased edge are not
    // clipped.
    drawKeptPicture(painter, look, box.adjusted(-textChipBleed, -textChipBleed, textChipBleed, textChipBleed), [&](QPainter& p) {
        SurfaceStyle chip;
        chip.color = QColor::fromRgba(fill);
        chip.depth = 2.5;
        paintCartoonSurface(p, box, chip, dark);
        p.setFont(font);
        p.setPen(QColor::fromRgba(ink));
        // The text is centred on the chip's face, above its depth.
        p.drawText(box.adjusted(0, 0, 0, -chip.depth), Qt::AlignCenter, text);
    });
}

void setDimmedWhileDisabled(CartoonPillButton* button, bool enabled)
{
    // Enabled and dimmed are always set opposite to each other.
    button->setEnabled(enabled);
    button->setDimmed(!enabled);
}

CartoonPillButton* compactIconPillButton(
    const QString& label, const QString& iconName, QRgb color, std::function<void()> onTap, QWidget* parent)
{
    CartoonPillButton::Options options;
    // The icon is drawn at 24 px in dark ink, whatever the button's colour.
    options.icon = QIcon(materialIcon(iconName, 24, QColor::fromRgba(ink::dark)));
    options.color = QColor::fromRgba(color);
    options.compact = true;
    return new CartoonPillButton(label, std::move(onTap), options, parent);
}

// Like the count pill's style, but the caller picks the depth and padding.
SurfaceStyle counterPillStyle(QRgb color, double depth, QMarginsF padding)
{
    SurfaceStyle style;
    style.color = QColor::fromRgba(color);
    style.radius = pillRadius;
    style.borderWidth = 2;
    style.depth = depth;
    style.padding = padding;
    return style;
}

} // namespace tavlorin
