// The home screen (featured order, daily card, recent row, carousel timing) and the achievements screen.
#include "features/achievements/achievements_screen.h"
#include "features/home/home_screen.h"
#include "shared/widgets/game_card.h"
#include "shared/widgets/game_grid.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "screen_fixture.h"

using namespace tavlorin;
using namespace tavlorin::fixtures;

namespace {

// A timer the test fires by hand; it counts its restarts.
class HandTimer : public PeriodicTimer {
public:
    explicit HandTimer(HandTimer** self) { *self = this; }
    void start(int intervalMs) override
    {
        interval = intervalMs;
        running = true;
        ++starts;
    }
    void stop() override { running = false; }
    void fire() { onTimeout(); }
    int interval = 0;
    int starts = 0;
    bool running = false;
};

// Options whose carousel timer is a HandTimer, reported through `timer`.
HomeScreenOptions handTimed(HandTimer** timer)
{
    HomeScreenOptions options;
    options.timer = [timer] { return std::make_unique<HandTimer>(timer); };
    return options;
}

QStringList idsOf(const std::vector<GameModulePtr>& modules)
{
    QStringList out;
    for (const auto& m : modules)
        out << m->metadata().id;
    return out;
}

} // namespace

TEST(HomeFeatured, PlayedFirstThenTheDaysShuffleAtMostSixteen)
{
    const auto modules = manyModules(30);
    // Three games played as often, listed from the lowest best to the highest: only their bests order them.
    QHash<QString, GameStat> stats;
    stats.insert("game_005", GameStat { "game_005", 3, 1, 10 });
    stats.insert("game_015", GameStat { "game_015", 3, 1, 30 });
    stats.insert("game_020", GameStat { "game_020", 3, 1, 50 });
    stats.insert("game_011", GameStat { "game_011", 7, 0, 0 });
    stats.insert("game_012", GameStat { "game_012", 0, 0, 0 });
    const QDate day(2026, 12, 14);
    const auto featured = featuredGames(modules, stats, day);
    ASSERT_EQ(featured.size(), 16u);
    EXPECT_EQ(idsOf(featured).mid(0, 4).join(' ').toStdString(), "game_011 game_020 game_015 game_005");
    EXPECT_EQ(idsOf(featuredGames(modules, stats, day)), idsOf(featured)); // the same all day
    EXPECT_NE(idsOf(featuredGames(modules, stats, day.addDays(1))), idsOf(featured));
    EXPECT_EQ(featuredGames({ modules.begin(), modules.begin() + 5 }, {}, day).size(), 5u);

    // Categories that no game has fall back to the whole list.
    const auto boards = gamesOfCategories(modules, { GameCategory::board });
    EXPECT_EQ(boards.size(), 3u);
    EXPECT_EQ(gamesOfCategories({ modules.begin(), modules.begin() + 2 }, { GameCategory::party }).size(), 2u);
}

TEST(HomeScreen, DailyCardRecentRowAndLaunches)
{
    ScreenFixture fx({ testModule("game_2048", GameCategory::puzzle, "game2048Title", "", true),
        testModule("sudoku", GameCategory::puzzle, "<b>not bold</b>", "", true), testModule("chess", GameCategory::board, "gameChessTitle") });
    ASSERT_TRUE(fx.liveDataReady());
    ASSERT_TRUE(fx.play(QStringLiteral("chess"), 5));
    HandTimer* timer = nullptr;
    HomeScreenOptions options;
    options.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); };
    options.timer = [&timer] { return std::make_unique<HandTimer>(&timer); };
    HomeScreen screen(*fx.container, options);
    screen.resize(1000, 900);
    screen.show();

    ASSERT_TRUE(screen.daily());
    EXPECT_EQ(screen.daily()->dateKey, "2026-12-14");
    ASSERT_NE(screen.dailyCard(), nullptr);
    for (QLabel* label : screen.dailyCard()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    screen.playDaily();
    EXPECT_EQ(fx.container->router().pageLocations().back(),
        gameLocation(screen.daily()->gameId.toStdString(), "2026-12-14", screen.daily()->seed));

    EXPECT_EQ(idsOf(screen.featured()).front(), "chess");
    ASSERT_EQ(screen.recentTiles().size(), 1);
    EXPECT_EQ(screen.recentTiles().front()->gameId(), "chess");
    EXPECT_EQ(screen.recentTiles().front()->size(), QSize(175, 205));
    EXPECT_EQ(screen.featuredGrid()->tileFor("chess")->bestScore(), 5);

    screen.launchRandomByCategories({ GameCategory::board });
    EXPECT_EQ(fx.container->router().pageLocations().back(), "/g/chess");
    EXPECT_EQ(screen.sharePayload().highlights.front(), "3 3D Games");

    // A refresh that shows the same keeps the daily card and the banner pages; a new theme rebuilds them.
    QWidget* card = screen.dailyCard();
    QWidget* firstPage = screen.carousel()->slideWidget(0);
    screen.refresh();
    EXPECT_EQ(screen.dailyCard(), card);
    EXPECT_EQ(screen.carousel()->slideWidget(0), firstPage);
    fx.container->setDarkTheme(!fx.container->isDarkTheme());
    EXPECT_NE(screen.dailyCard(), card);
    EXPECT_NE(screen.carousel()->slideWidget(0), firstPage);
}

// A game's results reach the screens beneath it as it ends; rebuilt then, the home screen's rows would cost
// the game's own frames. Hidden, the screen takes them when it shows again.
TEST(HomeScreen, HiddenUnderAGameItTakesTheResultsWhenItShowsAgain)
{
    ScreenFixture fx({ testModule("sudoku", GameCategory::puzzle, "gameSudokuTitle"), testModule("chess", GameCategory::board, "gameChessTitle") });
    ASSERT_TRUE(fx.liveDataReady());
    ASSERT_TRUE(fx.play(QStringLiteral("chess"), 5));
    HomeScreen screen(*fx.container);
    screen.resize(1000, 900);
    screen.show();
    ASSERT_EQ(screen.recentTiles().size(), 1);

    screen.hide();
    ASSERT_TRUE(fx.play(QStringLiteral("sudoku"), 7));
    EXPECT_EQ(screen.recentTiles().size(), 1);
    EXPECT_EQ(screen.featuredGrid()->tileFor("sudoku")->bestScore(), std::nullopt);

    screen.show();
    EXPECT_EQ(screen.recentTiles().size(), 2);
    EXPECT_EQ(screen.featuredGrid()->tileFor("sudoku")->bestScore(), 7);
}

// At the window's least size the page scrolls only downwards: the daily card, its texts and pill and every
// featured tile lie across the visible width, in a long language and right to left too.
TEST(HomeScreen, DailyCardAndFeaturedGridFitTheNarrowestWindow)
{
    ScreenFixture fx({ testModule("game_2048", GameCategory::puzzle, "game2048Title", "game2048Desc", true),
        testModule("chess", GameCategory::board, "gameChessTitle"), testModule("sudoku", GameCategory::puzzle, "gameSudokuTitle"),
        testModule("water_sort", GameCategory::puzzle, "gameWaterSortTitle") });
    for (const char* locale : { "en", "de", "ru", "ja", "ar" }) {
        SCOPED_TRACE(locale);
        l10n::setCurrentLocale(l10n::Locale::parse(locale));
        HomeScreen screen(*fx.container);
        screen.setLayoutDirection(QString(locale) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        screen.resize(420, 570);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        QWidget* viewport = screen.featuredGrid()->parentWidget()->parentWidget();
        const auto across = [viewport](QWidget* widget) {
            const QRect r(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
            return r.left() >= 0 && r.right() < viewport->width();
        };
        ASSERT_NE(screen.dailyCard(), nullptr);
        EXPECT_TRUE(across(screen.dailyCard()));
        for (QWidget* part : screen.dailyCard()->findChildren<QWidget*>()) {
            if (!part->isVisible())
                continue;
            EXPECT_TRUE(across(part)) << part->metaObject()->className();
            if (auto* label = qobject_cast<QLabel*>(part)) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            }
        }
        EXPECT_EQ(screen.featuredGrid()->columns(), 2);
        for (const GameModulePtr& module : screen.featured())
            EXPECT_TRUE(across(screen.featuredGrid()->tileFor(module->metadata().id))) << module->metadata().id.toStdString();
    }
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
}

TEST(HomeScreen, CarouselTurnsWrapsAndWaitsAFullPeriodAfterAChange)
{
    ScreenFixture fx(manyModules(4));
    HandTimer* timer = nullptr;
    HomeScreen screen(*fx.container, handTimed(&timer));
    ManualClock clock;
    HeroBannerCarousel* carousel = screen.carousel();
    carousel->setClock(clock);
    screen.resize(900, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(carousel->slideCount(), 5);
    EXPECT_EQ(timer->interval, HeroBannerCarousel::kAutoPlayMs);
    EXPECT_EQ(carousel->slide(0).badge, "🎮 4 • ⭐ 30 LVL");
    EXPECT_EQ(carousel->slide(1).title, "Daily Challenge"); // no eligible game: the fallback texts

    // Only the pages in sight are shown: the current one, and two while a turn runs. A page that comes in
    // has its buttons laid out.
    auto shownPages = [carousel] {
        std::vector<int> shown;
        for (int i = 0; i < carousel->slideCount(); ++i)
            if (carousel->slideWidget(i)->isVisible())
                shown.push_back(i);
        return shown;
    };
    EXPECT_EQ(shownPages(), std::vector<int> { 0 });
    for (int turn = 1; turn <= 5; ++turn) {
        timer->fire();
        clock.advance(HeroBannerCarousel::kAutoTurnMs / 2);
        carousel->frame();
        EXPECT_EQ(shownPages().size(), 2u);
        clock.advance(HeroBannerCarousel::kAutoTurnMs);
        carousel->frame();
        EXPECT_EQ(carousel->currentIndex(), turn % 5);
        EXPECT_EQ(shownPages(), std::vector<int> { turn % 5 });
        const auto buttons = carousel->slideWidget(turn % 5)->findChildren<QWidget*>();
        ASSERT_FALSE(buttons.isEmpty());
        for (QWidget* button : buttons)
            EXPECT_GT(button->width(), 20);
    }
    // A tap on a dot changes the page in 360 ms and restarts the timer.
    const int starts = timer->starts;
    QTest::mouseClick(carousel, Qt::LeftButton, {}, carousel->dotRect(3).center().toPoint());
    clock.advance(HeroBannerCarousel::kDotTurnMs);
    carousel->frame();
    EXPECT_EQ(carousel->currentIndex(), 3);
    EXPECT_GT(timer->starts, starts);
    EXPECT_TRUE(timer->running);
}

// Right to left the banner reads from the right: a slide's badge and buttons stand at its right, the next
// slide and the next dot lie to the left, and a swipe to the right turns to the next slide.
TEST(HomeScreen, BannerTurnsRoundRightToLeft)
{
    ScreenFixture fx(manyModules(4));
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        HandTimer* timer = nullptr;
        HomeScreen screen(*fx.container, handTimed(&timer));
        ManualClock clock;
        HeroBannerCarousel* carousel = screen.carousel();
        carousel->setClock(clock);
        screen.setLayoutDirection(direction);
        screen.resize(700, 700);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        QWidget* slide = carousel->slideWidget(0);
        const int w = slide->width();
        // The start and the end of the reading direction, as x ranges of the slide.
        const auto leading = [&](int from, int to) { return rtl ? std::make_pair(w - to, w - from) : std::make_pair(from, to); };
        const QImage picture = slide->grab().toImage();
        const auto yellowIn = [&](std::pair<int, int> span) {
            int count = 0;
            for (int x = span.first; x < span.second; ++x)
                count += picture.pixelColor(x, 29).rgb() == QColor(0xFA, 0xCC, 0x15).rgb();
            return count;
        };
        EXPECT_GT(yellowIn(leading(20, 60)), 10) << "the badge stands at the reading start";
        EXPECT_EQ(yellowIn(leading(w / 2, w)), 0);
        const auto buttons = slide->findChildren<QWidget*>();
        ASSERT_EQ(buttons.size(), 2);
        for (QWidget* button : buttons) {
            const int centre = button->geometry().center().x();
            EXPECT_TRUE(rtl ? centre > w / 2 : centre < w / 2) << centre;
        }
        EXPECT_EQ(carousel->slideWidget(1)->x(), rtl ? -w : w);
        EXPECT_EQ(carousel->dotRect(0).center().x() > carousel->dotRect(1).center().x(), rtl);

        const QPoint middle = carousel->mapTo(&screen, QPoint(carousel->width() / 2, 120));
        QWidget* under = screen.childAt(middle);
        ASSERT_NE(under, nullptr);
        const QPoint towardsTheEnd(rtl ? 150 : -150, 0);
        QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&screen, middle));
        QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&screen, middle + towardsTheEnd));
        clock.advance(1000);
        carousel->frame();
        EXPECT_EQ(carousel->currentIndex(), 1);
    }
}

TEST(AchievementsScreen, RowsLeaderboardAndPoster)
{
    ScreenFixture fx({ testModule("game_2048", GameCategory::puzzle, "game2048Title"), testModule("sudoku", GameCategory::puzzle),
        testModule("chess", GameCategory::board, "gameChessTitle") });
    ASSERT_TRUE(fx.liveDataReady());
    AchievementsScreen screen(*fx.container);
    ASSERT_EQ(screen.achievementRows().size(), 8);
    EXPECT_EQ(screen.achievementRows().front()->view().trailing, "0/1");
    EXPECT_FALSE(screen.achievementRows().front()->view().unlocked);
    EXPECT_TRUE(screen.showsLeaderboardEmpty());
    EXPECT_EQ(screen.sharePayload().subtitle, "0 / 8 · 0");
    EXPECT_FALSE(screen.sharePayload().score);

    ASSERT_TRUE(fx.play("chess", 0, false)); // lost: three wins in four plays
    EXPECT_FALSE(screen.sharePayload().score); // every best score is 0
    ASSERT_TRUE(fx.play("game_2048", 300));
    ASSERT_TRUE(fx.play("sudoku", 90));
    ASSERT_TRUE(fx.play("gone_game", 120)); // not registered: listed under its id
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return screen.leaderboardRows().size() == 4; }));
    QStringList names, badges;
    for (AchievementRow* row : screen.leaderboardRows()) {
        names << row->view().title;
        badges << row->view().badgeText;
    }
    EXPECT_EQ(names, (QStringList { "2048", "gone_game", "sudoku_title", "Chess" }));
    EXPECT_EQ(badges, (QStringList { "🥇", "🥈", "🥉", "#4" }));
    EXPECT_FALSE(screen.showsLeaderboardEmpty());

    // Each unlock and count arrives by its own watch: wait for the last of the four games to reach the rows.
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] {
        return screen.achievementRows().front()->view().unlocked && screen.achievementRows()[1]->view().unlocked
            && screen.achievementRows()[2]->view().trailing == "4/10";
    }));
    EXPECT_EQ(screen.achievementRows().front()->view().trailing, "Unlocked");
    EXPECT_EQ(screen.achievementRows()[2]->view().trailing, "4/10");
    EXPECT_DOUBLE_EQ(screen.achievementRows()[2]->view().fraction, 0.4);
    const SharePayload poster = screen.sharePayload();
    EXPECT_EQ(poster.title, "🏆 Achievements");
    EXPECT_EQ(poster.subtitle, "2 / 8 · 4"); // the first game and the first win, of four plays
    EXPECT_EQ(poster.score, 300);
    EXPECT_EQ(poster.highlights.back(), "🎮 4");
    EXPECT_EQ(poster.itemTitles.front(), "2048 · 300");
    EXPECT_EQ(poster.itemTitles.size(), 4u);

    screen.setCurrentTab(1);
    EXPECT_EQ(screen.currentTab(), 1);
}

// Right to left the achievements tab stands at the right: its indicator is drawn there, a tap there selects
// it, and a swipe towards the reading direction's end turns to the leaderboard.
TEST(AchievementsScreen, TabsMirrorRightToLeft)
{
    ScreenFixture fx({ testModule("chess", GameCategory::board, "gameChessTitle") });
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        AchievementsScreen screen(*fx.container);
        screen.setLayoutDirection(direction);
        screen.resize(420, 570);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        AchievementsTabBar* tabs = screen.tabBar();
        const int w = tabs->width();
        const auto indicatorAt = [tabs](int x) {
            const QImage picture = tabs->grab().toImage();
            return picture.pixelColor(int(x * picture.devicePixelRatio()), int((tabs->height() - 2) * picture.devicePixelRatio())).name();
        };
        const int achievementsX = rtl ? w * 3 / 4 : w / 4, leaderboardX = w - achievementsX;
        EXPECT_EQ(indicatorAt(achievementsX), "#facc15");
        EXPECT_NE(indicatorAt(leaderboardX), "#facc15");

        QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(leaderboardX, tabs->height() / 2));
        EXPECT_EQ(screen.currentTab(), 1);
        EXPECT_EQ(indicatorAt(leaderboardX), "#facc15");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(achievementsX, tabs->height() / 2));
        EXPECT_EQ(screen.currentTab(), 0);

        // The page follows the finger: the leaderboard comes in from the reading direction's end.
        const QPoint middle(screen.width() / 2, screen.height() / 2), aside(rtl ? 120 : -120, 0);
        QWidget* under = screen.childAt(middle);
        ASSERT_NE(under, nullptr);
        QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&screen, middle));
        QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&screen, middle + aside));
        EXPECT_EQ(screen.currentTab(), 1);
    }
}
