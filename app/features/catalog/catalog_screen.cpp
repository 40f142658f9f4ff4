// The catalogue branch.
#include "features/catalog/catalog_screen.h"

#include "core/providers/app_container.h"
#include "core/share/share_copy.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/game_grid.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tavlorin {
namespace {

    // The pill's outline width, used both when painting and when sizeHint reserves room for it.
    constexpr double kPillBorder = 2.2;
    // The height reserved below the pill for its shadow.
    constexpr double kPillShadow = 3;
    QFont pillFont() { return cartoonFont(13, QFont::Black); }

} // namespace

// ---- category pill -----------------------------------------------------------------------------------

CategoryPill::CategoryPill(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , onTap_(std::move(onTap))
    , driver_(this, [this] { return selection_.isRunning(driver_.now()); })
{
    // The pill keeps a fixed size from sizeHint, so it does not stretch inside the scrolling row.
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CategoryPill::setLabel(const QString& label)
{
    // An unchanged label returns early and skips the relayout that updateGeometry would trigger.
    if (label == label_)
        return;
    label_ = label;
    updateGeometry();
    update();
}

void CategoryPill::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    // The selection animation heads towards 1 or 0 starting from now. kick wakes the driver, which
    // keeps repainting for as long as the animation reports it is running.
    selection_.setTarget(selected ? 1 : 0, driver_.now());
    driver_.kick();
}

void CategoryPill::setDark(bool dark)
{
    dark_ = dark;
    update();
}

QSize CategoryPill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    // Width is the text width plus 14 padding and the border on each side. For example, 80 pixels
    // of text gives 112.4, rounded up to 113.
    return QSize(int(std::ceil(metrics.horizontalAdvance(label_) + 2 * (14 + kPillBorder))),
        int(std::ceil(metrics.height() + 2 * (6 + kPillBorder) + kPillShadow)));
}

void CategoryPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // k runs from 0 (idle) to 1 (selected). It blends the fill from white or dark slate to yellow,
    // blends the text colour, and grows the shadow depth from 2 to 3.
    const double k = selection_.value(driver_.now());
    const QColor idle = QColor::fromRgba(dark_ ? 0xFF1E293B : 0xFFFFFFFF);
    const QColor fill = lerpColor(idle, QColor::fromRgba(0xFFFACC15), k);
    const QColor text = lerpColor(QColor::fromRgba(dark_ ? 0xFFF1F5F9 : ink::frame), QColor::fromRgba(ink::frame), k);
    const double depth = 2 + k;
    const QRectF shape(0, 0, width(), height() - kPillShadow);
    paintCartoonShape(p, { shape, pillRadius, fill, kPillBorder, QColor::fromRgba(ink::frame), depth, QColor::fromRgba(ink::frame) });
    p.setFont(pillFont());
    p.setPen(text);
    p.drawText(shape, Qt::AlignCenter, label_);
}

void CategoryPill::mouseReleaseEvent(QMouseEvent* event)
{
    // The tap fires only if the release lands inside the pill, so dragging off it before letting
    // go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

// ---- screen ------------------------------------------------------------------------------------------

CatalogScreen::CatalogScreen(AppContainer& container, QWidget* parent)
    : BranchScreen(container, parent)
{
    auto* dice = new CartoonPillButton(QStringLiteral("🎲"), [this] { launchRandom(); }, CartoonPillButton::Options { .compact = true });
    share_ = appBarIconButton(QStringLiteral("round/share"), QString(),
        [this] { openSharePoster(this, this->container(), sharePayload()); });
    bar_ = new CartoonAppBar(QString(), false, { dice, share_ });

    search_ = new QLineEdit;
    search_->addAction(QIcon(materialIcon(QStringLiteral("round/search"), 20, QColor::fromRgba(0xFF64748B), 2.0)),
        QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(false);
    // Each keystroke stores the query and filters again at once.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text;
        applyFilter();
    });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 12, 16, 0);
    searchRow->addWidget(search_);

    auto* pillsHolder = new QWidget;
    auto* pills = new QHBoxLayout(pillsHolder);
    pills->setContentsMargins(16, 0, 16, 0);
    pills->setSpacing(8);
    allPill_ = new CategoryPill([this] { selectCategory(std::nullopt); });
    pills->addWidget(allPill_, 0, Qt::AlignVCenter);
    // Every category gets a pill in the same order as allValues, hidden until refresh finds at
    // least one game in that category.
    for (GameCategory category : allValues<GameCategory>()) {
        auto* pill = new CategoryPill([this, category] { selectCategory(category); });
        pill->hide();
        categoryPills_[std::size_t(category)] = pill;
        pills->addWidget(pill, 0, Qt::AlignVCenter);
    }
    pills->addStretch(1);
    auto* pillRow = new QScrollArea;
    pillRow->setWidget(pillsHolder);
    pillRow->setWidgetResizable(true);
    // The row scrolls sideways when the pills overflow, but shows no scroll bars.
    pillRow->setFixedHeight(46);
    pillRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pillRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(pillRow);

    progressUnavailable_ = progressUnavailableLabel();
    progressUnavailable_->setContentsMargins(16, 0, 16, 4);

    gridView_ = new GameGridView(container);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar_);
    column->addLayout(searchRow);
    column->addSpacing(4);
    column->addWidget(pillRow);
    column->addSpacing(8);
    column->addWidget(progressUnavailable_);
    column->addWidget(gridView_, 1);

    connect(&container, &AppContainer::registryChanged, this, [this] { refresh(); });
    connect(&container, &AppContainer::liveDataChanged, this, &CatalogScreen::liveDataChanged);
    // Stats are read before the first refresh so the first applyFilter already has them for the
    // grid.
    readStats();
    refresh();
}

GameGrid* CatalogScreen::grid() const { return gridView_->grid(); }

CategoryPill* CatalogScreen::pill(std::optional<GameCategory> category) const
{
    return category ? categoryPills_[std::size_t(*category)] : allPill_;
}

QString CatalogScreen::title() const
{
    // With no registry, the count shown is 0.
    return uiText(uiTexts().navAllGames()) + QStringLiteral(" (%1)").arg(registry_ ? registry_->count() : 0);
}

void CatalogScreen::readStats()
{
    stats_ = statsById(container().allStats().value());
    showProgressUnavailable(progressUnavailable_, container(), QColor::fromRgba(isDark() ? 0xFFF1F5F9 : ink::frame));
}

void CatalogScreen::refresh()
{
    registry_ = container().gameRegistry();
    const int total = registry_ ? registry_->count() : 0;
    bar_->setTitle(title());
    share_->setToolTip(shareSheetTitle());
    search_->setPlaceholderText(uiText(uiTexts().catalogSearchHint()));
    showProgressUnavailable(progressUnavailable_, container(), QColor::fromRgba(isDark() ? 0xFFF1F5F9 : ink::frame));
    allPill_->setLabel(QStringLiteral("🎮 ") + uiText(uiTexts().catalogAllCategories()) + QStringLiteral(" (%1)").arg(total));
    allPill_->setDark(isDark());
    // The counts are indexed by the category's integer value, one slot per category value.
    std::array<int, 10> counts {};
    if (registry_)
        for (const GameModulePtr& module : registry_->all())
            ++counts[std::size_t(module->metadata().category)];
    for (GameCategory category : allValues<GameCategory>()) {
        CategoryPill* pill = categoryPills_[std::size_t(category)];
        const int count = counts[std::size_t(category)];
        pill->setLabel(categoryEmoji(category) + QLatin1Char(' ') + categoryLabel(category) + QStringLiteral(" (%1)").arg(count));
        pill->setDark(isDark());
        pill->setVisible(count > 0);
    }
    QSet<QString> ids;
    if (registry_)
        for (const GameModulePtr& module : registry_->all())
            ids.insert(module->metadata().id);
    // Tiles for games no longer in the registry are released before the grid is refilled.
    grid()->releaseTilesNotIn(ids);
    applyFilter();
}

void CatalogScreen::selectCategory(std::optional<GameCategory> category)
{
    category_ = category;
    applyFilter();
}

void CatalogScreen::applyFilter()
{
    // Exactly one pill is selected: the "all" pill when no category is chosen, otherwise the
    // matching category pill.
    allPill_->setSelected(!category_);
    for (GameCategory category : allValues<GameCategory>())
        categoryPills_[std::size_t(category)]->setSelected(category_ == category);
    // Results depend on both the search text and the chosen category. With no registry they are
    // empty, and launchRandom then has nothing to choose from.
    results_ = registry_ ? registry_->search(query_, resolveText, category_) : std::vector<GameModulePtr> {};
    grid()->setGames(gridGames(results_, stats_));
}

void CatalogScreen::launchRandom() { launchRandomGame(container(), results_); }

SharePayload CatalogScreen::sharePayload() const
{
    const l10n::Locale locale = currentUiLocale();
    SharePayload payload;
    payload.contentType = ShareContentType::page;
    if (category_) {
        // With a category chosen, the title uses the filtered result count, not the category's
        // total.
        payload.title = (categoryEmoji(*category_) + QLatin1Char(' ') + categoryLabel(*category_)
            + QStringLiteral(" (%1)").arg(results_.size()))
                            .toStdString();
    } else {
        payload.title = title().toStdString();
    }
    payload.subtitle = std::string(ShareCopy::of(locale).tagline);
    // The link carries the category's enum name when a category is chosen, otherwise only the
    // locale.
    payload.link = category_ ? SharePayload::seoUrlForLocale(locale, enumName(*category_)) : SharePayload::seoUrlForLocale(locale);
    payload.gradientColors = { 0xFF6366F1, 0xFF06B6D4 };
    payload.highlights = { std::to_string(results_.size()) + " 3D Games", "30 Levels", "Zero Ads" };
    // Lists up to the first eight of the current results.
    for (std::size_t i = 0; i < results_.size() && i < 8; ++i)
        payload.itemTitles.push_back(resolveText(results_[i]->metadata().titleKey).toStdString());
    payload.isNewBest = false;
    return payload;
}

} // namespace tavlorin
