// The card table, dice board and party duel entries played through their views on a real session: every
// enabled entry takes one input and restarts fresh, each mode is played to its end by input, the duel's
// keys and the wheel's Chinese challenges, and pictures.
#include "games/families/card_table/ui/card_table_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/dice_board/ui/dice_board_view.h"
#include "games/families/party_duel/ui/party_duel_view.h"
#include "probes.h"
#include "view_test_support.h"

#include <QtGui/QKeyEvent>

#include <map>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace table_family_views {

// Sends a press and then a release, so a view that acts on either one sees a whole keystroke.
// Setting autoRepeat marks both events as the repeat of a held key, which the duel test relies on
// to check that a held key counts only once.
void sendKey(QWidget* view, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(view, &release);
}

// How far the engine has come since its reset; 0 on a fresh game.
int progress(QWidget* view)
{
    // Each branch adds up counters that are 0 on a fresh game and only grow, so any accepted input
    // makes the sum positive. The -1 for a view of another family fails the first test's check for
    // 0 right away.
    if (auto* v = dynamic_cast<CardTableView*>(view))
        return v->engine().score() + v->engine().handsPlayed();
    if (auto* v = dynamic_cast<DiceBoardView*>(view))
        return v->engine().rolls();
    if (auto* v = dynamic_cast<PartyDuelView*>(view))
        return v->engine().p1Points() + v->engine().p2Points() + v->engine().spinCount();
    return -1;
}

// A tableau card that the open card takes, or -1.
int matchingSlot(const CardTableView* v)
{
    // Returns the lowest index that canTake accepts. The engine decides for every slot, including
    // empty ones: the refusal test later finds a slot that still holds a card.
    for (int i = 0; i < int(v->engine().tableau().size()); ++i)
        if (v->engine().canTake(i))
            return i;
    return -1;
}

// The player's next input toward the end: hit below 17, match a card or draw, roll twice then bank, tap
// the first player's pad, spin.
void playStep(QWidget* view)
{
    // In blackjack a total of 12 clicks the first button and a total of 18 clicks the second.
    // Other card modes tap the lowest matching tableau card, or the first button when no card
    // matches.
    if (auto* v = dynamic_cast<CardTableView*>(view)) {
        const auto l = v->layout();
        if (v->config().mode == CardTableMode::blackjack21) {
            click(v, (CardTableEngine::handTotal(v->engine().playerHand()) < 17 ? l.first : l.second).center());
            return;
        }
        const int slot = matchingSlot(v);
        click(v, (slot >= 0 ? l.tableau[std::size_t(slot)] : l.first).center());
        return;
    }
    if (auto* v = dynamic_cast<DiceBoardView*>(view)) {
        const auto l = v->layout();
        // The turn points decide between rolling and banking. Rolls worth 6 and 5 give 11, so the
        // player rolls again; another 4 reaches 15, so the player banks.
        click(v, (v->engine().turnPoints() >= 15 ? l.bank : l.roll).center());
        return;
    }
    if (auto* v = dynamic_cast<PartyDuelView*>(view)) {
        // In the duel only player 1's pad is ever tapped, so player 2's count never grows here.
        if (v->config().mode == PartyMode::partyWheel)
            click(v, v->spinRect().center());
        else
            click(v, v->padRect(1).center());
    }
}

// One scoring input, the kind a restart resets in place: a stand, a matched card (drawing until one
// matches), a roll, a tap or a spin.
void scoreOnce(QWidget* view)
{
    if (auto* v = dynamic_cast<CardTableView*>(view)) {
        if (v->config().mode == CardTableMode::blackjack21) {
            // Clicks the second button whatever the hand's total, which is the same button that
            // playStep uses at 17 or more.
            click(v, v->layout().second.center());
            return;
        }
        // Draws at most 40 times, stopping early as soon as some slot matches. The ASSERT below
        // returns only from this helper, so after a failure the calling test still runs its own
        // checks.
        for (int draws = 0; draws < 40 && matchingSlot(v) < 0; ++draws)
            click(v, v->layout().first.center());
        ASSERT_GE(matchingSlot(v), 0);
        // Looks up the matching slot again because every draw changes the open card.
        click(v, v->layout().tableau[std::size_t(matchingSlot(v))].center());
        return;
    }
    playStep(view);
}

// Builds each family module by its catalog id and opens its view on a session from the
// fake-session fixture.
class TableFamilyViews : public FakeSessionTest {
protected:
    QWidget* open(std::string_view id, GameSessionController& session, QSize size = QSize(520, 640), bool dark = false)
    {
        const GameModulePtr module = builtFamilyModule(id);
        // Uses EXPECT, because ASSERT cannot sit in a function that returns a value. A missing
        // module returns null, and each caller's ASSERT_NE then stops the test.
        EXPECT_NE(module, nullptr) << id;
        return module ? openView<QWidget>(*module, session, size, dark) : nullptr;
    }
    // The same in a Chinese text table.
    QWidget* openChinese(std::string_view id, GameSessionController& session, QSize size, bool dark)
    {
        // Being static, the Chinese localization is looked up once and then shared by every later
        // call in the process.
        static const auto chinese = l10n::lookupAppLocalizations(l10n::Locale::parse("zh"));
        // The context carries the dark flag, the locale "zh" and a lambda that translates each key
        // through the Chinese table.
        const GameBuildContext context { nullptr, dark, QStringLiteral("zh"),
            [](const QString& key) { return l10n::toQString(chinese->resolveKey(key.toStdString())); } };
        // The fixture's views list keeps the built view. It is then sized and shown, and settle
        // runs pending events before the caller reads from it.
        QWidget* view = builtFamilyModule(id)->buildGame(context, session);
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        return view;
    }
};

// Builds the QString from the view's pointer and its length, because a string_view need not end in
// a zero.
QString idText(std::string_view id) { return QString::fromUtf8(id.data(), qsizetype(id.size())); }


TEST_F(TableFamilyViews, EveryEnabledEntryTakesOneInputAndRestartsFresh)
{
    // Counts opened entries by family and mode. An entry without a mode is keyed by its family
    // alone, for example "dice_board".
    std::map<std::string, int> opened;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries()) {
        if (!entry.enabled || (entry.family != "card_table" && entry.family != "dice_board" && entry.family != "party_duel"))
            continue;
        SCOPED_TRACE(std::string(entry.id));
        auto session = openSession(idText(entry.id));
        QWidget* view = open(entry.id, *session);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(progress(view), 0);
        scoreOnce(view);
        ASSERT_GT(progress(view), 0) << "one accepted input";
        ++opened[std::string(entry.family) + (entry.mode.empty() ? "" : "/") + std::string(entry.mode)];
        // Restarts the same session and keeps using the same view pointer, so the checks show that
        // the view resets in place rather than being rebuilt.
        session->restart();
        settle();
        EXPECT_EQ(progress(view), 0) << "reset in place";
        EXPECT_EQ(session->score(), 0);
        EXPECT_EQ(session->status(), GameSessionStatus::playing);
    }
    // Lists 31 enabled entries across the three families: 1 + 11 + 5 + 10 + 4. Enabling or
    // disabling any entry in the catalog changes this map.
    const std::map<std::string, int> expected { { "card_table/blackjack21", 1 }, { "card_table/rankMatchClear", 11 },
        { "dice_board", 5 }, { "party_duel/splitDuel2P", 10 }, { "party_duel/partyWheel", 4 } };
    EXPECT_EQ(opened, expected);
}

TEST_F(TableFamilyViews, EachModeIsPlayedToItsEndByInput)
{
    // The wheel never ends: it is spun ten times instead.
    for (const char* id : { "blackjack_21", "freecell", "snakes_and_ladders", "p2_tank_duel", "hot_potato_pass" }) {
        for (const bool dark : { false, true }) {
            const QString name = QString::fromLatin1(id) + (dark ? "_dark" : "_light");
            SCOPED_TRACE(name.toStdString());
            auto session = openSession(QString::fromLatin1(id));
            QWidget* view = open(id, *session, QSize(1280, 720), dark);
            ASSERT_NE(view, nullptr);
            // The wheel stops after 10 spins. Every other mode gets 2000 inputs before the ASSERT
            // below reports a game that never ended.
            const bool wheel = std::string_view(id) == "hot_potato_pass";
            int steps = 0;
            while (session->status() == GameSessionStatus::playing && steps < (wheel ? 10 : 2000)) {
                playStep(view);
                // After the third input it takes wide and narrow pictures, then goes back to 1280
                // by 720 so the rest of the play runs at the wide size.
                if (++steps == 3) {
                    saveShot(view, name + "_play_wide");
                    view->resize(420, 760);
                    saveShot(view, name + "_play_narrow");
                    view->resize(1280, 720);
                }
            }
            if (wheel) {
                EXPECT_EQ(session->status(), GameSessionStatus::playing);
                // Ten spins giving 500 is 50 points per spin, which agrees with the 100 after two
                // spins in the wheel test.
                EXPECT_EQ(session->score(), 500) << "ten spins";
            } else {
                ASSERT_NE(session->status(), GameSessionStatus::playing) << steps << " inputs";
            }
            saveShot(view, name + "_end_wide");
            view->resize(420, 760);
            saveShot(view, name + "_end_narrow");
            if (wheel)
                continue;
            // Records the progress and the score at the end, so that one more input can be shown
            // to change neither.
            const int before = progress(view);
            const qint64 score = session->score();
            playStep(view);
            EXPECT_EQ(progress(view), before) << "nothing moves after the end";
            EXPECT_EQ(session->score(), score);
        }
    }
}

TEST_F(TableFamilyViews, TheDuelCountsOneTapPerKeyPressAndReportsTheRules)
{
    auto session = openSession(QStringLiteral("p2_tank_duel"));
    auto* view = dynamic_cast<PartyDuelView*>(open("p2_tank_duel", *session));
    ASSERT_NE(view, nullptr);
    // The view must hold focus as soon as it opens, or the key events below would not reach it.
    EXPECT_TRUE(view->hasFocus());
    sendKey(view, Qt::Key_A);
    EXPECT_EQ(view->engine().p1Points(), 1);
    sendKey(view, Qt::Key_A, true);
    EXPECT_EQ(view->engine().p1Points(), 1) << "a held key counts once";
    sendKey(view, Qt::Key_Q);
    sendKey(view, Qt::Key_1);
    EXPECT_EQ(view->engine().p1Points() + view->engine().p2Points(), 1) << "other keys do nothing";
    // Sixteen more presses of A bring player 1 to 17 points, and the 24 taps on pad 2 bring player
    // 2 to 24 of 25. The score of 340 is 17 times 20.
    for (int i = 0; i < 16; ++i)
        sendKey(view, Qt::Key_A);
    for (int i = 0; i < 24; ++i)
        click(view, view->padRect(2).center());
    EXPECT_EQ(view->engine().p2Points(), 24);
    EXPECT_EQ(view->padLabel(2), QStringLiteral("Player 2: 24/25"));
    EXPECT_EQ(session->score(), 340) << "the running score is what the finish will report, never more";
    // L is a key for player 2; that 25th point ends the duel with player 2 winning. The session is
    // lost and still reports 17 times 20.
    sendKey(view, Qt::Key_L);
    EXPECT_EQ(view->engine().winner(), 2);
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 340) << "player 1's count times 20";
    // Inputs after the end, whether a key or a tap, leave player 1 at 17 and the score unchanged.
    sendKey(view, Qt::Key_A);
    click(view, view->padRect(1).center());
    EXPECT_EQ(view->engine().p1Points(), 17);
    EXPECT_EQ(session->score(), 340);

    // A paused duel takes no keys.
    auto other = openSession(QStringLiteral("p2_tug_of_war"));
    auto* paused = dynamic_cast<PartyDuelView*>(open("p2_tug_of_war", *other));
    // Settles after the pause so the view has taken in the paused state before the key arrives.
    other->pause();
    settle();
    sendKey(paused, Qt::Key_L);
    EXPECT_EQ(paused->engine().p2Points(), 0);
}

TEST_F(TableFamilyViews, TheWheelShowsSpinThenItsChallengesAndTheChineseOnesInOrder)
{
    auto session = openSession(QStringLiteral("party_spin_wheel"));
    auto* view = dynamic_cast<PartyDuelView*>(open("party_spin_wheel", *session));
    ASSERT_NE(view, nullptr);
    // Before any spin the card reads "Spin" and the label numbers the coming spin, #1. After two
    // spins the label reads #3 and the score is 100.
    EXPECT_EQ(view->cardText(), QStringLiteral("Spin"));
    EXPECT_EQ(view->spinLabel(), QStringLiteral("Spin (#1)"));
    click(view, view->spinRect().center());
    click(view, view->spinRect().center());
    EXPECT_EQ(session->score(), 100);
    EXPECT_EQ(view->spinLabel(), QStringLiteral("Spin (#3)"));
    EXPECT_EQ(view->cardText().toStdString(), view->engine().currentPrompt());
    session->restart();
    settle();
    EXPECT_EQ(view->cardText(), QStringLiteral("Spin"));
    EXPECT_EQ(view->spinLabel(), QStringLiteral("Spin (#1)"));

    for (const bool dark : { false, true }) {
        auto zhSession = openSession(QStringLiteral("party_spin_wheel"));
        auto* zh = dynamic_cast<PartyDuelView*>(openChinese("party_spin_wheel", *zhSession, QSize(1280, 720), dark));
        ASSERT_NE(zh, nullptr);
        const QString name = QStringLiteral("party_spin_wheel_zh") + (dark ? "_dark" : "_light");
        saveShot(zh, name + "_start");
        // Nine spins check that the Chinese prompts cycle through eight: spin 9 expects index (9 -
        // 1) % 8 = 0, the first prompt again.
        for (int spin = 1; spin <= 9; ++spin) {
            click(zh, zh->spinRect().center());
            EXPECT_EQ(zh->cardText().toStdString(), chineseWheelPrompts()[std::size_t((spin - 1) % 8)]);
        }
        saveShot(zh, name + "_play");
        // The other families in Chinese, for the pictures.
        for (const char* id : { "blackjack_21", "freecell", "snakes_and_ladders", "p2_tank_duel" }) {
            auto s = openSession(QString::fromLatin1(id));
            QWidget* v = openChinese(id, *s, QSize(1280, 720), dark);
            for (int i = 0; i < 3; ++i)
                playStep(v);
            saveShot(v, QString::fromLatin1(id) + "_zh" + (dark ? "_dark" : "_light"));
            // Right to left at the narrow size gives a mirrored picture of each family.
            v->setLayoutDirection(Qt::RightToLeft);
            v->resize(420, 760);
            saveShot(v, QString::fromLatin1(id) + "_rtl" + (dark ? "_dark" : "_light"));
        }
    }
}

TEST_F(TableFamilyViews, DiceBankIsDeafWhileNothingIsAtStakeAndCardsTapOnlyWhenTheyMatch)
{
    auto session = openSession(QStringLiteral("pig_dice"));
    auto* dice = dynamic_cast<DiceBoardView*>(open("pig_dice", *session));
    ASSERT_NE(dice, nullptr);
    // With nothing at stake the bank click changes nothing, and the computer's points stay at 0.
    click(dice, dice->layout().bank.center());
    EXPECT_EQ(dice->engine().aiPoints(), 0) << "the computer does not play";
    dice->engine().setPoints(20, 0, 0);
    // After setPoints, banking gives 20 banked points and a session score of 200, which is ten per
    // banked point.
    click(dice, dice->layout().bank.center());
    EXPECT_EQ(dice->engine().bankedPoints(), 20);
    EXPECT_EQ(session->score(), 200);
    EXPECT_EQ(dice->chipTexts().first(), QStringLiteral("You: 20/") + QString::number(dice->engine().config().targetPoints));

    auto cards = openSession(QStringLiteral("freecell"));
    auto* table = dynamic_cast<CardTableView*>(open("freecell", *cards));
    ASSERT_NE(table, nullptr);
    int refused = -1;
    // Keeps the last index that canTake refuses. The ASSERT requires at least one card that the
    // open card cannot take.
    for (int i = 0; i < int(table->engine().tableau().size()); ++i)
        if (!table->engine().canTake(i))
            refused = i;
    ASSERT_GE(refused, 0);
    click(table, table->layout().tableau[std::size_t(refused)].center());
    EXPECT_TRUE(table->engine().tableau()[std::size_t(refused)].has_value());
    EXPECT_EQ(cards->score(), 0);
    // The draw count still reads 33, so the refused tap drew no card.
    EXPECT_EQ(table->chipTexts().first(), QStringLiteral("🂠 Draw: 33"));
}

// A roll, a spin or a card tapped repaints the parts it changed, not the table or panel around them, and the
// window then shows what a whole repaint of the view shows, in both themes.
TEST_F(TableFamilyViews, AMoveRepaintsItsPartsAndLeavesTheWholePicture)
{
    struct Case {
        const char* id;
        // The largest fraction of the view's area that one move may repaint, for example 0.4 of
        // 520 by 640.
        double share; // of the view that one move may repaint at most
    };
    for (const auto& [id, share] : { Case { "yahtzee_dice", 0.4 }, Case { "truth_or_dare_deck", 0.25 }, Case { "freecell", 0.4 },
             Case { "blackjack_21", 0.4 } })
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(::testing::Message() << id << (dark ? " dark" : " light"));
            auto session = openSession(QString::fromLatin1(id));
            QWidget* view = open(id, *session, QSize(520, 640), dark);
            ASSERT_NE(view, nullptr);
            // Makes up to three moves, stopping early if the game ends before then.
            for (int move = 0; move < 3 && session->status() == GameSessionStatus::playing; ++move) {
                // Lets earlier repaints finish first, so they are not logged as part of this move.
                settlePaints();
                // PaintedArea records what is painted while it exists. The lambda ends its life
                // before the pictures are compared.
                const QRegion painted = [&] {
                    PaintedArea log(view);
                    playStep(view);
                    settlePaints();
                    return log.region;
                }();
                const QImage shown = test::shownPicture(*view);
                EXPECT_FALSE(painted.isEmpty()) << "move " << move;
                EXPECT_LT(areaOf(painted), share * view->width() * view->height()) << "move " << move;
                // The shown window must equal a whole repaint, so the partial repaints left no
                // outdated pixels.
                EXPECT_EQ(shown, test::wholePicture(*view)) << "move " << move;
            }
        }
}

// A key that moves the cursor repaints the ring where it was and where it is, not the table or panel; a key
// that plays repaints what the move changed and the ring; the window then shows what a whole repaint shows,
// the ring with it. The second size shows the card table's column shrunk to fit.
TEST_F(TableFamilyViews, ACursorKeyRepaintsTheRingWhereItWasAndIs)
{
    struct Case {
        const char* id;
        QSize size;
        // Every key listed here must change the picture, which the NE check below enforces for
        // each one.
        std::vector<Qt::Key> moves; // each moves the ring
    };
    const Case cases[] = {
        { "freecell", QSize(520, 640), { Qt::Key_Right, Qt::Key_S, Qt::Key_Left, Qt::Key_Down } },
        { "tripeaks_solitaire", QSize(420, 460), { Qt::Key_D, Qt::Key_Down, Qt::Key_Up } },
        { "blackjack_21", QSize(520, 640), { Qt::Key_Right, Qt::Key_Left } },
        { "yahtzee_dice", QSize(520, 640), { Qt::Key_D, Qt::Key_A } },
    };
    for (const Case& c : cases) {
        {
            SCOPED_TRACE(c.id);
            auto session = openSession(QString::fromLatin1(c.id));
            QWidget* view = open(c.id, *session, c.size);
            ASSERT_NE(view, nullptr);
            // Activates the window and gives the view focus, so the keys reach it; the ASSERT
            // confirms the focus took.
            view->activateWindow();
            view->setFocus();
            settle();
            ASSERT_TRUE(view->hasFocus());
            const QImage before = test::wholePicture(*view);
            // This first Right only brings up the ring. Moves made after it are measured against
            // 12% of the view's area.
            sendKey(view, Qt::Key_Right); // the ring shows
            EXPECT_NE(test::wholePicture(*view), before) << "the ring shows";
            for (const Qt::Key key : c.moves) {
                settlePaints();
                const QImage was = test::wholePicture(*view);
                const QRegion painted = [&] {
                    PaintedArea log(view);
                    sendKey(view, key);
                    settlePaints();
                    return log.region;
                }();
                EXPECT_NE(test::wholePicture(*view), was) << "the ring moved on " << key;
                EXPECT_LT(areaOf(painted), 0.12 * view->width() * view->height()) << key;
                EXPECT_TRUE(shownIsWhole(view)) << key;
            }
            // Moving the ring counts as no play, so the progress stays at 0.
            EXPECT_EQ(progress(view), 0) << "moving the ring plays nothing";
            settlePaints();
            // Return plays at the ring; after it only the match between the shown window and a
            // whole repaint is checked.
            sendKey(view, Qt::Key_Return);
            EXPECT_TRUE(shownIsWhole(view)) << "after a key that played";
        }
    }

    // A column taller than the felt scrolls to keep the ring in sight, down to Draw and back up.
    auto session = openSession(QStringLiteral("tripeaks_solitaire"));
    // A height of 300 makes the column taller than the felt, which the ASSERT on scrollRange
    // confirms.
    auto* table = dynamic_cast<CardTableView*>(open("tripeaks_solitaire", *session, QSize(420, 300)));
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->layout().scrollRange, 0);
    // Takes the felt rectangle before any scrolling. The ring must stay inside it for five presses
    // of Down and then five of Up.
    const QRectF felt = table->layout().column;
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up })
        for (int i = 0; i < 5; ++i) {
            sendKey(table, key);
            EXPECT_TRUE(felt.contains(table->cursorBox())) << key << " " << i;
        }
}

} // namespace table_family_views
