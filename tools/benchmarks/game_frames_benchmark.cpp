// The frames of each game as its window gets them: the game opens in the real frame (title bar, stage, proxy,
// game view) in a 1280 × 720 top-level window on Qt's own timers, is played for a few seconds by a seeded
// stream of clicks, drags and keys sent to the stage's viewport and the focus widget, and every bit of main
// thread work from one paint of the window to the next counts as one frame: timers, steps, input, the
// scene's updates, the paint and the flush. The opening (the frames up to the game view's first paint) is
// left to open_games_benchmark.
//   game_frames_benchmark [--seconds S] [game ids...]        (QT_SCALE_FACTOR=2 for pixel ratio 2)
// Prints each game's frames, median and worst in main-thread time (which other processes on a busy machine
// do not inflate) and wall time, the part the game view's own paint took, and how much of the window a frame
// paints again on average (all of it, and the part outside the stage), then the games whose worst frame is
// over the aim for the pixel ratio (8 ms at 1, 12 ms at 2). On a virtual machine the host may take the
// processor away for some milliseconds, which counts as the running thread's time: each game's worst frame is
// also given with the processor's stops within its frames taken out (see machine_stops.h), and the summaries
// both ways.
#include "bench_clock.h"
#include "bench_container.h"
#include "machine_stops.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/stage/game_3d_stage.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <sched.h>
#include <vector>

using namespace tavlorin;

namespace {

using bench::monotonicNs;
using bench::threadCpuNs;

struct Frame {
    double cpuMs; // the whole frame
    double wallMs;
    double viewMs; // the game view's own paint within it
    qint64 atMs; // since the window was shown
    qint64 startNs, endNs; // on the monotonic clock
    int processor; // the one the frame ran on, or -1 if it moved
    qint64 screenPixels; // the window's area painted again, in logical pixels
    qint64 outsidePixels; // the part of it outside the stage
    bool opening; // up to and with the game view's first paint
};

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

// Counts the main thread's work per event delivered from the event loop, and closes a frame whenever that
// work painted the watched window. TAVLORIN_FRAME_TRACE=<ms> prints each frame over that many milliseconds
// with its span on the monotonic clock (for `perf record -k CLOCK_MONOTONIC`) and its costliest events.
class MeteredApplication : public QApplication {
public:
    using QApplication::QApplication;

    GameScaffold* window = nullptr;
    std::vector<Frame> frames;

    void reset()
    {
        shown_.start();
        frames.clear();
        pending_ = {};
        painted_ = false;
        viewShown_ = false;
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0)
            return nested(receiver, event);
        const qint64 cpu = threadCpuNs();
        const qint64 wall = monotonicNs();
        if (pending_.cpu == 0) {
            pending_.start = wall;
            pending_.processor = sched_getcpu();
        }
        noteProcessor();
        // The receiver may be gone after the event (a single-shot timer's own object), so its name is taken first.
        const char* className = trace_ > 0 ? receiver->metaObject()->className() : nullptr;
        ++depth_;
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        noteProcessor();
        const qint64 spent = threadCpuNs() - cpu;
        pending_.cpu += spent;
        pending_.wall += monotonicNs() - wall;
        if (trace_ > 0 && spent > 1'000'000)
            pending_.events << QStringLiteral("%1 (event %2) %3 ms")
                                   .arg(QString::fromLatin1(className))
                                   .arg(int(event->type()))
                                   .arg(double(spent) / 1e6, 0, 'f', 2);
        if (painted_) {
            if (trace_ > 0 && double(pending_.cpu) > trace_ * 1e6)
                std::printf("   frame %.2f ms, view %.2f ms (monotonic %.6f to %.6f): %s\n", double(pending_.cpu) / 1e6,
                    double(pending_.view) / 1e6, double(pending_.start) / 1e9, double(monotonicNs()) / 1e9,
                    qPrintable(pending_.events.join(QStringLiteral("; "))));
            const QRegion outside = pending_.screen.subtracted(stageArea());
            if (paintTrace_ && !outside.isEmpty())
                std::printf("   painted outside the stage: %s\n", qPrintable(pending_.outsideBy.join(QStringLiteral(", "))));
            frames.push_back({ double(pending_.cpu) / 1e6, double(pending_.wall) / 1e6, double(pending_.view) / 1e6,
                shown_.elapsed(), pending_.start, monotonicNs(), pending_.processor, areaOf(pending_.screen), areaOf(outside), !viewShown_ });
            viewShown_ = viewShown_ || pending_.view > 0;
            pending_ = {};
            painted_ = false;
        }
        return done;
    }

private:
    void noteProcessor()
    {
        if (pending_.processor != sched_getcpu())
            pending_.processor = -1;
    }

    bool nested(QObject* receiver, QEvent* event)
    {
        QWidget* widget = event->type() == QEvent::Paint && window ? qobject_cast<QWidget*>(receiver) : nullptr;
        if (widget && (widget == window || window->isAncestorOf(widget))) {
            painted_ = true;
            // What reaches the screen: the paints of the window's own widgets, not those the stage's proxy
            // renders the game view with.
            if (widget->window() == window) {
                const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window, QPoint(0, 0)));
                pending_.screen += region;
                if (paintTrace_ && !region.subtracted(stageArea()).isEmpty())
                    pending_.outsideBy << QStringLiteral("%1 %2 px").arg(QString::fromLatin1(widget->metaObject()->className()),
                                              QString::number(areaOf(region.subtracted(stageArea()))));
            }
        }
        QWidget* view = window ? window->gameView() : nullptr;
        const bool viewPaint = widget && view && !inView_ && (widget == view || view->isAncestorOf(widget));
        const qint64 cpu = viewPaint ? threadCpuNs() : 0;
        inView_ = inView_ || viewPaint;
        ++depth_;
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        if (viewPaint) {
            inView_ = false;
            pending_.view += threadCpuNs() - cpu;
        }
        return done;
    }

    QRegion stageArea() const
    {
        QWidget* stage = window && window->stage() ? window->stage()->viewport() : nullptr;
        return stage ? QRegion(QRect(stage->mapTo(window, QPoint(0, 0)), stage->size())) : QRegion();
    }

    struct Pending {
        qint64 cpu = 0, wall = 0, view = 0, start = 0;
        int processor = -1;
        QStringList events;
        QRegion screen;
        QStringList outsideBy;
    };
    // TAVLORIN_PAINT_TRACE=1 prints, for each frame that painted anything outside the stage, what did.
    const bool paintTrace_ = qEnvironmentVariableIntValue("TAVLORIN_PAINT_TRACE") > 0;
    const double trace_ = qEnvironmentVariableIntValue("TAVLORIN_FRAME_TRACE");
    int depth_ = 0;
    bool inView_ = false;
    bool viewShown_ = false; // the game view has been painted once
    bool painted_ = false;
    Pending pending_;
    QElapsedTimer shown_;
};

void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->window()->mapFromGlobal(target->mapToGlobal(at)), target->mapToGlobal(at),
        Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void sendKey(int key)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &release);
}

// A seeded stream of the gestures most games answer: taps, pulls and swipes, and the keys of the moving
// games, one every 300 ms.
class Player : public QObject {
public:
    Player(GameScaffold& frame, quint32 seed)
        : frame_(frame)
        , random_(seed)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { act(); });
        timer_.start(300);
    }

private:
    QPointF anywhere(QWidget* area) { return { random_.bounded(area->width()) + 0.5, random_.bounded(area->height()) + 0.5 }; }

    void act()
    {
        QWidget* area = frame_.stage() ? frame_.stage()->viewport() : nullptr;
        if (!area)
            return;
        switch (step_++ % 4) {
        case 0:
        case 3: {
            const QPointF at = anywhere(area);
            sendMouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton);
            sendMouse(area, QEvent::MouseButtonRelease, at, Qt::NoButton);
            break;
        }
        case 1: {
            // A pull or swipe over five frames.
            const QPointF from = anywhere(area), to = anywhere(area);
            sendMouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int i = 1; i <= 5; ++i) {
                QTimer::singleShot(16 * i, area, [area, from, to, i] {
                    const QPointF at = from + (to - from) * (i / 5.0);
                    sendMouse(area, i < 5 ? QEvent::MouseMove : QEvent::MouseButtonRelease, at, i < 5 ? Qt::LeftButton : Qt::NoButton);
                });
            }
            break;
        }
        default: {
            static constexpr int keys[] = { Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down };
            sendKey(keys[random_.bounded(int(std::size(keys)))]);
            break;
        }
        }
    }

    GameScaffold& frame_;
    QRandomGenerator random_;
    QTimer timer_;
    int step_ = 0;
};

struct Result {
    QString id;
    std::size_t frames = 0;
    double medianCpu = 0, worstCpu = 0, worstWall = 0, medianView = 0, worstView = 0;
    double worstLessStops = 0; // the worst frame with the machine's stops within each frame taken out
    int framesStopped = 0;
    double screenShare = 0, outsideShare = 0; // the window's area painted per frame, on average
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Result play(MeteredApplication& app, AppContainer& container, const bench::MachineStops& stops, const GameModulePtr& module,
    int milliseconds)
{
    const QString id = module->metadata().id;
    frame::markGuideSeen(container.sharedPreferences(), id);
    auto* scaffold = new GameScaffold(container, module, std::nullopt, std::nullopt);
    scaffold->setGeometry(10, 10, 1280, 720);
    app.window = scaffold;
    app.reset();
    scaffold->show();
    {
        Player player(*scaffold, qHash(id));
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    app.window = nullptr;
    bench::closeAndSettle(scaffold);
    Result result { id };
    // The opening is the frames up to the game view's first paint, which the session's stored progress may
    // hold back a frame or two after the window's first (open_games_benchmark times it).
    std::vector<double> cpu, view;
    const double windowArea = 1280.0 * 720.0;
    for (auto f = app.frames.begin(); f != app.frames.end(); ++f) {
        if (f->opening)
            continue;
        cpu.push_back(f->cpuMs);
        view.push_back(f->viewMs);
        result.worstWall = std::max(result.worstWall, f->wallMs);
        // Only a frame that stayed on one processor is sure to have stood still with it.
        const double stoppedMs = std::min(f->cpuMs, double(stops.within(f->processor, f->startNs, f->endNs)) / 1e6);
        result.framesStopped += stoppedMs > 0 ? 1 : 0;
        result.worstLessStops = std::max(result.worstLessStops, f->cpuMs - stoppedMs);
        result.screenShare += double(f->screenPixels) / windowArea;
        result.outsideShare += double(f->outsidePixels) / windowArea;
    }
    if (cpu.empty())
        return result;
    result.screenShare /= double(cpu.size());
    result.outsideShare /= double(cpu.size());
    result.frames = cpu.size();
    result.medianCpu = median(cpu);
    result.worstCpu = *std::max_element(cpu.begin(), cpu.end());
    result.medianView = median(view);
    result.worstView = *std::max_element(view.begin(), view.end());
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareProcess();
    MeteredApplication app(argc, argv);
    QStringList only = app.arguments().mid(1);
    int milliseconds = 2000;
    if (const auto at = only.indexOf(QStringLiteral("--seconds")); at >= 0 && at + 1 < only.size()) {
        milliseconds = int(only.at(at + 1).toDouble() * 1000);
        only.remove(at, 2);
    }
    bench::BenchContainer bench;
    AppContainer& container = bench.container;
    const bench::MachineStops stops;
    bench.drawHomeScreen();

    const double ratio = app.devicePixelRatio();
    const double aim = ratio > 1.5 ? 12 : 8;
    std::vector<Result> results;
    for (const GameModulePtr& module : container.gameRegistry()->all()) {
        if (!only.isEmpty() && !only.contains(module->metadata().id))
            continue;
        results.push_back(play(app, container, stops, module, milliseconds));
        const Result& r = results.back();
        std::printf("%-28s %4zu frames  median %5.2f ms  worst %6.2f ms (wall %6.2f)  view median %5.2f ms  worst %6.2f ms"
                    "  painted %3.0f %% of the window a frame, %3.0f %% outside the stage"
                    "  worst %6.2f ms less the machine's stops (%d frames had one)\n",
            qPrintable(r.id), r.frames, r.medianCpu, r.worstCpu, r.worstWall, r.medianView, r.worstView,
            100 * r.screenShare, 100 * r.outsideShare, r.worstLessStops, r.framesStopped);
        std::fflush(stdout);
    }
    if (results.empty()) {
        std::fprintf(stderr, "no game of the catalogue has the ids given\n");
        return 1;
    }
    const auto summary = [&](const char* what, double Result::*worst) {
        std::sort(results.begin(), results.end(), [worst](const Result& a, const Result& b) { return a.*worst > b.*worst; });
        const auto over = std::count_if(results.begin(), results.end(), [&](const Result& r) { return r.*worst > aim; });
        std::printf("%s: %td of %zu games over %g ms at pixel ratio %g; the worst:\n", what, over, results.size(), aim, ratio);
        for (std::size_t i = 0; i < results.size() && i < 8; ++i)
            std::printf("  %-28s %6.2f ms\n", qPrintable(results[i].id), results[i].*worst);
    };
    summary("whole frame", &Result::worstCpu);
    summary("whole frame less the machine's stops", &Result::worstLessStops);
    summary("game view's paint", &Result::worstView);
    return 0;
}
