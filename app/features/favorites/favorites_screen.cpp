// The favourites branch.
#include "features/favorites/favorites_screen.h"

#include "core/providers/app_container.h"
#include "core/router/app_location.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/game_grid.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tavlorin {
namespace {

    // The red heart in its pink circle.
    class HeartBadge : public QWidget {
    public:
        // The dark flag is read once, to pick the circle's fill, so a theme change needs a new
        // badge; buildEmptyState makes one on each call.
        HeartBadge(bool dark, QWidget* parent = nullptr)
            : QWidget(parent)
            , dark_(dark)
        {
            setFixedSize(76, 76);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The 72-pixel circle is inset by one pixel inside the fixed 76 by 76 square, leaving
            // room for its 2.2-pixel outline.
            paintCartoonShape(p, { QRectF(1, 1, 72, 72), pillRadius, QColor::fromRgba(dark_ ? 0xFF334155 : 0xFFFCE7F3), 2.2,
                                     QColor::fromRgba(ink::frame), 0, QColor() });
            // The 40-pixel icon at offset 17 has its centre at 17 + 20 = 37, the same as the
            // circle's centre at 1 + 36, so the heart sits in the middle.
            paintMaterialIcon(p, QRectF(17, 17, 40, 40), QStringLiteral("round/favorite"), QColor::fromRgba(0xFFEF4444));
        }

    private:
        bool dark_;
    };

} // namespace

// Builds the app bar above a stack that holds either the game grid or the empty-state holder, then
// fills both through refresh.
FavoritesScreen::FavoritesScreen(AppContainer& container, QWidget* parent)
    : BranchScreen(container, parent)
{
    share_ = appBarIconButton(QStringLiteral("round/share"), QString(),
        [this] { openSharePoster(this, this->container(), sharePayload()); });
    bar_ = new CartoonAppBar(QString(), false, { share_ });
    gridView_ = new GameGridView(container);
    emptyHolder_ = new QWidget;
    // The holder gets an empty vertical layout now because buildEmptyState casts
    // emptyHolder_->layout() to QVBoxLayout and would fail on a holder without one.
    new QVBoxLayout(emptyHolder_);
    stack_ = new QStackedWidget;
    stack_->addWidget(gridView_);
    stack_->addWidget(emptyHolder_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar_);
    column->addWidget(stack_, 1);

    // A registry change rebuilds the whole screen, while live-data changes go through
    // BranchScreen's own liveDataChanged handling.
    connect(&container, &AppContainer::registryChanged, this, [this] { refresh(); });
    connect(&container, &AppContainer::liveDataChanged, this, &FavoritesScreen::liveDataChanged);
    refresh();
}

GameGrid* FavoritesScreen::grid() const { return gridView_->grid(); }

bool FavoritesScreen::showsEmptyState() const { return stack_->currentWidget() == emptyHolder_; }

QString FavoritesScreen::title() const { return QStringLiteral("❤️ ") + uiText(uiTexts().navFavorites()); }

void FavoritesScreen::refresh()
{
    bar_->setTitle(title());
    share_->setToolTip(shareSheetTitle());
    // The set is read even when loading failed; the state is checked further down, only to choose
    // the empty-state message.
    const QSet<QString>& ids = container().favoriteIds().value();
    favorites_.clear();
    QSet<QString> registered;
    // Walking the registry rather than the favourite ids keeps registration order and silently
    // drops ids that name no registered game; with no registry the list stays empty.
    if (auto registry = container().gameRegistry()) {
        for (const GameModulePtr& module : registry->all()) {
            const QString id = module->metadata().id;
            registered.insert(id);
            if (ids.contains(id))
                favorites_.push_back(module);
        }
    }
    // Tiles for games that are no longer registered are released before the new list is set, so
    // the grid drops them instead of reusing them.
    grid()->releaseTilesNotIn(registered);
    grid()->setGames(gridGames(favorites_, statsById(container().allStats().value())));
    // The empty state is rebuilt on every refresh that finds no favourites, so its texts and
    // colours are current each time it is shown.
    if (favorites_.empty()) {
        // No favourites read is not the same as none marked: the player is told which it is.
        buildEmptyState(container().favoriteIds().state() == LiveValue<QSet<QString>>::State::failed
                ? uiText(uiTexts().progressCouldNotLoad())
                : uiText(uiTexts().favoritesEmpty()));
        stack_->setCurrentWidget(emptyHolder_);
    } else {
        stack_->setCurrentWidget(gridView_);
    }
}

void FavoritesScreen::buildEmptyState(const QString& message)
{
    // Made again on each drawing, so its texts and colours follow the locale and the theme.
    auto* layout = static_cast<QVBoxLayout*>(emptyHolder_->layout());
    // Deleting a layout item frees only the item, not its widget, so the old panel is removed
    // separately through deleteLater.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    if (empty_)
        empty_->deleteLater();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A new badge each time, so its fill follows the current theme.
    column->addWidget(new HeartBadge(isDark()), 0, Qt::AlignHCenter);
    column->addSpacing(14);
    QLabel* text = plainLabel(message);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(cartoonFont(15, QFont::ExtraBold));
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(isDark() ? "#f1f5f9" : "#1e293b"));
    column->addWidget(text);
    column->addSpacing(18);
    auto* browse = new CartoonPillButton(uiText(uiTexts().navAllGames()),
        [this] { container().router().go(branchLocation(Branch::catalog)); },
        CartoonPillButton::Options { .icon = QIcon(materialIcon(QStringLiteral("round/grid_view"), 18, Qt::black, 2.0)) });
    column->addWidget(browse, 0, Qt::AlignHCenter);
    // browse_ now points at the new button; the old one goes away with the old panel.
    browse_ = browse;

    SurfaceStyle style;
    style.radius = 20;
    style.borderWidth = 2.4;
    style.depth = 4;
    style.padding = QMarginsF(28, 28, 28, 28);
    auto* panel = new CartoonSurface(content, style, isDark());
    panel->setMaximumWidth(460);
    empty_ = panel;
    // The stretches above and below centre the panel vertically, and the panel is capped at 460
    // pixels wide.
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(panel, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

SharePayload FavoritesScreen::sharePayload() const
{
    // The locale only chooses the link; the texts come from the current UI strings.
    const l10n::Locale locale = currentUiLocale();
    SharePayload payload;
    payload.contentType = ShareContentType::favorites;
    // The count follows the title, so three favourites read as the title followed by " (3)".
    payload.title = (title() + QStringLiteral(" (%1)").arg(favorites_.size())).toStdString();
    QStringList firstTitles;
    // The first four names go into the subtitle and the first eight into itemTitles; with ten
    // favourites the subtitle joins four names with " · " and itemTitles holds eight.
    for (std::size_t i = 0; i < favorites_.size(); ++i) {
        const QString name = resolveText(favorites_[i]->metadata().titleKey);
        if (i < 4)
            firstTitles << name;
        if (i < 8)
            payload.itemTitles.push_back(name.toStdString());
    }
    // With no favourites the subtitle falls back to the empty-state text rather than an empty
    // join.
    payload.subtitle = favorites_.empty() ? std::string(uiTexts().favoritesEmpty()) : firstTitles.join(QStringLiteral(" · ")).toStdString();
    payload.link = SharePayload::seoUrlForLocale(locale);
    payload.gradientColors = { 0xFFEC4899, 0xFF8B5CF6 };
    payload.highlights = { "❤️ " + std::to_string(favorites_.size()), "500 3D Games" };
    payload.isNewBest = false;
    return payload;
}

} // namespace tavlorin
