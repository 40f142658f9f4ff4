// What the branch screens share.
#include "shared/widgets/screen_support.h"

#include "core/providers/app_container.h"
#include "core/random/seeded_random.h"
#include "core/router/app_location.h"
#include "core/share/share_copy.h"
#include "l10n/qt_text.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/share/share_poster_widget.h"
#include "shared/share/share_sheet.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/cover_layer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <array>

namespace tavlorin {

QString uiText(std::string_view text) { return l10n::toQString(text); }

// The key goes through std::string because the localisation lookup takes standard strings.
QString resolveText(const QString& key) { return uiText(uiTexts().resolveKey(key.toStdString())); }

// The locale is parsed from the name the texts themselves report, so it matches the texts in
// force.
l10n::Locale currentUiLocale() { return l10n::Locale::parse(uiTexts().localeName()); }

QString shareSheetTitle() { return uiText(ShareCopy::of(currentUiLocale()).sheetTitle); }

namespace {

    // The table is sized by the count of GameCategory values and indexed by each value's number,
    // so the included entries must follow the enum's order.
    constexpr std::array<CategoryBadge, EnumNames<GameCategory>::values.size()> kBadges { {
#include "category_badges.inc"
    } };

} // namespace

// std::array::at throws std::out_of_range for a category beyond the table instead of reading past
// it.
const CategoryBadge& categoryBadge(GameCategory category) { return kBadges.at(static_cast<std::size_t>(category)); }

QString categoryEmoji(GameCategory category) { return uiText(categoryBadge(category).emoji); }

// The label is looked up by the enum's name, not its number.
QString categoryLabel(GameCategory category) { return uiText(uiTexts().categoryLabel(enumName(category))); }

QColor categoryHeaderColor(GameCategory category, bool dark)
{
    const QColor header = QColor::fromRgba(categoryBadge(category).headerColor);
    return dark ? lerpColor(header, QColor::fromRgba(0xFF0F172A), 0.72) : header;
}

void openSharePoster(QWidget* context, AppContainer& container, SharePayload payload)
{
    showSharePosterSheet(context, std::move(payload),
        ShareSheetOptions { container.messenger(), currentUiLocale(), container.isDarkTheme() });
}

SharePayload appPageSharePayload(int gameCount)
{
    const l10n::Locale locale = currentUiLocale();
    SharePayload payload;
    payload.contentType = ShareContentType::page;
    payload.title = "Tavlorin";
    payload.subtitle = std::string(ShareCopy::of(locale).tagline);
    // Both the link and the tagline follow the locale in force at the call.
    payload.link = SharePayload::seoUrlForLocale(locale);
    payload.gradientColors = { 0xFF6366F1, 0xFFEC4899 };
    // Only the first highlight varies, with the count passed in. The other two are fixed English
    // strings whatever the locale.
    payload.highlights = { std::to_string(gameCount) + " 3D Games", "30 Levels", "Zero Ads" };
    return payload;
}

void openGame(AppContainer& container, const QString& gameId)
{
    container.router().push(gameLocation(gameId.toStdString()));
}

bool launchRandomGame(AppContainer& container, const std::vector<GameModulePtr>& games)
{
    // An empty list returns before any draw, so nextInt is never asked for an index into nothing.
    if (games.empty())
        return false;
    SeededRandom random;
    // The drawn index selects a module, and its id goes through openGame like a tapped tile.
    openGame(container, games[std::size_t(random.nextInt(int(games.size())))]->metadata().id);
    return true;
}

QLabel* showSnackBar(QWidget* context, const QString& text, int durationMs)
{
    // A null context, or one without a window, shows nothing and returns null.
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // Earlier bars that are direct children of the window are scheduled for deletion, so a new
    // message replaces the old one instead of stacking over it.
    for (QLabel* old : window->findChildren<QLabel*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* bar = plainLabel(text, window);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setStyleSheet(QStringLiteral("QLabel { background: #1e293b; color: white; border: 2px solid #facc15;"
                                      " border-radius: 14px; padding: 10px 18px; font-weight: 800; }"));
    bar->setFont(cartoonFont(14, QFont::ExtraBold));
    bar->adjustSize();
    // The width is capped 16 pixels short of each window edge. In a 300-pixel window a 400-pixel
    // bar becomes 268 wide at x 16, and it sits 24 pixels above the bottom.
    const int width = std::min(bar->width(), window->width() - 32);
    bar->setGeometry((window->width() - width) / 2, window->height() - bar->height() - 24, width, bar->height());
    bar->show();
    bar->raise();
    // The timer's context is the bar, so a bar already deleted because of a newer message drops
    // its own pending callback.
    QTimer::singleShot(durationMs, bar, [bar] { bar->deleteLater(); });
    return bar;
}

namespace {

    // Paints itself instead of taking a style sheet: a widget style sheet re-polishes the button and
    // costs more than the whole button at start-up.
    class AppBarIconButton final : public QToolButton {
    public:
        using QToolButton::QToolButton;

        // The icon gets 10 pixels on each side: 24 becomes a 44-pixel square.
        QSize sizeHint() const override { return iconSize() + QSize(2 * kPadding, 2 * kPadding); }
        // The minimum equals the hint, so layouts never squeeze the button below its hover shape.
        QSize minimumSizeHint() const override { return sizeHint(); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // The translucent fill shows only while the button is enabled and under the pointer. A
            // radius of 20 in a 44-pixel square draws it as a near-circle.
            if (isEnabled() && underMouse()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(255, 255, 255, 40));
                painter.drawRoundedRect(QRectF(rect()), kHoverRadius, kHoverRadius);
            }
            // alignedRect centres the icon with the layout direction taken into account. A
            // disabled button paints the icon's Disabled mode.
            icon().paint(&painter, QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, iconSize(), rect()),
                Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        }

    private:
        static constexpr int kPadding = 10;
        static constexpr qreal kHoverRadius = 20;
    };

} // namespace

QToolButton* appBarIconButton(const QString& icon, const QString& tooltip, std::function<void()> onTap, QWidget* parent)
{
    auto* button = new AppBarIconButton(parent);
    button->setIcon(QIcon(materialIcon(icon, 24, Qt::white, 2.0)));
    button->setIconSize(QSize(24, 24));
    // Auto-raise makes the button follow the pointer, for the hover circle.
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    // onTap is moved into the slot, and an empty function makes a click do nothing.
    QObject::connect(button, &QToolButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* progressUnavailableLabel(QWidget* parent)
{
    QLabel* label = plainLabel(QString(), parent);
    label->setWordWrap(true);
    label->setFont(cartoonFont(14, QFont::ExtraBold));
    // The label starts hidden; showProgressUnavailable decides its visibility.
    label->hide();
    return label;
}

void showProgressUnavailable(QLabel* label, AppContainer& container, const QColor& ink)
{
    // The text and ink are set on every call, so calling again after a locale or theme change
    // updates them.
    label->setText(uiText(uiTexts().progressCouldNotLoad()));
    setLabelColor(label, ink);
    // The label is visible only in the failed state, not while the statistics are still loading.
    label->setVisible(container.allStats().state() == LiveValue<QList<GameStat>>::State::failed);
}

void setLabelColor(QLabel* label, const QColor& color)
{
    // The label's own palette is copied and only WindowText is changed.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

namespace {

    // What a screen shows instead of itself when the game list cannot be built: the registry's own error,
    // a fault of the build that no player can mend, over the whole screen so nothing half-drawn shows.
    class RegistryErrorCover : public CoverLayer {
    public:
        explicit RegistryErrorCover(QWidget* screen)
            : CoverLayer(screen)
        {
            setObjectName(QStringLiteral("registryErrorCover"));
            // paintEvent fills every pixel, so Qt need not paint what lies beneath the cover.
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
        void show(const QString& error, bool dark)
        {
            // The error also becomes the accessible name, so assistive tools read the same text.
            setAccessibleName(error);
            error_ = error;
            dark_ = dark;
            showOnTop();
            update();
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            // Only the background follows the theme. The text is always white, word-wrapped and
            // inset 24 pixels.
            painter.fillRect(rect(), dark_ ? QColor(0x3b, 0x0d, 0x0c) : QColor(0xb3, 0x26, 0x1e));
            painter.setPen(Qt::white);
            QFont font = painter.font();
            font.setPixelSize(16);
            painter.setFont(font);
            painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, error_);
        }

    private:
        QString error_;
        bool dark_ = false;
    };

} // namespace

BranchScreen::BranchScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , container_(container)
    , dark_(container.isDarkTheme())
    , locale_(uiTexts().localeName())
{
    // Queued: the root view sets the new locale in its own handler of the same change.
    connect(
        &container.preferences(), &PreferencesNotifier::changed, this,
        [this] {
            // locale_ holds the name from the last LanguageChange, so a preference change that
            // leaves the locale as it was sends nothing.
            if (uiTexts().localeName() == locale_)
                return;
            QEvent languageChange(QEvent::LanguageChange);
            // The event reaches changeEvent, which records the new name and calls refresh.
            QCoreApplication::sendEvent(this, &languageChange);
        },
        Qt::QueuedConnection);
    connect(&container, &AppContainer::darkThemeChanged, this, [this](bool dark) {
        // A repeat of the current theme is ignored.
        if (dark == dark_)
            return;
        dark_ = dark;
        // Clearing the cached picture makes paintEvent redraw the dots in the new theme.
        background_ = QPixmap();
        themeChanged();
        refresh();
        // The cover is shown again so its colours follow the new dark_.
        syncRegistryCover();
        update();
    });
    // A registry change can raise or lower the cover.
    connect(&container, &AppContainer::registryChanged, this, [this] { syncRegistryCover(); });
}

void BranchScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Marked before taking data, so from now on a hidden screen defers its updates.
    shownOnce_ = true;
    // However many changes arrived while hidden, the data is taken once, on showing.
    if (liveDataWaiting_) {
        liveDataWaiting_ = false;
        takeLiveData();
    }
    syncRegistryCover();
}

void BranchScreen::liveDataChanged()
{
    // Until the first show, changes are taken at once, so the screen is filled before it first
    // appears.
    if (shownOnce_ && !isVisible()) {
        liveDataWaiting_ = true;
        return;
    }
    takeLiveData();
}

void BranchScreen::syncRegistryCover()
{
    // The cover rises only when there is no registry and the error text is not empty; a missing
    // registry with an empty error leaves it down.
    const bool failed = !container_.gameRegistry() && !container_.registryError().isEmpty();
    if (!failed) {
        if (registryCover_)
            registryCover_->hide();
        return;
    }
    if (!registryCover_)
        registryCover_ = new RegistryErrorCover(this);
    // registryCover_ is stored as a QWidget*, and the only object ever assigned to it is a
    // RegistryErrorCover.
    static_cast<RegistryErrorCover*>(registryCover_)->show(container_.registryError(), dark_);
}

void BranchScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Where the grid tiles, drawing it into the exposed part costs less than a picture of the whole screen
    // would: at 1280 x 720 that is 3 MB of new memory, written on the first frame, for every screen visited.
    // Only a fractional scale, where the dots are drawn one by one, keeps the picture.
    if (polkaBackgroundTiles(painter)) {
        // While the dots are tiled, the cached picture is released so it holds no memory.
        background_ = QPixmap();
        paintPolkaBackground(painter, size(), dark_);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The picture is redrawn only when the size in device pixels changes. For example, 1280 x 720
    // at ratio 1.5 needs 1920 x 1080.
    if (background_.size() != size() * ratio) {
        background_ = QPixmap(size() * ratio);
        background_.setDevicePixelRatio(ratio);
        // This painter ends with the block, before the pixmap is drawn.
        QPainter picture(&background_);
        paintPolkaBackground(picture, size(), dark_);
    }
    painter.drawPixmap(0, 0, background_);
}

void BranchScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Recording the new name here is what stops the preference handler from sending the event
        // again.
        locale_ = uiTexts().localeName();
        refresh();
    }
}

} // namespace tavlorin
