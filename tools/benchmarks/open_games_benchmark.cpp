// Opening each game of the catalogue: from building its frame to the first painted frame of its game view,
// at 1280 × 720 offscreen over a real database. Prints the median and worst over all games and the slowest
// eight (each game opened three times, its median kept), in wall time and in main-thread time, which other
// processes on a busy machine do not inflate, and apart the first opening in the process, which a player's
// first game after start-up pays. Game ids given as arguments open only those games. With `--won` every game
// has its first level won before it opens, and the opening counts up to the first paint of a view of level 2,
// where such a game opens.
#include "bench_clock.h"
#include "bench_container.h"
#include "shared/frame/game_scaffold.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace tavlorin;

namespace {

// Notes the first paint of the open frame's game view or anything in it.
class FirstPaint : public QObject {
public:
    GameScaffold* frame = nullptr;
    int level = 1; // the level whose view the player plays
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && frame && !painted) {
            QWidget* view = frame->gameView();
            auto* widget = qobject_cast<QWidget*>(watched);
            painted = view && widget && (widget == view || view->isAncestorOf(widget)) && frame->session().currentLevel() == level;
        }
        return false;
    }
};

struct Opening {
    double wallMs;
    double cpuMs;
};

Opening openOnce(AppContainer& container, const GameModulePtr& module, FirstPaint& watch)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = bench::threadCpuNs();
    auto* frame = new GameScaffold(container, module, std::nullopt, std::nullopt);
    watch.frame = frame;
    watch.painted = false;
    frame->resize(1280, 720);
    frame->show();
    while (!watch.painted && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const Opening opening { double(timer.nsecsElapsed()) / 1e6, double(bench::threadCpuNs() - cpu) / 1e6 };
    watch.frame = nullptr;
    bench::closeAndSettle(frame);
    return opening;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareProcess();
    QApplication app(argc, argv);
    bench::BenchContainer bench;
    AppContainer& container = bench.container;
    bench.drawHomeScreen();
    FirstPaint watch;
    app.installEventFilter(&watch);

    QStringList only = app.arguments().mid(1);
    const bool won = only.removeAll(QStringLiteral("--won")) > 0;
    watch.level = won ? 2 : 1;
    struct Result {
        QString id;
        double wallMs, cpuMs;
    };
    std::vector<Result> results;
    std::optional<Result> first;
    for (const GameModulePtr& module : container.gameRegistry()->all()) {
        if (!only.isEmpty() && !only.contains(module->metadata().id))
            continue;
        if (won)
            container.gameStorage()
                .recordLevelCompletion({ module->metadata().id, 1, 100, 3 })
                .waitForFinished();
        std::vector<double> wall, cpu;
        for (int run = 0; run < 3; ++run) {
            const Opening opening = openOnce(container, module, watch);
            if (!first)
                first = Result { module->metadata().id, opening.wallMs, opening.cpuMs };
            wall.push_back(opening.wallMs);
            cpu.push_back(opening.cpuMs);
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        results.push_back({ module->metadata().id, wall[1], cpu[1] });
    }
    if (results.empty()) {
        std::fprintf(stderr, "no game of the catalogue has the ids given\n");
        return 1;
    }
    const auto report = [&results](const char* what, double Result::*ms) {
        std::sort(results.begin(), results.end(), [ms](const Result& a, const Result& b) { return a.*ms < b.*ms; });
        std::printf("%zu games, open to first frame in %s: median %.1f ms, worst %.1f ms; slowest:\n", results.size(), what,
            results[results.size() / 2].*ms, results.back().*ms);
        for (std::size_t i = results.size() - std::min<std::size_t>(8, results.size()); i < results.size(); ++i)
            std::printf("  %-28s %6.1f ms wall, %6.1f ms main thread\n", qPrintable(results[i].id), results[i].wallMs, results[i].cpuMs);
    };
    std::printf("first opening in the process (%s): %.1f ms wall, %.1f ms main thread\n", qPrintable(first->id),
        first->wallMs, first->cpuMs);
    report("wall time", &Result::wallMs);
    report("main-thread time", &Result::cpuMs);
    return 0;
}
