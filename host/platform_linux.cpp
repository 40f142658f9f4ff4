// Linux counterparts of the host's platform calls.
#include "host_rules.h"
#include "platform.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtDBus/QDBusConnection>
#include <QtGui/QGuiApplication>
#include <xcb/xcb.h>

namespace host::platform {

void prepareConsole() { }
void initializeCom() { }
void uninitializeCom() { }

void prepareAccessibility()
{
    // Qt's accessibility bridge connects to the session bus when the first label gets its text, long before
    // the window shows, and waits for the connection there (where no bus runs, libdbus even starts one
    // through dbus-launch). Made on a pool thread while the window and the application are built, the
    // connection is ready when the bridge asks; the application object waits for the pool when it ends.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

std::optional<std::vector<std::string>> nativeArguments() { return std::nullopt; }

// Qt places and scales the window under X11 and Wayland; the window manager draws the frame.
void placeOuterFrame(std::uintptr_t, PixelRect) { }

void querySystemPrefersDark(std::function<void(std::optional<bool>)> done)
{
    // The desktop's colour-scheme setting; where gsettings is missing the system has no opinion. The
    // helper process runs while the program starts, never in its way.
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) {
        done(std::nullopt);
        return;
    }
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process, [process, done](int exitCode, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && exitCode == 0;
        done(ok ? darkFromColorScheme(process->readAllStandardOutput().toStdString()) : std::nullopt);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        done(std::nullopt);
        process->deleteLater();
    });
    process->start(gsettings, { QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme") });
}

void applyTitleBarTheme(std::uintptr_t nativeWindow, bool dark)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !nativeWindow)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_GTK_THEME_VARIANT";
    auto cookie = xcb_intern_atom(connection, 0, sizeof(name) - 1, name);
    auto* atomReply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!atomReply)
        return;
    auto utf8Cookie = xcb_intern_atom(connection, 0, 11, "UTF8_STRING");
    auto* utf8Reply = xcb_intern_atom_reply(connection, utf8Cookie, nullptr);
    if (utf8Reply) {
        const char* variant = dark ? "dark" : "light";
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(nativeWindow), atomReply->atom,
            utf8Reply->atom, 8, static_cast<uint32_t>(std::char_traits<char>::length(variant)), variant);
        xcb_flush(connection);
        free(utf8Reply);
    }
    free(atomReply);
}

} // namespace host::platform
