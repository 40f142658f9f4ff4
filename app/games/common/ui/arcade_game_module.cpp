// The catalogue entries of the arcade and sports games and their icon tiles.
#include "games/common/ui/arcade_game_module.h"

#include "games/common/ui/board_icons.h"
#include "games/common/ui/view_game_module.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <stdexcept>
#include <string>

namespace tavlorin {
namespace {

    // One catalogue entry, compiled in from arcade_games.inc.
    struct ArcadeGameRow {
        const char* id;
        const char* name; // the Name of the game's text keys
        const char* category;
        const char* tier;
        // GameMode names separated by commas.
        const char* modes;
        bool daily;
        bool featured;
        bool keys;
        // Tags separated by '|', read as UTF-8.
        const char* tags;
    };

    // The icon of the game in the same position of arcadeGameRows. The two tables are matched by
    // index, so they must list the games in the same order.
    struct ArcadeIconRow {
        const char* id;
        QRgb from;
        QRgb to;
        char direction; // 'd' corner to corner, 'v' top to bottom, 'h' left to right
        const char* glyph; // a Material icon, or "drawn" for the tiles painted shape by shape
        // Passed on only for glyph tiles, together with glyphColor.
        double fraction;
        QRgb glyphColor;
    };

    constexpr ArcadeGameRow arcadeGameRows[] = {
#include "arcade_games.inc"
    };

    constexpr ArcadeIconRow arcadeIconRows[] = {
#include "arcade_icons.inc"
    };

    // A linear search by id. The exception for an unknown id propagates out of both
    // makeArcadeGameModule and makeArcadeGameIcon.
    const ArcadeGameRow& arcadeRowOf(std::string_view id)
    {
        for (const ArcadeGameRow& row : arcadeGameRows)
            if (id == row.id)
                return row;
        throw std::invalid_argument("not an arcade game: " + std::string(id));
    }

    // fromRgba keeps the alpha byte of the table's ARGB values.
    QColor argb(QRgb value) { return QColor::fromRgba(value); }

    void fillRounded(QPainter& painter, const QRectF& box, double radius, QColor color)
    {
        painter.fillPath(roundedRectPath(box, radius), color);
    }

    // The five tiles drawn from small shapes; `s` is the tile's side.
    void paintEightBall(QPainter& painter, const QRectF& tile)
    {
        // The sizes are fractions of the side. On a 44 px tile the dark disc has a radius of about
        // 13.6 px and the white one about 6.6 px.
        const double s = tile.width();
        painter.setPen(Qt::NoPen);
        painter.setBrush(argb(0xFF0F172A));
        painter.drawEllipse(tile.center(), 0.31 * s, 0.31 * s);
        painter.setBrush(Qt::white);
        painter.drawEllipse(tile.center(), 0.15 * s, 0.15 * s);
        paintTileText(painter, tile, QStringLiteral("8"), 0.2 * s, QFont::Black, Qt::black);
    }

    void paintBrickBreaker(QPainter& painter, const QRectF& tile)
    {
        // scale = s / 44 keeps the corner radii as they look on the default tile. The inner box
        // leaves 16 % free on each side, and each brick is 1 px short of half its width, which
        // leaves a gap between the bricks.
        const double s = tile.width(), scale = s / 44;
        const QRectF inner = tile.adjusted(0.16 * s, 0.16 * s, -0.16 * s, -0.16 * s);
        const double brickW = inner.width() / 2 - 1, brickH = 0.14 * s, ball = 0.18 * s, barH = 0.12 * s;
        // The height left over after the bricks, ball and bar is split into two equal gaps. At 44
        // px: (29.92 - 6.16 - 7.92 - 5.28) / 2 = 5.28 px.
        const double gap = (inner.height() - brickH - ball - barH) / 2;
        fillRounded(painter, QRectF(inner.left(), inner.top(), brickW, brickH), 3 * scale, Qt::white);
        fillRounded(painter, QRectF(inner.right() - brickW, inner.top(), brickW, brickH), 3 * scale, argb(0xFFFEF08A));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(inner.center().x() - ball / 2, inner.top() + brickH + gap, ball, ball));
        // The bar is 0.48 of the side wide and sits centred on the inner box's bottom.
        fillRounded(painter, QRectF(inner.center().x() - 0.24 * s, inner.bottom() - barH, 0.48 * s, barH), 4 * scale, Qt::white);
    }

    void paintBubbles(QPainter& painter, const QRectF& tile)
    {
        const double s = tile.width(), r = 0.15 * s;
        // Two bubbles sit above the centre at ±0.16 s and one below it, in a triangle.
        const QPointF centres[3] = { tile.center() + QPointF(-0.16 * s, -0.12 * s), tile.center() + QPointF(0.16 * s, -0.12 * s),
            tile.center() + QPointF(0, 0.16 * s) };
        const QRgb colors[3] = { 0xFFFDE047, 0xFF38BDF8, 0xFF34D399 };
        QColor outline(Qt::white);
        outline.setAlphaF(0.7);
        // The outline is 1.2 px on a 44 px tile and scales with the tile.
        painter.setPen(QPen(outline, 1.2 * s / 44));
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(argb(colors[i]));
            painter.drawEllipse(centres[i], r, r);
        }
    }

    void paintFallingBlocks(QPainter& painter, const QRectF& tile)
    {
        // Four blocks: one above the middle column of a row of three. At 44 px, side = 6.6 and gap
        // = 0.8, so the row is 21.4 px wide and both rows together are 14 px tall, centred on the
        // tile.
        const double s = tile.width(), side = 0.15 * s, gap = 0.8 * s / 44, scale = s / 44;
        const double rowWidth = 3 * side + 2 * gap;
        const double left = tile.center().x() - rowWidth / 2, top = tile.center().y() - (2 * side + gap) / 2;
        fillRounded(painter, QRectF(left + side + gap, top, side, side), 3 * scale, argb(0xFFFDE047));
        for (int i = 0; i < 3; ++i)
            fillRounded(painter, QRectF(left + i * (side + gap), top + side + gap, side, side), 3 * scale, argb(0xFFFDE047));
    }

    void paintTowerStack(QPainter& painter, const QRectF& tile)
    {
        const double s = tile.width(), scale = s / 44, h = 0.16 * s, gap = 3 * scale;
        const QRectF inner = tile.adjusted(0.16 * s, 0.16 * s, -0.16 * s, -0.16 * s);
        const double widths[3] = { 0.85, 0.65, 0.45 };
        const QRgb colors[3] = { 0xFFBAE6FD, 0xFFFEF08A, 0xFFFFFFFF };
        for (int i = 0; i < 3; ++i) {
            const double w = widths[i] * inner.width();
            // Slab i is drawn upward from the inner bottom. Its top is (i + 1) slab heights and i
            // gaps above that bottom, and the slabs narrow from 85 % to 45 % of the inner width.
            fillRounded(painter, QRectF(inner.center().x() - w / 2, inner.bottom() - (i + 1) * h - i * gap, w, h),
                4 * scale, argb(colors[i]));
        }
    }

    PaintedIconTile::Painter drawnPainter(std::string_view id)
    {
        if (id == "eight_ball")
            return paintEightBall;
        if (id == "brick_breaker")
            return paintBrickBreaker;
        if (id == "bubble_shooter")
            return paintBubbles;
        if (id == "falling_blocks")
            return paintFallingBlocks;
        // Any id not named above gets the tower stack, including a new "drawn" row that has no
        // branch here.
        return paintTowerStack;
    }

    // All metadata is built once from the row in the constructor, and each call hands out a copy.
    class ArcadeGameModule : public GameModule {
    public:
        ArcadeGameModule(const ArcadeGameRow& row, GameViewFactory makeView)
            : row_(row)
            , makeView_(std::move(makeView))
        {
            const QString name = QString::fromLatin1(row.name);
            metadata_.id = QString::fromLatin1(row.id);
            // A name "Foo" gives the keys "gameFooTitle" and "gameFooDesc".
            metadata_.titleKey = QStringLiteral("game%1Title").arg(name);
            metadata_.descriptionKey = QStringLiteral("game%1Desc").arg(name);
            // The results are dereferenced without a check, so the category, tier and mode names
            // in the table must each name an enum value.
            metadata_.category = *enumFromName<GameCategory>(row.category);
            metadata_.engineTier = *enumFromName<GameEngineTier>(row.tier);
            // Cleared first so the list holds only the row's modes.
            metadata_.supportedModes.clear();
            for (const QString& mode : QString::fromLatin1(row.modes).split(','))
                metadata_.supportedModes.push_back(*enumFromName<GameMode>(mode.toStdString()));
            // Every arcade game offers every difficulty and none saves its state.
            metadata_.supportedDifficulties = allDifficulties();
            metadata_.isDailyEligible = row.daily;
            metadata_.supportsSaveState = false;
            metadata_.isFeatured = row.featured;
            metadata_.tags = QString::fromUtf8(row.tags).split('|');
            metadata_.playsByKeys = row.keys;
        }

        GameMetadata metadata() const override { return metadata_; }
        QStringList ruleKeys() const override { return ruleKeysOf(metadata_.titleKey); }
        QWidget* buildIcon(QWidget* parent) const override { return makeArcadeGameIcon(row_.id, parent); }
        QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const override
        {
            return makeView_(context, session);
        }

    private:
        // Refers into the static table, which outlives every module.
        const ArcadeGameRow& row_;
        GameViewFactory makeView_;
        GameMetadata metadata_;
    };

} // namespace

GameModulePtr makeArcadeGameModule(std::string_view gameId, GameViewFactory makeView)
{
    // The row is looked up first, so an unknown id throws before anything is built.
    return std::make_shared<const ArcadeGameModule>(arcadeRowOf(gameId), std::move(makeView));
}

QWidget* makeArcadeGameIcon(std::string_view gameId, QWidget* parent, int size)
{
    const ArcadeGameRow& game = arcadeRowOf(gameId);
    // The pointer difference is the game's index in arcadeGameRows, which also picks the parallel
    // icon row.
    const ArcadeIconRow& row = arcadeIconRows[&game - arcadeGameRows];
    GameIconTile* tile = nullptr;
    // The word "drawn" selects a painter tile. Any other glyph is looked up under "round/", so a
    // glyph "x" becomes "round/x".
    if (std::string_view(row.glyph) == "drawn")
        tile = new PaintedIconTile(argb(row.from), argb(row.to), false, drawnPainter(gameId), size, parent);
    else
        tile = new MaterialIconTile(argb(row.from), argb(row.to), QStringLiteral("round/") + QString::fromLatin1(row.glyph),
            row.fraction, argb(row.glyphColor), size, parent);
    // Any other direction leaves the tile's default gradient.
    if (row.direction == 'h')
        tile->setHorizontalGradient(true);
    else if (row.direction == 'v')
        tile->setVerticalGradient(true);
    return tile;
}

} // namespace tavlorin
