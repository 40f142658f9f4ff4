// Drawing pieces shared by the family boards.
#include "games/families/common/ui/family_painting.h"

#include "games/common/ui/device_pictures.h"
#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_game_module.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    // The label size of every chip; chipRowHeight and paintChipRow build the same font from it, so
    // the height measured here matches the chips that are drawn.
    constexpr double chipText = 13;
    const SurfaceStyle chipStyle {};
}

// Font line height plus top and bottom padding plus the surface depth; paintChipRow takes the
// depth off again to get the face it fills.
double chipRowHeight()
{
    return QFontMetricsF(cartoonFont(chipText, QFont::Black)).height() + chipStyle.padding.top()
        + chipStyle.padding.bottom() + chipStyle.depth;
}

// Measures every chip (text plus side padding), adds the gaps and starts at centreX less half the
// total, so the row is centred. For example, chips 40 and 60 wide with gap 8 total 108: the first
// starts at centreX − 54 and the second at centreX − 6.
void paintChipRow(QPainter& painter, double centreX, double top, const QStringList& texts, double gap, bool dark)
{
    const QFont font = cartoonFont(chipText, QFont::Black);
    const double height = chipRowHeight() - chipStyle.depth;
    std::vector<double> widths;
    // One gap fewer than the chips; the clamp keeps an empty list from giving a negative total.
    double total = gap * std::max<qsizetype>(0, texts.size() - 1);
    for (const QString& text : texts) {
        widths.push_back(textWidth(font, text) + chipStyle.padding.left() + chipStyle.padding.right());
        total += widths.back();
    }
    double x = centreX - total / 2;
    painter.setFont(font);
    for (int i = 0; i < int(texts.size()); ++i) {
        const QRectF chip(x, top, widths[std::size_t(i)], height);
        paintCartoonSurface(painter, chip, chipStyle, dark);
        // White text on dark chips, the dark ink colour otherwise.
        painter.setPen(dark ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
        painter.drawText(chip, Qt::AlignCenter, texts[i]);
        x += widths[std::size_t(i)] + gap;
    }
}

// Measured on a one-digit pill at the origin, with 3 more units of room.
double pillRowHeight() { return countPillRect(0, 0, QStringLiteral("0")).height() + 3; }

void paintPillRow(QPainter& painter, double centreX, double top, const std::vector<FamilyPill>& given, double gap,
    bool rightToLeft)
{
    // A copy, so that reversing for right to left leaves the caller's list untouched and puts the
    // first pill at the right.
    std::vector<FamilyPill> pills = given;
    if (rightToLeft)
        std::reverse(pills.begin(), pills.end());
    double total = gap * std::max<double>(0, double(pills.size()) - 1);
    std::vector<QRectF> boxes;
    for (const FamilyPill& pill : pills) {
        // Boxes are measured at x 0 only for their sizes; the loop below moves each to the running
        // x.
        boxes.push_back(countPillRect(0, top, pill.text));
        total += boxes.back().width();
    }
    double x = centreX - total / 2;
    for (std::size_t i = 0; i < pills.size(); ++i) {
        const QRectF box = boxes[i].translated(x - boxes[i].left(), 0);
        // The pill is filled without text, and the text is drawn over it in this row's font and
        // each pill's own ink.
        paintCountPill(painter, box, QString(), pills[i].fill);
        painter.setFont(cartoonFont(13.5, QFont::Black));
        painter.setPen(pills[i].ink);
        painter.drawText(box, Qt::AlignCenter, pills[i].text);
        x += box.width() + gap;
    }
}

double pillRowWidth(const std::vector<FamilyPill>& pills, double gap)
{
    double width = gap * std::max<double>(0, double(pills.size()) - 1);
    for (const FamilyPill& pill : pills)
        width += countPillRect(0, 0, pill.text).width();
    return std::ceil(width) + 2;
}

void CachedPillRow::paint(QPainter& painter, double centreX, double top, const std::vector<FamilyPill>& pills, double gap,
    bool rightToLeft)
{
    // The key carries the gap, the direction and each pill's text and colours, with control
    // characters between the parts so a text cannot run into the numbers that follow it.
    QString key = QString::number(gap) + (rightToLeft ? QChar('r') : QChar('l'));
    for (const FamilyPill& pill : pills)
        key += QChar(1) + pill.text + QChar(2) + QString::number(pill.fill.rgba()) + QChar(2) + QString::number(pill.ink.rgba());
    // The width is measured again only when the key changes, so an unchanged row costs no text
    // measuring.
    if (key != key_) {
        key_ = key;
        width_ = pillRowWidth(pills, gap);
    }
    // Made at the scale the row lands on the screen: one made at the screen's ratio would be stretched, and
    // blurred, wherever the stage shows the view enlarged.
    drawSprite(painter, QStringLiteral("family_pill_row:") + key_, QPointF(centreX - width_ / 2, top),
        QRectF(0, 0, width_, pillRowHeight()), [&](QPainter& p) { paintPillRow(p, width_ / 2, 0, pills, gap, rightToLeft); });
}

void paintFamilySymbol(QPainter& painter, const QRectF& box, const std::string& iconName, const QColor& color)
{
    // The icon-set name becomes an embedded path through familyIconPath, then is painted in
    // `color`.
    paintMaterialIcon(painter, box, familyIconPath(QString::fromStdString(iconName)), color);
}

void paintIconBlock(QPainter& painter, const QRectF& cell, const QColor& color, double depth, double border,
    const std::string& iconName, double iconSize)
{
    // The raised face is the cell with its depth taken off the bottom.
    const QRectF face = cell.adjusted(0, 0, 0, -depth);
    paintCartoonBlock(painter, face, { color, 10, depth, border });
    // The icon is kept 6 inside the face's shorter side. For example, a 30×24 face with iconSize
    // 28 gives min(28, 18) = 18; a face 6 or less across gets no icon.
    const double size = std::min(iconSize, std::min(face.width(), face.height()) - 6);
    if (size > 0)
        paintFamilySymbol(painter, QRectF(face.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), iconName, Qt::white);
}

QRectF fitAspect(const QRectF& available, double width, double height)
{
    // The smaller of the two scales keeps both sides inside. For example, 200×100 available at 4:3
    // gives scale 33.3, a 133.3×100 box left at the centre less 66.7, on the top edge rather than
    // centred vertically.
    const double scale = std::min(available.width() / width, available.height() / height);
    const QSizeF size(width * scale, height * scale);
    return QRectF(available.center().x() - size.width() / 2, available.top(), size.width(), size.height());
}

QRectF boundedContent(const QRectF& area, double left, double top, double right, double bottom, double maxWidth,
    double maxHeight)
{
    // For example, a 400×300 area with margins of 10 and limits 300×500 gives an inner 380×280,
    // then 300×280 centred on that inner box.
    const QRectF inner = area.adjusted(left, top, -right, -bottom);
    const double width = std::min(inner.width(), maxWidth);
    const double height = std::min(inner.height(), maxHeight);
    return QRectF(inner.center().x() - width / 2, inner.center().y() - height / 2, width, height);
}

namespace {
    // Shared by pillWidth, pillHeight and paintFamilyPill, so the layout's boxes match what each
    // pill draws.
    constexpr double pillText = 12.5, pillIcon = 15, pillIconGap = 5, pillPadX = 11, pillPadY = 5, pillDepth = 2.5,
                     pillLineGap = 6;
    QFont pillFont() { return cartoonFont(pillText, QFont::Black); }
    double pillWidth(const FamilyPill& pill)
    {
        // Text plus padding on both sides, plus the icon and its gap only when the pill has one.
        return textWidth(pillFont(), pill.text) + 2 * pillPadX
            + (pill.icon.empty() ? 0 : pillIcon + pillIconGap);
    }
    // The same for every pill: line height, vertical padding and the depth under the face.
    double pillHeight() { return QFontMetricsF(pillFont()).height() + 2 * pillPadY + pillDepth; }
}

std::vector<QRectF> layoutFamilyPills(const std::vector<FamilyPill>& pills, double centreX, double top, double maxWidth, double gap)
{
    // Lines are filled greedily, then each line is centred on its own.
    std::vector<QRectF> boxes;
    std::size_t first = 0;
    double y = top;
    while (first < pills.size()) {
        std::size_t last = first;
        double width = pillWidth(pills[first]);
        // The first pill always opens a line, even one wider than maxWidth; the next joins while
        // the line stays within maxWidth. For example, widths 50, 60 and 70, gap 8, maxWidth 130:
        // 50 + 8 + 60 = 118 fits, 196 does not, so 70 starts the second line.
        while (last + 1 < pills.size() && width + gap + pillWidth(pills[last + 1]) <= maxWidth)
            width += gap + pillWidth(pills[++last]);
        double x = centreX - width / 2;
        for (std::size_t i = first; i <= last; ++i) {
            boxes.emplace_back(x, y, pillWidth(pills[i]), pillHeight());
            x += pillWidth(pills[i]) + gap;
        }
        y += pillHeight() + pillLineGap;
        first = last + 1;
    }
    return boxes;
}

void paintFamilyPill(QPainter& painter, const QRectF& box, const FamilyPill& pill)
{
    const QRectF face = box.adjusted(0, 0, 0, -pillDepth);
    // A radius of half the face height makes both ends fully round.
    paintCartoonBlock(painter, face, { pill.fill, face.height() / 2, pillDepth, 1.8 });
    double x = face.left() + pillPadX;
    if (!pill.icon.empty()) {
        paintFamilySymbol(painter, QRectF(x, face.center().y() - pillIcon / 2, pillIcon, pillIcon), pill.icon, pill.ink);
        x += pillIcon + pillIconGap;
    }
    painter.setFont(pillFont());
    painter.setPen(pill.ink);
    // The text runs from after the icon (or the padding) to the right padding, left-aligned and
    // centred vertically.
    painter.drawText(QRectF(x, face.top(), face.right() - pillPadX - x + 1, face.height()), Qt::AlignVCenter | Qt::AlignLeft, pill.text);
}

namespace {
    // What a family pill drawn at the origin in a box of `size` draws within: its outline's antialiased edge.
    QRectF familyPillBounds(QSizeF size) { return QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1); }
} // namespace

// Uses the same bounds as drawFamilyPill, so repainting this rectangle covers every pixel the
// sprite can touch.
QRect familyPillReach(const QRectF& box) { return spriteReach(box.topLeft(), familyPillBounds(box.size())); }

void drawFamilyPill(QPainter& painter, const QRectF& box, const FamilyPill& pill, double leanRatio)
{
    const QRectF shape(QPointF(0, 0), box.size());
    // The key holds the text, icon, colours and size, so each distinct look gets its own picture,
    // painted once at the origin and placed at the box's top-left.
    drawSprite(painter,
        QStringLiteral("family_pill:%1:%2:%3:%4:%5x%6")
            .arg(pill.text, QString::fromStdString(pill.icon))
            .arg(pill.fill.rgba())
            .arg(pill.ink.rgba())
            .arg(shape.width())
            .arg(shape.height()),
        box.topLeft(), familyPillBounds(box.size()), [&](QPainter& p) { paintFamilyPill(p, shape, pill); }, leanRatio);
}

void drawCellSprite(QPainter& painter, const QString& look, const QRectF& box, double bleed,
    const std::function<void(QPainter&, const QRectF&)>& paint, double ratio)
{
    const QRectF local(QPointF(0, 0), box.size());
    // The key is the look and box size; the bounds grow by `bleed` on every side so an outline
    // reaching past the box is kept in the picture.
    drawSprite(painter, QStringLiteral("%1@%2x%3").arg(look).arg(box.width()).arg(box.height()), box.topLeft(),
        local.adjusted(-bleed, -bleed, bleed, bleed), [&](QPainter& p) { paint(p, local); }, ratio);
}

QRect cellSpriteReach(const QRectF& box, double bleed)
{
    // The same bounds as drawCellSprite.
    return spriteReach(box.topLeft(), QRectF(QPointF(0, 0), box.size()).adjusted(-bleed, -bleed, bleed, bleed));
}

PillsOverBoard layoutPillsOverBoard(std::vector<FamilyPill> pills, const QRectF& content)
{
    PillsOverBoard out { std::move(pills), {}, {} };
    // The pills wrap across the full content width with the default gap of 8.
    out.boxes = layoutFamilyPills(out.pills, content.center().x(), content.top(), content.width());
    const double top = (out.boxes.empty() ? content.top() : out.boxes.back().bottom()) + 10;
    // The board starts 10 below the last pill line (or at the content top with no pills) and takes
    // the smaller of the width and the height left after its shadow, never below 0. For example,
    // content 300 wide ending at 500 with pills ending at 60 gives top 70 and side min(300, 430 −
    // boardShadow).
    const double side = std::max(0.0, std::min(content.width(), content.bottom() - top - boardShadow));
    out.board = QRectF(content.center().x() - side / 2, top, side, side);
    return out;
}

void paintFamilyPills(QPainter& painter, const PillsOverBoard& layout)
{
    // Stops at the shorter of the two lists, so a layout whose lists differ in length paints only
    // the pairs it has.
    for (std::size_t i = 0; i < layout.pills.size() && i < layout.boxes.size(); ++i)
        paintFamilyPill(painter, layout.boxes[i], layout.pills[i]);
}

} // namespace tavlorin::families

namespace tavlorin::families {

std::vector<QRectF> layoutWrappedRow(const std::vector<QSizeF>& sizes, double centreX, double top, double maxWidth,
    double gap, double lineGap, bool rtl)
{
    std::vector<QRectF> boxes;
    std::size_t first = 0;
    double y = top;
    while (first < sizes.size()) {
        std::size_t last = first;
        double width = sizes[first].width(), height = sizes[first].height();
        // Like layoutFamilyPills, but a line's height is its tallest box.
        while (last + 1 < sizes.size() && width + gap + sizes[last + 1].width() <= maxWidth) {
            width += gap + sizes[++last].width();
            height = std::max(height, sizes[last].height());
        }
        double x = centreX - width / 2;
        for (std::size_t i = first; i <= last; ++i) {
            const double w = sizes[i].width();
            // Right to left mirrors each box about centreX. For example, with centreX 100 a box at
            // x 60 and 30 wide moves to 110.
            const double left = rtl ? 2 * centreX - x - w : x;
            // Shorter boxes are centred vertically within their line.
            boxes.emplace_back(left, y + (height - sizes[i].height()) / 2, w, sizes[i].height());
            x += w + gap;
        }
        // The next line starts below the tallest box of this one.
        y += height + lineGap;
        first = last + 1;
    }
    return boxes;
}

namespace {
    // Every button is 48 high, whatever its label; only the width depends on the text and icon.
    constexpr double buttonText = 16, buttonIcon = 22, buttonIconGap = 8, buttonPadX = 20, buttonHeight = 48,
                     buttonDepth = 4;
    QFont buttonFont() { return cartoonFont(buttonText, QFont::Black); }
}

QSizeF familyButtonSize(const FamilyButton& button)
{
    const double text = textWidth(buttonFont(), button.label);
    return { text + 2 * buttonPadX + (button.icon.empty() ? 0 : buttonIcon + buttonIconGap), buttonHeight };
}

void paintFamilyButton(QPainter& painter, const QRectF& box, const FamilyButton& button, bool rtl, double opacity)
{
    // Saving the state keeps the opacity, font and pen from leaking to the caller; the opacity
    // multiplies whatever the painter already has.
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    const QRectF face = box.adjusted(0, 0, 0, -buttonDepth);
    paintCartoonBlock(painter, face, { button.fill, face.height() / 2, buttonDepth, 2 });
    const double text = textWidth(buttonFont(), button.label);
    const double icon = button.icon.empty() ? 0 : buttonIcon + buttonIconGap;
    // The icon and text are centred together as one group.
    const double start = face.center().x() - (icon + text) / 2;
    // For example, text 60 wide with an icon (22 + 8) and centre 100 starts at 55: left to right
    // the icon is at 55 and the text at 85; right to left the text is at 55 and the icon at 123.
    const double iconLeft = rtl ? start + text + buttonIconGap : start;
    const double textLeft = rtl ? start : start + icon;
    if (!button.icon.empty())
        paintFamilySymbol(painter, QRectF(iconLeft, face.center().y() - buttonIcon / 2, buttonIcon, buttonIcon),
            button.icon, button.ink);
    painter.setFont(buttonFont());
    painter.setPen(button.ink);
    painter.drawText(QRectF(textLeft, face.top(), text + 1, face.height()), Qt::AlignCenter, button.label);
    painter.restore();
}

void drawKeptFamilyPill(QPainter& painter, const QRectF& box, const FamilyPill& pill)
{
    // The picture is keyed by the text, icon and colours, and bounded by the box grown by
    // keptPartBleed.
    drawKeptPicture(painter,
        QStringLiteral("family-pill|%1|%2|%3|%4").arg(pill.text, QString::fromStdString(pill.icon)).arg(pill.fill.rgba()).arg(pill.ink.rgba()),
        keptPartBounds(box), [&](QPainter& p) { paintFamilyPill(p, box, pill); });
}

void drawKeptFamilyButton(QPainter& painter, const QRectF& box, const FamilyButton& button, bool rtl, double opacity)
{
    // The direction and opacity are in the key as well, since both change the picture.
    const QString look = QStringLiteral("family-button|%1|%2|%3|%4|%5|%6")
                             .arg(button.label, QString::fromStdString(button.icon))
                             .arg(button.fill.rgba())
                             .arg(button.ink.rgba())
                             .arg(int(rtl))
                             .arg(opacity);
    drawKeptPicture(painter, look, keptPartBounds(box),
        [&](QPainter& p) { paintFamilyButton(p, box, button, rtl, opacity); });
}

} // namespace tavlorin::families
