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

protected:
    // The gradient runs from the left edge to the right instead of corner to corner.
    void setGradientLeftToRight() { leftToRight_ = true; }
    // Draws the glyph over the tile; `tile` is the whole square.
    virtual void paintGlyph(QPainter& painter, const QRectF& tile) const = 0;
    void paintEvent(QPaintEvent*) override;

private:
    QColor from_;
    QColor to_;
    int size_;
    bool leftToRight_ = false;
};

// Centred text in the look's font, in `color`, at `pixelSize` and `weight`, with extra letter spacing.
void paintTileText(QPainter& painter, const QRectF& box, const QString& text, double pixelSize, int weight,
    const QColor& color, double letterSpacing = 0);

} // namespace tavlorin
