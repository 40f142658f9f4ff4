// The status chip above a board.
#include "games/common/ui/status_chip.h"

#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {
    // Measuring, height and painting all build the same style here, so the box fits what is
    // painted.
    SurfaceStyle chipStyle()
    {
        SurfaceStyle style;
        style.color = QColor::fromRgba(0xFFFEF9C3);
        style.borderWidth = 2;
        style.depth = 2.5;
        style.padding = { 12, 5, 12, 5 };
        return style;
    }
    QFont chipFont() { return cartoonFont(13, QFont::Black); }
} // namespace

QRectF statusChipRect(const QString& text, double centreX, double top)
{
    const SurfaceStyle style = chipStyle();
    const QFontMetricsF metrics(chipFont());
    // Text width plus left and right padding across; the font's line height plus top and bottom
    // padding down.
    const double w = textWidth(chipFont(), text) + style.padding.left() + style.padding.right();
    const double h = metrics.height() + style.padding.top() + style.padding.bottom();
    return { centreX - w / 2, top, w, h };
}

// The height does not depend on the text, so an empty string is measured, then the depth the
// surface takes below is added.
double statusChipHeight() { return statusChipRect(QString(), 0, 0).height() + chipStyle().depth; }

void paintStatusChip(QPainter& painter, const QRectF& chip, const QString& text)
{
    // The chip keeps its light fill in both themes, so its text stays dark.
    paintCartoonSurface(painter, chip, chipStyle(), false);
    painter.setFont(chipFont());
    // Dark ink on the chip in both themes, as the surface above is always painted light.
    painter.setPen(QColor::fromRgba(ink::dark));
    painter.drawText(chip, Qt::AlignCenter, text);
}

} // namespace tavlorin
