// One fruit merge frame with a full jar at 1280 × 720: the physics step and the paint, timed frame by frame.
// Prints the median and the worst frame of each part and of both together, after the first frame has
// filled the painter's caches.
#include "bench_clock.h"
#include "games/fruit_merge/ui/fruit_merge_painter.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace tavlorin;

namespace {

using bench::threadCpuNs;

// Drops fruit across the jar until it is full to just under the danger line.
FruitMergeEngine fullJar()
{
    FruitMergeEngine engine(games::Difficulty::normal, 2026);
    for (int frame = 0; frame < 20000; ++frame) {
        engine.setAimX(40 + (frame * 37) % 280);
        engine.drop();
        engine.step(1.0 / 60);
        double top = FruitMergeEngine::height;
        for (const FruitBody& body : engine.bodies())
            if (body.age > 1)
                top = std::min(top, body.y - FruitMergeEngine::radiusOf(body.tier));
        if (top < FruitMergeEngine::dangerLineY + 30 || engine.isGameOver())
            break;
    }
    return engine;
}

struct Figures {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(ns / 1e6); }
    void print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 4; });
        std::printf("%-16s median %.3f ms  99th %.3f ms  worst %.3f ms  (%zu frames, %td over 4 ms)\n", what,
            ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), ms.size(), over);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const FruitMergeEngine full = fullJar();
    std::printf("full jar: %zu fruits\n", full.bodies().size());
    for (const qreal ratio : { 1.0, 2.0 }) {
        QImage target(QSize(1280, 720) * ratio, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(ratio);
        const FruitMergeLayout layout = FruitMergeLayout::at(QSizeF(1280, 720), full.world().width, 120, 38);
        FruitMergePainter painter;
        Figures step, paint, frame, cpu;
        FruitMergeEngine engine = full;
        for (int i = 0; i < 2000; ++i) {
            // Start again from the full jar now and then, so every frame has a full jar to move.
            if (i % 200 == 0)
                engine = full;
            const qint64 cpuStart = threadCpuNs();
            QElapsedTimer timer;
            timer.start();
            engine.step(1.0 / 60);
            const qint64 stepped = timer.nsecsElapsed();
            {
                QPainter p(&target);
                // The whole jar, as a frame with every fruit moving repaints it.
                const std::optional<FruitAim> aim = engine.canDrop()
                    ? std::optional(FruitAim { engine.aimX(), engine.currentTier() }) : std::nullopt;
                painter.paint(p, layout.jar, engine, aim, QColor::fromRgba(0xFFC4C6D0), QColor::fromRgba(0xFFE0F2FE),
                    QRegion(QRect(0, 0, 1280, 720)));
            }
            const qint64 total = timer.nsecsElapsed();
            const qint64 cpuTotal = threadCpuNs() - cpuStart;
            // The first frame draws the fruit pictures and the jar's fill into their caches.
            if (i == 0) {
                std::printf("pixel ratio %.0f: first frame %.3f ms\n", ratio, total / 1e6);
                continue;
            }
            step.add(stepped);
            paint.add(total - stepped);
            frame.add(total);
            cpu.add(cpuTotal);
        }
        std::printf("pixel ratio %.0f, jar %.0f x %.0f\n", ratio, layout.jar.width(), layout.jar.height());
        step.print("step");
        paint.print("paint");
        frame.print("step and paint");
        cpu.print("(thread time)");
    }
    return 0;
}
