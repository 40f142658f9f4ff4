// Drawing pieces shared by the family boards.
#include "games/families/common/ui/family_painting.h"

#include "games/families/common/ui/family_game_module.h"
#include "shared/icons/material_icon.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double chipText = 13;
    const SurfaceStyle chipStyle {};
}

double chipRowHeight()
{
    return QFontMetricsF(cartoonFont(chipText, QFont::Black)).height() + chipStyle.padding.top()
        + chipStyle.padding.bottom() + chipStyle.depth;
}

void paintChipRow(QPainter& painter, double centreX, double top, const QStringList& texts, double gap, bool dark)
{
    const QFont font = cartoonFont(chipText, QFont::Black);
    const QFontMetricsF metrics(font);
    const double height = chipRowHeight() - chipStyle.depth;
    std::vector<double> widths;
    double total = gap * std::max<qsizetype>(0, texts.size() - 1);
    for (const QString& text : texts) {
        widths.push_back(metrics.horizontalAdvance(text) + chipStyle.padding.left() + chipStyle.padding.right());
        total += widths.back();
    }
    double x = centreX - total / 2;
    painter.setFont(font);
    for (int i = 0; i < int(texts.size()); ++i) {
        const QRectF chip(x, top, widths[std::size_t(i)], height);
        paintCartoonSurface(painter, chip, chipStyle, dark);
        painter.setPen(dark ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
        painter.drawText(chip, Qt::AlignCenter, texts[i]);
        x += widths[std::size_t(i)] + gap;
    }
}

void paintFamilySymbol(QPainter& painter, const QRectF& box, const std::string& iconName, const QColor& color)
{
    paintMaterialIcon(painter, box, familyIconPath(QString::fromStdString(iconName)), color);
}

QRectF fitAspect(const QRectF& available, double width, double height)
{
    const double scale = std::min(available.width() / width, available.height() / height);
    const QSizeF size(width * scale, height * scale);
    return QRectF(available.center().x() - size.width() / 2, available.top(), size.width(), size.height());
}

QRectF boundedContent(const QRectF& area, double left, double top, double right, double bottom, double maxWidth,
    double maxHeight)
{
    const QRectF inner = area.adjusted(left, top, -right, -bottom);
    const double width = std::min(inner.width(), maxWidth);
    const double height = std::min(inner.height(), maxHeight);
    return QRectF(inner.center().x() - width / 2, inner.center().y() - height / 2, width, height);
}

namespace {
    constexpr double pillText = 12.5, pillIcon = 15, pillIconGap = 5, pillPadX = 11, pillPadY = 5, pillDepth = 2.5,
                     pillLineGap = 6;
    QFont pillFont() { return cartoonFont(pillText, QFont::Black); }
    double pillWidth(const FamilyPill& pill)
    {
        return QFontMetricsF(pillFont()).horizontalAdvance(pill.text) + 2 * pillPadX
            + (pill.icon.empty() ? 0 : pillIcon + pillIconGap);
    }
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
    paintCartoonBlock(painter, face, { pill.color, face.height() / 2, pillDepth, 1.8 });
    double x = face.left() + pillPadX;
    if (!pill.icon.empty()) {
        paintFamilySymbol(painter, QRectF(x, face.center().y() - pillIcon / 2, pillIcon, pillIcon), pill.icon, pill.ink);
        x += pillIcon + pillIconGap;
    }
    painter.setFont(pillFont());
    painter.setPen(pill.ink);
    painter.drawText(QRectF(x, face.top(), face.right() - pillPadX - x + 1, face.height()), Qt::AlignVCenter | Qt::AlignLeft, pill.text);
}

PillsOverBoard layoutPillsOverBoard(std::vector<FamilyPill> pills, const QRectF& content)
{
    PillsOverBoard out { std::move(pills), {}, {} };
    out.boxes = layoutFamilyPills(out.pills, content.center().x(), content.top(), content.width());
    const double top = (out.boxes.empty() ? content.top() : out.boxes.back().bottom()) + 10;
    const double side = std::max(0.0, std::min(content.width(), content.bottom() - top - boardShadow));
    out.board = QRectF(content.center().x() - side / 2, top, side, side);
    return out;
}

void paintFamilyPills(QPainter& painter, const PillsOverBoard& layout)
{
    for (std::size_t i = 0; i < layout.pills.size() && i < layout.boxes.size(); ++i)
        paintFamilyPill(painter, layout.boxes[i], layout.pills[i]);
}

} // namespace tavlorin::families
