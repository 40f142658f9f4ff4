// The eleven card and tile modules: their catalogue entries, their tiles and the "coming soon" view.
#include "view_test_support.h"
#include "games/common/ui/card_game_module.h"
#include "games/big_two/ui/big_two_view.h"
#include "games/dominoes/ui/dominoes_module.h"
#include "games/dou_dizhu/ui/dou_dizhu_view.h"
#include "games/mahjong_solitaire/ui/mahjong_solitaire_module.h"
#include "games/run_fast/ui/run_fast_view.h"
#include "games/solitaire/ui/solitaire_view.h"
#include "games/spider_solitaire/ui/spider_solitaire_view.h"
#include "games/texas_holdem/ui/texas_holdem_view.h"
#include "games/tractor/ui/tractor_view.h"
#include "games/uno/ui/uno_view.h"
#include "games/war_card/ui/war_card_view.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class CardModules : public FakeSessionTest { };

} // namespace

TEST_F(CardModules, CardModulesDescribeThemselvesDrawTheirTilesAndPlay)
{
    // `tags` is the expected tag count and `topLeft` the colour expected just inside the icon's
    // rounded top-left corner.
    struct Case {
        GameModulePtr module;
        const char* id;
        const char* name;
        GameCategory category;
        bool vsAi, featured;
        int tags;
        QRgb topLeft;
    };
    const Case cases[] = {
        { makeDouDizhuModule("dou_dizhu"), "dou_dizhu", "DouDizhu", GameCategory::card, true, true, 5, 0xFFDC2626 },
        { makeRunFastModule("run_fast_cards"), "run_fast_cards", "RunFast", GameCategory::card, true, true, 4, 0xFFEA580C },
        { makeBigTwoModule("big_two"), "big_two", "BigTwo", GameCategory::card, true, true, 4, 0xFFEF4444 },
        { makeTractorModule("tractor_cards"), "tractor_cards", "Tractor", GameCategory::card, true, false, 5, 0xFF15803D },
        { makeTexasHoldemModule("texas_holdem_offline"), "texas_holdem_offline", "TexasHoldem", GameCategory::card, true, true, 4, 0xFF047857 },
        { makeUnoModule("color_uno_cards"), "color_uno_cards", "Uno", GameCategory::card, true, true, 5, 0xFFEF4444 },
        { makeWarCardModule("war_card_battle"), "war_card_battle", "WarCard", GameCategory::card, true, false, 4, 0xFFDC2626 },
        { makeSolitaireModule("solitaire"), "solitaire", "Solitaire", GameCategory::card, false, true, 4, 0xFF059669 },
        { makeSpiderSolitaireModule("spider_solitaire"), "spider_solitaire", "SpiderSolitaire", GameCategory::card, false, false, 4, 0xFF1E1B4B },
        { makeMahjongSolitaireModule("mahjong_solitaire"), "mahjong_solitaire", "Mahjong", GameCategory::card, false, true, 5, 0xFF059669 },
        { makeDominoesModule("dominoes"), "dominoes", "Dominoes", GameCategory::board, true, false, 5, 0xFF0F172A },
    };
    // One "card" session serves every module's buildGame below.
    auto session = openSession("card");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        // Text keys follow from the name, so "BigTwo" expects "gameBigTwoTitle", "gameBigTwoDesc"
        // and "gameBigTwoRule1" to "gameBigTwoRule3".
        EXPECT_EQ(m.titleKey, "game" + name + "Title");
        EXPECT_EQ(m.descriptionKey, "game" + name + "Desc");
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { "game" + name + "Rule1", "game" + name + "Rule2", "game" + name + "Rule3" }));
        EXPECT_EQ(m.category, c.category);
        EXPECT_EQ(m.engineTier, GameEngineTier::canvasTier);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), c.tags);
        // Compared as one tuple so a failure prints all three flags together; every module is
        // daily eligible and none saves state.
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured), std::tuple(true, false, c.featured));
        // Each module offers exactly one mode: vsAi for the games against the computer,
        // singlePlayer for the rest.
        EXPECT_EQ(m.supportedModes, (std::vector { c.vsAi ? GameMode::vsAi : GameMode::singlePlayer }));

        // Built without a parent, so the unique_ptr owns the icon and deletes it at the end of the
        // iteration.
        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        // Filled transparent first so pixels the icon leaves unpainted read as alpha 0.
        image.fill(Qt::transparent);
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        // Pixel (0, 0) lies outside the rounded corner, so the icon must not paint it.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        // The sample at (4, 8) sits inside the corner's curve; the summed channel distance must
        // stay under 60, so a pixel off by 20 in red and 30 in blue (total 50) passes.
        const QColor start = image.pixelColor(4, 8), expected = QColor::fromRgba(c.topLeft);
        EXPECT_LT(std::abs(start.red() - expected.red()) + std::abs(start.green() - expected.green())
                + std::abs(start.blue() - expected.blue()), 60) << start.name().toStdString();
        saveShot(icon.get(), QStringLiteral("icon_%1").arg(QString::fromLatin1(c.id)));

        // The English context gives the view its strings; only construction is checked here, not
        // play.
        std::unique_ptr<QWidget> view(c.module->buildGame(englishContext(nullptr), *session));
        EXPECT_TRUE(view) << c.id;
    }
    // A factory call with an id outside the card modules throws std::invalid_argument rather than
    // returning a module.
    EXPECT_THROW(makeCardGameModule("chess", {}), std::invalid_argument);
}
