// Painting fruit merge: the jar with its danger line, aim guide and fruits, the layout of the view, and
// the catalogue icon. Works on any QPainter, so benchmarks and tests paint without a window.
#pragma once

#include "games/common/ui/game_icon_tile.h"
#include "games/fruit_merge/logic/fruit_merge_engine.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>

class QPainter;

namespace tavlorin {

class FruitMergeIcon : public GameIconTile {
public:
    explicit FruitMergeIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

// The colour and emoji of a fruit tier.
struct FruitLook {
    int tier;
    QRgb color;
    const char* emoji; // UTF-8
};
const FruitLook& fruitLook(int tier);

// Where the parts of the view go at a size: the "next" pill on top and the jar's board below, the jar's
// inner area (`jar`) kept at the world's aspect ratio.
struct FruitMergeLayout {
    QRectF pill;
    QRectF board; // the framed board, its shadow included
    QRectF jar; // the area the world is drawn into
    double scale() const;

    static constexpr double sidePadding = 16, topPadding = 4, bottomPadding = 12, pillGap = 8;
    static constexpr double discSize = 28;
    static FruitMergeLayout at(QSizeF size, double worldWidth, double pillWidth, double pillHeight);
};

// Paints the jar. The fill and the fruits' shaded spheres are kept as pictures per size and pixel ratio,
// since a full jar repaints every frame.
class FruitMergePainter {
public:
    static constexpr double dashLength = 7, dashPeriod = 14;

    // `outline` is the theme's outline colour; the danger line shades from it to red. `behind` is the colour
    // around the jar's rounded corners, so the jar's fill can be an opaque picture, which draws fastest.
    void paint(QPainter& painter, const QRectF& jar, const FruitMergeEngine& engine, const QColor& outline,
        const QColor& behind);
    static QColor dangerLineColor(const QColor& outline, double dangerProgress);

private:
    // `scale` is pixels per world unit.
    const QImage& fruitSprite(int tier, double scale, qreal ratio);
    const QImage& background(QSizeF size, qreal ratio, const QColor& behind);

    std::array<QImage, FruitMergeEngine::tierCount> sprites_;
    double spriteScale_ = 0;
    qreal spriteRatio_ = 0;
    QImage background_;
    QColor backgroundBehind_;
};

// The shaded fruit with its two eyes, as the jar shows it (and the pill's disc does not).
void paintFruit(QPainter& painter, QPointF centre, int tier, double pixelRadius);

} // namespace tavlorin
