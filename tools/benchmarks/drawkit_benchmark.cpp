// Paint time of one full stage frame (a card table under the stage with a score burst, fireworks and
// press ripples) at 1280 × 720, flat and tilted. Run with the offscreen platform.
#include "shared/rendering/cartoon_3d.h"
#include "shared/widgets/card_table.h"
#include "shared/stage/game_3d_stage.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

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

// A runner's field enlarged to fill a game area of 1256 × 577, leaning after a drag round a circle: each frame
// moves the pointer as a player's drag does, and the stage shows the view through the new lean.
void stageLeanDrag(benchmark::State& state)
{
    class Field : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), QColor(0xFFE2E8F0));
            const QRectF board = QRectF(rect()).adjusted(50, 8, -50, -8);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xFF16A34A));
            p.drawRoundedRect(board.adjusted(-4, -4, 4, 4), 10, 10);
            p.translate(board.topLeft());
            Cartoon3D::drawPerspectiveArena(p, board.size(), QColor(0xFFFDE68A), QColor(0xFFF59E0B), QColor(0xFFE0F2FE),
                QColor(0xFF7DD3FC), 0.8);
        }
    };
    ManualClock clock;
    Game3DStage stage;
    stage.setClock(clock);
    stage.setChild(new Field);
    stage.setBackdrop(QColor(0xFFF1F5F9)); // as the game frame sets it
    stage.setDesignSize(QSizeF(540, 248));
    stage.resize(1256, 577);
    stage.show();
    stage.start({});
    clock.advance(1000);
    stage.advanceFrame();
    QImage frame(stage.size() * stage.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(stage.devicePixelRatioF());
    StageDirector& director = stage.director();
    director.pointerDown(QPointF(628, 288));
    int step = 0;
    for (auto _ : state) {
        const double angle = 2 * M_PI * ++step / 90;
        director.pointerMove(QPointF(628 + 150 * std::cos(angle), 288 + 150 * std::sin(angle)));
        clock.advance(16);
        stage.advanceFrame();
        static_cast<QWidget&>(stage).render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void stageFrameFlat(benchmark::State& state) { runFrames(state, false); }
void stageFrameTilted(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(stageLeanDrag)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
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
