// The application's container as the benchmarks that open games use it: a real database and preference
// store in a folder of their own, English texts, and a web service that is never reached.
#pragma once

#include "core/providers/app_container.h"
#include "l10n/app_localizations.h"
#include "shared/rendering/worker_pool.h"
#include "shell/game_catalog.h"
#include "shell/heap_policy.h"
#include "shell/shell_views.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <memory>

namespace tavlorin::bench {

struct BenchContainer {
    QTemporaryDir dir;
    KeyValueStore store { dir.filePath(QStringLiteral("prefs.ini")) };
    AppContainer container { &store, nullptr, options(dir) };

    // The program has drawn its home screen before any game opens, which loaded the fonts and filled the
    // glyph and icon caches; a game opened first in a cold process would pay for that alone. The root view
    // is shown at 1280 × 720 for half a second (its first paint and entrance), painted once more (on a busy
    // machine half a second may pass before its first paint), and hidden once what it leaves for after its
    // first frame (the pages of the first game's pictures on the worker pool, the frame's icons one an
    // event-loop turn) is done, as a player's first click finds it.
    void drawHomeScreen()
    {
        home_ = std::make_unique<TavlorinApp>(container, applicationShellViews(container));
        home_->resize(1280, 720);
        home_->show();
        const auto settle = [](int ms) {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < ms)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        };
        settle(500);
        home_->repaint();
        settle(200);
        workerPool().waitForDone(5000);
        home_->hide();
    }

    static ContainerOptions options(const QTemporaryDir& dir)
    {
        l10n::setCurrentLocale(l10n::Locale::parse("en"));
        ContainerOptions options;
        options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.databasePath = dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
        options.catalogSources = defaultCatalogSources;
        return options;
    }

private:
    std::unique_ptr<TavlorinApp> home_;
};

// Offscreen unless the caller chose a platform, with the program's heap and thread policies.
inline void prepareProcess()
{
    keepPictureBuffersOnHeap();
    limitPaintThreads();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Deletes a window and lets the events it left behind (deferred deletes among them) run.
inline void closeAndSettle(QWidget* window)
{
    delete window;
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace tavlorin::bench
