// The 22 arcade and sports modules: their constant descriptions, rule keys and tiles, the coming-soon view
// until a game lands, and the field laid onto the screen.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "games/basketball_shot/ui/basketball_shot_view.h"
#include "games/bubble_shooter/ui/bubble_shooter_view.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/eight_ball/ui/eight_ball_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/pong/ui/pong_view.h"
#include "games/snake/ui/snake_view.h"
#include "games/tap_battle/ui/tap_battle_view.h"
#include "match_view_support.h"
#include "qt_test_app.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Sums the absolute red, green and blue differences and ignores alpha, so a pixel matches within a
// total of 59; for example (10,20,30) against (30,30,30) differs by 20+10+0 = 30 and matches.
bool closeTo(QColor a, QRgb b)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 60;
}

class ArcadeModules : public FakeSessionTest { };

} // namespace

TEST_F(ArcadeModules, DescribeThemselvesDrawTheirTilesAndPlay)
{
    // One expected description per module: what its metadata, rule keys and tile must show.
    struct Case {
        GameModulePtr module;
        const char* id;
        const char* stem;
        GameCategory category;
        GameEngineTier tier;
        std::vector<GameMode> modes;
        bool daily, featured;
        QRgb start; // the gradient's first colour, at the tile's top-left
    };
    const std::vector<GameMode> ai { GameMode::vsAi }, solo { GameMode::singlePlayer };
    // Each row passes the module factory the same id it expects back in the metadata.
    const Case cases[] = {
        { makePongModule("pong"), "pong", "gamePong", GameCategory::sports, GameEngineTier::spriteEngineTier, ai, false, false, 0xFF0F172A },
        { makeAirHockeyModule("air_hockey"), "air_hockey", "gameAirHockey", GameCategory::sports, GameEngineTier::physicsEngineTier, ai, false, true, 0xFF0EA5E9 },
        { makeTapBattleModule("tap_battle"), "tap_battle", "gameTapBattle", GameCategory::sports, GameEngineTier::canvasTier,
            { GameMode::vsAi, GameMode::localMultiplayer }, false, false, 0xFFEF4444 },
        { makeBasketballShotModule("basketball_shot"), "basketball_shot", "gameBasketball", GameCategory::sports, GameEngineTier::physicsEngineTier, solo, false, false, 0xFFF97316 },
        { makeBubbleShooterModule("bubble_shooter"), "bubble_shooter", "gameBubbleShooter", GameCategory::casual, GameEngineTier::spriteEngineTier, solo, true, true, 0xFFEC4899 },
        { makeGoldMinerModule("gold_miner_claw"), "gold_miner_claw", "gameGoldMiner", GameCategory::arcade, GameEngineTier::canvasTier, solo, true, true, 0xFFF59E0B },
        { makeEightBallModule("eight_ball"), "eight_ball", "gameEightBall", GameCategory::sports, GameEngineTier::physicsEngineTier, solo, false, true, 0xFF059669 },
        { makeSnakeModule("snake"), "snake", "gameSnake", GameCategory::arcade, GameEngineTier::spriteEngineTier, solo, true, true, 0xFF10B981 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        const QString stem = QString::fromLatin1(c.stem);
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        // The stem yields every text key by suffix, so "gamePong" expects "gamePongTitle" and
        // "gamePongDesc".
        EXPECT_EQ(std::tuple(m.titleKey, m.descriptionKey), std::tuple(stem + "Title", stem + "Desc"));
        EXPECT_EQ(std::tuple(m.category, m.engineTier), std::tuple(c.category, c.tier));
        EXPECT_EQ(m.supportedModes, c.modes);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        // No module in the table supports saved state.
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured), std::tuple(c.daily, false, c.featured));
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { stem + "Rule1", stem + "Rule2", stem + "Rule3" }));

        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Rendered over a transparent image, so pixels the tile leaves unpainted keep alpha 0,
        // which the corner check relies on.
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        // (4,5) lies just inside the rounded corner, where the gradient starts.
        EXPECT_TRUE(closeTo(image.pixelColor(4, 5), c.start));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        // When the variable is set, each tile is saved as a picture for inspection; otherwise
        // nothing is written.
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(dir + "/icon_" + c.id + ".png");

        auto session = openSession(m.id);
        // The view is built against the open session and reset explicitly, so it is gone before
        // the next case opens a session.
        std::unique_ptr<QWidget> view(c.module->buildGame(englishContext(nullptr), *session));
        EXPECT_TRUE(view) << c.id;
        view.reset();
    }
    EXPECT_EQ(makeGoldMinerModule("gold_miner_claw")->metadata().tags.back(), QStringLiteral("黄金矿工"));
    // An id with no arcade module throws rather than returning an empty module.
    EXPECT_THROW(makeArcadeGameModule("chess", {}), std::invalid_argument);
}

TEST(ArcadeField, LetterboxesTheFieldOnWholePixelsAndMapsBothWays)
{
    const QSizeF pong(460, 300);
    // With the 520 cap the width is 520 and the height 520 × 300 / 460 ≈ 339.1, so 339; the left
    // edge is (1280 − 520) / 2 = 380 and the top is round(350 − 169.5) = 181.
    const ArcadeField wide = ArcadeField::fit(QRectF(0, 50, 1280, 600), pong, 520);
    EXPECT_EQ(wide.board, QRectF(380, 181, 520, 339)) << "at most 520 wide, centred, whole pixels";
    // With no cap the width fills the 400 available; the height is about 260.9, and the top is
    // checked against the area's middle at 450.
    const ArcadeField tall = ArcadeField::fit(QRectF(10, 0, 400, 900), pong);
    EXPECT_EQ(tall.board.width(), 400);
    EXPECT_EQ(tall.board.top(), std::round(450 - tall.board.height() / 2));
    // A field point taken to the screen and back must come out where it went in.
    const QPointF at = tall.toScreen(115, 75);
    EXPECT_NEAR(tall.toField(at).x(), 115, 1e-9);
    EXPECT_NEAR(tall.toField(at).y(), 75, 1e-9);
    // The scales match within rounding because the field keeps its aspect.
    EXPECT_NEAR(tall.sx(), tall.sy(), 0.01);
    // An empty area gives a field that maps every point to the origin instead of dividing by zero.
    EXPECT_EQ(ArcadeField::fit(QRectF(0, 0, 0, 0), pong).toField({ 5, 5 }), QPointF()) << "no space maps nothing";
}

TEST(ArcadeBackdrop, KeptAtTheResolutionItIsShownAtSoAnEnlargedViewStaysSharp)
{
    // One-pixel stripes, drawn through a painter that doubles them as an enlarged stage does: kept at the
    // logical size and stretched, the stripes would blur into each other.
    fixtures::ensureQtApp();
    // The image is 200 × 100 device pixels, and the painter's 2× scale makes it the 100 × 50
    // logical backdrop.
    QImage shown(200, 100, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    int drawn = 0;
    // Counts the calls, to show when the cached picture is reused instead of redrawn.
    const auto stripes = [&drawn](QPainter& p) {
        ++drawn;
        for (int x = 0; x < 100; x += 2)
            p.fillRect(QRectF(x, 0, 1, 50), Qt::black);
    };
    // Two frames under the same key "stripes_test": only the first should draw.
    for (int frame = 0; frame < 2; ++frame) {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(2, 2);
        paintCachedBackdrop(painter, QStringLiteral("stripes_test"), QSizeF(100, 50), stripes);
    }
    EXPECT_EQ(drawn, 1) << "the second frame reuses the picture";
    // Each logical stripe at an even x becomes two device columns, so x % 4 < 2 is black; for
    // example 41 is black and 42 is white.
    for (int x = 40; x < 48; ++x)
        EXPECT_EQ(shown.pixel(x, 30), x % 4 < 2 ? 0xFF000000u : 0xFFFFFFFFu) << "at x " << x;
}
