// The game frame around a real session on a real container: title bar, game view keys, cards, guide,
// rules, sound, share, life cycle and closing.
#include "frame_fixture.h"

#include "l10n/qt_text.h"
#include "shared/frame/difficulty_menu.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/frame/level_map.h"
#include "shared/frame/overlay_card.h"
#include "shared/share/share_poster_widget.h"
#include "shared/share/share_sheet.h"
#include "shared/widgets/frame_controls.h"
#include "shared/stage/game_3d_stage.h"
#include "stage_input.h"
#include "probes.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmapCache>
#include <QtGui/QWindow>

#include <sqlite3.h>

#include <map>
#include <memory>

using namespace tavlorin;
using namespace tavlorin::fixtures;
using Control = GameScaffold::Control;

namespace {

// Writes a picture for a person to look at, when TAVLORIN_FRAME_SHOTS names a folder.
void saveFrameShot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVLORIN_FRAME_SHOTS");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class GameFrame : public FrameFixture {
protected:
    frame::OverlayCard* card() const { return frame_->overlayCard(); }
    void clickCard(frame::OverlayCard::Button button)
    {
        // Let the entrance settle first; the hit test follows the card's transform.
        clock_.advance(1000);
        auto rect = card()->buttonRect(button);
        ASSERT_TRUE(rect.has_value());
        click(card(), rect->center());
    }
    // Opens the frame in the active window with the keys in the game, as a player finds it.
    void openWithKeys()
    {
        open();
        frame_->activateWindow();
        QApplication::setActiveWindow(frame_);
        frame_->setFocus();
        flush();
    }
    // A key as the window delivers it, to its focus widget.
    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        flush();
    }
};

TEST_F(GameFrame, TitleBarHasTwoRowsBelow560Pixels)
{
    struct Case {
        int width;
        bool daily;
        int height;
    };
    for (const Case c : { Case { 559, false, 98 }, Case { 560, false, 60 }, Case { 559, true, 98 }, Case { 900, true, 60 } }) {
        SCOPED_TRACE(c.width);
        open(QSize(c.width, 700), c.daily ? std::optional(QStringLiteral("2026-12-14")) : std::nullopt,
            c.daily ? std::optional<qint64>(42) : std::nullopt);
        flush();
        EXPECT_EQ(frame_->titleBar()->height(), c.height);
        EXPECT_EQ(frame_->isNarrow(), c.width < 560);
        // Daily runs leave the level chip and the difficulty menu out in either layout.
        EXPECT_EQ(frame_->control(Control::levelChip) == nullptr, c.daily);
        EXPECT_EQ(frame_->control(Control::difficulty) == nullptr, c.daily);
        const int soundY = frame_->control(Control::sound)->geometry().center().y();
        const int shareY = frame_->control(Control::share)->geometry().center().y();
        if (c.width < 560)
            EXPECT_LT(soundY, shareY); // sound and pause on the first row, share on the second
        else
            EXPECT_EQ(soundY, shareY);
        for (Control control : { Control::exit, Control::share, Control::rules, Control::restart, Control::sound, Control::pause }) {
            QWidget* w = frame_->control(control);
            EXPECT_TRUE(w->isVisible());
            EXPECT_LE(w->geometry().bottom(), frame_->titleBar()->height());
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
        }
        close();
    }
}

// The narrow bar's second row in the narrowest window: long words (Russian "Уровень 1", "Обычный") ran the
// chips under the share button.
TEST_F(GameFrame, TheNarrowBarsSecondRowStandsApartInEveryLanguage)
{
    for (const l10n::Locale& locale : l10n::supportedLocales()) {
        SCOPED_TRACE(locale.name());
        l10n::setCurrentLocale(locale);
        open(QSize(420, 640));
        flush();
        const Control row[] = { Control::levelChip, Control::difficulty, Control::share, Control::rules, Control::restart };
        int right = 0;
        for (const Control control : row) {
            const QRect box = frame_->control(control)->geometry();
            EXPECT_GE(box.left(), right) << int(control);
            // A control given less than it asks for draws its words past its own edge.
            EXPECT_GE(box.width(), frame_->control(control)->sizeHint().width()) << int(control);
            right = box.right() + 1;
        }
        EXPECT_LE(right, frame_->titleBar()->width());
        // Compact only where the full chips do not fit: English keeps its icons and larger words.
        if (locale.name() == "en") {
            EXPECT_GE(frame_->control(Control::levelChip)->contentWidth(), 80);
        }
        close();
    }
}

TEST_F(GameFrame, TheTitleStandsBesideTheExitButtonWhoseArrowPointsOutInBothDirections)
{
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        open(QSize(900, 700), {}, {}, { QStringLiteral("Tap the button.") });
        frame_->setLayoutDirection(direction); // as the application root sets it for Arabic and Hebrew
        flush();
        const QRect exit = frame_->control(Control::exit)->geometry(), chip = frame_->control(Control::levelChip)->geometry();
        const bool rtl = direction == Qt::RightToLeft;
        EXPECT_EQ(exit.center().x() > chip.center().x(), rtl) << "the bar is mirrored";
        // The title's white letters, between the exit button and the level chip, lie in the half next to the exit.
        const QImage bar = frame_->titleBar()->grab().toImage();
        const int from = rtl ? chip.right() + 1 : exit.right() + 1, to = rtl ? exit.left() : chip.left();
        int nearExit = 0, farFromExit = 0;
        for (int y = exit.top(); y <= exit.bottom(); ++y)
            for (int x = from; x < to; ++x)
                if (test::pixel(bar, x, y).lightnessF() > 0.95)
                    ((x > (from + to) / 2) == rtl ? nearExit : farFromExit) += 1;
        EXPECT_GT(nearExit, 0);
        EXPECT_EQ(farFromExit, 0);
        // The exit arrow's head points the way out of the bar: left, or right when mirrored.
        const QImage button = frame_->control(Control::exit)->grab().toImage();
        const QRect middle(button.width() / 4, button.height() / 4, button.width() / 2, button.height() / 2);
        int inkLeft = 0, inkRight = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                if (button.pixelColor(x, y).lightnessF() < 0.4)
                    (x < button.width() / 2 ? inkLeft : inkRight) += 1;
        EXPECT_EQ(inkRight > inkLeft, rtl) << inkLeft << " dark pixels on the left, " << inkRight << " on the right";
        // The guide below mirrors too: its bulb on the start side, clear of the rule and the button.
        const frame::QuickGuideBanner* guide = frame_->guideBanner();
        ASSERT_TRUE(guide && guide->isVisible());
        const QRectF bulb = guide->bulbRect();
        EXPECT_EQ(bulb.center().x() > guide->width() / 2.0, rtl);
        for (const QWidget* child : guide->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(bulb.intersects(QRectF(child->geometry()))) << child->metaObject()->className() << " covers the bulb";
        close();
    }
}

TEST_F(GameFrame, GameViewSurvivesTicksAndIsReplacedOnRestartLevelAndDifficulty)
{
    open();
    QWidget* first = frame_->gameView();
    EXPECT_EQ(frame_->gameViewKey(), QStringLiteral("tap_game_lv_1_r_0_d_normal_m_singlePlayer"));
    EXPECT_EQ(frame_->stageKey(), QStringLiteral("tap_game_lv_1"));
    click(frame_->stage()->viewport());
    const int colour = view()->boardColour;
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(frame_->session().score(), 10);
    scheduler_->advance(3000);
    EXPECT_EQ(frame_->metric(GameScaffold::Metric::time)->value(), QStringLiteral("00:03"));
    EXPECT_EQ(frame_->metric(GameScaffold::Metric::score)->value(), QStringLiteral("10"));
    EXPECT_EQ(frame_->gameView(), first);
    EXPECT_EQ(view()->boardColour, colour);
    Game3DStage* stage = frame_->stage();

    press(Control::restart);
    EXPECT_NE(frame_->gameView(), first);
    EXPECT_EQ(frame_->gameViewKey(), QStringLiteral("tap_game_lv_1_r_1_d_normal_m_singlePlayer"));
    EXPECT_EQ(counters_.alive, 1); // the old view is gone once its events are over

    QWidget* second = frame_->gameView();
    press(Control::difficulty);
    ASSERT_NE(frame_->difficultyMenu(), nullptr);
    // The menu opens 44 px below the chip, with the current difficulty marked.
    EXPECT_EQ(frame_->difficultyMenu()->menuRect().top(),
        frame_->control(Control::difficulty)->mapTo(frame_, QPoint(0, 0)).y() + 44);
    click(frame_->difficultyMenu(), frame_->difficultyMenu()->entryRect(GameDifficulty::hard).center());
    EXPECT_EQ(frame_->difficultyMenu(), nullptr);
    EXPECT_NE(frame_->gameView(), second);
    EXPECT_EQ(frame_->gameViewKey(), QStringLiteral("tap_game_lv_1_r_2_d_hard_m_singlePlayer"));
    EXPECT_EQ(frame_->difficultyText(), QStringLiteral("Hard"));

    // Choosing the same difficulty again changes nothing.
    QWidget* third = frame_->gameView();
    press(Control::difficulty);
    click(frame_->difficultyMenu(), frame_->difficultyMenu()->entryRect(GameDifficulty::hard).center());
    EXPECT_EQ(frame_->gameView(), third);

    frame_->session().setLevel(2);
    flush();
    EXPECT_NE(frame_->gameView(), third);
    EXPECT_EQ(frame_->gameViewKey(), QStringLiteral("tap_game_lv_2_r_3_d_hard_m_singlePlayer"));
    EXPECT_EQ(frame_->stage(), stage);
    EXPECT_EQ(frame_->levelChipText(), QStringLiteral("Level 2"));
    EXPECT_EQ(counters_.alive, 1);
}

TEST_F(GameFrame, AWonGameOpensWithOneViewBuiltAtTheNextLevel)
{
    container_->gameStorage()
        .recordLevelCompletion({ QStringLiteral("tap_game"), 1, 100, 3 })
        .waitForFinished();
    open();
    flush();
    EXPECT_EQ(frame_->gameViewKey(), QStringLiteral("tap_game_lv_2_r_0_d_normal_m_singlePlayer"));
    EXPECT_EQ(frame_->levelChipText(), QStringLiteral("Level 2"));
    EXPECT_EQ(counters_.built, 1);
    EXPECT_EQ(frame_->stage()->director().entrances(), 1);
}

TEST_F(GameFrame, KeysReachTheGameViewAfterFramePresses)
{
    open();
    frame_->activateWindow();
    QApplication::setActiveWindow(frame_);
    frame_->setFocus();
    flush();
    EXPECT_TRUE(view()->hasFocus());
    press(Control::pause);
    press(Control::pause);
    press(Control::sound);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Left, Qt::Key_Up }));
    // A fresh view after a restart has the keys too.
    press(Control::restart);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Right }));
}

// Escape is the pause button's key: it pauses a game that has the keys and resumes it from its pause card,
// and a result card stays.
// The frame keeps no key for itself: Escape, as any key, is the game's while the game has the keys.
TEST_F(GameFrame, EscapeIsTheGamesKey)
{
    openWithKeys();
    key(Qt::Key_Escape);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Escape }));
}

// The level sheet covers the game: the keys are the sheet's while it shows, Escape closes it, and the game has
// them back after either way of closing it.
TEST_F(GameFrame, TheLevelMapTakesTheKeysFromTheGameUntilItCloses)
{
    openWithKeys();
    press(Control::levelChip);
    ASSERT_NE(frame_->levelMap(), nullptr);
    key(Qt::Key_Left);
    EXPECT_TRUE(view()->keys.isEmpty()) << "the game under the level sheet got a key";
    key(Qt::Key_Escape);
    EXPECT_EQ(frame_->levelMap(), nullptr);
    key(Qt::Key_Right);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Right }));

    press(Control::levelChip);
    ASSERT_NE(frame_->levelMap(), nullptr);
    click(frame_->levelMap()->closeButton(), frame_->levelMap()->closeButton()->rect().center());
    flush();
    EXPECT_EQ(frame_->levelMap(), nullptr);
    key(Qt::Key_Up);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Right, Qt::Key_Up }));
}

TEST_F(GameFrame, TheCardsPlayByKeysAndGiveTheKeysBackToTheGame)
{
    openWithKeys();
    GameSessionController& session = frame_->session();

    // A win: Return waits for the card to stand, then presses Next Level; the new level's view has the keys.
    click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
    ASSERT_NE(card(), nullptr);
    key(Qt::Key_Return);
    key(Qt::Key_Left);
    EXPECT_EQ(session.status(), GameSessionStatus::won);
    EXPECT_TRUE(view()->keys.isEmpty()) << "the game under the card got a key";
    clock_.advance(1000);
    key(Qt::Key_Return);
    EXPECT_EQ(session.currentLevel(), 2);
    EXPECT_EQ(card(), nullptr);
    key(Qt::Key_Right);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Right }));

    // Tab and the arrows go round the three buttons both ways; the rules dialog closed with Escape leaves the
    // keys with the card.
    click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
    clock_.advance(1000);
    for (Qt::Key k : { Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Up })
        key(k);
    press(Control::rules);
    ASSERT_NE(frame_->rulesDialog(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(frame_->rulesDialog(), nullptr);
    const int restarts = session.restartNonce();
    key(Qt::Key_Enter);
    EXPECT_EQ(session.restartNonce(), restarts + 1) << "the second button is Restart";
    EXPECT_EQ(session.currentLevel(), 2);

    // The pause card: Return resumes, and the game has the keys again.
    press(Control::pause);
    ASSERT_NE(card(), nullptr);
    clock_.advance(1000);
    key(Qt::Key_Up);
    EXPECT_TRUE(view()->keys.isEmpty());
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(session.status(), GameSessionStatus::playing);
    key(Qt::Key_Space);
    EXPECT_EQ(view()->keys, (QList<int> { Qt::Key_Space }));
}

TEST_F(GameFrame, TheGameViewIsToldOfAThemeChangeAndKeepsRunning)
{
    open();
    QWidget* first = frame_->gameView();
    container_->setDarkTheme(true);
    flush();
    EXPECT_EQ(frame_->gameView(), first);
    EXPECT_EQ(first->property(kGameViewDarkProperty), QVariant(true));
    container_->setDarkTheme(false);
    flush();
    EXPECT_EQ(first->property(kGameViewDarkProperty), QVariant(false));
}

TEST_F(GameFrame, StageEffectsSpillPastTheStagesBox)
{
    open(QSize(800, 700));
    Game3DStage* stage = frame_->stage();
    // They are drawn on a layer over the whole frame that takes no input.
    QWidget* layer = stage->effectsLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentWidget(), frame_);
    EXPECT_EQ(layer->geometry(), frame_->rect());
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Sparks of a press at the stage's corner fly past its box and are drawn there.
    const QRect box(stage->viewport()->mapTo(frame_, QPoint(0, 0)), stage->viewport()->size());
    click(stage->viewport(), QPointF(4, 4));
    for (int i = 0; i < 8; ++i) {
        clock_.advance(16);
        stage->advanceFrame();
    }
    flush();
    const QImage sparked = frame_->grab().toImage();
    clock_.advance(5000);
    stage->advanceFrame();
    flush();
    const QImage calm = frame_->grab().toImage();
    ASSERT_EQ(sparked.size(), calm.size());
    int changedOutside = 0;
    for (int y = std::max(0, box.top() - 40); y < box.top() + 40; ++y)
        for (int x = std::max(0, box.left() - 40); x < box.left() + 40; ++x)
            if (!box.contains(x, y) && test::pixel(sparked, x, y) != test::pixel(calm, x, y))
                ++changedOutside;
    EXPECT_GT(changedOutside, 0);
    saveFrameShot(sparked, QStringLiteral("stage_effects_spill"));
}

TEST_F(GameFrame, APictureAsLargeAsTheWindowStaysInTheSharedPictureCache)
{
    // 1800 × 1600 pixels are 11 MB, more than the cache's default share; kept apart from it, a game's
    // backdrop of that size would be drawn again for every frame.
    open(QSize(1800, 1600));
    const qreal ratio = frame_->devicePixelRatioF();
    QPixmap backdrop(frame_->size() * ratio);
    backdrop.fill(Qt::darkGreen);
    const QString key = QStringLiteral("frame-test-backdrop");
    ASSERT_TRUE(QPixmapCache::insert(key, backdrop));
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(key, &found));
    QPixmapCache::remove(key);

    // Moved to another screen, whose pixel ratio may be larger, the window keeps its size: the cache is fitted
    // again all the same (here from the default, as a first window on a screen of ratio 1 would leave it).
    QPixmapCache::setCacheLimit(10240);
    ASSERT_NE(frame_->windowHandle(), nullptr);
    emit frame_->windowHandle()->screenChanged(frame_->screen());
    ASSERT_TRUE(QPixmapCache::insert(key, backdrop));
    EXPECT_TRUE(QPixmapCache::find(key, &found));
    QPixmapCache::remove(key);
}

TEST_F(GameFrame, APressHeldWhenTheGameEndsLeansTheViewNoMoreUnderTheCard)
{
    // A runner ends on its own while the player still holds the button down.
    open();
    Game3DStage& stage = *frame_->stage();
    stagetest::StageInput input(stage);
    input.setGameView(view());
    const QSizeF size = view()->size();
    input.press(QPointF(size.width() - 2, size.height() - 2));
    const StageDirector& director = stage.director();
    ASSERT_GT(std::abs(director.tiltX()) + std::abs(director.tiltY()), 0.03) << "the press leans the view";

    frame_->session().finish(frame_->session().score(), GameSessionStatus::lost);
    flush();
    ASSERT_NE(card(), nullptr);
    clock_.advance(1000);
    stage.advanceFrame();
    EXPECT_EQ(director.tiltX(), 0);
    EXPECT_EQ(director.tiltY(), 0);

    // The rest of that press goes on over the card and leans nothing.
    QTest::mouseMove(stage.viewport(), QPoint(2, 2));
    flush();
    EXPECT_EQ(director.tiltX(), 0);
    EXPECT_EQ(director.tiltY(), 0);
    QTest::mouseRelease(stage.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    flush();

    // Once the card has gone, a new press leans the view again.
    clickCard(frame::OverlayCard::Button::primary);
    ASSERT_EQ(card(), nullptr);
    clock_.advance(1000);
    stage.advanceFrame();
    input.press(QPointF(2, 2));
    EXPECT_GT(std::abs(director.tiltX()) + std::abs(director.tiltY()), 0.03);
    input.release(QPointF(2, 2));
}

TEST_F(GameFrame, ANewGameViewIsPaintedWholeOnce)
{
    // Whole paints of each widget, counted from before the frame builds its view: a view shown into the
    // stage's holder must not be painted whole a second time a frame after its first.
    struct WholePaints : QObject {
        std::map<const QObject*, int> count;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget
                && static_cast<QPaintEvent*>(event)->region().boundingRect().contains(widget->rect()))
                ++count[watched];
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    // Taken off however the test ends: a filter left on the application would outlive this frame.
    const std::unique_ptr<QObject, void (*)(QObject*)> removal(&paints, [](QObject* filter) { qApp->removeEventFilter(filter); });
    open();
    Game3DStage& stage = *frame_->stage();
    const auto play = [&] {
        for (int frame = 0; frame < 30; ++frame) {
            clock_.advance(16);
            stage.advanceFrame();
            flush();
        }
    };
    play();
    EXPECT_EQ(paints.count[view()], 1);

    // A restart builds the next view while the stage stands still and then plays its entrance.
    clock_.advance(5000);
    stage.advanceFrame();
    flush();
    paints.count.clear();
    frame_->session().restart();
    flush();
    play();
    EXPECT_EQ(paints.count[view()], 1);
}

TEST_F(GameFrame, ResultCardOfALossShowsLevelScoreAndBest)
{
    container_->gameStorage()
        .recordMatchResult(
            { QStringLiteral("normal"), 1000, QStringLiteral("tap_game"), QStringLiteral("won"), 300 })
        .waitForFinished();
    open();
    EXPECT_EQ(frame_->metric(GameScaffold::Metric::best)->value(), QStringLiteral("300"));
    frame_->session().setLevel(4);
    flush();
    for (int i = 0; i < 12; ++i)
        click(frame_->stage()->viewport());
    click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::MiddleButton);
    ASSERT_NE(card(), nullptr);
    const auto& config = card()->config();
    EXPECT_EQ(config.title, QStringLiteral("Game Over"));
    EXPECT_EQ(config.subtitle, QStringLiteral("Level 4  •  Score: 120  •  Best: 300"));
    EXPECT_EQ(config.stars, 0);
    EXPECT_EQ(config.primaryLabel, QStringLiteral("Restart"));
    EXPECT_EQ(config.secondaryLabel, QStringLiteral("Exit"));
    EXPECT_TRUE(card()->hasShareButton());
    EXPECT_TRUE(config.shareLabel->startsWith(QStringLiteral("📤 ")));

    // The shade takes presses outside the card: the game underneath gets none.
    const int colour = view()->boardColour;
    click(card(), QPointF(3, 3));
    EXPECT_EQ(view()->boardColour, colour);

    clickCard(frame::OverlayCard::Button::primary);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(GameFrame, NextLevelIsOfferedOnlyForAWinBelowLevel30OutsideTheDaily)
{
    struct Case {
        int level;
        bool daily;
        QString primary, secondary;
    };
    for (const Case& c : { Case { 1, false, QStringLiteral("Next Level"), QStringLiteral("Restart") },
             Case { 30, false, QStringLiteral("Restart"), QStringLiteral("Exit") },
             Case { 1, true, QStringLiteral("Restart"), QStringLiteral("Exit") } }) {
        SCOPED_TRACE(c.level);
        open({ 800, 700 }, c.daily ? std::optional(QStringLiteral("2026-12-14")) : std::nullopt,
            c.daily ? std::optional<qint64>(7) : std::nullopt, {}, QStringLiteral("tap_%1_%2").arg(c.level).arg(c.daily));
        frame_->session().setLevel(c.level);
        flush();
        click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(card()->config().title, QStringLiteral("You Win!"));
        EXPECT_EQ(card()->config().stars, 3); // won at once: within 45 seconds
        EXPECT_EQ(card()->config().primaryLabel, c.primary);
        EXPECT_EQ(card()->config().secondaryLabel, c.secondary);
        if (c.primary == QStringLiteral("Next Level")) {
            clickCard(frame::OverlayCard::Button::primary);
            EXPECT_EQ(frame_->session().currentLevel(), 2);
            EXPECT_EQ(card(), nullptr);
        }
        close();
    }
}

// Another connection takes the tables a win is written to: the storage notice says nothing is kept, and
// neither the card, the score row nor the poster claims the win's score as the best beside it.
TEST_F(GameFrame, AWinThatCannotBeStoredClaimsNoBest)
{
    container_->gameStorage()
        .recordMatchResult(
            { QStringLiteral("normal"), 1000, QStringLiteral("tap_game"), QStringLiteral("won"), 20 })
        .waitForFinished();
    open();
    const MetricPill* best = frame_->metric(GameScaffold::Metric::best);
    EXPECT_EQ(best->value(), QStringLiteral("20"));
    for (int i = 0; i < 3; ++i)
        click(frame_->stage()->viewport());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.filePath(QStringLiteral("tavlorin_db.sqlite")).toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE game_level_progress; DROP TABLE game_records;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The card is read before any event runs: the refusal can come back within the first ones.
    QWidget* viewport = frame_->stage()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, viewport->rect().center());
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->config().subtitle->contains(QStringLiteral("Best")));
    waitFor([&] { return frame_->session().resultNotStored(); });
    flush();
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->config().title, QStringLiteral("You Win!"));
    EXPECT_TRUE(card()->config().subtitle->startsWith(QStringLiteral("Level 1  •  Score: ")));
    EXPECT_FALSE(card()->config().subtitle->contains(QStringLiteral("Best"))) << card()->config().subtitle->toStdString();
    EXPECT_EQ(best->value(), QStringLiteral("20")) << "the best kept";

    clickCard(frame::OverlayCard::Button::share);
    waitFor([&] { return frame_->findChild<ShareSheet*>() != nullptr; });
    ShareSheet* sheet = frame_->findChild<ShareSheet*>();
    EXPECT_EQ(sheet->payload().score, 30);
    const ShareCopy& copy = ShareCopy::of(l10n::Locale::parse("en"));
    for (const PosterPill& pill : posterScoreStrip(sheet->poster()->payload(), copy))
        EXPECT_FALSE(pill.text.contains(l10n::toQString(copy.newBestLabel))) << pill.text.toStdString();
    sheet->close();
    flush();

    // The next run starts from the best kept, not from the score that was lost.
    frame_->session().restart();
    flush();
    EXPECT_EQ(best->value(), QStringLiteral("20"));
}

// The window closes the moment a win's card shows: the frame and the container go at once, as they do when
// the window closes. The whole run is in the file: its record and statistics, its stars, its achievements,
// and no save left to bring the finished board back.
TEST_F(GameFrame, AWinClosedAsItsCardShowsIsKeptWhole)
{
    const QString file = dir_.filePath(QStringLiteral("tavlorin_db.sqlite"));
    open();
    container_->gameStorage()
        .saveGameState(
            QStringLiteral("normal"), QStringLiteral("tap_game"), nlohmann::ordered_json { { "taps", 2 } })
        .waitForFinished();
    for (int i = 0; i < 3; ++i)
        click(frame_->stage()->viewport());
    QWidget* viewport = frame_->stage()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, viewport->rect().center());
    ASSERT_NE(card(), nullptr);
    ASSERT_EQ(frame_->session().status(), GameSessionStatus::won);
    delete frame_;
    frame_ = nullptr;
    container_.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto number = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        qint64 value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(number("SELECT count(*) FROM game_records WHERE game_id = 'tap_game' AND result = 'won'"), 1)
        << "the record";
    EXPECT_EQ(number("SELECT best_score FROM game_stats WHERE game_id = 'tap_game'"), 30) << "the statistics";
    EXPECT_EQ(number("SELECT stars FROM game_level_progress WHERE game_id = 'tap_game' AND level = 1"), 3)
        << "the stars";
    EXPECT_EQ(number("SELECT progress FROM achievements WHERE achievement_id = 'first_win'"), 1)
        << "the achievements";
    EXPECT_EQ(number("SELECT count(*) FROM game_saves"), 0) << "the finished game's save";
    sqlite3_close(db);
}

// Another program holds the file through a win for longer than the wait (a backup or sync tool), then lets
// go: the win waits for it and is written then, whole. Nothing says it was lost, and the card, the score row
// and the file keep it.
TEST_F(GameFrame, AWinUnderALockPastTheWaitIsKeptOnceTheLockGoes)
{
    const QString id = QStringLiteral("tap_game");
    const QString file = dir_.filePath(QStringLiteral("tavlorin_db.sqlite"));
    container_->gameStorage()
        .recordMatchResult({ QStringLiteral("normal"), 1000, id, QStringLiteral("won"), 10 })
        .waitForFinished();
    open();
    const MetricPill* best = frame_->metric(GameScaffold::Metric::best);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 3; ++i)
        click(frame_->stage()->viewport());
    click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
    QElapsedTimer held;
    held.start();
    waitFor([&] { return held.elapsed() > AppDatabase::defaultLockWait.count() + 1000; });
    flush();
    EXPECT_FALSE(frame_->session().resultNotStored()) << "a lock was taken for a refusal";
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->config().subtitle->contains(QStringLiteral("Best")))
        << card()->config().subtitle->toStdString();
    EXPECT_EQ(best->value(), QStringLiteral("30"));
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    waitFor([&] { return frame_->session().levelStars().value(1) == 3; });
    EXPECT_EQ(container_->gameStorage().getStats(id).result()->bestScore, 30);
    EXPECT_EQ(container_->gameStorage().getStats(id).result()->playCount, 2);
    EXPECT_FALSE(frame_->session().resultNotStored());
    EXPECT_TRUE(container_->storageProblems().isEmpty());
    frame_->session().restart();
    flush();
    EXPECT_EQ(best->value(), QStringLiteral("30"));
}

TEST_F(GameFrame, PauseButtonAndPauseCard)
{
    open();
    EXPECT_FALSE(frame_->pauseShowsPlay());
    press(Control::pause);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::paused);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->config().title, QStringLiteral("Game Paused"));
    EXPECT_FALSE(card()->config().subtitle.has_value());
    EXPECT_FALSE(card()->hasShareButton());
    EXPECT_TRUE(frame_->pauseShowsPlay());
    press(Control::pause);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
    EXPECT_EQ(card(), nullptr);

    press(Control::pause);
    clickCard(frame::OverlayCard::Button::primary);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
    EXPECT_EQ(card(), nullptr);

    // A finish while paused turns the pause card into the result card; pause then changes nothing.
    press(Control::pause);
    frame_->session().finish(0, GameSessionStatus::lost);
    flush();
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->config().title, QStringLiteral("Game Over"));
    press(Control::pause);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::lost);
}

TEST_F(GameFrame, LevelMapOpensFromTheChipAndChoosesALevel)
{
    open();
    press(Control::levelChip);
    frame::LevelMapSheet* map = frame_->levelMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->titleText(), QStringLiteral("Select Level (1–30)"));
    EXPECT_EQ(map->starText(), QStringLiteral("⭐ 0 / 90"));
    EXPECT_DOUBLE_EQ(map->progress(), 0.0);
    EXPECT_NEAR(map->sheetRect().height(), frame_->height() * 0.72, 1);
    flush();
    // A locked node ignores the tap; the current level while playing just closes the sheet.
    QWidget* before = frame_->gameView();
    click(map->path(), map->path()->nodeRect(2).center());
    EXPECT_EQ(frame_->levelMap(), map);
    click(map->path(), map->path()->nodeRect(1).center());
    EXPECT_EQ(frame_->levelMap(), nullptr);
    EXPECT_EQ(frame_->gameView(), before);

    // Dragging the sheet down to a quarter closes it.
    press(Control::levelChip);
    frame_->levelMap()->dragBy(frame_->height() * 0.5);
    flush();
    EXPECT_EQ(frame_->levelMap(), nullptr);
}

TEST_F(GameFrame, QuickGuideShowsUntilDismissedOncePerGame)
{
    const QStringList rules { QStringLiteral("tap_rule_one"), QStringLiteral("tap_rule_two"), QStringLiteral("tap_rule_three") };
    open({ 800, 700 }, {}, {}, rules);
    flush();
    ASSERT_NE(frame_->guideBanner(), nullptr);
    EXPECT_EQ(frame_->guideBanner()->ruleText(), QStringLiteral("tap_rule_one"));
    const int areaWithBanner = frame_->captureBoundary()->height();
    click(frame_->guideBanner()->dismissButton());
    EXPECT_EQ(frame_->guideBanner(), nullptr);
    EXPECT_EQ(store_->getBool(QStringLiteral("guide_seen_tap_game")), true);
    flush();
    EXPECT_GT(frame_->captureBoundary()->height(), areaWithBanner);
    close();

    open({ 800, 700 }, {}, {}, rules);
    flush();
    EXPECT_EQ(frame_->guideBanner(), nullptr);
    close();

    open({ 800, 700 }, {}, {}, rules, QStringLiteral("other_game"));
    flush();
    EXPECT_NE(frame_->guideBanner(), nullptr);
    close();

    // No rules: no banner and no flag.
    open({ 800, 700 }, {}, {}, {}, QStringLiteral("ruleless"));
    flush();
    EXPECT_EQ(frame_->guideBanner(), nullptr);
    EXPECT_FALSE(store_->contains(QStringLiteral("guide_seen_ruleless")));
}

TEST_F(GameFrame, ClosingBeforeTheGuideCheckShowsNothing)
{
    module_ = std::make_shared<TapGameModule>(QStringLiteral("tap_game"), QStringList { QStringLiteral("r") }, counters_);
    auto* frame = new GameScaffold(*container_, module_, {}, {}, nullptr, scheduler_);
    delete frame;
    flush();
    EXPECT_FALSE(store_->contains(QStringLiteral("guide_seen_tap_game")));
}

TEST_F(GameFrame, RulesDialogPausesAndResumes)
{
    open({ 800, 700 }, {}, {}, { QStringLiteral("tap_rule_one"), QStringLiteral("tap_rule_two") });
    struct Case {
        const char* name;
        std::function<void()> before;
        GameSessionStatus after;
    };
    const Case cases[] = {
        { "playing", [] {}, GameSessionStatus::playing },
        { "paused", [&] { press(Control::pause); }, GameSessionStatus::playing },
        { "won", [&] { frame_->session().finish(10, GameSessionStatus::won); }, GameSessionStatus::won },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        flush();
        press(Control::rules);
        ASSERT_NE(frame_->rulesDialog(), nullptr);
        EXPECT_EQ(frame_->rulesDialog()->ruleCount(), 2);
        if (c.after != GameSessionStatus::won) {
            EXPECT_EQ(frame_->session().status(), GameSessionStatus::paused);
        }
        const int seconds = frame_->session().elapsedSeconds();
        scheduler_->advance(5000);
        EXPECT_EQ(frame_->session().elapsedSeconds(), seconds); // the clock stands while the rules show
        click(frame_->rulesDialog(), frame_->rulesDialog()->resumeRect().center());
        EXPECT_EQ(frame_->rulesDialog(), nullptr);
        EXPECT_EQ(frame_->session().status(), c.after);
    }
    // A tap outside the dialog closes it too.
    press(Control::restart);
    press(Control::rules);
    click(frame_->rulesDialog(), QPointF(2, 2));
    EXPECT_EQ(frame_->rulesDialog(), nullptr);
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
}

TEST_F(GameFrame, SoundButtonFollowsMuteAndTheSettings)
{
    open();
    GameAudio& audio = container_->gameAudio();
    EXPECT_TRUE(audio.inGame());
    EXPECT_FALSE(frame_->soundShownMuted());
    press(Control::sound);
    EXPECT_TRUE(audio.muted());
    EXPECT_TRUE(frame_->soundShownMuted());
    press(Control::sound);
    EXPECT_FALSE(audio.muted());
    // Both switches off in the settings: muted look, also after a press.
    audio.updateSettings({ .bgmEnabled = false, .hapticsEnabled = true, .sfxEnabled = false });
    EXPECT_TRUE(frame_->soundShownMuted());
    press(Control::sound);
    EXPECT_TRUE(frame_->soundShownMuted());
    close();
    EXPECT_FALSE(audio.inGame());
}

TEST_F(GameFrame, ApplicationStateReachesTheAudio)
{
    open();
    GameAudio& audio = container_->gameAudio();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(audio.appActive());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(audio.appActive());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_FALSE(audio.appActive());
}

TEST_F(GameFrame, SharePostersOfTheRunningAndTheEndedGame)
{
    open();
    click(frame_->stage()->viewport());
    press(Control::share);
    waitFor([&] { return frame_->findChild<ShareSheet*>() != nullptr; });
    ShareSheet* sheet = frame_->findChild<ShareSheet*>();
    EXPECT_EQ(sheet->payload().contentType, ShareContentType::liveBattle);
    EXPECT_EQ(sheet->payload().score, 10);
    EXPECT_EQ(sheet->payload().level, 1);
    EXPECT_FALSE(sheet->payload().stars.has_value());
    EXPECT_FALSE(sheet->payload().won.has_value());
    EXPECT_TRUE(sheet->payload().isNewBest); // equal to the best
    EXPECT_EQ(sheet->payload().gameId, "tap_game");
    EXPECT_TRUE(sheet->payload().imageBytes.has_value());
    sheet->close();
    flush();

    click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
    clickCard(frame::OverlayCard::Button::share);
    waitFor([&] { return frame_->findChild<ShareSheet*>() != nullptr; });
    sheet = frame_->findChild<ShareSheet*>();
    EXPECT_EQ(sheet->payload().contentType, ShareContentType::result);
    EXPECT_EQ(sheet->payload().won, true);
    EXPECT_EQ(sheet->payload().stars, 3);
}

TEST_F(GameFrame, ClosingRightAfterARestartOrShareIsSafe)
{
    open();
    press(Control::restart);
    // No event has run since: the replaced view still waits for its deletion.
    frame_->session().setLevel(3);
    QTest::mouseClick(frame_->control(Control::share), Qt::LeftButton);
    close();
    EXPECT_EQ(counters_.alive, 0);
    EXPECT_EQ(counters_.orphaned, 0);
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<ShareSheet*>(w), nullptr);
}

} // namespace

namespace {

// Pictures of the frame for a person to look at: written only when TAVLORIN_FRAME_SHOTS names a folder.
TEST_F(GameFrame, Screenshots)
{
    const QString folder = qEnvironmentVariable("TAVLORIN_FRAME_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAVLORIN_FRAME_SHOTS to a folder";
    for (bool dark : { false, true }) {
        container_->setDarkTheme(dark);
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        for (int width : { 800, 420 }) {
            open({ width, 720 }, {}, {}, { QStringLiteral("Tap the board to score; right-click wins.") },
                QStringLiteral("shot_%1_%2").arg(width).arg(dark));
            for (int i = 0; i < 3; ++i)
                click(frame_->stage()->viewport());
            scheduler_->advance(75000);
            clock_.advance(2000);
            flush();
            const QString w = QString::number(width);
            frame_->grab().save(folder + QStringLiteral("/frame_") + w + suffix);
            press(Control::pause);
            clock_.advance(1000);
            frame_->grab().save(folder + QStringLiteral("/pause_") + w + suffix);
            press(Control::pause);
            click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
            clock_.advance(1000);
            flush();
            frame_->grab().save(folder + QStringLiteral("/result_") + w + suffix);
            QTest::keyClick(card(), Qt::Key_Tab);
            frame_->grab().save(folder + QStringLiteral("/result_keys_") + w + suffix);
            clickCard(frame::OverlayCard::Button::primary);
            waitFor([&] { return !frame_->session().levelStars().isEmpty(); });
            press(Control::levelChip);
            frame_->grab().save(folder + QStringLiteral("/levels_") + w + suffix);
            close();
        }
        // The result card with the keys' focus ring, right to left and in a CJK script.
        for (const char* locale : { "ar", "ja" }) {
            l10n::setCurrentLocale(l10n::Locale::parse(locale));
            open({ 800, 720 }, {}, {}, {}, QStringLiteral("shot_%1_%2").arg(QLatin1String(locale)).arg(dark));
            if (QLatin1String(locale) == QLatin1String("ar"))
                frame_->setLayoutDirection(Qt::RightToLeft);
            click(frame_->stage()->viewport(), QPointF(-1, -1), Qt::RightButton);
            clock_.advance(1000);
            QTest::keyClick(card(), Qt::Key_Down);
            flush();
            frame_->grab().save(folder + QStringLiteral("/result_keys_") + QLatin1String(locale) + suffix);
            close();
        }
        l10n::setCurrentLocale(l10n::Locale::parse("en"));
    }
}

} // namespace

