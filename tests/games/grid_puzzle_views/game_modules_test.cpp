// The four grid puzzle modules: their constant descriptions, rule keys, icons and views.
#include "games/game_2048/ui/game_2048_module.h"
#include "games/sliding_puzzle/ui/sliding_puzzle_module.h"
#include "games/sudoku/ui/sudoku_module.h"
#include "games/tower_of_hanoi/ui/tower_of_hanoi_module.h"
#include "view_test_support.h"

#include <QtGui/QPainter>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

struct ModuleCase {
    GameModulePtr module;
    const char* id;
    const char* rulePrefix;
    bool daily, saves, featured;
    QRgb from, to;
};

// Sums the absolute red, green and blue differences and ignores alpha, so a pixel matches within a
// total of 40; for example, 0xFFF59E0B (245,158,11) against a pixel of (240,150,20) gives 5+8+9 =
// 22, which is near.
bool near(QColor a, QRgb b)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

} // namespace

TEST(GridPuzzleModules, DescribeThemselvesAndDrawTheirIconTiles)
{
    fixtures::ensureQtApp();
    const ModuleCase cases[] = {
        { makeGame2048Module("game_2048"), "game_2048", "game2048", true, true, true, 0xFFF59E0B, 0xFFEA580C },
        { makeSudokuModule("sudoku"), "sudoku", "gameSudoku", true, true, true, 0xFF2563EB, 0xFF4F46E5 },
        { makeSlidingPuzzleModule("sliding_puzzle"), "sliding_puzzle", "gameSlidingPuzzle", true, true, false,
            0xFF0D9488, 0xFF0284C7 },
        { makeTowerOfHanoiModule("tower_of_hanoi"), "tower_of_hanoi", "gameHanoi", false, false, false, 0xFF4F46E5,
            0xFF7C3AED },
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        EXPECT_EQ(m.titleKey, QString::fromLatin1(c.rulePrefix) + "Title");
        EXPECT_EQ(m.category, GameCategory::puzzle);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), 5);
        // Comparing the three flags as one tuple reports all of them together when any one
        // differs, in the order isDailyEligible, supportsSaveState, isFeatured.
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured),
            std::tuple(c.daily, c.saves, c.featured));
        const QString prefix = QString::fromLatin1(c.rulePrefix);
        // Every module is expected to give exactly three rule keys, built from the same prefix as
        // its title key.
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { prefix + "Rule1", prefix + "Rule2", prefix + "Rule3" }));

        // The icon is built with no parent, so the unique_ptr alone owns it and deletes it at the
        // end of each case.
        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        // Filling with transparent first means any pixel the icon leaves unpainted reads alpha 0,
        // which the rounded-corner check below depends on.
        image.fill(Qt::transparent);
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        // Both sample points are inset from their corners, so they fall inside the rounded shape
        // while still lying close to the gradient's two ends.
        EXPECT_TRUE(near(image.pixelColor(3, 6), c.from)) << image.pixelColor(3, 6).name().toStdString() << "gradient starts at the top-left";
        EXPECT_TRUE(near(image.pixelColor(40, 38), c.to)) << image.pixelColor(40, 38).name().toStdString() << "and ends at the bottom-right";
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        // The PNGs are written only when this variable is set and not empty; otherwise nothing
        // touches the disk.
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(dir + "/icon_" + c.id + ".png");
    }
}

namespace {
class GridPuzzleThemes : public FakeSessionTest { };
} // namespace

TEST_F(GridPuzzleThemes, EveryViewDrawsItsBoardForTheThemeInForce)
{
    const std::pair<GameModulePtr, const char*> modules[] = { { makeGame2048Module("game_2048"), "game_2048" },
        { makeSudokuModule("sudoku"), "sudoku" }, { makeSlidingPuzzleModule("sliding_puzzle"), "sliding_puzzle" },
        { makeTowerOfHanoiModule("tower_of_hanoi"), "tower_of_hanoi" } };
    for (const auto& [module, id] : modules) {
        SCOPED_TRACE(id);
        // Indexed by the bool theme flag: false stores the light picture in slot 0 and true stores
        // the dark picture in slot 1.
        QImage shots[2];
        for (const bool dark : { false, true }) {
            // Each theme gets a fresh session with the same arguments, and that session is
            // disposed before the next theme opens.
            auto session = openSession(QString::fromLatin1(id), QStringLiteral("2026-12-14"), 11);
            auto* view = openView<QWidget>(*module, *session, QSize(520, 640), dark);
            // A little play, so the pictures show a game under way.
            for (Qt::Key key : { Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_5 })
                pressKey(view, key);
            click(view, QPointF(260, 300));
            shots[dark] = view->grab().toImage();
            saveShot(view, QStringLiteral("%1_%2").arg(QString::fromLatin1(id), dark ? "dark" : "light"));
            session->dispose();
        }
        // Only inequality is checked, so any visible difference between the light and dark
        // pictures passes.
        EXPECT_NE(shots[0], shots[1]);
    }
}
