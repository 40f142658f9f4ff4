// The catalogue entries and icon tiles of the card and tile games.
#include "games/common/ui/card_game_module.h"

#include "games/common/ui/board_icons.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <stdexcept>
#include <string>

namespace tavlorin {
namespace {

    struct CardGameRow {
        CatalogGameRow row;
        GameCategory category;
    };

    constexpr CardGameRow cardGameRows[] = {
#include "card_games.inc"
    };

    // The ARGB literal is taken with its alpha, so the top byte of every colour in this file sets
    // its opacity.
    QColor cardRgb(QRgb value) { return QColor::fromRgba(value); }

    // A rounded white face (card, tile or domino) of `width` by `height` fractions of the tile, centred.
    QRectF centredFace(const QRectF& tile, double width, double height)
    {
        // Example: a 44 by 44 tile with width 0.56 and height 0.70 gives a 24.64 by 30.8 face,
        // moved so that its centre is the tile's centre.
        const QSizeF size(tile.width() * width, tile.height() * height);
        return QRectF(tile.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }

} // namespace

// The rows are searched in table order and the first matching id wins, so a later row with the
// same id is never reached. Any id not in the table throws std::invalid_argument with the id in
// its message, so no null module comes back. Every module made here gets makeCardGameIcon as its
// icon maker.
GameModulePtr makeCardGameModule(std::string_view gameId, GameViewFactory makeView)
{
    for (const CardGameRow& entry : cardGameRows)
        if (gameId == entry.row.id)
            return makeCatalogRowModule(entry.row, entry.category, &makeCardGameIcon, std::move(makeView));
    throw std::invalid_argument("not a card game: " + std::string(gameId));
}

SolitaireIcon::SolitaireIcon(int size, QWidget* parent)
    : GameIconTile(cardRgb(0xFF059669), cardRgb(0xFF047857), size, parent)
{
}

void SolitaireIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const QRectF card = centredFace(tile, 0.56, 0.70);
    // The corner radius grows with the tile: 6 at the default 44 pixels, 12 at 88.
    painter.fillPath(roundedRectPath(card, 6 * tile.width() / 44), Qt::white);
    paintTileText(painter, card, QStringLiteral("A♠"), tile.width() * 0.28, QFont::Black, cardRgb(0xFF0F172A));
}

SpiderSolitaireIcon::SpiderSolitaireIcon(int size, QWidget* parent)
    : GameIconTile(cardRgb(0xFF1E1B4B), cardRgb(0xFF4338CA), size, parent)
{
}

void SpiderSolitaireIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    paintTileText(painter, tile, QStringLiteral("K♠"), tile.width() * 0.36, QFont::Black, Qt::white);
}

MahjongSolitaireIcon::MahjongSolitaireIcon(int size, QWidget* parent)
    : GameIconTile(cardRgb(0xFF059669), cardRgb(0xFF065F46), size, parent)
{
}

void MahjongSolitaireIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // scale is 1 at the default 44-pixel tile, and the corner radius is 12% of the tile width.
    const double scale = tile.width() / 44, radius = tile.width() * 0.12;
    const QRectF face = centredFace(tile, 0.56, 0.68);
    // A soft shadow of a few widening translucent layers stands in for the blur.
    for (int step = 3; step >= 1; --step) {
        // Each layer is moved 2·scale down and right and grown by spread/2 on every side, with
        // alpha int(255·0.28/3) = 23. The layers stack, so the shadow is darkest near the face and
        // fades outward over 1.5·scale.
        const double spread = step * scale;
        painter.fillPath(roundedRectPath(face.translated(2 * scale, 2 * scale).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), radius + spread / 2),
            QColor(0, 0, 0, int(255 * 0.28 / 3)));
    }
    // The face is filled after the shadow so it covers the inner part of every shadow layer.
    painter.fillPath(roundedRectPath(face, radius), cardRgb(0xFFFFFBEB));
    paintTileText(painter, face, QStringLiteral("發"), tile.width() * 0.36, QFont::Black, cardRgb(0xFF15803D));
}

DominoesIcon::DominoesIcon(int size, QWidget* parent)
    : GameIconTile(cardRgb(0xFF0F172A), cardRgb(0xFF334155), size, parent)
{
}

void DominoesIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double scale = tile.width() / 44;
    const QRectF face = centredFace(tile, 0.44, 0.72);
    painter.fillPath(roundedRectPath(face, 6 * scale), Qt::white);
    // The face is split into two equal halves: "6" is centred in this top half and "3" in the same
    // box moved down by one half.
    const QRectF top(face.left(), face.top(), face.width(), face.height() / 2);
    paintTileText(painter, top, QStringLiteral("6"), tile.width() * 0.26, QFont::Black, Qt::black);
    paintTileText(painter, top.translated(0, top.height()), QStringLiteral("3"), tile.width() * 0.26, QFont::Black, Qt::black);
    // The divider is drawn last so it lies over the two numbers. Its pen width scales with the
    // tile, and it stops 3·scale short of each side edge at the face's vertical centre.
    painter.setPen(QPen(cardRgb(0xFF1E293B), 1.2 * scale));
    painter.drawLine(QPointF(face.left() + 3 * scale, face.center().y()), QPointF(face.right() - 3 * scale, face.center().y()));
}

// Ids are tried in a fixed order: the four icon types of their own, then big_two, then the symbol
// table. An id that matches none returns nullptr, so a caller must cope with a missing icon.
QWidget* makeCardGameIcon(std::string_view gameId, QWidget* parent, int size)
{
    // Copied once into a std::string so that each test below is a plain string equality, against a
    // literal or against a table id.
    const std::string id(gameId);
    if (id == "solitaire")
        return new SolitaireIcon(size, parent);
    if (id == "spider_solitaire")
        return new SpiderSolitaireIcon(size, parent);
    if (id == "mahjong_solitaire")
        return new MahjongSolitaireIcon(size, parent);
    if (id == "dominoes")
        return new DominoesIcon(size, parent);
    if (id == "big_two")
        return new PaintedIconTile(cardRgb(0xFFEF4444), cardRgb(0xFFB91C1C), true, [](QPainter& painter, const QRectF& tile) {
            paintTileText(painter, tile, QStringLiteral("2♠"), tile.width() * 0.44, QFont::Black, Qt::white);
        }, size, parent);
    struct SymbolTile {
        const char* id;
        QRgb from, to;
        bool leftToRight;
        const char* icon;
        double fraction;
        QRgb glyph;
    };
    // Each row gives the two gradient colours, the direction flag passed to PaintedIconTile, the
    // icon name, the glyph size as a fraction of the tile width and the glyph colour. Being static
    // constexpr, the table exists once and is not rebuilt on each call.
    static constexpr SymbolTile symbolTiles[] = {
        { "dou_dizhu", 0xFFDC2626, 0xFF991B1B, false, "round/style", 0.56, 0xFFFFE082 },
        { "run_fast_cards", 0xFFEA580C, 0xFF9A3412, false, "round/bolt", 0.58, 0xFFFFFFFF },
        { "tractor_cards", 0xFF15803D, 0xFF14532D, false, "round/layers", 0.56, 0xFFFFE082 },
        { "texas_holdem_offline", 0xFF047857, 0xFF064E3B, false, "round/casino", 0.56, 0xFFFFE082 },
        { "color_uno_cards", 0xFFEF4444, 0xFFF59E0B, false, "round/filter_4", 0.56, 0xFFFFFFFF },
        { "war_card_battle", 0xFFDC2626, 0xFFF59E0B, true, "round/style", 0.56, 0xFFFFFFFF },
    };
    for (const SymbolTile& s : symbolTiles)
        if (id == s.id)
            return new PaintedIconTile(cardRgb(s.from), cardRgb(s.to), s.leftToRight,
                [icon = QString::fromLatin1(s.icon), fraction = s.fraction, glyph = cardRgb(s.glyph)](QPainter& painter, const QRectF& tile) {
                    // Example: on a 44-pixel tile a fraction of 0.56 draws the icon 24.64 pixels
                    // across, and on an 88-pixel tile 49.28.
                    paintCentredIcon(painter, tile, tile.width() * fraction, icon, glyph);
                }, size, parent);
    return nullptr;
}

} // namespace tavlorin
