// The application's container as the benchmarks that open games use it: a real database and preference
// store in a folder of their own, English texts, and a web service that is never reached.
#pragma once

#include "core/providers/app_container.h"
#include "l10n/app_localizations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

namespace tavlorin::bench {

struct BenchContainer {
    QTemporaryDir dir;
    KeyValueStore store { dir.filePath(QStringLiteral("prefs.ini")) };
    AppContainer container { &store, nullptr, options(dir) };

    static ContainerOptions options(const QTemporaryDir& dir)
    {
        l10n::setCurrentLocale(l10n::Locale::parse("en"));
        ContainerOptions options;
        options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.databasePath = dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
        return options;
    }
};

// Offscreen unless the caller chose a platform.
inline void preferOffscreen()
{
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
