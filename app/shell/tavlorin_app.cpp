// The root view.
#include "shell/tavlorin_app.h"

#include "shell/heap_policy.h"
#include "shell/storage_notice.h"

#include "core/audio/game_audio.h"
#include "core/remote/web_service.h"
#include "core/theme/app_theme.h"
#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"
#include "shared/frame/game_scaffold.h"
#include "shared/rendering/worker_pool.h"
#include "shared/stage/game_3d_stage.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <map>

namespace tavlorin {

namespace {

    QFontDatabase::WritingSystem writingSystemOf(const l10n::Locale& locale)
    {
        static const std::map<std::string, QFontDatabase::WritingSystem> systems {
            { "ja", QFontDatabase::Japanese }, { "ko", QFontDatabase::Korean }, { "ar", QFontDatabase::Arabic },
            { "he", QFontDatabase::Hebrew }, { "th", QFontDatabase::Thai }, { "hi", QFontDatabase::Devanagari },
            { "el", QFontDatabase::Greek }, { "ru", QFontDatabase::Cyrillic }, { "uk", QFontDatabase::Cyrillic },
            { "vi", QFontDatabase::Vietnamese },
        };
        if (locale.language == "zh")
            return locale.script == "Hant" ? QFontDatabase::TraditionalChinese : QFontDatabase::SimplifiedChinese;
        const auto it = systems.find(locale.language);
        return it == systems.end() ? QFontDatabase::Latin : it->second;
    }

    // The suffix of the CJK families made for the region whose letterforms the language uses ("Noto Sans CJK
    // JP"): one ideograph is drawn differently in Japan, Korea and the two Chinese standards.
    QLatin1String regionSuffixOf(QFontDatabase::WritingSystem system)
    {
        switch (system) {
        case QFontDatabase::Japanese:
            return QLatin1String(" JP");
        case QFontDatabase::Korean:
            return QLatin1String(" KR");
        case QFontDatabase::SimplifiedChinese:
            return QLatin1String(" SC");
        case QFontDatabase::TraditionalChinese:
            return QLatin1String(" TC");
        default:
            return QLatin1String();
        }
    }

    // A sans-serif family among `families`, the one for the writing system's region first, else the first.
    QString plainestFamily(const QStringList& families, QFontDatabase::WritingSystem system)
    {
        const auto plain = [](const QString& family) {
            return family.contains(QLatin1String("Sans")) && !family.contains(QLatin1String("Mono"));
        };
        const QLatin1String region = regionSuffixOf(system);
        if (!region.isEmpty()) {
            for (const QString& family : families) {
                if (plain(family) && family.endsWith(region))
                    return family;
            }
        }
        for (const QString& family : families) {
            if (plain(family))
                return family;
        }
        return families.value(0);
    }

    // The default family followed by one that writes the locale's script and one with emoji, chosen once per
    // writing system. Text finds its glyphs in these before the font matcher walks through every system font,
    // which it would otherwise do for each new font size that meets an emoji or a non-Latin letter.
    QStringList fontFamiliesFor(const l10n::Locale& locale)
    {
        // The family the default font resolves to, not its name: an alias such as "Sans Serif" is no family of
        // the database, and the list would then take digits and blanks from the emoji font, which has them
        // (wide keycap glyphs).
        static const QString primary = QFontInfo(QApplication::font()).family();
        static std::map<QFontDatabase::WritingSystem, QStringList> cache;
        const QFontDatabase::WritingSystem system = writingSystemOf(locale);
        if (const auto it = cache.find(system); it != cache.end())
            return it->second;
        QStringList families { primary };
        if (!QFontDatabase::writingSystems(primary).contains(system)) {
            const QString script = plainestFamily(QFontDatabase::families(system), system);
            if (!script.isEmpty())
                families << script;
        }
        QStringList emoji;
        for (const QString& family : QFontDatabase::families()) {
            if (family.contains(QLatin1String("Emoji"), Qt::CaseInsensitive))
                emoji << family;
        }
        const auto color = std::find_if(emoji.begin(), emoji.end(), [](const QString& f) { return f.contains(QLatin1String("Color")); });
        if (color != emoji.end())
            families << *color;
        else if (!emoji.isEmpty())
            families << emoji.front();
        return cache[system] = families;
    }

} // namespace

std::optional<l10n::Locale> parseLocale(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return std::nullopt;
    const QString normal = code->toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (normal == QLatin1String("zh-hant") || normal == QLatin1String("zh-tw") || normal == QLatin1String("zh-hk")
        || normal == QLatin1String("zh-mo"))
        return l10n::Locale { "zh", "Hant", "" };
    if (normal.startsWith(QLatin1String("zh")))
        return l10n::Locale { "zh", "", "" };
    const std::string language = normal.section(QLatin1Char('-'), 0, 0).toStdString();
    for (const l10n::Locale& supported : l10n::supportedLocales()) {
        if (supported.language == language)
            return l10n::Locale { language, "", "" };
    }
    return std::nullopt;
}

bool themeIsDark(ThemeMode mode, std::optional<bool> systemPrefersDark)
{
    switch (mode) {
    case ThemeMode::dark:
        return true;
    case ThemeMode::light:
        return false;
    case ThemeMode::system:
        break;
    }
    return systemPrefersDark.value_or(false);
}

l10n::Locale systemUiLocale(const QStringList& uiLanguages)
{
    // Without this the resolution would fall back to the first table, which is Arabic, right to left.
    const l10n::Locale english = l10n::Locale::parse("en");
    std::vector<l10n::Locale> locales;
    for (const QString& name : uiLanguages) {
        const QString bare = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        const bool noLanguage = bare.isEmpty() || bare.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0
            || bare.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0;
        locales.push_back(noLanguage ? english : l10n::Locale::parse(bare.toStdString()));
    }
    if (locales.empty())
        locales.push_back(english);
    return l10n::resolveLocale(locales, l10n::supportedLocales());
}

TavlorinApp::TavlorinApp(AppContainer& container, ShellViews views, QWidget* parent)
    : QWidget(parent)
    , container_(container)
    , views_(std::move(views))
    , stack_(new QStackedLayout)
{
    // The storage notice is a strip above the page, which makes room for it, so that it covers no control.
    notice_ = new StorageNotice(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(notice_);
    column->addLayout(stack_, 1);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The screens read the language and theme while they are built, so both are in force first.
    applyPreferences();
    shell_ = new AdaptiveNavShell(
        [this](Branch branch, QWidget* parent) -> QWidget* {
            if (views_.branchScreen)
                return views_.branchScreen(branch, container_, parent);
            auto* placeholder = new QLabel(QString::fromStdString(branchLocation(branch)), parent);
            placeholder->setAlignment(Qt::AlignCenter);
            return placeholder;
        },
        this);
    shell_->navigation()->setServiceHost(QString::fromUtf8(kWebServiceHost.data(), qsizetype(kWebServiceHost.size())));
    stack_->addWidget(shell_);

    connect(&container_.preferences(), &PreferencesNotifier::changed, this, [this] { applyPreferences(); });
    updateNavigation();

    AppRouter& router = container_.router();
    connect(&router, &AppRouter::changed, this, [this] { syncPages(); });
    connect(shell_, &AdaptiveNavShell::branchChanged, this, [this](Branch branch) {
        if (container_.router().currentBranch() != branch)
            container_.router().go(branchLocation(branch));
    });
    connect(shell_, &AdaptiveNavShell::branchReselected, this, [this](Branch branch) { container_.router().go(branchLocation(branch)); });
    connect(&container_, &AppContainer::registryChanged, this, [this] {
        for (GameRoutePage* page : pages_)
            page->setRegistry(container_.gameRegistry());
    });
    syncPages();

    // Above every page, a game's included: a failed save is told where the player is.
    for (const StorageProblem& problem : container_.storageProblems())
        notice_->tell(problem);
    connect(&container_, &AppContainer::storageProblem, notice_, &StorageNotice::tell);
}

// A hint, not a hard minimum: the window asks the window manager for this much, but one that gives less (a
// tiling one, a low screen) must see the screens laid out in the room it gave, not cut at its bottom edge.
QSize TavlorinApp::minimumSizeHint() const { return QWidget::minimumSizeHint().expandedTo(kLeastWindowSize); }

void TavlorinApp::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Once the first frame is on the screen, work that must not hold it back: one background refresh per run
    // (setting up the network, its certificates alone, takes a while), and the pages of the first game's
    // pictures (the window's, the stage's picture of the view and its cache: some four window-sized ones, and
    // one more for the second game, which a first one leaves the heap a little short for), written off this
    // thread now instead of under that game's first frame; the frame's icons; the threads that share the
    // stage's projection, which the first frame that leans would otherwise wait for, and the effects' sparks;
    // and the sounds of taps, merges and wins.
    QWindow* shown = window()->windowHandle();
    if (firstFrameShown_ || !shown || !shown->isExposed())
        return;
    firstFrameShown_ = true;
    QTimer::singleShot(0, this, [this] {
        container_.remoteCatalog().refreshInBackground();
        const QSize pixels = window()->size() * window()->devicePixelRatioF();
        preparePictureMemory(std::size_t(5) * 4 * std::size_t(pixels.width()) * std::size_t(pixels.height()));
        GameScaffold::prepareIcons(this, window()->devicePixelRatioF());
        prepareStageWorkers(window()->devicePixelRatioF());
        workerPool().start([] { GameAudio::prepareEffectSounds(); });
    });
}

GameRoutePage* TavlorinApp::topPage() const { return pages_.empty() ? nullptr : pages_.back(); }

void TavlorinApp::setSystemPrefersDark(std::optional<bool> dark)
{
    systemPrefersDark_ = dark;
    applyPreferences();
}

void TavlorinApp::applyPreferences()
{
    const AppPreferences& preferences = container_.preferences().state();
    const bool dark = themeIsDark(preferences.themeMode, systemPrefersDark_);
    const ThemeData theme = AppTheme::forBrightness(dark);
    applyTheme(this, theme);
    setAutoFillBackground(true);
    container_.setDarkTheme(dark);

    const auto forced = parseLocale(preferences.localeCode);
    if (forced) {
        locale_ = *forced;
    } else {
        locale_ = systemUiLocale(QLocale::system().uiLanguages());
    }
    l10n::setCurrentLocale(locale_);
    const QStringList families = fontFamiliesFor(locale_);
    if (QApplication::font().families() != families) {
        QFont font = QApplication::font();
        font.setFamilies(families);
        QApplication::setFont(font);
    }
    const bool rtl = locale_.canonicalLanguage() == "ar" || locale_.canonicalLanguage() == "he";
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    if (shell_)
        updateNavigation();
}

void TavlorinApp::updateNavigation()
{
    shell_->navigation()->setDark(container_.isDarkTheme());
    const l10n::AppLocalizations& t = l10n::AppLocalizations::of();
    shell_->navigation()->setDestinations({
        NavDestination { QStringLiteral("round/home"), QStringLiteral("outlined/home"), l10n::toQString(t.navHome()) },
        NavDestination { QStringLiteral("round/grid_view"), QStringLiteral("outlined/grid_view"), l10n::toQString(t.navAllGames()) },
        NavDestination { QStringLiteral("round/favorite"), QStringLiteral("round/favorite_border"), l10n::toQString(t.navFavorites()) },
        NavDestination { QStringLiteral("round/emoji_events"), QStringLiteral("outlined/emoji_events"), l10n::toQString(t.navAchievements()) },
        NavDestination { QStringLiteral("round/settings"), QStringLiteral("outlined/settings"), l10n::toQString(t.navSettings()) },
    });
}

void TavlorinApp::syncPages()
{
    AppRouter& router = container_.router();
    shell_->showBranch(router.currentBranch());
    const auto& matches = router.pages();
    // Pages that are no longer on the router's stack go; deleted later, since a page's own button may be
    // what popped it.
    while (pages_.size() > matches.size() || (!pages_.empty() && !(pages_.back()->args() == matches[pages_.size() - 1].game))) {
        GameRoutePage* page = pages_.back();
        pages_.pop_back();
        stack_->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    for (std::size_t i = pages_.size(); i < matches.size(); ++i) {
        auto* page = new GameRoutePage(matches[i].game, views_.gameFrame, this);
        page->setDark(container_.isDarkTheme());
        page->setBackHandler([this] { container_.router().pop(); }, true);
        page->setRegistry(container_.gameRegistry());
        pages_.push_back(page);
        stack_->addWidget(page);
    }
    stack_->setCurrentWidget(pages_.empty() ? static_cast<QWidget*>(shell_) : pages_.back());
    if (!pages_.empty() && pages_.back()->frame())
        pages_.back()->frame()->setFocus();
}

} // namespace tavlorin
