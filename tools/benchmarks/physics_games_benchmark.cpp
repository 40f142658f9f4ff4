// One frame (the step and the paint of the whole view at 1280 × 720) of each ball and aiming game, timed
// frame by frame on a hand-driven frame loop: eight ball with every ball rolling, the bubble shooter with a
// full grid and a bubble in flight, the others in play. Prints the median and the worst frame of each.
#include "bench_clock.h"
#include "core/session/game_session_controller.h"
#include "games/basketball_shot/ui/basketball_shot_view.h"
#include "games/bowling/ui/bowling_view.h"
#include "games/bubble_shooter/ui/bubble_shooter_view.h"
#include "games/eight_ball/ui/eight_ball_view.h"
#include "games/mini_golf/ui/mini_golf_view.h"
#include "games/space_shooter/ui/space_shooter_view.h"
#include "session_fakes.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavlorin;

namespace {

using bench::threadCpuNs;

void print(const char* id, const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 4; });
    std::printf("%-16s %-12s median %.3f ms  worst %.3f ms  (%zu frames, %td over 4 ms)\n", id, what, ms[ms.size() / 2],
        ms.back(), ms.size(), over);
}

class ScheduledClock final : public FrameClock {
public:
    explicit ScheduledClock(const testing::ManualScheduler& scheduler) : scheduler_(scheduler) { }
    qint64 nowUs() const override { return scheduler_.now() * 1000; }

private:
    const testing::ManualScheduler& scheduler_;
};

GameBuildContext context()
{
    return { nullptr, false, QStringLiteral("en"), [](const QString& key) { return key; } };
}

struct Bench {
    testing::CallLog log;
    testing::FakeStorage storage { log };
    testing::FakeAudio audio { log };
    std::shared_ptr<testing::ManualScheduler> scheduler = std::make_shared<testing::ManualScheduler>();
    ScheduledClock clock { *scheduler };

    // Times `frames` frames of a view of `id`; `prepare` sets the scene up again before every frame.
    template <class View> void run(const char* id, const std::function<void(View&, int)>& prepare, int frames = 600)
    {
        auto session = GameSessionController::create({ QString::fromLatin1(id), {}, {}, {} }, storage, audio, scheduler);
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
        View view(context(), *session, FrameTiming { scheduler, &clock });
        view.resize(1280, 720);
        view.show();
        QCoreApplication::processEvents();
        QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> ms, cpu;
        for (int i = 0; i < frames && session->status() == GameSessionStatus::playing; ++i) {
            prepare(view, i);
            const qint64 cpuStart = threadCpuNs();
            QElapsedTimer timer;
            timer.start();
            scheduler->advance(16);
            view.render(&canvas);
            if (i > 0) { // the first frame fills the painters' caches
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
                cpu.push_back(double(threadCpuNs() - cpuStart) / 1e6);
            }
        }
        print(id, "wall", ms);
        print(id, "thread time", cpu);
        session->dispose();
        QCoreApplication::processEvents();
    }
};

// The benchmark sets scenes up on the views' own engines, which they only hand out for reading.
template <class Engine> Engine& scene(const Engine& engine) { return const_cast<Engine&>(engine); }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bench bench;
    bench.run<EightBallView>("eight_ball", [](EightBallView& view, int frame) {
        // Every ball on the table and rolling, set going again every 30 frames, away from the pockets.
        if (frame % 30 != 0)
            return;
        auto& balls = scene(view.engine()).ballsForSetup();
        for (std::size_t i = 0; i < balls.size(); ++i) {
            balls[i].pocketed = false;
            const double angle = 0.7 * double(i) + frame;
            balls[i] = { balls[i].number, 60 + 28.0 * double(i), 120 + 36.0 * double(i), 500 * std::cos(angle), 500 * std::sin(angle) };
        }
    });
    bench.run<MiniGolfView>("mini_golf", [](MiniGolfView& view, int frame) {
        if (frame % 60 == 0)
            scene(view.engine()).placeBall(60, 420, 400, -500);
    });
    bench.run<BowlingView>("bowling", [](BowlingView& view, int) {
        if (!view.engine().rolling())
            scene(view.engine()).bowl(40);
    });
    bench.run<BasketballShotView>("basketball_shot", [](BasketballShotView& view, int) {
        if (!view.engine().inFlight())
            scene(view.engine()).shoot(60, -760);
    });
    bench.run<BubbleShooterView>("bubble_shooter", [](BubbleShooterView& view, int frame) {
        // Eleven full rows (the twelfth would end the game) and a bubble in flight below them, set up again
        // before every frame so it never lands.
        BubbleShooterEngine& engine = scene(view.engine());
        BubbleShooterEngine::Grid grid {};
        for (std::size_t r = 0; r + 1 < grid.size(); ++r)
            for (std::size_t c = 0; c < grid[r].size(); ++c)
                grid[r][c] = int(1 + (r * 3 + c) % 6);
        engine.setGrid(grid);
        engine.setFlying({ 178.5, 480, 30, -680, 1 + frame % 6 });
    });
    bench.run<SpaceShooterView>("space_shooter", [](SpaceShooterView&, int) { });
    return 0;
}
