// The match-3 and fruit merge modules: constant descriptions, rule keys, icon tiles, one accepted move by
// input in each view, and both themes.
#include "games/fruit_merge/ui/fruit_merge_module.h"
#include "games/match_3/ui/match_3_module.h"
#include "match_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Compares only red, green and blue, adding up the channel differences. A miss of 13 on every
// channel sums to 39, which is still near. Alpha is ignored.
bool near(QColor a, QRgb b)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

// One module's expected description. `from` and `to` are the colours expected at the icon's
// top-left and bottom-right.
struct GameCase {
    GameModulePtr module;
    const char* id;
    const char* stem;
    GameEngineTier tier;
    QRgb from, to;
    // One accepted move through input; answers whether the view shows its effect.
    std::function<bool(QWidget*)> move;
};

// Builds fresh modules on every call, so each test gets its own.
std::vector<GameCase> gameCases()
{
    return {
        { makeMatch3Module("match_3"), "match_3", "gameMatch3", GameEngineTier::canvasTier, 0xFFA855F7, 0xFFEC4899,
            [](QWidget* widget) {
                auto* view = static_cast<Match3View*>(widget);
                const auto hint = view->engine().findHint();
                click(view, view->grid().cell(hint->first.row, hint->first.col).center());
                click(view, view->grid().cell(hint->second.row, hint->second.col).center());
                // The move counts only if it spent one of the 25 moves.
                return view->engine().movesLeft() == 24;
            } },
        { makeFruitMergeModule("fruit_merge"), "fruit_merge", "gameFruitMerge", GameEngineTier::physicsEngineTier,
            0xFF22C55E, 0xFFF59E0B,
            [](QWidget* widget) {
                auto* view = static_cast<FruitMergeView*>(widget);
                pressKey(view, Qt::Key_Space);
                // The drop counts only if the jar now holds one body.
                return view->engine().bodies().size() == 1;
            } },
    };
}

class MatchPuzzleViews : public FakeSessionTest { };

} // namespace

TEST(MatchPuzzleModules, DescribeThemselvesAndDrawTheirIconTiles)
{
    // A Qt application must exist before any widget is built. This test has no fixture to create
    // one.
    fixtures::ensureQtApp();
    for (const GameCase& c : gameCases()) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        const QString stem = QString::fromLatin1(c.stem);
        EXPECT_EQ(m.titleKey, stem + "Title");
        EXPECT_EQ(m.descriptionKey, stem + "Desc");
        EXPECT_EQ(m.category, GameCategory::casual);
        EXPECT_EQ(m.engineTier, c.tier);
        EXPECT_EQ(m.supportedModes, std::vector<GameMode> { GameMode::singlePlayer });
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), 5);
        // Daily-eligible and featured, but without save state.
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured), std::tuple(true, false, true));
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { stem + "Rule1", stem + "Rule2", stem + "Rule3" }));

        // The icon is built without a parent, so the unique_ptr alone owns it.
        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Renders into a transparent image, so pixels the rounded tile leaves unpainted keep an
        // alpha of 0.
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_TRUE(near(image.pixelColor(3, 6), c.from)) << "gradient starts at the top-left";
        EXPECT_TRUE(near(image.pixelColor(40, 38), c.to)) << "and ends at the bottom-right";
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        // A picture is written only when the shot directory variable is set.
        if (!dir.isEmpty())
            image.save(dir + "/icon_" + c.id + ".png");
    }
}

TEST_F(MatchPuzzleViews, EachViewTakesOneMoveByInputOnlyWhilePlayingInBothThemes)
{
    for (const GameCase& c : gameCases()) {
        SCOPED_TRACE(c.id);
        // Indexed by the theme flag: 0 for light, 1 for dark.
        QImage shots[2];
        for (const bool dark : { false, true }) {
            auto session = openSession(QString::fromLatin1(c.id), QStringLiteral("2026-12-14"), 11);
            auto* view = openView<QWidget>(*c.module, *session, QSize(520, 680), dark);
            // The same move must fail while paused and succeed after resuming, with at least one
            // tap or merge sound.
            session->pause();
            EXPECT_FALSE(c.move(view)) << "paused: no move";
            session->resume();
            log.calls.clear();
            EXPECT_TRUE(c.move(view));
            EXPECT_GE(count("playTap") + count("playMerge"), 1);
            shots[dark] = view->grab().toImage();
            session->dispose();
        }
        // The light and dark grabs must differ, or the theme does not show.
        EXPECT_NE(shots[0], shots[1]) << "the theme shows";
    }
}
