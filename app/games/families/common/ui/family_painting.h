// Drawing pieces several family boards share: the HUD chips, symbols by icon name and the board box.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace tavlorin::families {

inline QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

// Pill chips of `texts`, `gap` apart, centred on `centreX` with their tops at `top`. Answers their height.
double chipRowHeight();
void paintChipRow(QPainter& painter, double centreX, double top, const QStringList& texts, double gap, bool dark);

// Coloured count pills (`ink` on `fill`), `gap` apart, centred on `centreX` with their tops at `top`.
struct FamilyPill {
    QString text;
    QColor fill;
    QColor ink = QColor::fromRgba(0xFF0F172A);
    std::string icon = {}; // an icon-set name, or empty
};
double pillRowHeight();
// Right to left, the first pill stands at the right.
void paintPillRow(QPainter& painter, double centreX, double top, const std::vector<FamilyPill>& pills, double gap,
    bool rightToLeft = false);

// The width of the box a `CachedPillRow` of `pills`, `gap` apart, covers (centred on its centre).
double pillRowWidth(const std::vector<FamilyPill>& pills, double gap);

// The same row drawn once per change of its texts: glyphs such as the colour emoji are slow to draw
// every frame.
class CachedPillRow {
public:
    void paint(QPainter& painter, double centreX, double top, const std::vector<FamilyPill>& pills, double gap,
        bool rightToLeft = false);

private:
    QString key_;
    double width_ = 0;
};

// The icon of `iconName` (an icon-set name such as "star_rounded") in `color`, filling `box`.
void paintFamilySymbol(QPainter& painter, const QRectF& box, const std::string& iconName, const QColor& color);

// A raised block of `color` (corner radius 10) in `cell` less its `depth`, with `iconName` in white at
// `iconSize` or smaller in its middle.
void paintIconBlock(QPainter& painter, const QRectF& cell, const QColor& color, double depth, double border,
    const std::string& iconName, double iconSize);

// The largest box of aspect `width : height` inside `available`, centred horizontally at its top.
QRectF fitAspect(const QRectF& available, double width, double height);

// `area` less margins, then at most `maxWidth` × `maxHeight`, centred.
QRectF boundedContent(const QRectF& area, double left, double top, double right, double bottom, double maxWidth,
    double maxHeight);

// A coloured HUD pill (`FamilyPill`, with `icon` before its text when set): a fully rounded raised block.
// The pills' boxes, `gap` apart, centred on `centreX` from `top`, wrapping onto lines 6 apart within `maxWidth`.
std::vector<QRectF> layoutFamilyPills(const std::vector<FamilyPill>& pills, double centreX, double top, double maxWidth,
    double gap = 8);
void paintFamilyPill(QPainter& painter, const QRectF& box, const FamilyPill& pill);
// The same pill copied from a picture made once per look and device scale (see drawSprite; `leanRatio` is
// its lean scale): a pill's emoji would otherwise be decoded again at every paint.
void drawFamilyPill(QPainter& painter, const QRectF& box, const FamilyPill& pill, double leanRatio);
// Every pixel such a pill in `box` may touch.
QRect familyPillReach(const QRectF& box);

// Draws what `paint` draws in `box` (given `box` moved to the origin), and up to `bleed` around it, from a
// picture made once per `look`, box size and device scale `ratio` wherever the box stands (see drawSprite): a
// board of many cells of a few looks makes a few pictures, not one per cell.
void drawCellSprite(QPainter& painter, const QString& look, const QRectF& box, double bleed,
    const std::function<void(QPainter&, const QRectF&)>& paint, double ratio);
// Every pixel such a cell sprite may touch.
QRect cellSpriteReach(const QRectF& box, double bleed);

// A row of pills at the top of `content` and the largest square board that fits 10 below them (its shadow
// included in `content`).
struct PillsOverBoard {
    std::vector<FamilyPill> pills;
    std::vector<QRectF> boxes;
    QRectF board;
};
PillsOverBoard layoutPillsOverBoard(std::vector<FamilyPill> pills, const QRectF& content);
void paintFamilyPills(QPainter& painter, const PillsOverBoard& layout);

} // namespace tavlorin::families

namespace tavlorin::families {

// Boxes of `sizes` in order, `gap` apart, filled greedily into lines within `maxWidth` that are `lineGap`
// apart, each line centred on `centreX` from `top` (mirrored when `rtl`).
std::vector<QRectF> layoutWrappedRow(const std::vector<QSizeF>& sizes, double centreX, double top, double maxWidth,
    double gap, double lineGap, bool rtl = false);

// A raised pill button painted in place: the icon and the label side by side (icon last when `rtl`), at
// `opacity` when it takes no input.
struct FamilyButton {
    QString label;
    std::string icon; // an icon-set name, or empty
    QColor fill;
    QColor ink = Qt::white;
};
QSizeF familyButtonSize(const FamilyButton& button);
void paintFamilyButton(QPainter& painter, const QRectF& box, const FamilyButton& button, bool rtl, double opacity = 1);

// The same pill and button copied from a picture kept per text and look (drawKeptPicture), landing exactly as
// the direct paint would: labels hold emoji and icons, which a repaint of a board cannot afford to draw again.
void drawKeptFamilyPill(QPainter& painter, const QRectF& box, const FamilyPill& pill);
void drawKeptFamilyButton(QPainter& painter, const QRectF& box, const FamilyButton& button, bool rtl, double opacity = 1);
// How far a kept pill's or button's outline reaches out of its box.
inline constexpr double keptPartBleed = 3;
// What a kept pill or button in `box` draws within, and every pixel it may touch: a repaint of it covers this.
inline QRectF keptPartBounds(const QRectF& box) { return box.adjusted(-keptPartBleed, -keptPartBleed, keptPartBleed, keptPartBleed); }
inline QRect keptPartReach(const QRectF& box) { return keptPartBounds(box).toAlignedRect(); }

} // namespace tavlorin::families
