// Opening each game of the catalogue: from building its frame to the first painted frame of its game view,
// at 1280 × 720 offscreen over a real database. Prints the median and worst over all games and the slowest
// five (each game opened three times, its median kept). Game ids given as arguments open only those games.
#include "bench_container.h"
#include "shared/frame/game_scaffold.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavlorin;

namespace {

// Notes the first paint of the open frame's game view or anything in it.
class FirstPaint : public QObject {
public:
    GameScaffold* frame = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && frame && !painted) {
            QWidget* view = frame->gameView();
            auto* widget = qobject_cast<QWidget*>(watched);
            painted = view && widget && (widget == view || view->isAncestorOf(widget));
        }
        return false;
    }
};

double openOnce(AppContainer& container, const GameModulePtr& module, FirstPaint& watch)
{
    QElapsedTimer timer;
    timer.start();
    auto* frame = new GameScaffold(container, module, std::nullopt, std::nullopt);
    watch.frame = frame;
    watch.painted = false;
    frame->resize(1280, 720);
    frame->show();
    while (!watch.painted && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    watch.frame = nullptr;
    bench::closeAndSettle(frame);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::BenchContainer bench;
    AppContainer& container = bench.container;
    FirstPaint watch;
    app.installEventFilter(&watch);

    const QStringList only = app.arguments().mid(1);
    std::vector<std::pair<double, QString>> results;
    for (const GameModulePtr& module : container.gameRegistry()->all()) {
        if (!only.isEmpty() && !only.contains(module->metadata().id))
            continue;
        std::vector<double> times;
        for (int run = 0; run < 3; ++run)
            times.push_back(openOnce(container, module, watch));
        std::sort(times.begin(), times.end());
        results.emplace_back(times[1], module->metadata().id);
    }
    if (results.empty()) {
        std::fprintf(stderr, "no game of the catalogue has the ids given\n");
        return 1;
    }
    std::sort(results.begin(), results.end());
    std::printf("%zu games, open to first frame: median %.1f ms, worst %.1f ms\nslowest:\n", results.size(),
        results[results.size() / 2].first, results.back().first);
    for (std::size_t i = results.size() - std::min<std::size_t>(5, results.size()); i < results.size(); ++i)
        std::printf("  %-28s %.1f ms\n", qPrintable(results[i].second), results[i].first);
    return 0;
}
