// Paint time of one full stage frame (a card table under the stage with a score burst, fireworks and
// press ripples) at 1280 × 720, flat and tilted. Run with the offscreen platform.
#include "shared/widgets/card_table.h"
#include "shared/widgets/game_3d_stage.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace {

using namespace tavlorin;

QWidget* cardTableView()
{
    std::vector<DdzCard> hand;
    for (int i = 0; i < 17; ++i)
        hand.push_back({ i * 3, 3 + i % 13, i % 4 });
    auto* cards = new OverlappingCardHand;
    cards->setCards(hand);
    cards->setSelectedIds({ 3, 6, 9 });
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new PlayedCards3DStack({ { 60, 9, 0 }, { 61, 9, 1 }, { 62, 9, 2 } }, false, QStringLiteral("Landlord")), 0,
        Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(cards);
    return new CardTable3D(content);
}

struct StageScene {
    ManualClock clock;
    Game3DStage stage;
    QImage frame { 1280, 720, QImage::Format_ARGB32_Premultiplied };
    int score = 0;

    explicit StageScene(bool tilted)
    {
        stage.setClock(clock);
        stage.setChild(cardTableView());
        stage.resize(1280, 720);
        stage.show();
        stage.start({});
        clock.advance(tilted ? 120 : 1000); // mid-entrance: the view is drawn in perspective
        refill();
        for (int i = 0; i < 6; ++i)
            stage.advanceFrame();
    }

    // A burst, a win and six press ripples, as a busy moment of play shows them.
    void refill()
    {
        StageDirector& director = stage.director();
        director.onSessionChanged({ score += 150, 0, 1, false });
        director.effects().spawnVictoryFireworks();
        for (int i = 0; i < 6; ++i)
            director.effects().spawnTapFx(QPointF(200 + 150 * i, 500));
    }

    void paint()
    {
        frame.fill(Qt::transparent);
        static_cast<QWidget&>(stage).render(&frame);
    }
};

void runFrames(benchmark::State& state, bool tilted)
{
    StageScene scene(tilted);
    for (auto _ : state) {
        if (scene.stage.director().effects().particles().size() < 48) {
            state.PauseTiming();
            scene.refill();
            state.ResumeTiming();
        }
        scene.stage.advanceFrame();
        scene.paint();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
    state.counters["sparks"] = double(scene.stage.director().effects().particles().size());
}

// The same view with nothing celebrating: the cost of the stage and the game view alone.
void stageFrameCalm(benchmark::State& state)
{
    StageScene scene(false);
    scene.stage.director().effects().step(10);
    scene.stage.advanceFrame();
    for (auto _ : state) {
        scene.paint();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}

void stageFrameFlat(benchmark::State& state) { runFrames(state, false); }
void stageFrameTilted(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(stageFrameCalm)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(stageFrameFlat)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(stageFrameTilted)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
