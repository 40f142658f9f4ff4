// The pong view on a hand-driven frame loop: the loop's first frames and pauses as the engine sees them, the
// paddle by keys and pointer, and a match played to its end through the pointer.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "games/pong/ui/pong_view.h"
#include "match_view_support.h"


#include <algorithm>
#include <ctime>
#include <deque>
#include <iostream>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class PongViewTest : public FakeSessionTest {
protected:
    PongView* open(GameSessionController& session, QSize size = QSize(640, 480), bool dark = false)
    {
        auto* view = new PongView(englishContext(nullptr, dark), session, FrameTiming { scheduler, &clock });
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        // Started as the guide's "Start Playing" starts it: the wait for a first input is tested in the frame.
        session.beginPlay();
        return view;
    }
    void frames(int count) { scheduler->advance(16 * count); }
    void pointerAt(PongView* view, double fieldY, QEvent::Type type = QEvent::MouseMove)
    {
        const ArcadeField field = view->field();
        const QPointF at(field.board.center().x(), field.toScreen(0, fieldY).y());
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    // What the session told its listeners, in order: its score and status at each change (the clock's ticks
    // change neither and are left out).
    using Notice = std::pair<qint64, GameSessionStatus>;
    // The record outlives the session, which goes only at the test's end.
    const std::vector<Notice>& listen(GameSessionController& session)
    {
        auto& notices = noticeLists.emplace_back();
        session.addListener([&session, &notices] {
            const Notice now(session.score(), session.status());
            if (notices.empty() || notices.back() != now)
                notices.push_back(now);
        });
        return notices;
    }
    // Meets the ball off-centre, alternating sides, so it leaves at an angle the computer must chase; or,
    // with `miss`, keeps the paddle well away from it.
    void playFrame(PongView* view, int& returns, bool& towardsPlayer, bool miss)
    {
        const PongEngine& engine = view->engine();
        if (towardsPlayer && engine.vx() > 0)
            ++returns;
        towardsPlayer = engine.vx() < 0;
        const double offsets[3] = { 38, -38, 20 };
        pointerAt(view, miss ? (engine.ballY() > 150 ? 0 : 300) : engine.ballY() + offsets[returns % 3]);
        frames(1);
    }

    SchedulerClock clock { *scheduler };
    std::deque<std::vector<Notice>> noticeLists;
};

} // namespace

TEST_F(PongViewTest, TheLoopStepsTheEngineByTheRuleOfTheFrameLoop)
{
    auto session = openSession("pong");
    auto* view = open(*session);
    PongEngine reference(engineDifficulty(session->difficulty()));
    frames(2);
    reference.step(0.016);
    reference.step(0.016);
    EXPECT_EQ(view->engine().ballX(), reference.ballX()) << "the first two frames step 0.016 each";

    session->pause();
    clock.extraUs += 4'000'000;
    frames(300);
    EXPECT_EQ(view->engine().ballX(), reference.ballX()) << "nothing moves while paused";
    pressKey(view, Qt::Key_Up);
    EXPECT_EQ(view->engine().leftY(), 150 - PongView::keyStep) << "the paddle still takes keys";
    session->resume();
    frames(1);
    reference.step(0.016);
    EXPECT_EQ(view->engine().ballX(), reference.ballX()) << "a pause never counts";
    clock.extraUs += 500'000;
    frames(1);
    reference.step(0.03);
    EXPECT_EQ(view->engine().ballX(), reference.ballX()) << "a stall steps by the clamp";

    for (int i = 0; i < 10; ++i)
        pressKey(view, Qt::Key_W);
    EXPECT_EQ(view->engine().leftY(), 34);
    pressKey(view, Qt::Key_S);
    EXPECT_EQ(view->engine().leftY(), 56);
    pointerAt(view, 100, QEvent::MouseButtonPress);
    EXPECT_NEAR(view->engine().leftY(), 100, 1.0);
    pointerAt(view, -40);
    EXPECT_EQ(view->engine().leftY(), 34) << "a drag above the field pins the paddle at the top";
    pointerAt(view, 200);
    EXPECT_NEAR(view->engine().leftY(), 200, 1.0);
    pointerAt(view, 200, QEvent::MouseButtonRelease);
}

TEST_F(PongViewTest, AMatchPlayedToItsEndThroughThePointer)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("pong");
        auto* view = open(*session, QSize(1280, 720), dark);
        const auto& notices = listen(*session);
        const QString theme = dark ? "dark" : "light";
        pointerAt(view, 150, QEvent::MouseButtonPress);
        int frame = 0, lastPlayer = 0, returns = 0;
        bool towardsPlayer = false;
        std::vector<int> scores;
        while (session->status() == GameSessionStatus::playing && frame++ < 40000) {
            if (frame == 200) {
                shotAt(view, QSize(1280, 720), "pong_play_wide_" + theme);
                shotAt(view, QSize(420, 720), "pong_play_narrow_" + theme);
            }
            playFrame(view, returns, towardsPlayer, false);
            if (view->engine().playerScore() != lastPlayer) {
                lastPlayer = view->engine().playerScore();
                scores.push_back(session->score());
            }
        }
        ASSERT_EQ(session->status(), GameSessionStatus::won)
            << view->engine().playerScore() << ":" << view->engine().aiScore() << " after " << frame << " frames";
        EXPECT_EQ(view->engine().playerScore(), 7);
        EXPECT_EQ(scores.back(), 840) << "the final frame reports 700, then finishes with 840";
        EXPECT_EQ(scores[scores.size() - 2], 600);
        EXPECT_EQ(session->score(), 840);
        // The winning point reports 700 first; the finish then raises it to 840 and ends as won.
        ASSERT_GE(notices.size(), 4u);
        EXPECT_EQ(std::vector<Notice>(notices.end() - 4, notices.end()),
            (std::vector<Notice> { { 600, GameSessionStatus::playing }, { 700, GameSessionStatus::playing },
                { 840, GameSessionStatus::playing }, { 840, GameSessionStatus::won } }));
        const double x = view->engine().ballX();
        frames(20);
        EXPECT_EQ(view->engine().ballX(), x) << "nothing steps after the end";
        shotAt(view, QSize(1280, 720), "pong_end_wide_" + theme);
        shotAt(view, QSize(420, 720), "pong_end_narrow_" + theme);
    }
}

// The player takes six points, then lets the ball by: the computer's winning point finishes the match as lost
// with the player's six points at 120 each.
TEST_F(PongViewTest, TheComputersMatchPointFinishesAsLost)
{
    auto session = openSession("pong");
    auto* view = open(*session, QSize(1280, 720));
    const auto& notices = listen(*session);
    pointerAt(view, 150, QEvent::MouseButtonPress);
    int frame = 0, returns = 0;
    bool towardsPlayer = false;
    while (session->status() == GameSessionStatus::playing && frame++ < 40000)
        playFrame(view, returns, towardsPlayer, view->engine().playerScore() >= 6);
    ASSERT_EQ(session->status(), GameSessionStatus::lost)
        << view->engine().playerScore() << ":" << view->engine().aiScore() << " after " << frame << " frames";
    ASSERT_EQ(view->engine().playerScore(), 6);
    EXPECT_EQ(view->engine().aiScore(), PongEngine::pointsToWin);
    EXPECT_EQ(session->score(), 720);
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(std::vector<Notice>(notices.end() - 3, notices.end()),
        (std::vector<Notice> { { 600, GameSessionStatus::playing }, { 720, GameSessionStatus::playing },
            { 720, GameSessionStatus::lost } }));
}

// The time of one frame (step and paint at 1280 × 720) of each arcade view, as a rough guard; the figures
// go to the test's output.
TEST_F(PongViewTest, FramesStepAndPaintWellWithinTheFrameBudget)
{
    const auto measure = [&](const char* name, QWidget* view, GameSessionController& session) {
        QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> times;
        for (int i = 0; i < 120 && session.status() == GameSessionStatus::playing; ++i) {
            // The thread's own time: a machine busy with other tests must not make a frame look slow.
            timespec start {}, end {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
            frames(1);
            view->render(&canvas);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            times.push_back(double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::cout << name << " frame ms: median " << times[times.size() / 2] << ", worst " << times.back() << "\n";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_UNDEFINED__)
        // A sanitizer build runs several times slower; only a plain build's time means anything.
        EXPECT_LT(times[times.size() / 2], 16.0) << name;
#endif
    };
    auto pong = openSession("pong");
    measure("pong", open(*pong, QSize(1280, 720)), *pong);
    auto hockey = openSession("air_hockey");
    auto* table = new AirHockeyView(englishContext(nullptr), *hockey, FrameTiming { scheduler, &clock });
    views.emplace_back(table);
    table->resize(1280, 720);
    table->show();
    settle();
    measure("air hockey", table, *hockey);
}
