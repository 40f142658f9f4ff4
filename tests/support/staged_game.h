// A catalogue game opened in the real frame over a real database, its stage at rest, for input as the
// window delivers it: what the all-games checks, the stage play cases and the fit cases share.
#pragma once

#include "core/providers/app_container.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/rendering/animation.h"
#include "shell/game_catalog.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include "qt_test_app.h"
#include "stage_input.h"

namespace tavlorin::stagetest {

// Polls the event loop until `condition` holds or five seconds pass (a view is built on a queued call);
// answers whether it holds.
inline bool waitFor(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// The program's container over preferences and a database in a temporary folder, in English, with the web
// service out of reach. A suite keeps one for all its cases, as the program keeps one for all its games.
class TempContainer {
public:
    TempContainer()
    {
        fixtures::ensureQtApp();
        l10n::setCurrentLocale(l10n::Locale::parse("en"));
        store_ = std::make_unique<KeyValueStore>(dir_.filePath(QStringLiteral("prefs.ini")));
        ContainerOptions options;
        options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.databasePath = dir_.filePath(QStringLiteral("tavlorin_db.sqlite"));
        options.catalogSources = defaultCatalogSources;
        container_ = std::make_unique<AppContainer>(store_.get(), nullptr, options);
    }

    AppContainer& container() { return *container_; }
    KeyValueStore& store() { return *store_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AppContainer> container_;
};

// The game `id` in the frame, shown at `size` on a hand clock (and on `scheduler` when given, else on Qt's
// timers), its stage's entrance over; a game that deals from a seed deals from `seed` when given (as a daily
// challenge's route gives one), so a case meets the same deal on every run. Closing waits until the visit's
// session has finished its storage steps, which need the container.
class StagedGame {
public:
    StagedGame(AppContainer& container, const QString& id, QSize size = { 1280, 720 },
        std::shared_ptr<SessionScheduler> scheduler = {}, std::optional<qint64> seed = std::nullopt)
    {
        const GameModulePtr module = container.gameRegistry()->byId(id);
        if (!module)
            throw std::invalid_argument("no game " + id.toStdString());
        frame_ = new GameScaffold(container, module, std::nullopt, seed, nullptr, std::move(scheduler));
        // The frame's stage began its entrance on the system clock; the hand clock goes on from there.
        clock_.set(QDateTime::currentMSecsSinceEpoch());
        frame_->setClock(clock_);
        frame_->resize(size);
        frame_->show();
        frame_->activateWindow();
        // A player types into a window that has the keyboard: on a real X server that comes a moment after the
        // window shows, and keys sent before it reach no widget of the game. A window that never gets it fails
        // the tests' own key checks.
        static_cast<void>(QTest::qWaitForWindowActive(frame_));
        // Only a hang is bounded: a loaded machine can hold the view's queued build back for seconds.
        // A frame that never builds one leaves the tests' own view checks to fail.
        waitFor([&] { return frame_->gameView() != nullptr; }, 60000);
        input_ = std::make_unique<StageInput>(*frame_->stage());
        follow();
    }
    ~StagedGame()
    {
        std::weak_ptr<GameSessionController> session = frame_->session().weak_from_this();
        delete frame_;
        waitFor([&] { return session.expired(); }, 60000);
    }
    StagedGame(const StagedGame&) = delete;
    StagedGame& operator=(const StagedGame&) = delete;

    // The entrance, a press's lean and the effects all over.
    void rest()
    {
        clock_.advance(3000);
        frame_->stage()->advanceFrame();
        StageInput::flush();
    }
    // After the frame replaced its view (a restart, another difficulty): input aims at the new one, with
    // the stage at rest again.
    void follow()
    {
        input_->setGameView(frame_->gameView());
        rest();
    }

    GameScaffold& frame() { return *frame_; }
    GameSessionController& session() { return frame_->session(); }
    QWidget* view() { return frame_->gameView(); }
    template <class View> View* viewAs() { return dynamic_cast<View*>(view()); }
    Game3DStage& stage() { return *frame_->stage(); }
    StageInput& input() { return *input_; }
    ManualClock& clock() { return clock_; }

private:
    ManualClock clock_;
    GameScaffold* frame_;
    std::unique_ptr<StageInput> input_;
};

} // namespace tavlorin::stagetest
