// Tests of the game stage: burst and combo rules, press effects, tilt, the simulation, the transform,
// and input reaching a tilted game view.
#include "paint_counter.h"
#include "probes.h"

#include "shared/stage/game_3d_stage.h"

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tavlorin {
namespace {

    class StageRules : public testing::Test {
    protected:
        StageRules() : stage(clock, 7)
        {
            stage.setStageSize({ 400, 600 });
            stage.start({ 0, 0, 1, false });
        }

        // A score notification `afterMs` after the previous one.
        void scoreAfter(int afterMs, int score)
        {
            clock.advance(afterMs);
            stage.onSessionChanged({ score, nonce, level, false });
        }
        int pops() const { return int(stage.effects().pops().size()); }
        int sparks() const { return int(stage.effects().particles().size()); }
        QString lastPop() const { return stage.effects().pops().back().text; }
        QRgb lastPopColor() const { return stage.effects().pops().back().color.rgba(); }

        ManualClock clock;
        StageDirector stage;
        int nonce = 0;
        int level = 1;
    };

    TEST_F(StageRules, FirstGainAlwaysBurstsWithComboOneAndPunchesOnlyFromThirty)
    {
        scoreAfter(10, 10);
        EXPECT_EQ(stage.combo(), 1);
        EXPECT_EQ(pops(), 1);
        EXPECT_EQ(lastPop(), QStringLiteral("+10"));
        EXPECT_EQ(lastPopColor(), 0xFFFACC15);
        EXPECT_EQ(sparks(), 8);
        EXPECT_EQ(stage.punches(), 0);

        StageDirector big(clock, 1);
        big.start({ 0, 0, 1, false });
        big.onSessionChanged({ 30, 0, 1, false });
        EXPECT_EQ(big.punches(), 1);
        EXPECT_EQ(big.effects().particles().size(), 8u); // 12 sparks only from 40
    }

    TEST_F(StageRules, QuickGainsBuildTheComboAndTheThirdBurstsWithFire)
    {
        scoreAfter(0, 10);
        scoreAfter(300, 20);
        EXPECT_EQ(stage.combo(), 2);
        EXPECT_EQ(pops(), 1); // no burst within 420 ms
        EXPECT_EQ(stage.punches(), 0);
        scoreAfter(150, 30);
        EXPECT_EQ(stage.combo(), 3);
        EXPECT_EQ(pops(), 2);
        EXPECT_EQ(lastPop(), QStringLiteral("🔥 +10 ×3"));
        EXPECT_EQ(lastPopColor(), 0xFFF97316);
        EXPECT_EQ(stage.punches(), 1);
    }

    TEST_F(StageRules, SmallGainsPassSilentlySoonAfterABurst)
    {
        scoreAfter(0, 10);
        scoreAfter(899, 13);
        EXPECT_EQ(pops(), 1);
        EXPECT_EQ(stage.combo(), 1);
        scoreAfter(1, 16); // 900 ms after the burst, measured from 13
        EXPECT_EQ(pops(), 2);
        EXPECT_EQ(lastPop(), QStringLiteral("+3"));
        EXPECT_EQ(stage.combo(), 2);
        EXPECT_EQ(stage.punches(), 1);
    }

    TEST_F(StageRules, BigGainBurstsRightAfterAnotherAndComboResetsAfterAPause)
    {
        scoreAfter(0, 10);
        scoreAfter(50, 40);
        EXPECT_EQ(pops(), 2);
        EXPECT_EQ(stage.punches(), 1);
        scoreAfter(1800, 50);
        EXPECT_EQ(stage.combo(), 1);
        EXPECT_EQ(lastPop(), QStringLiteral("+10"));
        for (int i = 0; i < 12; ++i) {
            stage.effects().step(1.0); // let the earlier pills go
            scoreAfter(500, 60 + 10 * i);
        }
        EXPECT_EQ(stage.combo(), 9);
        EXPECT_EQ(lastPop(), QStringLiteral("🔥 +10 ×9"));
        EXPECT_LE(pops(), StageEffectLimits::pops);
    }

    TEST_F(StageRules, HundredPointsShowAStarInOrange)
    {
        scoreAfter(0, 100);
        EXPECT_EQ(lastPop(), QStringLiteral("★ +100"));
        EXPECT_EQ(lastPopColor(), 0xFFF97316);
        EXPECT_EQ(sparks(), 12);
        scoreAfter(2000, 220);
        EXPECT_EQ(sparks(), 12 + 18);
    }

    TEST_F(StageRules, FallingScoreShowsNothingAndTheNextRiseCountsFromIt)
    {
        scoreAfter(0, 50);
        scoreAfter(1000, 20);
        EXPECT_EQ(pops(), 1);
        scoreAfter(1000, 27);
        EXPECT_EQ(lastPop(), QStringLiteral("+7"));
    }

    TEST_F(StageRules, RestartClearsSparksAndPillsButLetsRipplesFinish)
    {
        stage.pointerDown({ 50, 50 });
        scoreAfter(0, 40);
        scoreAfter(500, 80);
        ASSERT_EQ(stage.combo(), 2);
        const int entrances = stage.entrances();
        nonce = 1;
        scoreAfter(100, 0);
        EXPECT_EQ(pops(), 0);
        EXPECT_EQ(sparks(), 0);
        EXPECT_EQ(stage.effects().ripples().size(), 1u);
        EXPECT_EQ(stage.combo(), 0);
        EXPECT_EQ(stage.entrances(), entrances + 1);
        // A level change counts the same; the next gain starts a new combo.
        level = 2;
        scoreAfter(100, 5);
        EXPECT_EQ(pops(), 0);
        scoreAfter(100, 15);
        EXPECT_EQ(stage.combo(), 1);
    }

    TEST_F(StageRules, WinFiresFortyEightSparksOnceAfterTheFinalScore)
    {
        scoreAfter(0, 10);
        const int before = sparks();
        clock.advance(1000);
        stage.onSessionChanged({ 50, 0, 1, false }); // a finish sends the score first ...
        stage.onSessionChanged({ 50, 0, 1, true }); // ... then the status
        EXPECT_EQ(sparks(), before + 12 + 48);
        EXPECT_EQ(stage.punches(), 2); // the 40-point gain and the win
        stage.onSessionChanged({ 50, 0, 1, true });
        EXPECT_EQ(sparks(), before + 60);
        EXPECT_EQ(stage.punches(), 2);
    }

    TEST_F(StageRules, PressEffectsAreThrottledAndCapped)
    {
        stage.pointerDown({ 10, 10 });
        clock.advance(64);
        stage.pointerDown({ 20, 20 });
        EXPECT_EQ(stage.effects().ripples().size(), 1u);
        EXPECT_EQ(sparks(), 4);
        for (int i = 0; i < 10; ++i) {
            clock.advance(65);
            stage.pointerDown({ 30, 30 });
        }
        EXPECT_EQ(stage.effects().ripples().size(), 6u);
    }

    TEST_F(StageRules, PressAtBottomRightLeansAndSpringsBackPastLevel)
    {
        stage.pointerDown({ 400, 600 });
        EXPECT_DOUBLE_EQ(stage.tiltX(), 0.042);
        EXPECT_DOUBLE_EQ(stage.tiltY(), -0.042);
        stage.pointerUp();
        bool overshot = false;
        for (int ms = 0; ms < 260; ms += 10) {
            clock.advance(10);
            overshot = overshot || stage.tiltX() < 0;
        }
        EXPECT_TRUE(overshot);
        stage.tick();
        EXPECT_NEAR(stage.tiltX(), 0, 1e-12);
        EXPECT_NEAR(stage.tiltY(), 0, 1e-12);

        // Before the first layout, pointer tilt is ignored and a burst starts from (90, 56) of 180 × 160,
        // pinned at x = 68 on a stage that has no size yet.
        StageDirector unsized(clock, 3);
        unsized.start({});
        unsized.pointerMove({ 10, 10 });
        EXPECT_EQ(unsized.tiltX(), 0);
        StageDirector fresh(clock, 3);
        fresh.start({});
        fresh.onSessionChanged({ 10, 0, 1, false });
        EXPECT_EQ(fresh.effects().pops().front().position, QPointF(68, 56));
    }

    TEST(StageBurstAnchor, PulledInFromTheEdges)
    {
        struct Case {
            QPointF origin;
            QSizeF size;
            QPointF expected;
        };
        const Case cases[] = {
            { { 0, 0 }, { 400, 600 }, { 68, 48 } },
            { { 400, 600 }, { 400, 600 }, { 332, 552 } },
            { { 200, 300 }, { 400, 600 }, { 200, 300 } },
            { { 500, 500 }, { 100, 90 }, { 68, 64 } }, // a small stage pins the anchor
            { { 0, 0 }, { 100, 90 }, { 68, 48 } },
        };
        for (const Case& c : cases)
            EXPECT_EQ(scoreBurstAnchor(c.origin, c.size), c.expected) << c.origin.x() << "," << c.origin.y();
    }

    TEST(StageSimulation, StepMovesAgesAndDropsInOrder)
    {
        StageEffects fx(5);
        fx.setStageSize({ 400, 400 });
        fx.spawnVictoryFireworks();
        ASSERT_EQ(fx.particles().size(), 48u);
        const StageParticle first = fx.particles().front();
        fx.step(0.05);
        const StageParticle& moved = fx.particles().front();
        EXPECT_DOUBLE_EQ(moved.x, first.x + first.vx * 0.05);
        EXPECT_DOUBLE_EQ(moved.y, first.y + first.vy * 0.05);
        EXPECT_DOUBLE_EQ(moved.vy, first.vy + first.gravity * 0.05);
        EXPECT_DOUBLE_EQ(moved.vx, first.vx * 0.985);
        EXPECT_DOUBLE_EQ(moved.rotZ, first.rotZ + first.spinZ * 0.05);
        // Every firework lives 1.05 .. 1.6 s; the survivors keep their order.
        double age = 0.05;
        while (age < 1.3) {
            fx.step(0.05);
            age += 0.05;
        }
        for (size_t i = 1; i < fx.particles().size(); ++i)
            EXPECT_GE(fx.particles()[i].life, age);
        while (fx.isAlive())
            fx.step(0.05);
        EXPECT_LE(age + 0.05, 1.66);
    }

    TEST(StageSimulation, StalledFrameAdvancesAtMostFiftyMilliseconds)
    {
        ManualClock clock;
        StageDirector stage(clock, 9);
        stage.setStageSize({ 400, 400 });
        stage.start({});
        stage.pointerDown({ 100, 100 });
        const double before = stage.effects().ripples().front().age;
        clock.advance(5000);
        stage.tick();
        EXPECT_DOUBLE_EQ(stage.effects().ripples().front().age - before, 0.05);
        clock.advance(1);
        stage.tick();
        EXPECT_DOUBLE_EQ(stage.effects().ripples().front().age, 0.058);
        for (int i = 0; i < 60; ++i) {
            clock.advance(16);
            stage.tick();
        }
        EXPECT_FALSE(stage.effects().isAlive());
        EXPECT_FALSE(stage.needsFrames());
    }

    TEST(StageTransform, EntranceStartsTiltedSmallAndTransparent)
    {
        ManualClock clock;
        StageDirector stage(clock, 1);
        stage.start({});
        const QSizeF size(400, 300);
        // At t = 0 the view is rotated 0.24 about X at 90 %: its centre stays, its top edge narrows.
        const QTransform start = stage.viewTransform(size);
        EXPECT_EQ(stage.viewOpacity(), 0);
        EXPECT_NEAR(start.map(QPointF(200, 150)).x(), 200, 1e-6);
        EXPECT_NEAR(start.map(QPointF(200, 150)).y(), 150, 1e-6);
        const double topWidth = start.map(QPointF(400, 0)).x() - start.map(QPointF(0, 0)).x();
        const double bottomWidth = start.map(QPointF(400, 300)).x() - start.map(QPointF(0, 300)).x();
        EXPECT_NE(topWidth, bottomWidth);
        EXPECT_NEAR((topWidth + bottomWidth) / 2, 360, 3);
        clock.advance(100);
        EXPECT_NEAR(stage.viewOpacity(), 0.5, 1e-9);
        clock.advance(340);
        EXPECT_TRUE(stage.viewTransform(size).isIdentity() || stage.viewTransform(size).map(QPointF(0, 0)) == QPointF(0, 0));
        EXPECT_EQ(stage.viewOpacity(), 1);

        stage.setStageKey(QStringLiteral("sokoban_lv_1"));
        EXPECT_EQ(stage.entrances(), 1);
        stage.setStageKey(QStringLiteral("sokoban_lv_2"));
        EXPECT_EQ(stage.entrances(), 2);
        EXPECT_EQ(stage.viewOpacity(), 0);
    }

    // A game view that records where it was pressed.
    class RecordingView : public QWidget {
    public:
        QList<QPoint> presses;
        QList<QPoint> releases;

    protected:
        void mousePressEvent(QMouseEvent* event) override { presses << event->position().toPoint(); }
        void mouseReleaseEvent(QMouseEvent* event) override { releases << event->position().toPoint(); }
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkGreen); }
    };

    TEST(StageInput, ClickOnATiltedStageReachesTheViewUnderTheCursor)
    {
        ManualClock clock;
        Game3DStage stage;
        stage.setClock(clock);
        auto* view = new RecordingView;
        stage.setChild(view);
        stage.resize(400, 300);
        stage.show();
        stage.start({});
        // Frozen at the start of the entrance: rotated 0.24 rad about X and at 90 % size.
        ASSERT_FALSE(stage.childTransform().isIdentity());
        const QPointF target(40, 30); // near the view's top-left corner, where the tilt moves it most
        const QPoint onScreen = stage.childTransform().map(target).toPoint();
        EXPECT_GT((QPointF(onScreen) - target).manhattanLength(), 20);
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, onScreen);
        ASSERT_EQ(view->presses.size(), 1);
        EXPECT_LE((QPointF(view->presses.front()) - target).manhattanLength(), 2.0);
        // The stage saw it too: a ripple and sparks where the pointer was.
        EXPECT_EQ(stage.director().effects().ripples().size(), 1u);
        EXPECT_EQ(stage.director().lastPointer(), QPointF(onScreen));

        // With effects showing and the entrance over, events still arrive unchanged.
        clock.advance(1000);
        stage.advanceFrame();
        stage.onSessionChanged({ 100, 0, 1, false });
        ASSERT_TRUE(stage.director().effects().isAlive());
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, QPoint(300, 200));
        ASSERT_EQ(view->presses.size(), 2);
        // The press leans the view, so only the press lands exactly where it was made.
        EXPECT_LE((QPointF(view->presses.back()) - QPointF(300, 200)).manhattanLength(), 2.0);
    }

    // A view that cannot be laid out in the stage's room, too wide or too tall, is shown smaller, to half size at
    // most, and whole where half size is enough.
    TEST(StageTransform, AViewLargerThanItsLeastSizeAllowsIsShownSmallerToHalfSizeAtMost)
    {
        struct Case {
            QSize least;
            double scale;
        };
        for (const Case& c : { Case { { 200, 100 }, 1 }, Case { { 600, 100 }, 0.5 }, Case { { 450, 150 }, 300.0 / 450 },
                 Case { { 200, 400 }, 0.5 }, Case { { 200, 250 }, 0.8 }, Case { { 450, 250 }, 300.0 / 450 },
                 Case { { 200, 900 }, 0.5 } }) {
            SCOPED_TRACE(::testing::Message() << c.least.width() << " x " << c.least.height());
            Game3DStage stage;
            auto* view = new QWidget;
            view->setMinimumSize(c.least);
            stage.setChild(view);
            stage.resize(300, 200);
            stage.show();
            QCoreApplication::processEvents();
            EXPECT_NEAR(stage.viewScale(), c.scale, 1e-9);
            const QRectF shown = stage.childTransform().mapRect(QRectF(view->rect()));
            if (c.scale > 0.5) {
                EXPECT_TRUE(QRectF(stage.viewport()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
                    << shown.width() << " x " << shown.height();
            }
        }
    }

    // A view with no room of its own to give (a column of controls that takes its design height whatever
    // height it is laid out at), declared as shrinking, in a stage lower than that height: shown smaller,
    // to half size at most, so its last row is seen rather than cut at the stage's bottom edge.
    TEST(StageTransform, AShrinkingViewTallerThanTheStageIsShownWholeToHalfSizeAtMost)
    {
        class Column : public QWidget {
        public:
            explicit Column(double height) : height_(height) { }

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.fillRect(QRectF(0, 0, width(), height_ - 12), Qt::darkGreen);
                p.fillRect(QRectF(0, height_ - 12, width(), 12), Qt::magenta);
            }

        private:
            double height_;
        };
        struct Case {
            QSizeF design;
            double scale;
        };
        // The stage is 400 × 300: lower than each design height, and as wide as the design or wider.
        for (const Case& c : { Case { { 400, 400 }, 0.75 }, Case { { 200, 500 }, 0.6 }, Case { { 300, 900 }, 0.5 } }) {
            SCOPED_TRACE(::testing::Message() << c.design.width() << " x " << c.design.height());
            ManualClock clock;
            Game3DStage stage;
            stage.setClock(clock);
            auto* view = new Column(c.design.height());
            stage.setChild(view);
            stage.setDesignSize(c.design, true);
            stage.resize(400, 300);
            stage.show();
            stage.start({});
            clock.advance(1000);
            stage.advanceFrame();
            QCoreApplication::processEvents();
            EXPECT_NEAR(stage.viewScale(), c.scale, 1e-9);
            if (c.scale == 0.5)
                continue; // cut at half size: a smaller view would be too small to play
            const QRectF design = stage.childTransform().mapRect(QRectF(QPointF(0, 0), c.design));
            EXPECT_TRUE(QRectF(stage.viewport()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(design))
                << "the design box is shown at " << design.x() << ", " << design.y() << ", " << design.width() << " x "
                << design.height();
            const QPointF lastRow = stage.childTransform().map(QPointF(c.design.width() / 2, c.design.height() - 6));
            const QColor shown = test::pixel(stage.viewport()->grab().toImage(), int(lastRow.x()), int(lastRow.y()));
            EXPECT_EQ(shown.name().toStdString(), QColor(Qt::magenta).name().toStdString())
                << "the last row at " << lastRow.x() << ", " << lastRow.y();
        }
    }

    TEST(StageInput, ViewRepaintsShowThroughTheStage)
    {
        // The stage keeps the view as a picture; a repaint of the view must still reach the screen.
        class Lamp : public QWidget {
        public:
            QColor color = Qt::red;

        protected:
            void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color); }
        };
        ManualClock clock;
        Game3DStage stage;
        stage.setClock(clock);
        auto* lamp = new Lamp;
        stage.setChild(lamp);
        stage.resize(300, 200);
        stage.show();
        stage.start({});
        clock.advance(1000);
        stage.advanceFrame();
        EXPECT_EQ(test::pixel(stage.viewport()->grab().toImage(), 150, 100), QColor(Qt::red));
        lamp->color = Qt::blue;
        lamp->update();
        QCoreApplication::processEvents();
        EXPECT_EQ(test::pixel(stage.viewport()->grab().toImage(), 150, 100), QColor(Qt::blue));
    }

    TEST(StageRepaints, AnEnlargedViewIsPaintedAtItsShownSizeWithAPlainScaleWhileTheStageLeans)
    {
        // Painted through the lean's perspective itself, every frame of an entrance or a press would redraw
        // the whole view projected, far dearer than a plain scale (more so on a high-density screen).
        class ScaleRecorder : public QWidget {
        public:
            QList<QTransform> seen;

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter painter(this);
                seen << painter.deviceTransform();
                painter.fillRect(rect(), Qt::darkGreen);
            }
        };
        ManualClock clock;
        Game3DStage stage;
        stage.setClock(clock);
        auto* view = new ScaleRecorder;
        stage.setChild(view);
        stage.setDesignSize(QSizeF(200, 150));
        stage.resize(400, 300);
        stage.show();
        stage.start({});
        clock.advance(200); // halfway through the entrance: leaning, smaller and half transparent
        stage.advanceFrame();
        ASSERT_EQ(stage.viewScale(), 2.0);
        ASSERT_FALSE(stage.childTransform().isAffine());
        const QImage shown = stage.viewport()->grab().toImage();
        ASSERT_FALSE(view->seen.isEmpty());
        for (const QTransform& transform : view->seen) {
            EXPECT_LE(transform.type(), QTransform::TxScale) << "no perspective in the view's own paint";
            EXPECT_DOUBLE_EQ(transform.m11(), 2.0 * stage.devicePixelRatioF()) << "drawn at the size it is shown at";
        }
        // And the picture reaches the stage through the lean.
        EXPECT_GT(test::pixel(shown, 200, 150).green(), 0);
    }

    // A checked page with a square that moves, repainting only where the square was and is, as the games
    // that draw their own frames do.
    class MovingSquare : public QWidget {
    public:
        QRegion painted;
        QList<QRect> paintedRects;

        void moveTo(QPoint to)
        {
            const QRect old(at_, QSize(30, 30));
            at_ = to;
            update(QRegion(old) + QRect(at_, QSize(30, 30)));
        }

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            painted += event->region();
            paintedRects << event->region().boundingRect();
            QPainter p(this);
            for (int y = 0; y < height(); y += 10)
                for (int x = 0; x < width(); x += 10)
                    p.fillRect(x, y, 10, 10, (x + y) / 10 % 2 ? QColor(0x33, 0x66, 0x99) : QColor(0xee, 0xcc, 0x55));
            p.fillRect(QRect(at_, QSize(30, 30)), Qt::red);
        }

    private:
        QPoint at_ { 40, 40 };
    };

    // A stage (400 × 300 unless told) at rest around a moving square. With a design size, the stage enlarges
    // the view to fill it, and it stands in a window that fills its background as the frame does, the square
    // in a holder a few pixels in from its edges that the background shows through, as a game view sits in the
    // frame's.
    struct SquareStage {
        explicit SquareStage(QSizeF design = {}, QSize size = QSize(400, 300))
        {
            QWidget* child = view;
            if (!design.isEmpty()) {
                child = new QWidget;
                child->setAttribute(Qt::WA_TranslucentBackground);
                auto* layout = new QVBoxLayout(child);
                layout->setContentsMargins(7, 5, 7, 5);
                layout->addWidget(view);
                window.setAutoFillBackground(true);
                window.resize(size);
                stage.setParent(&window);
            }
            stage.setClock(clock);
            stage.setChild(child);
            stage.setDesignSize(design);
            stage.resize(size);
            stage.window()->show();
            stage.start({});
            clock.advance(1000);
            stage.advanceFrame();
            settle();
        }
        // The updates on their way to the window, through the proxy and the scene, and the repaint they make.
        // The stage draws a frame of its own only when its clock says so, however long this takes.
        static void settle()
        {
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
        }
        // One frame of the view, 16 ms after the last.
        void viewFrame(QPoint square)
        {
            clock.advance(16);
            view->moveTo(square);
            settle();
        }

        ManualClock clock;
        QWidget window;
        Game3DStage stage;
        MovingSquare* view = new MovingSquare;
    };

    TEST(StageRepaints, AViewPutOnAShownStageIsPaintedWholeOnce)
    {
        // The frame puts the game view on a stage already on screen, once the stored progress has come.
        SquareStage s;
        for (const bool designed : { false, true }) {
            auto* view = new MovingSquare;
            s.stage.setChild(view);
            s.stage.setDesignSize(designed ? QSizeF(300, 225) : QSizeF());
            s.stage.start({});
            for (int frame = 0; frame < 60; ++frame) {
                s.clock.advance(16);
                s.stage.advanceFrame();
                SquareStage::settle();
            }
            int whole = 0;
            for (const QRect& rect : view->paintedRects)
                whole += rect.contains(view->rect());
            EXPECT_EQ(whole, 1) << (designed ? "with" : "without") << " a design size";
        }
    }

    TEST(StageRepaints, ALeaningStageThatRepaintsOnlyWhatMovedShowsWhatAWholeRepaintShows)
    {
        SquareStage s;
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        for (int frame = 1; frame <= 24; ++frame) {
            // The pointer drifts a few pixels a frame, so some frames lean further and some only move the square.
            QTest::mouseMove(s.stage.viewport(), QPoint(330 - 3 * frame, 250 - 2 * frame));
            s.viewFrame(QPoint(40 + 9 * frame, 40 + 5 * frame));
        }
        ASSERT_FALSE(s.stage.childTransform().isAffine()) << "still leaning";
        const auto shown = [&] {
            return QGuiApplication::primaryScreen()->grabWindow(s.stage.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage framed = shown();
        s.stage.viewport()->repaint();
        EXPECT_EQ(framed, shown());
    }

    // The frame gives the stage the page's colour to fill under the view itself. Wherever the view does not
    // cover the stage (the holder's margins, the corners a lean uncovers) that colour shows, not the window's
    // own fill, and the repaints of only what moved leave no part unfilled or stale, leaning and at rest.
    TEST(StageRepaints, AStageWithABackdropFillsWhatTheViewLeavesAndShowsWhatAWholeRepaintShows)
    {
        SquareStage s(QSizeF(300, 225));
        const QColor backdrop(0xFFD946EF);
        s.stage.setBackdrop(backdrop);
        const auto shown = [&] {
            return QGuiApplication::primaryScreen()->grabWindow(s.window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto corner = [&](const QImage& picture) { return picture.pixelColor(QPoint(1, 1) * picture.devicePixelRatio()); };
        SquareStage::settle();
        EXPECT_EQ(corner(shown()), backdrop) << "at rest";
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        for (int frame = 1; frame <= 24; ++frame) {
            QTest::mouseMove(s.stage.viewport(), QPoint(330 - 3 * frame, 250 - 2 * frame));
            s.viewFrame(QPoint(40 + 9 * frame, 40 + 5 * frame));
        }
        ASSERT_FALSE(s.stage.childTransform().isAffine()) << "still leaning";
        QImage framed = shown();
        EXPECT_EQ(corner(framed), backdrop) << "leaning";
        s.window.repaint();
        EXPECT_EQ(framed, shown()) << "leaning";
        QTest::mouseRelease(s.stage.viewport(), Qt::LeftButton, {}, QPoint(258, 202));
        for (int frame = 1; frame <= 90; ++frame)
            s.viewFrame(QPoint(256 - 2 * frame, 160 - frame));
        ASSERT_TRUE(s.stage.childTransform().isAffine()) << "level again";
        framed = shown();
        s.window.repaint();
        EXPECT_EQ(framed, shown()) << "at rest";
        // An entrance starts small in the middle: rows above and below the view are the stage's own to fill.
        s.stage.start({});
        for (int frame = 0; frame < 4; ++frame) {
            s.clock.advance(16);
            s.stage.advanceFrame();
            SquareStage::settle();
        }
        framed = shown();
        EXPECT_EQ(corner(framed), backdrop) << "entering";
        s.window.repaint();
        EXPECT_EQ(framed, shown()) << "entering";
    }

    TEST(StageInput, TheSecondPressOfAQuickPairLeansAndRipplesLikeTheFirst)
    {
        SquareStage s;
        Game3DStage& stage = s.stage;
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, QPoint(200, 150));
        s.clock.advance(1000);
        stage.advanceFrame();
        const StageDirector& director = stage.director();
        ASSERT_EQ(director.tiltX(), 0);

        // Qt gives the second press of a double click as a double-click event, not as a press.
        const QPoint corner(396, 296);
        QMouseEvent second(QEvent::MouseButtonDblClick, corner, stage.viewport()->mapToGlobal(corner), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(stage.viewport(), &second);
        EXPECT_GT(director.tiltX(), 0.03);
        EXPECT_LT(director.tiltY(), -0.03);
        EXPECT_EQ(director.effects().ripples().size(), 2u);
        // Held on, it leans after the pointer; let go, it springs back level.
        const QPoint far(4, 4);
        QMouseEvent move(QEvent::MouseMove, far, stage.viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(stage.viewport(), &move);
        EXPECT_LT(director.tiltX(), -0.03);
        QMouseEvent release(QEvent::MouseButtonRelease, far, stage.viewport()->mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(stage.viewport(), &release);
        s.clock.advance(1000);
        stage.advanceFrame();
        EXPECT_EQ(director.tiltX(), 0);
    }

    TEST(StageRepaints, ALeaningViewShowsWhatItsOwnPictureThroughTheLeanShows)
    {
        // The stage draws the lean with a projection of its own; Qt's painter, drawing the view's picture
        // through the same transform, is the reference. A texel read one off shows along every edge of the
        // checks. The large stage's rows are shared among all the projection's threads: a band drawn twice,
        // or left out, shows too.
        for (const QSize size : { QSize(400, 300), QSize(1400, 900) }) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
            SquareStage s({}, size);
            const QPoint corner = QPoint(size.width(), size.height()) - QPoint(8, 8);
            QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, corner);
            for (int frame = 0; frame < 200 && s.stage.director().needsFrames(); ++frame) {
                s.clock.advance(16);
                s.stage.advanceFrame();
                SquareStage::settle();
            }
            ASSERT_FALSE(s.stage.childTransform().isAffine()) << "leaning";
            const QImage shown = QGuiApplication::primaryScreen()->grabWindow(s.stage.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage own = s.view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const double ratio = shown.devicePixelRatio();
            const QPoint at = s.stage.viewport()->mapTo(s.stage.window(), QPoint(0, 0));
            const QTransform toShown = QTransform::fromScale(1 / own.devicePixelRatio(), 1 / own.devicePixelRatio())
                * s.stage.childTransform() * s.stage.viewportTransform() * QTransform::fromTranslate(at.x(), at.y())
                * QTransform::fromScale(ratio, ratio);
            QImage expected(shown.size(), QImage::Format_RGB32);
            expected.fill(Qt::black);
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.setTransform(toShown);
                QImage plain = own;
                plain.setDevicePixelRatio(1);
                p.drawImage(QPointF(0, 0), plain);
            }
            const QTransform back = toShown.inverted();
            const QRectF inside = QRectF(own.rect()).adjusted(2, 2, -2, -2);
            int compared = 0, apart = 0;
            for (int y = 0; y < shown.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                for (int x = 0; x < shown.width(); ++x) {
                    if (!inside.contains(back.map(QPointF(x + 0.5, y + 0.5))))
                        continue;
                    ++compared;
                    apart += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) + std::abs(qBlue(a[x]) - qBlue(b[x]))
                        > 60;
                }
            }
            EXPECT_GT(compared, shown.width() * shown.height() / 2);
            EXPECT_LT(apart, compared / 100) << apart << " of " << compared << " pixels differ";
            QTest::mouseRelease(s.stage.viewport(), Qt::LeftButton, {}, corner);
        }
    }

    TEST(StageRepaints, ALeaningViewEnlargedByAFractionShowsWhatAWholeRepaintOfItShows)
    {
        // Enlarged by a third, the edges of what the view repaints fall inside the screen's pixels; none of
        // them may be left out of the view's picture.
        SquareStage s(QSizeF(300, 225));
        ASSERT_NEAR(s.stage.viewScale(), 4.0 / 3, 1e-9);
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        for (int frame = 1; frame <= 24; ++frame) {
            QTest::mouseMove(s.stage.viewport(), QPoint(330 - 3 * frame, 250 - 2 * frame));
            s.viewFrame(QPoint(40 + 7 * frame, 40 + 5 * frame));
        }
        // The press's sparks gone, and a few more frames of the square under a lean that stays.
        for (int frame = 0; frame < 200 && s.stage.director().needsFrames(); ++frame) {
            s.clock.advance(16);
            s.stage.advanceFrame();
        }
        for (int frame = 25; frame <= 28; ++frame)
            s.viewFrame(QPoint(40 + 7 * frame, 40 + 5 * frame));
        ASSERT_FALSE(s.stage.director().needsFrames());
        ASSERT_FALSE(s.stage.childTransform().isAffine()) << "still leaning";
        // Within the window's outermost pixels, where the view's soft edge meets the window's border.
        const auto shown = [&] {
            const QImage window = QGuiApplication::primaryScreen()->grabWindow(s.window.winId()).toImage();
            return window.copy(window.rect().adjusted(2, 2, -2, -2)).convertToFormat(QImage::Format_RGB32);
        };
        const QImage framed = shown();
        s.view->update();
        s.settle();
        EXPECT_EQ(framed, shown());
    }

    TEST(StageRepaints, ALeaningStageAsksTheViewToRepaintOnlyWhatMoved)
    {
        // On any screen: a repaint of the whole view for each moved square would cost a whole frame of the
        // game again.
        SquareStage s;
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        // The press's sparks gone, so the stage repaints only for the square.
        for (int frame = 0; frame < 200 && s.stage.director().needsFrames(); ++frame) {
            s.clock.advance(16);
            s.stage.advanceFrame();
        }
        s.viewFrame(QPoint(50, 40));
        s.viewFrame(QPoint(60, 40));
        ASSERT_FALSE(s.stage.childTransform().isAffine()) << "leaning";
        s.view->painted = {};
        s.viewFrame(QPoint(70, 40));
        EXPECT_TRUE(QRect(55, 35, 50, 40).contains(s.view->painted.boundingRect()))
            << s.view->painted.rectCount() << " rects, " << s.view->painted.boundingRect().width() << " × "
            << s.view->painted.boundingRect().height();
    }

    TEST(StageRepaints, ALeaningViewRepaintsTheBoxesThatChangedNotTheBoxAcrossThem)
    {
        // Paddles at either side of a court change two small boxes a frame; the box across them is the stage.
        SquareStage s;
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        for (int frame = 0; frame < 200 && s.stage.director().needsFrames(); ++frame) {
            s.clock.advance(16);
            s.stage.advanceFrame();
        }
        ASSERT_FALSE(s.stage.childTransform().isAffine()) << "leaning";
        s.view->painted = {};
        s.clock.advance(16);
        s.view->update(QRect(10, 10, 20, 20));
        s.view->update(QRect(360, 260, 20, 20));
        s.settle();
        qint64 area = 0;
        for (const QRect& rect : s.view->painted)
            area += qint64(rect.width()) * rect.height();
        EXPECT_GE(s.view->painted.rectCount(), 2);
        EXPECT_LT(area, 2 * 40 * 40) << s.view->painted.boundingRect().width() << " × " << s.view->painted.boundingRect().height();
    }

    TEST(StageRepaints, APressSoonAfterTheViewCameToRestDoesNotPaintTheWholeViewAgain)
    {
        // The view rested after its entrance; a press leans the stage from the picture kept of it.
        SquareStage s;
        s.view->painted = {};
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        s.clock.advance(16);
        s.stage.advanceFrame();
        s.settle();
        ASSERT_FALSE(s.stage.childTransform().isAffine()) << "leaning";
        EXPECT_TRUE(s.view->painted.isEmpty()) << s.view->painted.boundingRect().width() << " × "
                                               << s.view->painted.boundingRect().height();
        // And what the stage shows of it at rest is the view itself.
        QTest::mouseRelease(s.stage.viewport(), Qt::LeftButton, {}, QPoint(330, 250));
        for (int frame = 0; frame < 200 && s.stage.director().needsFrames(); ++frame) {
            s.clock.advance(16);
            s.stage.advanceFrame();
        }
        s.settle();
        ASSERT_TRUE(s.stage.childTransform().isIdentity());
        const QImage shown = s.stage.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage own = s.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), own.size())), own);
    }

    TEST(StageRepaints, ALeanGoesOutWithTheGameViewsNextFrameAndOnlyOnceItShows)
    {
        SquareStage s;
        QTest::mousePress(s.stage.viewport(), Qt::LeftButton, {}, QPoint(200, 150));
        s.viewFrame(QPoint(50, 40));
        s.viewFrame(QPoint(60, 40));
        fixtures::PaintCounter counted;
        s.stage.viewport()->installEventFilter(&counted);

        // A move between two frames of the view: drawn at once, the whole stage would be painted once more. The
        // session's notices (its clock's second) come between the frames too.
        const QTransform level = s.stage.childTransform();
        s.clock.advance(6);
        QTest::mouseMove(s.stage.viewport(), QPoint(380, 280));
        s.stage.onSessionChanged({});
        s.settle();
        EXPECT_EQ(counted.paints, 0);
        EXPECT_EQ(s.stage.childTransform(), level);
        s.clock.advance(10);
        s.view->moveTo(QPoint(70, 40));
        s.settle();
        EXPECT_EQ(counted.paints, 1) << "the lean and the view's frame in one repaint";
        EXPECT_NE(s.stage.childTransform(), level);

        // A move of one pixel leans the view by far less than a pixel: the lean shown stays as it is.
        const QTransform leaning = s.stage.childTransform();
        s.clock.advance(6);
        QTest::mouseMove(s.stage.viewport(), QPoint(381, 280));
        s.viewFrame(QPoint(80, 40));
        EXPECT_EQ(s.stage.childTransform(), leaning);

        // Released, the view springs back and comes to rest exactly level.
        QTest::mouseRelease(s.stage.viewport(), Qt::LeftButton, {}, QPoint(381, 280));
        s.clock.advance(300);
        s.stage.advanceFrame();
        EXPECT_TRUE(s.stage.childTransform().isIdentity());
    }

    TEST(StageInput, EffectsAreDrawnOverTheView)
    {
        ManualClock clock;
        Game3DStage stage;
        stage.setClock(clock);
        stage.setChild(new RecordingView);
        stage.resize(400, 300);
        stage.show();
        stage.start({});
        clock.advance(1000);
        stage.advanceFrame();
        const QImage calm = stage.viewport()->grab().toImage();
        EXPECT_EQ(test::pixel(calm, 200, 100), QColor(Qt::darkGreen));
        stage.onSessionChanged({ 10, 0, 1, false });
        clock.advance(100);
        stage.advanceFrame();
        const QImage busy = stage.viewport()->grab().toImage();
        // The sparks and the pill rise from the default anchor (200, 105); nothing changes far below.
        int changed = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 100; x < 300; ++x)
                changed += test::pixel(busy, x, y) != test::pixel(calm, x, y);
        EXPECT_GT(changed, 500);
        EXPECT_EQ(test::pixel(busy, 200, 290), test::pixel(calm, 200, 290));
    }

    // A frame of 800 × 600: a pill row above the stage, as the game frame has, and the effects on a layer
    // over the whole frame; the stage's entrance is over.
    struct FramedStage {
        FramedStage()
        {
            host.setAutoFillBackground(true);
            host.setPalette(QPalette(QColor(0xFFF1F5F9)));
            host.resize(800, 600);
            pills->setGeometry(0, 0, 800, 60);
            stage->setGeometry(0, 60, 800, 540);
            stage->setClock(clock);
            stage->setChild(new RecordingView);
            stage->setEffectsHost(&host);
            host.show();
            stage->start({});
            clock.advance(1000);
            stage->advanceFrame();
            QCoreApplication::processEvents();
        }

        ManualClock clock;
        QWidget host;
        QWidget* pills = new QWidget(&host);
        Game3DStage* stage = new Game3DStage(&host);
    };

    TEST(StageRepaints, TheEffectsRepaintOnlyWhereTheyAreNotTheWholeFrameAroundTheStage)
    {
        FramedStage frame;
        Game3DStage* stage = frame.stage;
        tavlorin::fixtures::PaintCounter counted;
        frame.pills->installEventFilter(&counted);

        // The clock's second and a score that falls: the session notifies, nothing on the stage changes.
        stage->onSessionChanged({ 0, 0, 1, false });
        QCoreApplication::processEvents();
        stage->onSessionChanged({ 0, 0, 1, false });
        QCoreApplication::processEvents();
        EXPECT_EQ(counted.paints, 0) << "a notice that changes nothing on the stage repaints nothing around it";
        EXPECT_FALSE(stage->director().needsFrames());
    }

    TEST(StageRepaints, AScoreBurstALeanAndTheGameViewsFrameGoOutInOneRepaint)
    {
        // A game steps its session and asks for its own repaint in one tick of its frame loop; the burst's
        // sparks over the stage, the pointer's lean and the view's moved parts are one repaint of the stage, not
        // a part under the sparks first and the whole lean after it.
        FramedStage frame;
        Game3DStage* stage = frame.stage;
        auto* view = new MovingSquare;
        stage->setChild(view);
        const auto viewFrame = [&](QPoint square) {
            frame.clock.advance(16);
            view->moveTo(square);
            SquareStage::settle();
        };
        QTest::mousePress(stage->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
        viewFrame(QPoint(50, 40));
        viewFrame(QPoint(60, 40));
        fixtures::PaintCounter counted;
        stage->viewport()->installEventFilter(&counted);

        const QTransform before = stage->childTransform();
        frame.clock.advance(6);
        QTest::mouseMove(stage->viewport(), QPoint(780, 520));
        frame.clock.advance(10);
        stage->onSessionChanged({ 50, 0, 1, false });
        view->moveTo(QPoint(70, 40));
        SquareStage::settle();
        ASSERT_NE(stage->childTransform(), before) << "leaning further";
        ASSERT_TRUE(stage->director().effects().isAlive());
        EXPECT_EQ(counted.paints, 1);
        QTest::mouseRelease(stage->viewport(), Qt::LeftButton, {}, QPoint(780, 520));
    }

    TEST(StageRepaints, SparksInFlightRepaintOnlyWhereTheyFlyAndLeaveThePictureOfAWholeRepaint)
    {
        FramedStage frame;
        Game3DStage* stage = frame.stage;
        const auto advance = [&](int ms) {
            frame.clock.advance(ms);
            stage->advanceFrame();
            QCoreApplication::processEvents();
        };

        // A burst with a pill and a press's ripple and sparks elsewhere, followed frame by frame.
        stage->onSessionChanged({ 10, 0, 1, false });
        QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, QPoint(640, 420));
        QCoreApplication::processEvents();
        for (int shown = 1; shown <= 40 && stage->director().effects().isAlive(); ++shown) {
            advance(16);
            if (shown % 6 == 0) {
                ASSERT_EQ(test::shownPicture(frame.host), test::wholePicture(frame.host)) << "frame " << shown;
            }
        }

        // A notice that changes nothing leaves the sparks in flight where they were drawn.
        tavlorin::fixtures::PaintCounter counted;
        stage->effectsLayer()->installEventFilter(&counted);
        stage->onSessionChanged({ 10, 0, 1, false });
        QCoreApplication::processEvents();
        EXPECT_EQ(counted.paints, 0);
        EXPECT_TRUE(stage->director().effects().isAlive());

        for (int shown = 0; shown < 30 && stage->director().effects().isAlive(); ++shown)
            advance(50);
        EXPECT_FALSE(stage->director().effects().isAlive());
        EXPECT_EQ(test::shownPicture(frame.host), test::wholePicture(frame.host));
    }

} // namespace
} // namespace tavlorin
