// What the branch screens share: the texts of the locale in force, the category badges, the page they stand
// on, their app-bar buttons, the share sheet, random launches and the snack bar.
#pragma once

#include "core/registry/game_module.h"
#include "core/share/share_payload.h"
#include "l10n/app_localizations.h"

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>
#include <string_view>
#include <vector>

class QLabel;
class QToolButton;

namespace tavlorin {

class AppContainer;

// ---- texts -------------------------------------------------------------------------------------------

inline const l10n::AppLocalizations& uiTexts() { return l10n::AppLocalizations::of(); }
QString uiText(std::string_view text);
// A text key held in data, through the locale's resolution (an unknown key shows as itself).
QString resolveText(const QString& key);
l10n::Locale currentUiLocale();
// ShareCopy.sheetTitle of the locale in force: the tooltip of every share button.
QString shareSheetTitle();

// ---- categories --------------------------------------------------------------------------------------

struct CategoryBadge {
    std::string_view emoji;
    QRgb headerColor;
};
const CategoryBadge& categoryBadge(GameCategory category);
QString categoryEmoji(GameCategory category);
QString categoryLabel(GameCategory category);
// The tile header's colour; the dark theme blends it 72 % of the way towards the page ink.
QColor categoryHeaderColor(GameCategory category, bool dark);

// ---- actions -----------------------------------------------------------------------------------------

// The share sheet over the window of `context`, with the container's messenger, locale and theme.
void openSharePoster(QWidget* context, AppContainer& container, SharePayload payload);
// The application page's poster (home and settings): "<n> 3D Games", "30 Levels", "Zero Ads".
SharePayload appPageSharePayload(int gameCount);
// Pushes the game route of one of `games`, drawn uniformly by an unseeded generator; false when empty.
bool launchRandomGame(AppContainer& container, const std::vector<GameModulePtr>& games);
// Pushes "/g/<id>" over the current screen.
void openGame(AppContainer& container, const QString& gameId);

// A short message at the bottom of the window of `context`, gone after `durationMs`.
QLabel* showSnackBar(QWidget* context, const QString& text, int durationMs = 4000);

// ---- widgets -----------------------------------------------------------------------------------------

// A white icon action of an app bar, with a tooltip and the pointing hand.
QToolButton* appBarIconButton(const QString& icon, const QString& tooltip, std::function<void()> onTap,
    QWidget* parent = nullptr);

// A label that never reads its text as markup (titles and ids come from outside).
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);

// The line over a screen's tiles that says the statistics could not be read, so tiles without a best score
// are not taken for progress lost; `showProgressUnavailable` keeps it in the language and ink of the moment.
QLabel* progressUnavailableLabel(QWidget* parent = nullptr);
void showProgressUnavailable(QLabel* label, AppContainer& container, const QColor& ink);

// Sets a label's text colour through its palette. A style sheet would do the same at the price of a style of
// the label's own, re-polished whenever it moves in the widget tree.
void setLabelColor(QLabel* label, const QColor& color);

// The base of the five branch screens: the polka-dot page under everything, a redraw when the theme or
// the locale changes. A new locale arrives as QEvent::LanguageChange, which reaches every tile too; the
// screen sends it to itself when a preference change has switched the locale in force.
class BranchScreen : public QWidget {
    Q_OBJECT
public:
    AppContainer& container() const { return container_; }
    bool isDark() const { return dark_; }
    // Derives everything shown from the container's values again.
    virtual void refresh() = 0;

    // Shown over the whole screen while the registry cannot be built; null while it can.
    QWidget* registryErrorCover() const { return registryCover_; }

protected:
    BranchScreen(AppContainer& container, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Called with the new theme before refresh().
    virtual void themeChanged() { }
    // The container's watched values changed. Shown, or never shown yet, the screen takes them now
    // (`takeLiveData`); hidden under a game or another screen, once it shows again: a game's result would
    // otherwise rebuild every screen beneath it within the game's own frames.
    void liveDataChanged();
    // What the screen derives from the container's watched values; all of it by default.
    virtual void takeLiveData() { refresh(); }

private:
    void syncRegistryCover();

    bool shownOnce_ = false;
    bool liveDataWaiting_ = false;

    AppContainer& container_;
    QWidget* registryCover_ = nullptr;
    bool dark_;
    std::string locale_;
    QPixmap background_;
};

} // namespace tavlorin
