// The game tile and the game grid: texts, best score, hover, buttons, columns and tile reuse.
#include "shared/share/share_poster_widget.h"
#include "shared/share/share_sheet.h"
#include "shared/widgets/game_card.h"
#include "shared/widgets/game_grid.h"

#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <iostream>

#include "screen_fixture.h"

using namespace tavlorin;
using namespace tavlorin::fixtures;

TEST(GameGrid, ColumnsFollowTheAvailableWidth)
{
    // Each pair is a width and the column count expected there. The pairs straddle the steps at
    // 1050, 820 and 560 by one pixel, so each step falls exactly on that width. 200 shows the
    // count stays at two far below 560.
    const std::pair<int, int> cases[] = { { 1050, 5 }, { 1049, 4 }, { 820, 4 }, { 819, 3 }, { 560, 3 }, { 559, 2 }, { 200, 2 } };
    for (auto [width, columns] : cases)
        EXPECT_EQ(gameGridColumns(width), columns) << width;

    // Twelve games at five columns give a second row, so tileRect(5) below is the first tile of
    // that row.
    ScreenFixture fx(manyModules(12));
    GameGridView view(*fx.container);
    view.grid()->setGames(gridGames(fx.container->gameRegistry()->all(), {}));
    view.resize(1050, 700);
    view.show();
    EXPECT_EQ(view.grid()->columns(), 5);
    // 16 around, 14 between, width 0.86 of the height.
    const QRect first = view.grid()->tileRect(0), second = view.grid()->tileRect(1), below = view.grid()->tileRect(5);
    // The 16 is the outer margin from the comment above, applied on both the left and the top.
    EXPECT_EQ(first.topLeft(), QPoint(16, 16));
    // QRect::right() and bottom() are inclusive, hence the minus one to get the gap. The tolerance
    // of one absorbs rounding when the row width is shared among five tiles.
    EXPECT_NEAR(second.left() - first.right() - 1, 14, 1);
    EXPECT_NEAR(below.top() - first.bottom() - 1, 14, 1);
    EXPECT_NEAR(double(first.width()) / first.height(), 0.86, 0.01);
    // One pixel narrower than the step re-lays the grid on resize, dropping it to four columns.
    view.resize(1049, 700);
    EXPECT_EQ(view.grid()->columns(), 4);
}

TEST(GameGrid, TilesAreReusedAndScrollStays)
{
    // Sixty games at 700 wide make the content far taller than 500, so the scroll bar can reach
    // 600.
    ScreenFixture fx(manyModules(60));
    GameGridView view(*fx.container);
    const auto all = gridGames(fx.container->gameRegistry()->all(), {});
    view.grid()->setGames(all);
    view.resize(700, 500);
    view.show();
    // Pending layout runs here before the tiles and the scroll range are read.
    QCoreApplication::processEvents();
    GameCard* first = view.grid()->tiles().front();
    view.verticalScrollBar()->setValue(600);
    // Setting the same list again must not reset the scroll position set just before.
    view.grid()->setGames(all);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), 600);

    // Shrinking the list hides game_010's tile instead of deleting it, so tileFor still returns a
    // widget.
    view.grid()->setGames({ all.begin(), all.begin() + 3 });
    EXPECT_TRUE(view.grid()->tileFor(QStringLiteral("game_010"))->isHidden());
    view.grid()->setGames(all);
    // The same pointer at the front shows the widgets were reused, not rebuilt, when the full list
    // came back.
    EXPECT_EQ(view.grid()->tiles().front(), first);
    EXPECT_FALSE(view.grid()->tileFor(QStringLiteral("game_010"))->isHidden());
    // Unlike setGames, releaseTilesNotIn deletes tiles. The count drops to one and a released id
    // gives nullptr.
    view.grid()->releaseTilesNotIn({ QStringLiteral("game_000") });
    EXPECT_EQ(view.grid()->count(), 1);
    EXPECT_EQ(view.grid()->tileFor(QStringLiteral("game_001")), nullptr);
}

TEST(GameCard, BestScoreTextsAndPoster)
{
    ScreenFixture fx({ testModule("sudoku", GameCategory::puzzle, "gameSudokuTitle") });
    const GameModulePtr module = fx.container->gameRegistry()->all().front();
    struct Case {
        std::optional<qint64> best;
        bool trophy;
        std::optional<int> posterScore;
    };
    // With no best there is no trophy and no poster score. A best of 0 still reaches the poster
    // but shows no trophy. Only 512, a positive best, shows the trophy.
    for (const Case& c : { Case { std::nullopt, false, std::nullopt }, Case { 0, false, 0 }, Case { 512, true, 512 } }) {
        GameCard card(*fx.container, module, c.best);
        EXPECT_EQ(card.showsTrophy(), c.trophy);
        const SharePayload payload = card.sharePayload();
        EXPECT_EQ(payload.score, c.posterScore);
        EXPECT_EQ(payload.contentType, ShareContentType::game);
        EXPECT_EQ(payload.gameId, "sudoku");
        EXPECT_EQ(payload.title, "Sudoku");
        EXPECT_EQ(payload.highlights, (std::vector<std::string> { "30 Levels", "3D", "Free" }));
        // A tile shares the stored best, so the payload never marks it as a new best.
        EXPECT_FALSE(payload.isNewBest);
    }
}

TEST(GameCard, LongTextsAreCutWithAnEllipsis)
{
    // An unknown key shows as itself: a long one stands for a long title and description.
    const std::string longKey(300, 'w');
    ScreenFixture fx({ testModule("long_one", GameCategory::card, (longKey + "_title").c_str(),
        "this description goes on and on with many words so that it cannot possibly fit in two lines of a tile") });
    GameCard card(*fx.container, fx.container->gameRegistry()->all().front(), std::nullopt);
    card.resize(180, 210);
    card.show();
    // U+2026 is the horizontal ellipsis character.
    EXPECT_TRUE(card.shownTitle().endsWith(QChar(0x2026))) << card.shownTitle().toStdString();
    // The description wraps to exactly two lines, and only the last of them is cut.
    ASSERT_EQ(card.shownDescription().size(), 2);
    EXPECT_TRUE(card.shownDescription().back().endsWith(QChar(0x2026)));
}

TEST(GameCard, HoverLiftsOverTheClock)
{
    ScreenFixture fx({ testModule("sudoku", GameCategory::puzzle) });
    GameCard card(*fx.container, fx.container->gameRegistry()->all().front(), std::nullopt);
    // With the manual clock, lift and shadow are read at exact moments instead of real time.
    ManualClock clock;
    card.setClock(clock);
    card.resize(180, 210);
    card.show();
    QEnterEvent enter(QPointF(50, 100), QPointF(50, 100), QPointF(50, 100));
    QCoreApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovered());
    // Right after the enter event the lift is still 0: the rise is driven by the clock, not
    // applied at once.
    EXPECT_DOUBLE_EQ(card.lift(), 0);
    clock.advance(GameCard::kHoverMs);
    EXPECT_DOUBLE_EQ(card.lift(), GameCard::kLift);
    EXPECT_DOUBLE_EQ(card.shadowDepth(), GameCard::kHoverShadow);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&card, &leave);
    // Leaving runs back over the same kHoverMs, ending at rest depth and the plain shadow.
    clock.advance(GameCard::kHoverMs);
    EXPECT_DOUBLE_EQ(card.lift(), 0);
    EXPECT_DOUBLE_EQ(card.shadowDepth(), GameCard::kShadow);
}

TEST(GameCard, TapsOpenTheGameToggleTheFavouriteAndShare)
{
    ScreenFixture fx({ testModule("chess", GameCategory::board) });
    // Favourites are only checked once the live data is ready.
    ASSERT_TRUE(fx.liveDataReady());
    QWidget window;
    window.resize(400, 400);
    auto* card = new GameCard(*fx.container, fx.container->gameRegistry()->all().front(), 7, &window);
    // A second tile of the same game shows whether the favourite state is kept per game rather
    // than per tile.
    auto* other = new GameCard(*fx.container, fx.container->gameRegistry()->all().front(), 7, &window);
    card->setGeometry(10, 10, 180, 210);
    other->setGeometry(200, 10, 180, 210);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(card, Qt::LeftButton, {}, card->favoriteButtonRect().center().toPoint());
    // A tap on the favourite button must not navigate anywhere.
    EXPECT_TRUE(fx.container->router().pageLocations().empty());
    // The favourite state is polled until it arrives rather than read at once.
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return card->isFavorite(); }));
    EXPECT_TRUE(other->isFavorite()); // every tile of the game follows

    QTest::mouseClick(card, Qt::LeftButton, {}, card->shareButtonRect().center().toPoint());
    // The sheet opens as a child of the window, so findChild can reach it.
    auto* sheet = window.findChild<ShareSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->payload().gameId, "chess");
    EXPECT_EQ(sheet->payload().score, 7);
    sheet->close();

    // This point lies away from both buttons, so the tap opens the game at its location.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 150));
    EXPECT_EQ(fx.container->router().pageLocations(), (std::vector<std::string> { "/g/chess" }));
}

TEST(GameGrid, ScrollingTheWholeCatalogueKeepsPicturesOnlyNearTheView)
{
    for (const int count : { 250, 1000 }) {
        ScreenFixture fx(manyModules(count));
        {
            GameGridView view(*fx.container);
            view.grid()->setGames(gridGames(fx.container->gameRegistry()->all(), {}));
            view.resize(1280, 800);
            view.show();
            QCoreApplication::processEvents();
            // repaint paints at once, so tiles in view take their pictures before anything is
            // counted.
            view.viewport()->repaint();
            // The resident size is only printed, never asserted.
            const double shown = residentMb();
            QScrollBar* bar = view.verticalScrollBar();
            int mostKept = 0;
            // Every tile is drawn once on the way down, as a player's wheel would show it.
            for (int top = 0;; top += view.viewport()->height() / 2) {
                bar->setValue(top);
                view.viewport()->repaint();
                const QRect near = view.pictureKeptRect();
                int strays = 0, nearby = 0;
                for (GameCard* tile : view.grid()->tiles()) {
                    const bool isNear = tile->geometry().intersects(near);
                    nearby += isNear;
                    // Each bool adds 0 or 1, counting tiles that keep a picture while outside the
                    // kept rect.
                    strays += tile->keepsPicture() && !isNear;
                }
                EXPECT_EQ(strays, 0) << count << " tiles, at " << top << ": tiles out of view keep pictures";
                // keptPictureCount is shared by all cards, so it cannot exceed the tiles near the
                // view.
                EXPECT_LE(GameCard::keptPictureCount(), nearby);
                EXPECT_LE(GameCard::keptPictureBytes(), GameCard::kPictureBudgetBytes);
                mostKept = std::max(mostKept, GameCard::keptPictureCount());
                if (top >= bar->maximum())
                    break;
            }
            EXPECT_GT(GameCard::keptPictureBytes(), 0) << "the tiles in view keep theirs";
            std::cout << "[ figures  ] " << count << " tiles: resident " << shown << " MB when first shown, "
                      << residentMb() << " MB after scrolling through; at most " << mostKept
                      << " tile pictures kept, now " << GameCard::keptPictureBytes() / 1024 << " KB" << std::endl;
        }
        // Closing the block destroys the view and its tiles, so the shared byte count must fall
        // back to zero. The next catalogue size then also starts from zero.
        EXPECT_EQ(GameCard::keptPictureBytes(), 0) << "tiles that go take their pictures along";
    }
}

TEST(GameGrid, TilesLeftOutOfTheListGiveUpTheirPictures)
{
    ScreenFixture fx(manyModules(12));
    GameGridView view(*fx.container);
    const auto all = gridGames(fx.container->gameRegistry()->all(), {});
    view.grid()->setGames(all);
    view.resize(1050, 700);
    view.show();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    // More than three pictures must be kept first, so that falling to three is meaningful.
    ASSERT_GT(GameCard::keptPictureCount(), 3);
    view.grid()->setGames({ all.begin(), all.begin() + 3 });
    // The repaint lets the shortened list take effect before the pictures are counted.
    view.viewport()->repaint();
    EXPECT_EQ(GameCard::keptPictureCount(), 3) << "a search that hides tiles frees their pictures";
}
