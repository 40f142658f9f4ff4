// The icon tiles of the board games.
#include "games/common/ui/board_icons.h"

#include "games/common/ui/board_game_module.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <string>

namespace tavlorin {
namespace {

    // fromRgba reads the top byte as alpha, so the 0xFF… constants in this file are opaque.
    QColor rgb(QRgb value) { return QColor::fromRgba(value); }

    // A flat disc with a dark outline, the pieces of the disc games' tiles.
    void paintDisc(QPainter& painter, QPointF centre, double radius, QColor fill, double scale)
    {
        // The outline width follows the tile's scale: 1.4 pixels on a 44-pixel tile.
        painter.setPen(QPen(rgb(ink::dark), 1.4 * scale));
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    }

    void paintIcon(QPainter& painter, const QRectF& tile, const QString& name, double fraction)
    {
        // The symbol's side is a fraction of the tile's width, truncated to whole pixels: 44 × 0.6
        // gives 26.
        const int side = int(tile.width() * fraction);
        // The white symbol is requested at the paint device's pixel ratio.
        const QPixmap icon = materialIcon(name, side, Qt::white, painter.device()->devicePixelRatioF());
        // Offset by half its side so its centre meets the tile's centre.
        painter.drawPixmap(QPointF(tile.center().x() - side / 2.0, tile.center().y() - side / 2.0), icon);
    }

} // namespace

PaintedIconTile::PaintedIconTile(QColor from, QColor to, bool leftToRight, Painter paint, int size, QWidget* parent)
    : GameIconTile(from, to, size, parent)
    , paint_(std::move(paint))
{
    // Only a true flag makes the gradient horizontal; otherwise the tile keeps GameIconTile's
    // default.
    if (leftToRight)
        setHorizontalGradient(true);
}

ChessIcon::ChessIcon(int size, QWidget* parent)
    : GameIconTile(rgb(0xFF475569), rgb(0xFF0F172A), size, parent)
{
}

void ChessIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // The knight glyph is sized to 0.62 of the tile's width.
    paintTileText(painter, tile, QStringLiteral("♞"), tile.width() * 0.62, QFont::Black, rgb(0xFFFACC15));
}

CheckersIcon::CheckersIcon(int size, QWidget* parent)
    : GameIconTile(rgb(0xFFF87171), rgb(0xFFB91C1C), size, parent)
{
}

void CheckersIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // Drawings are laid out on a 44-pixel tile and scaled, so an 88-pixel tile gives scale 2 and a
    // disc radius of 26.
    const double scale = tile.width() / 44;
    paintDisc(painter, tile.center(), 13 * scale, rgb(0xFFF9A8D4), scale);
    painter.setPen(QPen(Qt::white, 2.4 * scale));
    painter.setBrush(Qt::NoBrush);
    // The unfilled white ring, with radius 8, sits inside the disc's radius of 13.
    painter.drawEllipse(tile.center(), 8 * scale, 8 * scale);
}

FourInARowIcon::FourInARowIcon(int size, QWidget* parent)
    : GameIconTile(rgb(0xFF3B82F6), rgb(0xFF1D4ED8), size, parent)
{
}

void FourInARowIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double scale = tile.width() / 44, step = 13 * scale;
    const QRgb colors[4] = { 0xFFEF4444, 0xFFFACC15, 0xFFFACC15, 0xFFEF4444 };
    // i % 2 picks the column and i / 2 the row, so the colours run top-left, top-right,
    // bottom-left, bottom-right and the two reds share one diagonal; each disc sits half a step,
    // 6.5 pixels on a 44-pixel tile, from the centre in each direction.
    for (int i = 0; i < 4; ++i)
        paintDisc(painter, tile.center() + QPointF((i % 2 ? 0.5 : -0.5) * step, (i / 2 ? 0.5 : -0.5) * step),
            5.6 * scale, rgb(colors[i]), scale);
}

GomokuIcon::GomokuIcon(int size, QWidget* parent)
    : GameIconTile(rgb(0xFFFBBF24), rgb(0xFFD97706), size, parent)
{
}

void GomokuIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double scale = tile.width() / 44;
    // Two stones offset 6 units diagonally from the centre, the dark one above left and the white
    // one below right.
    paintDisc(painter, tile.center() + QPointF(-6, -6) * scale, 8 * scale, rgb(0xFF1E293B), scale);
    paintDisc(painter, tile.center() + QPointF(6, 6) * scale, 8 * scale, Qt::white, scale);
}

// Both gradient stops are white, so the tile is plain and the grey outline painted over it gives
// it an edge.
LudoIcon::LudoIcon(int size, QWidget* parent)
    : GameIconTile(Qt::white, Qt::white, size, parent)
{
}

void LudoIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double scale = tile.width() / 44;
    painter.setPen(QPen(rgb(0xFFD1D5DB), 1.5 * scale));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.5-unit pen so the stroke stays inside the tile on a 44-pixel tile.
    painter.drawPath(roundedRectPath(tile.adjusted(0.75, 0.75, -0.75, -0.75) , tile.width() * cornerFraction));
    const QRgb colors[4] = { 0xFFEF4444, 0xFF3B82F6, 0xFF22C55E, 0xFFF59E0B };
    const double side = 11 * scale, gap = 3 * scale;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // Each square's corner lies half a gap from the centre on its near side, or a side plus
        // half a gap on its far side, which makes a 2×2 grid of 11-unit squares 3 units apart.
        const QPointF corner = tile.center() + QPointF(i % 2 ? gap / 2 : -gap / 2 - side, i / 2 ? gap / 2 : -gap / 2 - side);
        painter.fillPath(roundedRectPath(QRectF(corner, QSizeF(side, side)), 3 * scale), rgb(colors[i]));
    }
}

ReversiIcon::ReversiIcon(int size, QWidget* parent)
    : GameIconTile(rgb(0xFF22C55E), rgb(0xFF15803D), size, parent)
{
}

void ReversiIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double scale = tile.width() / 44;
    // Two discs side by side, their centres 16 units apart across the tile's centre.
    paintDisc(painter, tile.center() + QPointF(-8, 0) * scale, 7.5 * scale, rgb(0xFF1E293B), scale);
    paintDisc(painter, tile.center() + QPointF(8, 0) * scale, 7.5 * scale, Qt::white, scale);
}

TicTacToeIcon::TicTacToeIcon(int size, QWidget* parent)
    : GameIconTile(rgb(0xFF6366F1), rgb(0xFFEC4899), size, parent)
{
}

void TicTacToeIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    paintTileText(painter, tile, QStringLiteral("XO"), tile.width() * 0.4, QFont::Black, Qt::white);
}

QWidget* makeBoardGameIcon(std::string_view gameId, QWidget* parent, int size)
{
    // The id is compared as a std::string with each known id in turn, and the first match builds
    // its tile.
    const std::string id(gameId);
    if (id == "chess")
        return new ChessIcon(size, parent);
    if (id == "checkers")
        return new CheckersIcon(size, parent);
    if (id == "four_in_a_row")
        return new FourInARowIcon(size, parent);
    if (id == "gomoku")
        return new GomokuIcon(size, parent);
    if (id == "ludo")
        return new LudoIcon(size, parent);
    if (id == "reversi")
        return new ReversiIcon(size, parent);
    if (id == "tic_tac_toe")
        return new TicTacToeIcon(size, parent);
    if (id == "xiangqi_chess")
        return new PaintedIconTile(rgb(0xFFF59E0B), rgb(0xFF92400E), false, [](QPainter& painter, const QRectF& tile) {
            // The weight is passed as the number 900 rather than a QFont weight name.
            paintTileText(painter, tile, QStringLiteral("帅"), tile.width() * 0.5, 900, rgb(0xFFFFF7E0));
        }, size, parent);
    // Builds a painter that captures the icon name and draws it at 0.6 of the tile.
    const auto symbol = [](const char* name) {
        return [icon = QString::fromLatin1(name)](QPainter& painter, const QRectF& tile) { paintIcon(painter, tile, icon, 0.6); };
    };
    if (id == "go_baduk")
        return new PaintedIconTile(rgb(0xFFF59E0B), rgb(0xFF92400E), true, symbol("round/grid_on"), size, parent);
    if (id == "battleship")
        return new PaintedIconTile(rgb(0xFF38BDF8), rgb(0xFF1E3A8A), true, symbol("round/directions_boat"), size, parent);
    if (id == "mancala_kalah")
        return new PaintedIconTile(rgb(0xFF92400E), rgb(0xFFF59E0B), true, symbol("round/grain"), size, parent);
    // An id not listed gets no widget: the caller receives nullptr rather than an exception.
    return nullptr;
}

} // namespace tavlorin
