// Painting fruit merge: the jar with its danger line, aim guide and fruits, the layout of the view, and
// the catalogue icon. Works on any QPainter, so benchmarks and tests paint without a window.
#pragma once

#include "games/common/ui/game_icon_tile.h"
#include "games/fruit_merge/logic/fruit_merge_engine.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <array>
#include <optional>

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

// The fruit waiting to drop where the player aims it: its x in world units and its tier.
struct FruitAim {
    double x;
    int tier;
    bool operator==(const FruitAim&) const = default;
};

// Paints the jar. The fill and the fruits' shaded spheres are kept as pictures per size and pixel ratio,
// since a full jar repaints every frame.
class FruitMergePainter {
public:
    static constexpr double dashLength = 7, dashPeriod = 14;

    // `aim` is the fruit about to drop, if one is ready. `outline` is the theme's outline colour; the danger
    // line shades from it to red. `behind` is the colour around the jar's rounded corners, so the jar's fill
    // can be an opaque picture, which draws fastest. `exposed` is what the paint repaints, in the painter's
    // coordinates: the danger line's dashes are drawn only where it reaches them.
    void paint(QPainter& painter, const QRectF& jar, const FruitMergeEngine& engine, std::optional<FruitAim> aim,
        const QColor& outline, const QColor& behind, const QRegion& exposed);
    static QColor dangerLineColor(const QColor& outline, double dangerProgress);

    // What `paint` draws, in the painter's coordinates: a fruit of `tier` at (x, y) in world units, the aim
    // guide with its fruit, and the danger line.
    static QRectF fruitArea(const QRectF& jar, double worldWidth, int tier, double x, double y);
    static QRectF aimArea(const QRectF& jar, double worldWidth, const FruitAim& aim);
    static QRectF dangerLineArea(const QRectF& jar);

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
