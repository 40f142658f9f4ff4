// A real container on a temporary folder and a frame around the tap game, for the frame's tests.
#pragma once

#include "core/providers/app_container.h"
#include "core/providers/catalog_assembly.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/widgets/frame_controls.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "fake_game_module.h"
#include "qt_test_app.h"
#include "session_fakes.h"
#include "tap_game_module.h"

namespace tavlorin::fixtures {

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApp();
        l10n::setCurrentLocale(l10n::Locale::parse("en"));
        store_ = std::make_unique<KeyValueStore>(dir_.filePath(QStringLiteral("prefs.ini")));
        ContainerOptions options;
        options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.databasePath = dir_.filePath(QStringLiteral("tavlorin_db.sqlite"));
        options.catalogSources = [] {
            CatalogSources sources;
            sources.handBuilt = [] { return fakeModules({ "block_puzzle" }); };
            return sources;
        };
        container_ = std::make_unique<AppContainer>(store_.get(), nullptr, options);
    }
    void TearDown() override { close(); }

    // Closes the frame and waits until its session has finished its storage steps: a finished game keeps
    // its session alive for them, and they need the container of this test.
    void close()
    {
        if (!frame_)
            return;
        std::weak_ptr<GameSessionController> session = frame_->session().weak_from_this();
        delete frame_;
        frame_ = nullptr;
        waitFor([&] { return session.expired(); });
    }

    GameScaffold* open(QSize size = { 800, 700 }, std::optional<QString> dailyDate = {}, std::optional<qint64> dailySeed = {},
        QStringList rules = {}, QString id = QStringLiteral("tap_game"))
    {
        module_ = std::make_shared<TapGameModule>(id, rules, counters_);
        frame_ = new GameScaffold(*container_, module_, dailyDate, dailySeed, nullptr, scheduler_);
        // Starts where the system clock stands, so the entrances that began on it can finish on this one.
        clock_.set(QDateTime::currentMSecsSinceEpoch());
        frame_->setClock(clock_);
        frame_->resize(size);
        frame_->show();
        // The view is built once the stored best score and stars have arrived.
        waitFor([&] { return view() && frame_->session().progressLoaded(); });
        QCoreApplication::processEvents();
        clock_.advance(1000);
        return frame_;
    }

    TapGameView* view() const { return frame_ ? static_cast<TapGameView*>(frame_->gameView()) : nullptr; }

    // A frame around a real game's module, shown at 1280 × 720; answers the game's view once it stands.
    QWidget* openGame(const GameModulePtr& module)
    {
        frame_ = new GameScaffold(*container_, module, {}, {}, nullptr, scheduler_);
        return showGame();
    }

    // The same for the challenge of the day `date`, on the test's clock and past the frame's entrance.
    QWidget* openDailyGame(const GameModulePtr& module, const QString& date, qint64 seed)
    {
        frame_ = new GameScaffold(*container_, module, date, seed, nullptr, scheduler_);
        clock_.set(QDateTime::currentMSecsSinceEpoch());
        frame_->setClock(clock_);
        QWidget* view = showGame();
        clock_.advance(1000);
        return view;
    }

    QWidget* showGame()
    {
        frame_->resize(1280, 720);
        frame_->show();
        waitFor([&] { return frame_->gameView() != nullptr; });
        flush();
        return frame_->gameView();
    }

    // Only a hang is bounded: a loaded machine can hold a database write back for seconds.
    static void waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(condition());
    }

    static void flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void click(QWidget* widget, QPointF at = QPointF(-1, -1), Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(widget, nullptr);
        const QPoint point = at.x() < 0 ? widget->rect().center() : at.toPoint();
        QTest::mouseClick(widget, button, Qt::NoModifier, point);
        flush();
    }

    void press(GameScaffold::Control control) { click(frame_->control(control)); }

    QTemporaryDir dir_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AppContainer> container_;
    std::shared_ptr<testing::ManualScheduler> scheduler_ = std::make_shared<testing::ManualScheduler>();
    TapGameCounters counters_;
    std::shared_ptr<TapGameModule> module_;
    GameScaffold* frame_ = nullptr;
    ManualClock clock_;
};

} // namespace tavlorin::fixtures
