// The four sorting puzzles in the real game frame on a real game database: their modules, one accepted
// move by mouse, and each played to its end through input, with what the session records.
#include "frame_fixture.h"
#include "games/ball_sort/ui/ball_sort_module.h"
#include "games/parking_jam/ui/parking_jam_module.h"
#include "games/screw_puzzle/ui/screw_puzzle_module.h"
#include "games/water_sort/ui/water_sort_module.h"
#include "sort_puzzle_players.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

bool near(QColor a, QRgb b)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

using fixtures::FrameFixture;

void clickAt(QWidget* view, QPointF point) { viewtest::click(view, point); }

// Taps a tube: the first accepted pour or ball move that lands on a non-empty tube, else any accepted one.
template <class View, class CanMove> bool tapTubeMove(View* view, CanMove canMove)
{
    const auto& tubes = view->engine().tubes();
    for (const bool ontoFilled : { true, false })
        for (int from = 0; from < int(tubes.size()); ++from)
            for (int to = 0; to < int(tubes.size()); ++to)
                if (canMove(view->engine(), from, to) && tubes[std::size_t(to)].empty() != ontoFilled) {
                    clickAt(view, view->tubeColumn(from).center());
                    clickAt(view, view->tubeColumn(to).center());
                    return true;
                }
    return false;
}

// One game of the table: how to make an input move, how far it has got, and the save it starts from.
struct GameCase {
    const char* id;
    GameModulePtr module;
    std::optional<nlohmann::json> save;
    // Makes one accepted move through input; false when none is left.
    std::function<bool(QWidget*)> move;
    // Moves made (or cars gone) so far, and the engine's score.
    std::function<int(QWidget*)> progress;
    std::function<qint64(QWidget*)> score;
};

// Two pours (or ball moves) from the end: a red layer apart from its tube, and one purple apart from its own.
nlohmann::json nearlySorted(int moves)
{
    return { { "difficulty", "normal" },
        { "tubes", { { 1, 1, 1 }, { 2, 2, 2, 2 }, { 3, 3, 3, 3 }, { 4, 4, 4, 4 }, { 5, 5, 5 }, { 6, 6, 6, 6 }, { 1 }, { 5 } } },
        { "moves", moves } };
}

std::vector<GameCase> gameCases()
{
    std::vector<GameCase> cases;
    cases.push_back({ "water_sort", makeWaterSortModule("water_sort"), nearlySorted(4),
        [](QWidget* w) {
            return tapTubeMove(static_cast<WaterSortView*>(w),
                [](const WaterSortEngine& e, int from, int to) { return e.canPour(from, to); });
        },
        [](QWidget* w) { return static_cast<WaterSortView*>(w)->engine().moves(); },
        [](QWidget* w) { return qint64(static_cast<WaterSortView*>(w)->engine().calculateScore()); } });
    cases.push_back({ "ball_sort", makeBallSortModule("ball_sort"), nearlySorted(4),
        [](QWidget* w) {
            return tapTubeMove(static_cast<BallSortView*>(w),
                [](const BallSortEngine& e, int from, int to) { return e.canMove(from, to); });
        },
        [](QWidget* w) { return static_cast<BallSortView*>(w)->engine().moves(); },
        [](QWidget* w) { return qint64(static_cast<BallSortView*>(w)->engine().calculateScore()); } });
    cases.push_back({ "screw_puzzle", makeScrewPuzzleModule("screw_puzzle"), std::nullopt,
        [](QWidget* w) {
            auto* view = static_cast<ScrewPuzzleView*>(w);
            const auto move = players::nextScrewMove(view->engine());
            if (!move)
                return false;
            clickAt(view, view->holeCenter(move->first));
            clickAt(view, view->holeCenter(move->second));
            return true;
        },
        [](QWidget* w) { return static_cast<ScrewPuzzleView*>(w)->engine().moves(); },
        [](QWidget* w) { return qint64(static_cast<ScrewPuzzleView*>(w)->engine().score()); } });
    cases.push_back({ "parking_jam", makeParkingJamModule("parking_jam"), std::nullopt,
        [](QWidget* w) {
            auto* view = static_cast<ParkingJamView*>(w);
            if (view->engine().cars().empty())
                return false;
            clickAt(view, view->carRect(view->engine().cars().back()).center());
            return true;
        },
        [](QWidget* w) { return static_cast<ParkingJamView*>(w)->engine().score() / 100; },
        [](QWidget* w) { return qint64(static_cast<ParkingJamView*>(w)->engine().score()); } });
    return cases;
}

// The real frame (on a real container and database) around one of the four games.
class SortPuzzleFrame : public QtAppFirst, public FrameFixture {
protected:
    QWidget* open(GameModulePtr module, QSize size)
    {
        // A game won before opens at its first level and moves on to the next once the session has read the
        // stored stars, which builds a new view: the test waits until the session holds them, so that on a
        // busy machine it never plays a first view that has since been deleted.
        QMap<int, int> stars;
        for (const auto& [level, count] : await(container_->gameStorage().getLevelStarsMap(module->metadata().id)).toStdMap())
            stars.insert(int(level), int(count));
        frame_ = new GameScaffold(*container_, std::move(module), {}, {}, nullptr, scheduler_);
        clock_.set(QDateTime::currentMSecsSinceEpoch());
        frame_->setClock(clock_);
        frame_->resize(size);
        frame_->show();
        waitFor([&] { return frame_->gameView() != nullptr && frame_->session().levelStars() == stars; });
        settle();
        clock_.advance(1000);
        return frame_->gameView();
    }
    template <class T> static T await(QFuture<T> future)
    {
        waitFor([&] { return future.isFinished(); });
        return future.result();
    }
    static void await(QFuture<void> future)
    {
        waitFor([&] { return future.isFinished(); });
    }
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        clock_.advance(2000);
        // The views animate on the real clock; let a pour or a leaving car finish first.
        QTest::qWait(300);
        settle();
        frame_->grab().save(dir + '/' + name + QStringLiteral(".png"));
    }
};

} // namespace

TEST(SortPuzzleModules, DescribeThemselvesAndDrawTheirIconTiles)
{
    fixtures::ensureQtApp();
    const struct {
        GameModulePtr module;
        const char* id;
        const char* prefix;
        bool saves, featured;
        QRgb from, to;
    } cases[] = {
        { makeWaterSortModule("water_sort"), "water_sort", "gameWaterSort", true, true, 0xFF0EA5E9, 0xFF6366F1 },
        { makeBallSortModule("ball_sort"), "ball_sort", "gameBallSort", true, false, 0xFF8B5CF6, 0xFF06B6D4 },
        { makeScrewPuzzleModule("screw_puzzle"), "screw_puzzle", "gameScrewPuzzle", false, true, 0xFFF59E0B,
            0xFFEF4444 },
        { makeParkingJamModule("parking_jam"), "parking_jam", "gameParkingJam", false, false, 0xFF334155, 0xFF0F172A },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        const QString prefix = QString::fromLatin1(c.prefix);
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        EXPECT_EQ(m.titleKey, prefix + "Title");
        EXPECT_EQ(m.descriptionKey, prefix + "Desc");
        EXPECT_EQ(m.category, GameCategory::casual);
        EXPECT_EQ(m.engineTier, GameEngineTier::canvasTier);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), 5);
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured),
            std::tuple(true, c.saves, c.featured));
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { prefix + "Rule1", prefix + "Rule2", prefix + "Rule3" }));
        const auto english = l10n::lookupAppLocalizations(l10n::Locale::parse("en"));
        const QStringList keys = c.module->ruleKeys() + QStringList { m.titleKey, m.descriptionKey };
        for (const QString& key : keys)
            EXPECT_NE(l10n::toQString(english->resolveKey(key.toStdString())), key) << "a text of the tables";

        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_TRUE(near(image.pixelColor(3, 6), c.from)) << "the gradient starts at the top-left";
        EXPECT_TRUE(near(image.pixelColor(40, 38), c.to)) << "and ends at the bottom-right";
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            image.save(dir + "/icon_" + c.id + ".png");
    }
}

// Every game takes a move by mouse and is played to its win through input, in both themes and at a wide and
// a narrow window; the database then holds the won match with its score.
TEST_F(SortPuzzleFrame, EveryGameTakesAMoveAndIsPlayedToItsWinThroughInput)
{
    int rounds = 0;
    for (const bool dark : { false, true }) {
        container_->setDarkTheme(dark);
        for (const QSize size : { QSize(1280, 720), QSize(420, 820) }) {
            ++rounds;
            for (const GameCase& game : gameCases()) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(game.id).arg(size.width()).arg(dark).toStdString());
                const QString id = QString::fromLatin1(game.id);
                if (game.save)
                    await(container_->gameStorage().saveGameState(QStringLiteral("normal"), id, *game.save));
                QWidget* view = open(game.module, size);
                GameSessionController& session = frame_->session();
                if (game.save)
                    waitFor([&] { return game.progress(view) == 4; }); // resumed

                const int before = game.progress(view);
                ASSERT_TRUE(game.move(view));
                EXPECT_EQ(game.progress(view), before + 1);
                EXPECT_EQ(session.score(), game.score(view));
                const QString name = QStringLiteral("%1_%2_%3").arg(id).arg(size.width()).arg(dark ? "dark" : "light");
                shot(name + "_play");

                for (int step = 0; step < 100 && session.status() == GameSessionStatus::playing; ++step)
                    ASSERT_TRUE(game.move(view));
                EXPECT_EQ(session.status(), GameSessionStatus::won);
                EXPECT_EQ(session.score(), game.score(view));
                const qint64 score = session.score();
                shot(name + "_end");
                // The session records the match in the background; closing earlier would cut it short.
                std::optional<GameStat> stats;
                waitFor([&] {
                    stats = await(container_->gameStorage().getStats(id));
                    return stats && stats->winCount == rounds;
                });
                EXPECT_GE(stats->bestScore, score);
                EXPECT_FALSE(await(container_->gameStorage().loadGameState(id)).has_value()) << "the win cleared the save";
                close();
            }
        }
    }
}
