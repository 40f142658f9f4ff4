// Geometry and text helpers for the games drawn as a square grid of cells.
#pragma once

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtCore/QString>

#include <QtCore/QMarginsF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace tavlorin {

class CartoonPillButton;
struct SurfaceStyle;

// An n × n grid of square cells filling `area` (a square), `gap` between neighbouring cells.
struct SquareGrid {
    QRectF area;
    int side = 1;
    double gap = 0;

    double cellSize() const { return side > 0 ? (area.width() - gap * (side - 1)) / side : 0; }
    QRectF cell(int row, int col) const;
    // The cell under `point`, or none between cells and outside the grid.
    std::optional<std::pair<int, int>> cellAt(QPointF point) const;
    // Every cell's centre, row by row: where a player taps the grid.
    std::vector<QPointF> cellCentres() const
    {
        std::vector<QPointF> centres;
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col)
                centres.push_back(cell(row, col).center());
        return centres;
    }
};

// The grid centred in the content box of a cartoon board drawn into `board` (a square whose bottom 5 px
// hold the board's shadow).
SquareGrid boardGrid(const QRectF& board, int side, double gap);

// The largest square of at most `maxSide` centred horizontally in `available`, at its top.
QRectF topCentredSquare(const QRectF& available, double maxSide, double height);

// `text` centred in `box`, at `maxPixelSize` or smaller so that it fits `box` less `inset` on every side.
void paintFittedText(QPainter& painter, const QRectF& box, const QString& text, double maxPixelSize,
    QFont::Weight weight, const QColor& color, double inset);

// The count pill over a grid game's board: `text` in weight 900 at 13.5 px, dark ink, on a raised pill of
// `color` (border 2, depth 3, padding 14 × 6) centred on `centreX` with its top at `top`.
QRectF countPillRect(double centreX, double top, const QString& text);
void paintCountPill(QPainter& painter, const QRectF& pill, const QString& text, const QColor& color);
// Every pixel a count pill in `pill` may touch, wherever it lands within a device pixel.
QRect countPillReach(const QRectF& pill);
// A raised chip of `fill` (2.5 deep) with `text` centred on its face in `font` and `ink`, kept as a picture per
// text and look: the turn and count chips of the board games hold emoji, which Qt decodes at every draw.
void paintTextChip(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, QRgb fill, QRgb ink, bool dark);
// A compact pill button of a game view with a Material icon (its name as in assets/icons.txt) before the label.
CartoonPillButton* compactIconPillButton(
    const QString& label, const QString& iconName, QRgb color, std::function<void()> onTap, QWidget* parent);

// The outlined pill of a view's counters and labels, with a hard shadow `depth` below.
SurfaceStyle counterPillStyle(QRgb color, double depth, QMarginsF padding);

// Shows a control dimmed to 45 % while it cannot act (a disabled widget already takes no input).
void setDimmedWhileDisabled(CartoonPillButton* button, bool enabled);

} // namespace tavlorin
