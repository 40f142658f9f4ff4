// The root view: theme and language from the preferences, the navigation frame, and game pages over it.
#pragma once

#include "core/providers/app_container.h"
#include "l10n/locale.h"
#include "shell/adaptive_nav_shell.h"
#include "shell/game_route_page.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <optional>

class QStackedLayout;

namespace tavlorin {

class StorageNotice;

// The locale to force for a stored code, or none to follow the system.
std::optional<l10n::Locale> parseLocale(const std::optional<QString>& code);

// The supported locale that follows the system's list of interface languages (best first). The "C" and
// "POSIX" locales name no language and follow English, as does an empty list.
l10n::Locale systemUiLocale(const QStringList& uiLanguages);

// Whether the theme in force is dark for a theme mode and the system's preference (none: unknown, light).
bool themeIsDark(ThemeMode mode, std::optional<bool> systemPrefersDark);

// The least size the screens are laid out for; the main window asks for at least this much room for them.
inline constexpr QSize kLeastWindowSize { 420, 640 };

struct ShellViews {
    // A branch screen; a plain placeholder when null.
    std::function<QWidget*(Branch, AppContainer&, QWidget* parent)> branchScreen;
    // The game frame for a module on a game route.
    GameRoutePage::FrameFactory gameFrame;
};

class TavlorinApp : public QWidget {
    Q_OBJECT
public:
    TavlorinApp(AppContainer& container, ShellViews views, QWidget* parent = nullptr);

    AdaptiveNavShell* navShell() const { return shell_; }
    // The game page on top, or null while the navigation frame shows.
    GameRoutePage* topPage() const;
    // The locale in force after the last preferences change.
    const l10n::Locale& locale() const { return locale_; }
    // The system's dark preference as the host reports it.
    void setSystemPrefersDark(std::optional<bool> dark);
    // The banner that tells of storage problems, hidden when there is nothing to tell.
    StorageNotice* storageNotice() const { return notice_; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPreferences();
    void syncPages();
    // The rail's or bar's brightness and labels for the theme and language in force.
    void updateNavigation();

    AppContainer& container_;
    ShellViews views_;
    QStackedLayout* stack_;
    AdaptiveNavShell* shell_ = nullptr;
    StorageNotice* notice_ = nullptr;
    std::vector<GameRoutePage*> pages_;
    l10n::Locale locale_;
    std::optional<bool> systemPrefersDark_;
    bool firstFrameShown_ = false;
};

} // namespace tavlorin
