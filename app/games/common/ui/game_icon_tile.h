// The catalogue icon of a game: a rounded gradient tile with the game's glyph or small drawing on it.
#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace tavlorin {

class GameIconTile : public QWidget {
public:
    static constexpr double cornerFraction = 0.24;

    // `from` at the top-left, `to` at the bottom-right.
    GameIconTile(QColor from, QColor to, int size, QWidget* parent);
    int tileSize() const { return size_; }
    // The gradient runs from the left edge to the right edge instead of corner to corner.
    void setHorizontalGradient(bool horizontal);
    // The gradient runs from the top edge to the bottom edge.
    void setVerticalGradient(bool vertical);

protected:
    // Draws the glyph over the tile; `tile` is the whole square.
    virtual void paintGlyph(QPainter& painter, const QRectF& tile) const = 0;
    void paintEvent(QPaintEvent*) override;

private:
    QColor from_;
    QColor to_;
    int size_;
    bool horizontal_ = false;
    bool vertical_ = false;
};

// A tile whose glyph is one Material icon, centred, `fraction` of the tile's side.
class MaterialIconTile : public GameIconTile {
public:
    MaterialIconTile(QColor from, QColor to, QString icon, double fraction, QColor glyphColor, int size, QWidget* parent);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;

private:
    QString icon_;
    double fraction_;
    QColor glyphColor_;
};

// A Material icon of `side` (at most 0.7 of the box's width) centred in `box`.
void paintCentredIcon(QPainter& painter, const QRectF& box, double side, const QString& icon, const QColor& color);

// Centred text in the look's font, in `color`, at `pixelSize` and `weight`, with extra letter spacing.
void paintTileText(QPainter& painter, const QRectF& box, const QString& text, double pixelSize, int weight,
    const QColor& color, double letterSpacing = 0);

} // namespace tavlorin
