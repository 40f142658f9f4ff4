// The 2048 view played through keys, drags and its undo button, with saves on stand-in and real storage.
#include "games/game_2048/ui/game_2048_module.h"
#include "games/game_2048/ui/game_2048_view.h"
#include "puzzle_players.h"
#include "stage_input.h"
#include "view_test_support.h"

#include "core/session/game_services_adapter.h"
#include "storage/storage_test_support.h"

#include <algorithm>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

const Game2048Config normal = Game2048Config::forDifficulty(games::Difficulty::normal);

// Builds a save by constructing an engine on the given 16 cells and score, then serialising it.
// The first four entries form the top row, left to right: { 2, 2, 0, ... } moved right ends with 4
// at index 3.
nlohmann::json boardSave(std::vector<int> board, int score = 0, Game2048Config config = normal)
{
    return Game2048Engine(config, { .initialBoard = std::move(board), .initialScore = score }).toJson();
}

// Counts the non-zero cells.
int tileCount(const Game2048Engine& engine)
{
    const auto board = engine.board();
    return int(std::count_if(board.begin(), board.end(), [](int v) { return v != 0; }));
}

class Game2048ViewTest : public FakeSessionTest {
protected:
    Game2048View* open(GameSessionController& session) { return openView<Game2048View>(module, session); }
    // The module that builds each view; open() hands it to openView.
    Game2048Module module;
};

} // namespace

TEST_F(Game2048ViewTest, ARestoredNearWinIsWonByTheArrowKeyAndSavesNothingMore)
{
    storage.saves["game_2048"] = players::game2048NearWinSave(normal);
    auto session = openSession("game_2048");
    auto* view = open(*session);
    // The restored engine serialises back to exactly the stored save.
    EXPECT_EQ(nlohmann::json(view->engine().toJson()), storage.saves["game_2048"]);
    EXPECT_EQ(session->score(), 5000) << "the restored score is reported";

    pressKey(view, Qt::Key_Left);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // The win adds the target tile to the restored 5000.
    EXPECT_EQ(session->score(), 5000 + normal.targetTile);
    EXPECT_EQ(count("playSuccess"), 1);
    scheduler->advance(2000);
    // After the win, no save of the finished state is written, even after 2000 ms.
    EXPECT_EQ(count("saveGameState(normal,game_2048," + QString::fromStdString(view->engine().toJson().dump()) + ")"),
        0);

    // The game is over: further input changes nothing.
    const auto board = view->engine().board();
    pressKey(view, Qt::Key_Right);
    EXPECT_EQ(view->engine().board(), board);
}

TEST_F(Game2048ViewTest, KeysAndDragsMoveTheBoardOnlyWhilePlaying)
{
    struct Case {
        const char* name;
        bool byDrag;
        QPointF dragBy;
        Qt::Key key;
    };
    const Case cases[] = {
        { "right arrow", false, {}, Qt::Key_Right },
        { "D key", false, {}, Qt::Key_D },
        { "drag right", true, { 120, 0 }, Qt::Key_unknown },
        { "drag right between cells, slanted", true, { 120, 30 }, Qt::Key_unknown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh save for each case, so every input starts from the same two 2s in the top row.
        storage.saves["game_2048"] = boardSave({ 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        auto session = openSession("game_2048");
        auto* view = open(*session);
        qint64 now = 0;
        // The drag's timing is read from now, which the test controls.
        view->setSwipeClock([&now] { return now; });
        const QRectF board = view->boardRect();
        const auto move = [&] {
            if (c.byDrag)
                drag(view, board.center(), board.center() + c.dragBy, now);
            else
                pressKey(view, c.key);
            settle();
        };

        session->pause();
        // The move is made while paused and must be ignored.
        move();
        EXPECT_EQ(view->engine().board()[3], 0) << "paused: ignored";
        session->resume();
        // Clears the log so only the accepted move's calls are counted.
        log.calls.clear();
        move();
        EXPECT_EQ(view->engine().board()[3], 4);
        // The merged 4 plus one new tile makes 2 tiles, not 3.
        EXPECT_EQ(tileCount(view->engine()), 2) << "one new tile";
        EXPECT_EQ(session->score(), 4);
        EXPECT_EQ(count("playMerge"), 2) << "the view's and the session's; the audio plays one";
        // By 600 ms of scheduler time, the save of the current board has been written.
        scheduler->advance(600);
        EXPECT_EQ(storage.saves["game_2048"], nlohmann::json(view->engine().toJson()));
        session->dispose();
    }
}

TEST_F(Game2048ViewTest, AMoveThatChangesNothingIsSilentAndUnsaved)
{
    // A lone 2 in the top-left corner cannot move up or left (A).
    storage.saves["game_2048"] = boardSave({ 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    auto session = openSession("game_2048");
    auto* view = open(*session);
    log.calls.clear();
    pressKey(view, Qt::Key_Up);
    pressKey(view, Qt::Key_A);
    scheduler->advance(1000);
    // A move that does nothing leaves no sound, no score and no save in the log.
    EXPECT_EQ(log.calls, QStringList {});
    EXPECT_FALSE(view->undoButton()->isEnabled());
}

TEST_F(Game2048ViewTest, UndoLowersTheScoreAndSavesTheEarlierBoard)
{
    // Starts from score 12; the left move merges 4 + 4 into 8, giving 20.
    const auto before = boardSave({ 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 12);
    storage.saves["game_2048"] = before;
    auto session = openSession("game_2048");
    auto* view = open(*session);
    pressKey(view, Qt::Key_Left);
    EXPECT_EQ(session->score(), 20);
    ASSERT_TRUE(view->undoButton()->isEnabled());

    // Undo returns to score 12 and the earlier board, and allows only one step back.
    click(view->undoButton(), QRectF(view->undoButton()->rect()).center());
    EXPECT_EQ(session->score(), 12);
    EXPECT_EQ(view->engine().board(), Game2048Engine::fromJson(before)->board());
    EXPECT_FALSE(view->undoButton()->isEnabled());
    scheduler->advance(600);
    EXPECT_EQ(storage.saves["game_2048"]["board"], before["board"]);
}

TEST_F(Game2048ViewTest, ARestoreLandingAfterTheFirstMoveReplacesTheFreshGameAndItsPendingSave)
{
    const auto saved = boardSave({ 8, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 }, 300);
    storage.saves["game_2048"] = saved;
    // Holds the load reply, so the view starts on a fresh game and the restore lands later.
    log.held << "loadGameState";
    auto session = openSession("game_2048");
    auto* view = open(*session);
    ASSERT_EQ(tileCount(view->engine()), 2) << "the fresh game is shown meanwhile";
    for (Qt::Key key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down })
        pressKey(view, key);
    // Either the score rose or a new tile appeared, so the fresh game was played before the
    // restore.
    ASSERT_GT(session->score() + tileCount(view->engine()), 2) << "some move was accepted";

    // Delivers the held load; the restored board and score must replace the fresh game.
    log.release();
    EXPECT_EQ(nlohmann::json(view->engine().toJson()), saved);
    EXPECT_EQ(session->score(), 300);
    scheduler->advance(600);
    // After the save delay, storage still holds the restored save, not the fresh game's.
    EXPECT_EQ(storage.saves["game_2048"], saved) << "the fresh game's save must not win";
}

TEST_F(Game2048ViewTest, SavesOfAnotherGridSizeOrBrokenAreIgnored)
{
    const Game2048Config easy = Game2048Config::forDifficulty(games::Difficulty::easy);
    const Game2048Config hard = Game2048Config::forDifficulty(games::Difficulty::hard);
    const struct {
        const char* name;
        nlohmann::json save;
        bool restored;
    } cases[] = {
        { "5 x 5 at normal", players::game2048NearWinSave(easy), false },
        { "hard's target at normal", players::game2048NearWinSave(hard), true },
        { "no score", players::withoutField(players::game2048NearWinSave(normal), "score"), false },
        { "not an object", nlohmann::json::array({ 1, 2 }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.saves["game_2048"] = c.save;
        auto session = openSession("game_2048");
        auto* view = open(*session);
        EXPECT_EQ(nlohmann::json(view->engine().toJson()) == c.save, c.restored);
        EXPECT_EQ(view->engine().config().gridSize, 4);
        if (!c.restored) {
            // A save that is not restored leaves a fresh game with two tiles.
            EXPECT_EQ(tileCount(view->engine()), 2);
        }
        session->dispose();
    }
}

TEST_F(Game2048ViewTest, ARestartDealsAFreshBoardAndADailyGameNeitherLoadsNorSaves)
{
    storage.saves["game_2048"] = players::game2048NearWinSave(normal);
    auto session = openSession("game_2048");
    auto* view = open(*session);
    session->restart();
    // After the restart, the near-win save is replaced by a new two-tile board at score 0.
    EXPECT_EQ(tileCount(view->engine()), 2);
    EXPECT_EQ(view->engine().score(), 0);

    log.calls.clear();
    auto first = openSession("game_2048", QStringLiteral("2026-12-14"), 77);
    // Two sessions with the same date and seed 77 must deal the same board.
    auto second = openSession("game_2048", QStringLiteral("2026-12-14"), 77);
    auto* a = open(*first);
    auto* b = open(*second);
    EXPECT_EQ(a->engine().board(), b->engine().board()) << "one daily board for everyone";
    for (Qt::Key key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down })
        pressKey(a, key);
    scheduler->advance(1000);
    EXPECT_EQ(count("loadGameState(game_2048)"), 0);
    // A daily game makes no load call and no save call, even after moves and 1000 ms.
    EXPECT_FALSE(log.calls.join(',').contains("saveGameState"));
}

TEST_F(Game2048ViewTest, TilesAndEmptyCellsAreDrawnInTheirColours)
{
    storage.saves["game_2048"] = boardSave({ 2, 0, 0, 0, 0, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    for (const bool dark : { false, true }) {
        auto session = openSession("game_2048");
        auto* view = openView<Game2048View>(module, *session, QSize(520, 620), dark);
        const SquareGrid grid = boardGrid(view->boardRect(), 4, 8);
        // Colours count as near when the red, green and blue differences sum to under 60.
        const auto near = [](QColor a, QRgb b) {
            const QColor c = QColor::fromRgba(b);
            return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 60;
        };
        // Left of the digits, halfway down the face: the block's own colour.
        const QRectF tile2 = grid.cell(0, 0), tile2048 = grid.cell(1, 1);
        EXPECT_TRUE(near(pixelAt(view, { tile2.left() + 6, tile2.center().y() }), 0xFFEEE4DA));
        EXPECT_TRUE(near(pixelAt(view, { tile2048.left() + 6, tile2048.center().y() }), 0xFFEDC22E));
        // An empty cell must be drawn in exactly this colour, and the test expects the same colour
        // in both themes.
        EXPECT_EQ(pixelAt(view, grid.cell(3, 3).center()), QColor::fromRgba(0xFFFDE68A));
        saveShot(view, dark ? "game_2048_dark" : "game_2048_light");
        session->dispose();
    }
}

TEST_F(Game2048ViewTest, ARunningGameFollowsAThemeChangeAtOnce)
{
    auto session = openSession("game_2048");
    auto* view = openView<Game2048View>(module, *session, QSize(520, 620), false);
    const auto darkSession = openSession("game_2048");
    auto* builtDark = openView<Game2048View>(module, *darkSession, QSize(520, 620), true);
    // A gap between the cells of the board: the board's own colour.
    const SquareGrid grid = boardGrid(view->boardRect(), 4, 8);
    // The midpoint between the first two cells of the top row lies in the board's gap, not on a
    // cell.
    const QPointF gap((grid.cell(0, 0).right() + grid.cell(0, 1).left()) / 2, grid.cell(0, 0).center().y());
    const QColor light = pixelAt(view, gap);
    // A view built dark is needed for comparison, because the two themes must differ at the gap.
    ASSERT_NE(light, pixelAt(builtDark, gap));
    const auto board = view->engine().board();

    // Switching the property must repaint in the other theme at once, with the board kept.
    view->setProperty(kGameViewDarkProperty, true);
    EXPECT_TRUE(view->isDark());
    EXPECT_EQ(pixelAt(view, gap), pixelAt(builtDark, gap));
    EXPECT_EQ(view->engine().board(), board) << "the game goes on";
    view->setProperty(kGameViewDarkProperty, false);
    EXPECT_EQ(pixelAt(view, gap), light);
}

TEST_F(Game2048ViewTest, ATileTakesItsNewColourOver180Milliseconds)
{
    storage.saves["game_2048"] = boardSave({ 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    auto session = openSession("game_2048");
    auto* view = open(*session);
    ManualClock clock;
    view->setClock(clock);
    const SquareGrid grid = boardGrid(view->boardRect(), 4, 8);
    // Left of the digits, halfway down the first cell: the tile's face colour without any text.
    const QPointF probe(grid.cell(0, 0).left() + 6, grid.cell(0, 0).center().y());
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor four = pixelAt(view, probe);
    pressKey(view, Qt::Key_Left); // 4 + 4 = 8 in the first cell
    ASSERT_EQ(view->engine().board()[0], 8);
    EXPECT_LT(distance(pixelAt(view, probe), four), 12) << "the change starts from the old colour";
    // Halfway through 180 ms, the colour has moved well away from the 4's colour.
    clock.advance(90);
    const QColor halfway = pixelAt(view, probe);
    EXPECT_GT(distance(halfway, four), 30);
    // At 180 ms, the colour is near the 8's colour.
    clock.advance(90);
    const QColor eight = pixelAt(view, probe);
    EXPECT_GT(distance(eight, halfway), 10);
    EXPECT_LT(distance(eight, QColor::fromRgba(0xFFF2B179)), 60);
    // A further 500 ms must change nothing more.
    clock.advance(500);
    EXPECT_EQ(pixelAt(view, probe), eight) << "and stays there";
}

// A slide moves the whole board, and its tiles then ease to their new colours over a few frames: the move and
// every frame of the easing repaint the board, not the view around it; and the window keeps showing what a
// whole repaint shows: alone, and through the stage, which takes the view's repaints into its own picture.
TEST_F(Game2048ViewTest, AMoveAndItsColourEasingRepaintTheBoardAloneAndLeaveThePictureOfAWholeRepaint)
{
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        storage.saves["game_2048"] = boardSave({ 4, 4, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        auto session = openSession("game_2048");
        // Builds the view directly rather than through openView, so AloneOrStaged can show it on
        // its own or inside the stage.
        auto* view = dynamic_cast<Game2048View*>(module.buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        ManualClock clock;
        view->setClock(clock);
        // The size differs between showing the view on its own and showing it inside the stage.
        stagetest::AloneOrStaged shown(view, staged, staged ? QSize(1280, 720) : QSize(1256, 576), views);
        settle();
        ASSERT_EQ(view->engine().board()[0], 4) << "restored";
        // The board with a 6 px margin: the only area a move may repaint besides the undo button.
        const QRect board = view->boardRect().adjusted(-6, -6, 6, 6).toAlignedRect();
        const auto rest = [&] {
            shown.rest();
            settlePaints();
        };
        rest();
        // Starts recording only after rest(), so the paints caught belong to the move and its
        // easing.
        PaintedArea painted(view);
        shown.key(Qt::Key_Left);
        ASSERT_EQ(view->engine().board()[0], 8);
        // The easing's frames, on the view's own frame timer.
        for (int frame = 0; frame < 4; ++frame) {
            // Four 60 ms steps cover the 180 ms easing. The real waits let the view's frame timer
            // fire between steps.
            clock.advance(60);
            QTest::qWait(40);
        }
        rest();
        // The painted area is checked only for the lone view; both paths must show the same as a
        // whole repaint.
        if (!staged) {
            EXPECT_FALSE(painted.region.isEmpty());
            // The undo button, now enabled, repaints itself over the view.
            EXPECT_TRUE((painted.region - board - view->undoButton()->geometry()).isEmpty()) << "only the board repaints";
        }
        EXPECT_EQ(test::shownPicture(shown.window()), test::wholePicture(shown.window()));
        session->dispose();
    }
}

// ---- with the real game database ----------------------------------------------------------------------

namespace {

// Uses the real storage through GameStorageSessionAdapter instead of a fake, with its own sessions
// and views.
class Game2048StoredTest : public QtAppFirst, public test::StorageTest {
protected:
    void TearDown() override
    {
        // Drops the views before disposing the sessions. The loop then alternates the storage and
        // view settles, with four rounds as its fixed bound.
        views.clear();
        for (auto& session : sessions)
            session->dispose();
        for (int round = 0; round < 4; ++round) {
            StorageTest::settle();
            viewtest::settle();
        }
    }
    GameSessionPtr open(const QString& gameId)
    {
        // A session for gameId with the other three fields left default, so this is not a daily
        // game.
        auto session = GameSessionController::create({ gameId, {}, {}, {} }, adapter, audio, scheduler);
        sessions.push_back(session);
        return session;
    }
    Game2048View* view(GameSessionController& session)
    {
        auto* view = static_cast<Game2048View*>(module.buildGame(englishContext(nullptr), session));
        views.emplace_back(view);
        view->resize(480, 600);
        view->show();
        return view;
    }

    GameStorageSessionAdapter adapter { storage() };
    CallLog log;
    FakeAudio audio { log };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::vector<GameSessionPtr> sessions;
    // The test owns each view, so clearing this vector destroys them.
    std::vector<std::unique_ptr<QWidget>> views;
    Game2048Module module;
};

} // namespace

TEST_F(Game2048StoredTest, AGameInPlayResumesInANewViewAndAWinIsRecorded)
{
    auto first = open("game_2048");
    auto* playing = view(*first);
    int moves = 0;
    for (Qt::Key key : { Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left })
        if (pressKey(playing, key), playing->engine().canUndo())
            ++moves;
    ASSERT_GT(moves, 0);
    scheduler->advance(600);
    const auto board = playing->engine().board();
    // Waits for the one save row, and prints the table if it never appears.
    ASSERT_TRUE(test::waitFor([&] { return sql("SELECT COUNT(*) FROM game_saves") == "1\n"; }))
        << sql("SELECT * FROM game_saves");
    first->dispose();

    auto second = open("game_2048");
    auto* resumed = view(*second);
    // A new session and view must load the saved board, and the session's score must match it.
    ASSERT_TRUE(test::waitFor([&] { return resumed->engine().board() == board; }));
    EXPECT_EQ(second->score(), resumed->engine().score());

    // Win from a near-win save, by the key alone.
    adapter.saveGameState(GameDifficulty::normal, "game_2048", players::game2048NearWinSave(normal));
    auto third = open("game_2048");
    auto* winning = view(*third);
    // The restore has landed once the highest tile is half the target.
    ASSERT_TRUE(test::waitFor([&] { return winning->engine().highestTile() == normal.targetTile / 2; }));
    pressKey(winning, Qt::Key_Left);
    EXPECT_EQ(third->status(), GameSessionStatus::won);
    ASSERT_TRUE(test::waitFor([&] { return !third->levelStars().isEmpty(); }));
    EXPECT_EQ(third->levelStars().value(1), 3);
    EXPECT_TRUE(test::waitFor([&] {
        // 7048 is the restored 5000 plus the target tile, the same sum as in the keyed win above.
        return sql("SELECT result, score FROM game_records WHERE game_id='game_2048'") == "won|7048\n";
    })) << sql("SELECT * FROM game_records");
    // Winning removes the save, so no row is left.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM game_saves"), "0\n") << "a finished game leaves no save";
}
