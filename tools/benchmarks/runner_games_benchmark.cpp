// One frame (step and paint) of each field game of the runner group at the size its board takes in a
// 1280 × 720 view, with a simple player keeping each game going. Prints the median and the worst frame of each.
#include "games/brick_breaker/ui/brick_breaker_view.h"
#include "games/dino_run/ui/dino_run_view.h"
#include "games/flying_bird/ui/flying_bird_view.h"
#include "games/mini_racing/ui/mini_racing_view.h"
#include "games/platform_jump/ui/platform_jump_view.h"
#include "runner_players.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavlorin;

namespace {

// Each frame steps the game by a sixtieth of a second, whatever the frame really took, so 3000
// frames play 50 seconds of game at each pixel ratio.
constexpr double dt = 1.0 / 60;
constexpr int frameCount = 3000;

// Steps `play` and paints with `paint` frame by frame, starting a new game with `fresh` whenever one ends.
template <class Engine>
void measure(const char* name, QSize board, std::function<Engine()> fresh, std::function<bool(Engine&)> play,
    std::function<void(QPainter&, const Engine&, QSizeF)> paint)
{
    // Each board is painted at ratio 1 and again at ratio 2. At ratio 2 the image has four times
    // the pixels (540 × 281 becomes 1080 × 562), but the painter still works in the board's own
    // units.
    for (const qreal ratio : { 1.0, 2.0 }) {
        QImage target(board * ratio, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(ratio);
        // A fresh game for each ratio, so the second pass does not carry on from where the first
        // one ended.
        Engine engine = fresh();
        std::vector<double> ms;
        for (int i = 0; i < frameCount; ++i) {
            QElapsedTimer timer;
            timer.start();
            // A finished game is replaced at once, and building the new one counts into this
            // frame's time.
            if (!play(engine))
                engine = fresh();
            {
                // The painter lives in its own block so it ends before the timer is read, and
                // ending it is part of the frame's cost.
                QPainter painter(&target);
                painter.setRenderHint(QPainter::Antialiasing);
                paint(painter, engine, QSizeF(board));
            }
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        // With 3000 sorted times, the median is entry 1500 and the 99th percentile is entry 2970.
        std::printf("%-14s ratio %.0f  %4d x %3d  median %.3f ms  99th %.3f ms  worst %.3f ms\n", name, ratio, board.width(),
            board.height(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto normal = games::Difficulty::normal;

    measure<DinoRunEngine>("dino run", { 540, 281 }, [&] { return DinoRunEngine(normal, 1); },
        [](DinoRunEngine& e) {
            // Jumps only while the first obstacle's x lies between 95 and 130.
            if (!e.obstacles.empty() && e.obstacles.front().x < 130 && e.obstacles.front().x > 95)
                e.jump();
            e.step(dt);
            return !e.gameOver;
        },
        paintDinoRunField);

    measure<FlyingBirdEngine>("flying bird", { 470, 678 }, [&] { return FlyingBirdEngine(normal, 1); },
        [](FlyingBirdEngine& e) {
            const auto next = std::find_if(e.pipes.begin(), e.pipes.end(), [](const PipeObstacle& p) { return !p.passed; });
            // Flaps once to start the game. After that it flaps only while falling and more than
            // 12 below the gap centre of the first pipe not yet passed.
            if (!e.started || (e.vy > 0 && e.birdY > next->gapCenter + 12))
                e.flap();
            e.step(dt);
            return !e.gameOver;
        },
        paintFlyingBirdField);

    measure<PlatformJumpEngine>("platform jump", { 470, 678 }, [&] { return PlatformJumpEngine(games::Difficulty::hard, 1); },
        [](PlatformJumpEngine& e) {
            // Moves only when the helper returns a column.
            if (const auto column = players::platformJumpColumn(e))
                e.setPlayerX(*column);
            e.step(dt);
            return !e.gameOver;
        },
        paintPlatformJumpField);

    measure<MiniRacingEngine>("mini racing", { 380, 679 }, [&] { return MiniRacingEngine(normal, 1); },
        [](MiniRacingEngine& e) {
            // Leaves the lane when a rival in the same lane is between y 250 and 362: from lane 0
            // to lane 1, from any other lane one lane to the left.
            for (const RivalCar& rival : e.rivals)
                if (rival.lane == e.lane && rival.y > 250 && rival.y < 362)
                    e.moveLane(e.lane == 0 ? 1 : -1);
            e.step(dt);
            return !e.crashed;
        },
        paintMiniRacingField);

    measure<BrickBreakerEngine>("brick breaker", { 440, 612 }, [&] { return BrickBreakerEngine(games::Difficulty::expert); },
        [](BrickBreakerEngine& e) {
            // The paddle follows the ball with an offset of a fifth of its width: a paddle 100
            // wide goes to ballX - 20.
            e.setPaddleX(e.ballX - 0.4 * e.paddleWidth() / 2);
            const BrickStepResult result = e.step(dt);
            // A won or a lost game ends the run, and measure then starts a new one.
            return !result.won && !result.lost;
        },
        [](QPainter& p, const BrickBreakerEngine& e, QSizeF size) { paintBrickBreakerField(p, e, size, false); });
    return 0;
}
