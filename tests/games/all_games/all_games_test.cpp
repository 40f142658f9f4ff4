// Every game of the catalogue, opened in the real frame over a real database: a seeded burst of clicks, drags
// and keys over its view, pause and resume, restart, another difficulty and level where it has them, and
// close. A game passes when nothing crashes, Qt warns about nothing, a replaced view takes its session
// listener with it, the session's state follows every command, and the visit's session ends after close.
#include "core/providers/app_container.h"
#include "core/registry/game_targets.h"
#include "core/theme/app_theme.h"
#include "features/catalog/catalog_screen.h"
#include "games/common/ui/two_player_game_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/timing_tap/ui/timing_tap_view.h"
#include "games/simon_sequence/ui/simon_sequence_view.h"
#include "games/tap_battle/ui/tap_battle_view.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/stage/game_3d_stage.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/frame_controls.h"
#include "shared/widgets/pressable.h"
#include "shell/game_catalog.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeySequence>
#include <QtGui/QPixmapCache>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <random>

#include "paint_counter.h"
#include "pixel_difference.h"
#include "session_fakes.h"
#include "stage_pictures.h"
#include "staged_game.h"

namespace tavlorin {
namespace {

// Qt's warnings and criticals of the running game; the platform's own notices are not the game's.
QStringList& qtWarnings()
{
    static QStringList warnings;
    return warnings;
}

QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool platformNotice = message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("XDG_RUNTIME_DIR"));
    if (type != QtDebugMsg && type != QtInfoMsg && !platformNotice)
        qtWarnings().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

std::vector<std::string> catalogueIds()
{
    std::vector<std::string> ids;
    for (const GameModulePtr& module : assembleCatalog(defaultCatalogSources(), RemoteCatalogSnapshot {}))
        ids.push_back(module->metadata().id.toStdString());
    return ids;
}

using stagetest::waitFor;

void settle(int ms = 1)
{
    QTest::qWait(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AllGamesTest : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { previousHandler = qInstallMessageHandler(collectWarnings); }
    static void TearDownTestSuite() { qInstallMessageHandler(previousHandler); }
    // Every case is a first visit in a home of its own: a case before it leaves no guide seen and no save.
    void SetUp() override
    {
        qtWarnings().clear();
        home_ = std::make_unique<stagetest::TempContainer>();
        container_ = &home_->container();
    }
    void TearDown() override
    {
        EXPECT_TRUE(qtWarnings().isEmpty()) << qtWarnings().join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<stagetest::TempContainer> home_;
    AppContainer* container_ = nullptr;
};

// Input as a player gives it: a press goes to whatever the window shows at that point of the game view (a
// card over a paused game takes it), a key to the widget with the focus.
class Player {
public:
    Player(QWidget* window, unsigned seed)
        : window_(window)
        , random_(seed)
    {
    }

    // `view` is the game view: the burst stops when it goes (a new level, a restart from a card).
    void burst(QWidget* view, QWidget* stage, int actions = 16)
    {
        static const Qt::Key keys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space,
            Qt::Key_Return, Qt::Key_Backspace, Qt::Key_A, Qt::Key_L, Qt::Key_W, Qt::Key_S, Qt::Key_1, Qt::Key_5 };
        QPointer<QWidget> guard(view);
        for (int i = 0; i < actions && guard; ++i) {
            const unsigned kind = random_() % 20;
            if (kind < 9) {
                const auto [target, at] = targetAt(pointIn(stage));
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
            } else if (kind < 13) {
                const QPoint from = pointIn(stage);
                const QPoint to = pointIn(stage);
                const auto [target, at] = targetAt(from);
                QPointer<QWidget> pressed(target);
                QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
                for (int step = 1; step <= 3 && pressed; ++step)
                    QTest::mouseMove(target, target->mapFrom(window_, from + (to - from) * step / 3));
                if (pressed)
                    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window_, to));
            } else {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && window_->isAncestorOf(focus) ? focus : window_, keys[random_() % std::size(keys)]);
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

private:
    // A random point of the stage that shows the game view, in the window's coordinates.
    QPoint pointIn(QWidget* stage)
    {
        const QSize size = stage->size();
        const QPoint local(int(random_() % unsigned(std::max(1, size.width()))), int(random_() % unsigned(std::max(1, size.height()))));
        return stage->mapTo(window_, local);
    }

    std::pair<QWidget*, QPoint> targetAt(QPoint point)
    {
        QWidget* child = window_->childAt(point);
        QWidget* target = child ? child : window_;
        return { target, target->mapFrom(window_, point) };
    }

    QWidget* window_;
    std::mt19937 random_;
};

bool statusIsOneOf(GameSessionStatus status, std::initializer_list<GameSessionStatus> options)
{
    return std::find(options.begin(), options.end(), status) != options.end();
}

TEST_P(AllGamesTest, OpensPlaysPausesRestartsAndCloses)
{
    const QString id = QString::fromStdString(GetParam());
    const GameModulePtr module = container_->gameRegistry()->byId(id);
    ASSERT_NE(module, nullptr);
    QPointer<GameScaffold> frame = new GameScaffold(*container_, module, std::nullopt, std::nullopt);
    std::weak_ptr<GameSessionController> weakSession = frame->session().weak_from_this();
    GameSessionController& session = frame->session();
    frame->resize(900, 700);
    frame->show();
    fixtures::PaintCounter painted;
    ASSERT_TRUE(waitFor([&] { return frame->gameView() != nullptr; })) << "no game view";
    QPointer<QWidget> view = frame->gameView();
    view->installEventFilter(&painted);
    view->update();
    ASSERT_TRUE(waitFor([&] { return painted.paints > 0; }))
        << "the game view never painted";
    const int listening = session.listenerCount();

    // A fixed seed per game (Qt's string hash is seeded anew in every process), so a failing burst repeats.
    Player player(frame, unsigned(qHash(id, 0)));
    player.burst(view, frame->stage());
    ASSERT_FALSE(session.isDisposed());
    ASSERT_TRUE(statusIsOneOf(session.status(),
        { GameSessionStatus::playing, GameSessionStatus::won, GameSessionStatus::lost, GameSessionStatus::draw }));

    if (session.status() == GameSessionStatus::playing) {
        QTest::mouseClick(frame->control(GameScaffold::Control::pause), Qt::LeftButton);
        settle();
        EXPECT_EQ(session.status(), GameSessionStatus::paused);
        const qint64 score = session.score();
        const int level = session.currentLevel();
        player.burst(view, frame->stage());
        // The pause card's own buttons may have resumed or restarted the game; otherwise nothing moved.
        if (session.status() == GameSessionStatus::paused && session.currentLevel() == level) {
            EXPECT_EQ(session.score(), score) << "input counted while paused";
            QTest::mouseClick(frame->control(GameScaffold::Control::pause), Qt::LeftButton);
            settle();
            EXPECT_EQ(session.status(), GameSessionStatus::playing);
        }
    }

    const int nonce = session.restartNonce();
    const QPointer<QWidget> replaced = frame->gameView();
    QTest::mouseClick(frame->control(GameScaffold::Control::restart), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return session.restartNonce() == nonce + 1 && frame->gameView() && frame->gameView() != view; }, 60000))
        << "restart did not bring a fresh view";
    EXPECT_EQ(session.status(), GameSessionStatus::playing);
    EXPECT_EQ(session.score(), 0);
    // The replaced view goes on a deferred delete, which takes its listener with it.
    ASSERT_TRUE(waitFor([&] { return !replaced; }, 60000)) << "the replaced view was never deleted";
    settle();
    EXPECT_EQ(session.listenerCount(), listening) << "a replaced view left its session listener behind";
    player.burst(frame->gameView(), frame->stage());

    if (frame->control(GameScaffold::Control::difficulty)) {
        session.setDifficulty(GameDifficulty::hard);
        ASSERT_TRUE(waitFor([&] { return frame->gameViewKey().contains(QLatin1String("hard")); }, 60000));
        player.burst(frame->gameView(), frame->stage());
    }
    if (frame->control(GameScaffold::Control::levelChip)) {
        session.setLevel(2);
        // The frame builds the view of the session's level and restart on a queued step.
        const QString key = QStringLiteral("_lv_%1_r_%2_").arg(session.currentLevel()).arg(session.restartNonce());
        ASSERT_TRUE(waitFor([&] { return frame->gameViewKey().contains(key) && frame->gameView(); }, 60000));
        player.burst(frame->gameView(), frame->stage());
    }
    EXPECT_EQ(session.listenerCount(), listening);

    delete frame;
    EXPECT_TRUE(waitFor([&] { return weakSession.expired(); }, 60000)) << "the visit's session outlived its frame";
}

// What a player sees of a game: its view's own picture (the stage's tilt and effects aside) and what its
// session shows in the frame.
struct Seen {
    QImage picture;
    qint64 score = 0;
    GameSessionStatus status = GameSessionStatus::playing;
    int level = 1;
    int restarts = 0;

    static Seen of(QWidget* view, const GameSessionController& session)
    {
        return { view ? view->grab().toImage() : QImage(), session.score(), session.status(), session.currentLevel(),
            session.restartNonce() };
    }
    bool operator==(const Seen&) const = default;
};

// A game in the real frame whose session's clock, timers and frames run on a hand-driven scheduler, so
// whether it answered never depends on how fast the machine is.
class StagedGame : public stagetest::StagedGame {
public:
    // A first visit unless the player has `seenGuide` before.
    StagedGame(AppContainer& container, const QString& id, bool seenGuide = false)
        : StagedGame(container, id, std::make_shared<testing::ManualScheduler>(), seenGuide)
    {
    }

    Seen seen() { return Seen::of(view(), session()); }
    // A third of a second of play: long enough for an answer that waits on an animation.
    void play()
    {
        scheduler_->advance(320);
        stagetest::StageInput::flush();
    }
    // Whether what the player sees differs from `before` at once or after a little play.
    bool changedFrom(const Seen& before)
    {
        if (!(seen() == before))
            return true;
        play();
        return !(seen() == before);
    }

private:
    StagedGame(AppContainer& container, const QString& id, std::shared_ptr<testing::ManualScheduler> scheduler, bool seenGuide)
        : stagetest::StagedGame(container, id, QSize(1280, 720), scheduler)
        , scheduler_(std::move(scheduler))
    {
        // The first visit's guide comes in above the stage on the session's timers and takes its room from
        // the view.
        play();
        rest();
        if (!seenGuide && !container.gameRegistry()->byId(id)->ruleKeys().isEmpty() && !frame().guideBanner())
            ADD_FAILURE() << "not a first visit: the guide was seen before";
    }

    std::shared_ptr<testing::ManualScheduler> scheduler_;
};

// A game that moves on its own changes without input, so only a still game can show it answered.
bool movesOnItsOwn(StagedGame& game) { return game.changedFrom(game.seen()); }

TEST_P(AllGamesTest, AnswersTheMouseThroughTheStage)
{
    const QString id = QString::fromStdString(GetParam());
    StagedGame game(*container_, id);
    QWidget* view = game.view();
    ASSERT_NE(view, nullptr);

    // Every usable control the game keeps in its view shows through the stage (a dimmed one is drawn
    // fainter than its own picture, which holds no dimming).
    for (QWidget* control : view->findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<QAbstractButton*>(control) || dynamic_cast<PressableWidget*>(control);
        if (isControl && control->isEnabled() && control->isVisibleTo(view) && !control->size().isEmpty()) {
            EXPECT_TRUE(stagetest::showsThroughStage(game.stage(), control))
                << "a control at " << control->mapTo(view, QPoint(0, 0)).x() << "," << control->mapTo(view, QPoint(0, 0)).y()
                << " (" << control->metaObject()->className() << ") is not drawn";
        }
    }

    // A game whose world moves on its own stands still until the player acts (see waiting_games_test); what
    // still moves by itself here is a show the game puts on before play (Simon playing its sequence).
    if (movesOnItsOwn(game))
        GTEST_SKIP() << "moves on its own before any input";
    // Every game names where its main move is made (see GameTargets) and is played there, one target after
    // another, then by a stroke from each to the next. It answers only when its own state moves: the frame's
    // buttons, the view's other buttons and a repaint do not count.
    const auto* targets = dynamic_cast<const GameTargets*>(view);
    ASSERT_NE(targets, nullptr) << view->metaObject()->className() << " names no play targets";
    QPointer<QWidget> guard(view);
    const std::string state = targets->playState();
    const auto moves = [&](const std::function<void()>& input) {
        input();
        if (!guard || targets->playState() != state)
            return true;
        game.play();
        return !guard || targets->playState() != state;
    };
    const std::vector<QPointF> points = targets->playTargets();
    ASSERT_FALSE(points.empty()) << "the game names no play targets";
    // Twice over: the first press of a first visit may only take the guide away.
    for (int round = 0; round < 2; ++round)
        for (const QPointF target : points)
            if (moves([&] { game.input().click(target); }))
                return;
    for (std::size_t from = 0; from + 1 < points.size(); ++from)
        if (moves([&] { game.input().drag(points[from], points[from + 1]); }))
            return;
    // A move may be shown before it is taken, on the window's own timers (a view's animations run on the real
    // clock here), which on a busy machine can outlast the play above: a second more of the session's time,
    // then the game's own state is waited for however long the window takes. Only a hang is bounded.
    for (int turn = 0; turn < 3 && guard; ++turn)
        game.play();
    if (QTest::qWaitFor([&] { return !guard || targets->playState() != state; }, 10000))
        return;
    ADD_FAILURE() << "no click on the game's " << points.size()
                  << " play targets, nor a stroke between them, changed the game's own state";
}

// Parts a view keeps as pictures land as a fresh paint draws them: a picture made where the view was laid
// out at another width is not served at this one, whose parts fall elsewhere within a device pixel.
TEST_P(AllGamesTest, KeptPicturesShowWhatAFreshPaintDraws)
{
    const QString id = QString::fromStdString(GetParam());
    StagedGame game(*container_, id);
    QWidget* view = game.view();
    ASSERT_NE(view, nullptr);
    const auto picture = [view] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QPixmapCache::clear();
    const QImage fresh = picture();
    if (picture() != fresh)
        GTEST_SKIP() << "its picture moves on its own";
    const QSize size = view->size();
    for (const int wider : { 1, 3 }) {
        QPixmapCache::clear();
        view->resize(size + QSize(wider, 0));
        picture();
        view->resize(size);
        // A picture kept within a 1024th of a device pixel of its place may round an edge one level apart.
        const QImage kept = picture();
        const test::PixelDifference apart = test::largestDifference(kept, fresh);
        EXPECT_LE(apart.worst, 2) << "after a layout " << wider << " px wider, at " << apart.at.x() << "," << apart.at.y();
    }
}

// A game that plays by keys (all but fruit slice, whose one move is a swipe) answers them as the window
// delivers them, to its focus widget, with nothing pressed first: the focus must reach the view inside the
// stage by itself.
TEST_P(AllGamesTest, AnswersTheKeysThroughTheStage)
{
    const QString id = QString::fromStdString(GetParam());
    const GameModulePtr module = container_->gameRegistry()->byId(id);
    if (!module->metadata().playsByKeys) {
        // A guide that names keys promises them: its game must say so, to be asked them here.
        static const QRegularExpression namesKeys(QStringLiteral("\\b([Kk]eys?|Space|Arrow|WASD)\\b"));
        for (const QString& rule : module->ruleKeys()) {
            const QString text = QString::fromStdString(l10n::AppLocalizations::of().resolveKey(rule.toStdString()));
            EXPECT_FALSE(text.contains(namesKeys)) << "the guide names keys: " << text.toStdString();
        }
        GTEST_SKIP() << "its guide names no keys";
    }
    StagedGame game(*container_, id);
    ASSERT_NE(game.view(), nullptr);
    if (movesOnItsOwn(game))
        GTEST_SKIP() << "moves on its own before any input";
    QPointer<QWidget> guard(game.view());
    // The keys the games take, the moving ones first (a digit fills no given cell, a drop ends nothing).
    static const Qt::Key keys[] = { Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Space,
        Qt::Key_Return, Qt::Key_D, Qt::Key_S, Qt::Key_A, Qt::Key_W, Qt::Key_L, Qt::Key_1, Qt::Key_2, Qt::Key_3,
        Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9 };
    for (const Qt::Key key : keys) {
        const Seen before = game.seen();
        game.input().key(key);
        if (!guard || game.changedFrom(before))
            return;
    }
    QWidget* focus = QApplication::focusWidget();
    ADD_FAILURE() << "no key changed the game; the keys went to "
                  << (focus ? focus->metaObject()->className() : "no widget");
}

// The kinds of control a game keeps in its view, and whether each plays: only a control that plays may start
// a game that waits for the player's first input. A mode switch only sets the game up, and the computer's
// half of a tug against it is the computer's, not the player's.
enum class ControlKind { padKey, laneButton, modeSwitchSide, computersHalf, unknown };

struct ControlRow {
    ControlKind kind;
    const char* name;
    bool plays;
};

constexpr ControlRow controlTable[] = {
    { ControlKind::padKey, "a pad's key", true },
    { ControlKind::laneButton, "a lane's button", true },
    { ControlKind::modeSwitchSide, "a side of the mode switch", false },
    { ControlKind::computersHalf, "the computer's half of the tug", false },
};

// One place of a control the player can press now: its widget, the point pressed in it, and its kind.
struct OwnControl {
    QWidget* widget;
    QPointF at;
    ControlKind kind;
};

// The controls a game keeps in its view (a pad's keys, a lane's buttons, the mode switch's two sides, the
// computer's half of a tug against it) that the player can press now.
std::vector<OwnControl> ownControls(QWidget* view)
{
    std::vector<OwnControl> controls;
    for (QWidget* control : view->findChildren<QWidget*>()) {
        if (!control->isEnabled() || !control->isVisibleTo(view) || control->size().isEmpty())
            continue;
        if (auto* modes = dynamic_cast<PlayerModeSwitch*>(control)) {
            for (const bool vsAi : { true, false })
                controls.push_back({ control, modes->sideRect(vsAi).center(), ControlKind::modeSwitchSide });
        } else if (qobject_cast<QAbstractButton*>(control) || dynamic_cast<PressableWidget*>(control)) {
            ControlKind kind = ControlKind::unknown;
            if (dynamic_cast<CartoonDPad3D*>(control->parentWidget()))
                kind = ControlKind::padKey;
            else if (dynamic_cast<families::LaneDodgeView*>(view) && dynamic_cast<CartoonPillButton*>(control))
                kind = ControlKind::laneButton;
            controls.push_back({ control, QRectF(control->rect()).center(), kind });
        }
    }
    if (auto* tug = dynamic_cast<TapBattleView*>(view); tug && tug->vsAi())
        controls.push_back({ view, tug->player2Zone().center(), ControlKind::computersHalf });
    return controls;
}

// Every control of its own a game that waits for the player's first input keeps, pressed first through the
// stage on a first and on a returning visit of its own: a control that plays starts play (the guide goes,
// the clock runs), one that does not leaves the game waiting, frozen, with the clock and the guide as they
// were. A control not in the table fails, until its kind is put there.
TEST_P(AllGamesTest, AnswersTheFirstPressOfEachOwnControl)
{
    const QString id = QString::fromStdString(GetParam());
    std::size_t count = 0;
    {
        StagedGame game(*container_, id);
        ASSERT_NE(game.view(), nullptr);
        if (!game.session().awaitsFirstInput())
            GTEST_SKIP() << "does not wait for the player's first input";
        count = ownControls(game.view()).size();
    }
    if (count == 0)
        GTEST_SKIP() << "keeps no control of its own";
    for (const bool firstVisit : { true, false }) {
        for (std::size_t i = 0; i < count; ++i) {
            stagetest::TempContainer home;
            if (!firstVisit)
                frame::markGuideSeen(home.container().sharedPreferences(), id);
            StagedGame game(home.container(), id, !firstVisit);
            const std::vector<OwnControl> controls = ownControls(game.view());
            ASSERT_EQ(controls.size(), count);
            const OwnControl& control = controls[i];
            const auto row = std::find_if(std::begin(controlTable), std::end(controlTable),
                [&](const ControlRow& r) { return r.kind == control.kind; });
            const QPoint at = control.widget->mapTo(game.view(), control.at.toPoint());
            SCOPED_TRACE(std::string(row != std::end(controlTable) ? row->name : control.widget->metaObject()->className())
                + " at " + std::to_string(at.x()) + "," + std::to_string(at.y())
                + (firstVisit ? ", first visit" : ", returning visit"));
            ASSERT_NE(row, std::end(controlTable)) << "a control not in the table: put its kind there, playing or not";
            ASSERT_TRUE(game.session().awaitsFirstInput());
            const bool guide = game.frame().guideBanner() != nullptr;
            EXPECT_EQ(guide, firstVisit);
            game.input().click(control.at, control.widget);
            if (row->plays) {
                EXPECT_FALSE(game.session().awaitsFirstInput()) << "the press did not start play";
                EXPECT_EQ(game.frame().guideBanner(), nullptr) << "the guide stays";
            } else {
                EXPECT_TRUE(game.session().awaitsFirstInput()) << "a control that does not play started play";
                EXPECT_EQ(game.frame().guideBanner() != nullptr, guide) << "the guide went";
            }
            const auto* targets = dynamic_cast<const GameTargets*>(game.view());
            const std::string pressed = targets ? targets->playState() : std::string();
            for (int step = 0; step < 4; ++step)
                game.play();
            if (game.session().status() != GameSessionStatus::playing)
                continue;
            if (row->plays) {
                EXPECT_GE(game.session().elapsedSeconds(), 1) << "the clock stands";
            } else {
                EXPECT_EQ(game.session().elapsedSeconds(), 0) << "the clock runs";
                if (targets) {
                    EXPECT_EQ(targets->playState(), pressed) << "the game moved before the player played";
                }
            }
        }
    }
}

// A timing tap's round waits with its marker at the bar's left end; the key or the press on Submit that
// starts it starts the marker and is not judged (judged there it would always miss and cost a life). Every
// enabled entry is started by one of the ways, on a first or a returning visit, and again after a restart
// from the frame; the next press is judged.
TEST_F(AllGamesTest, AnswersTheStartOfATimingTapWithTheMarkerUnjudged)
{
    enum class Way { space, returnKey, enter, submit };
    const Way ways[] = { Way::space, Way::returnKey, Way::enter, Way::submit };
    const char* const wayNames[] = { "Space", "Return", "keypad Enter", "a press on Submit" };
    const auto press = [](StagedGame& game, Way way) {
        switch (way) {
        case Way::space:
            return game.input().key(Qt::Key_Space);
        case Way::returnKey:
            return game.input().key(Qt::Key_Return);
        case Way::enter:
            return game.input().key(Qt::Key_Enter);
        case Way::submit:
            if (auto* view = game.viewAs<families::TimingTapView>())
                game.input().click(view->buttonRect().center());
            return;
        }
    };
    int entries = 0;
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries()) {
        if (!entry.enabled || entry.family != "timing_tap")
            continue;
        const QString id = QString::fromUtf8(entry.id.data(), qsizetype(entry.id.size()));
        const bool firstVisit = entries % 2 == 0;
        const Way way = ways[entries % 4], again = ways[(entries + 1) % 4];
        ++entries;
        SCOPED_TRACE(std::string(entry.id) + (firstVisit ? ", first visit, " : ", returning visit, ")
            + wayNames[int(way)] + " then " + wayNames[int(again)]);
        stagetest::TempContainer home;
        if (!firstVisit)
            frame::markGuideSeen(home.container().sharedPreferences(), id);
        StagedGame game(home.container(), id, !firstVisit);
        const auto check = [&](Way start, const char* when) {
            SCOPED_TRACE(when);
            auto* view = game.viewAs<families::TimingTapView>();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(game.session().awaitsFirstInput());
            const int lives = view->engine().lives();
            press(game, start);
            EXPECT_FALSE(game.session().awaitsFirstInput()) << "play did not start";
            EXPECT_EQ(view->engine().taps(), 0) << "the press that started play was judged";
            EXPECT_EQ(view->engine().lives(), lives) << "the press that started play cost a life";
            game.play();
            EXPECT_GT(view->engine().markerPos(), 0) << "the marker stands";
            press(game, start);
            EXPECT_EQ(view->engine().taps(), 1) << "the next press was not judged";
        };
        check(way, "opened");
        const int nonce = game.session().restartNonce();
        QTest::mouseClick(game.frame().control(GameScaffold::Control::restart), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return game.session().restartNonce() == nonce + 1 && game.view(); }));
        game.follow();
        check(again, "restarted");
    }
    EXPECT_EQ(entries, 8);
}

// The README's "Space or Enter act" in the arcade games that wait for the player's first input and have an
// act (a jump, a flap, a launch, a drop, a tap, a whack, a shot, even one the game makes on its own): Space,
// Return and the keypad's Enter, pressed first on a first visit of its own, each start play. The games
// steered only (the paddles, the snakes, the lane switchers) name their keys in their own rules.
TEST_F(AllGamesTest, AnswersTheActKeysByStartingAWaitingGame)
{
    for (const char* id : { "dino_run", "flying_bird", "brick_breaker", "tower_stack", "basketball_shot", "whack_a_mole",
             "tap_battle", "falling_blocks", "gold_miner_claw", "space_shooter" }) {
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter }) {
            SCOPED_TRACE(std::string(id) + ", " + QKeySequence(key).toString().toStdString());
            stagetest::TempContainer home;
            StagedGame game(home.container(), QString::fromLatin1(id));
            ASSERT_TRUE(game.session().awaitsFirstInput());
            game.input().key(key);
            EXPECT_FALSE(game.session().awaitsFirstInput()) << "the key did not start play";
            EXPECT_EQ(game.frame().guideBanner(), nullptr) << "the guide stays";
        }
    }
}

// Space and Enter act in the games that wait for an act: brick breaker's launch the ball, and Simon's, with
// no cursor shown yet, start a first visit and put the cursor on the first pad, whose press is the next one.
TEST_F(AllGamesTest, AnswersTheActKeysSpaceAndEnter)
{
    struct Case {
        const char* id;
        Qt::Key key;
        bool firstVisit;
    };
    const Case cases[] = {
        { "brick_breaker", Qt::Key_Space, true }, { "brick_breaker", Qt::Key_Return, true },
        { "brick_breaker", Qt::Key_Enter, true }, { "simon_sequence", Qt::Key_Space, true },
        { "simon_sequence", Qt::Key_Return, true }, { "simon_sequence", Qt::Key_Space, false },
        { "simon_sequence", Qt::Key_Enter, false },
    };
    const auto check = [](const Case& c) {
        stagetest::TempContainer home;
        if (!c.firstVisit)
            frame::markGuideSeen(home.container().sharedPreferences(), QString::fromLatin1(c.id));
        StagedGame game(home.container(), QString::fromLatin1(c.id), !c.firstVisit);
        const auto* targets = dynamic_cast<const GameTargets*>(game.view());
        ASSERT_NE(targets, nullptr);
        game.input().key(c.key);
        EXPECT_FALSE(game.session().awaitsFirstInput()) << "the key did not start play";
        EXPECT_EQ(game.frame().guideBanner(), nullptr) << "the guide stays";
        if (auto* simon = game.viewAs<SimonSequenceView>()) {
            for (int step = 0; step < 20 && simon->playingBack(); ++step)
                game.play();
            ASSERT_FALSE(simon->playingBack());
            // The first key showed the cursor on the first pad; the next presses that pad.
            const std::string shown = targets->playState();
            game.input().key(c.key);
            EXPECT_NE(targets->playState(), shown) << "the key pressed no pad";
        } else {
            const std::string before = targets->playState();
            game.play();
            EXPECT_NE(targets->playState(), before) << "the ball did not leave";
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.firstVisit ? ", first visit, key " : ", later visit, key ")
            + QKeySequence(c.key).toString().toStdString());
        check(c);
    }
}

// Space, Return and the keypad's Enter are one act key: in a game where Space, pressed first, starts play that
// waits for the player or changes the game's own state, the other two do as much. Each key is pressed on a
// first visit of its own.
TEST_P(AllGamesTest, AnswersTheActKeysAlike)
{
    const QString id = QString::fromStdString(GetParam());
    if (!container_->gameRegistry()->byId(id)->metadata().playsByKeys)
        GTEST_SKIP() << "plays by no keys";
    struct Answer {
        bool movesOnItsOwn = false;
        bool started = false;
        bool changed = false;
    };
    const auto answer = [&id](Qt::Key key) {
        stagetest::TempContainer home;
        StagedGame game(home.container(), id);
        const auto* targets = dynamic_cast<const GameTargets*>(game.view());
        Answer result;
        if (!targets)
            return result;
        const bool waits = game.session().awaitsFirstInput();
        if (!waits && movesOnItsOwn(game)) {
            result.movesOnItsOwn = true;
            return result;
        }
        QPointer<QWidget> guard(game.view());
        const std::string state = targets->playState();
        game.input().key(key);
        result.started = waits && !game.session().awaitsFirstInput();
        const auto changed = [&] { return !guard || targets->playState() != state; };
        result.changed = changed() || (game.play(), changed());
        return result;
    };
    const Answer space = answer(Qt::Key_Space);
    if (space.movesOnItsOwn)
        GTEST_SKIP() << "moves on its own before any input";
    if (!space.started && !space.changed)
        GTEST_SKIP() << "Space does not act";
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const Answer other = answer(key);
        if (space.started)
            EXPECT_TRUE(other.started) << "Space starts play, this key does not";
        else
            EXPECT_TRUE(other.changed) << "Space changes the game, this key does not";
    }
}

// Pictures of the whole catalogue at full width, written only when TAVLORIN_SCREENSHOTS names a folder.
TEST_F(AllGamesTest, CatalogueScreenshots)
{
    const QString folder = qEnvironmentVariable("TAVLORIN_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAVLORIN_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    for (const char* locale : { "en", "ar", "ja" }) {
        l10n::setCurrentLocale(l10n::Locale::parse(locale));
        for (const bool dark : { false, true }) {
            container_->setDarkTheme(dark);
            CatalogScreen catalog(*container_);
            applyTheme(&catalog, AppTheme::forBrightness(dark));
            catalog.setLayoutDirection(QString(locale) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            catalog.resize(1600, 1000);
            catalog.show();
            settle(100);
            catalog.grab().save(folder + "/catalogue_" + locale + (dark ? "_dark" : "_light") + ".png");
        }
    }
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    container_->setDarkTheme(false);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AllGamesTest, ::testing::ValuesIn(catalogueIds()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace tavlorin
