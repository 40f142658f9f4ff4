// The achievements branch.
#include "features/achievements/achievements_screen.h"

#include "core/achievements/achievements.h"
#include "core/providers/app_container.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/game_grid.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlorin {
namespace {

    constexpr QRgb kYellow = 0xFFFACC15;
    constexpr QRgb kGreen = 0xFF22C55E;
    constexpr QRgb kOrange = 0xFFF97316;
    // The smallest horizontal drag, in pixels, that mouseReleaseEvent counts as a tab swipe.
    constexpr int kSwipe = 60;

    QScrollArea* listPage(QWidget* list)
    {
        auto* scroll = new QScrollArea;
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        makeTransparent(scroll);
        // The column layout is installed on the list widget here. refresh casts list->layout() to
        // QVBoxLayout and relies on that.
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(16, 14, 16, 20);
        column->setSpacing(12);
        return scroll;
    }

    // The panel of the leaderboard's empty state.
    class EmptyBoard : public QWidget {
    public:
        EmptyBoard(const QString& text, bool dark)
            : text_(text)
            , dark_(dark)
        {
            // Leaves enough height for the icon, which spans 28 to 92 from the top, plus the
            // wrapped text below it.
            setMinimumHeight(200);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The bottom 4 pixels are kept free for the panel's drop shadow, whose depth is also
            // 4.
            const QRectF panel = QRectF(rect()).adjusted(0, 0, 0, -4);
            paintCartoonShape(p, { panel, 20, QColor::fromRgba(dark_ ? 0xFF1E293B : 0xFFFFFFFF), 2.4, QColor::fromRgba(ink::frame), 4,
                                     QColor::fromRgba(ink::frame) });
            paintMaterialIcon(p, QRectF(panel.center().x() - 32, panel.top() + 28, 64, 64), QStringLiteral("round/leaderboard"),
                QColor::fromRgba(dark_ ? kYellow : 0xFF4F46E5));
            p.setFont(cartoonFont(15, QFont::ExtraBold));
            p.setPen(QColor::fromRgba(dark_ ? 0xFFF1F5F9 : ink::frame));
            // The text starts 104 pixels from the top, 12 pixels below the icon's bottom edge at
            // 92.
            p.drawText(panel.adjusted(24, 104, -24, -16), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text_);
        }

    private:
        QString text_;
        bool dark_;
    };

} // namespace

QList<GameStat> leaderboardOrder(QList<GameStat> stats)
{
    // Sorts highest best score first. stable_sort keeps tied entries in their incoming order; a
    // plain sort would shuffle them.
    std::stable_sort(stats.begin(), stats.end(), [](const GameStat& a, const GameStat& b) { return a.bestScore > b.bestScore; });
    return stats;
}

QString rankBadge(int rank)
{
    switch (rank) {
    case 1:
        return QStringLiteral("🥇");
    case 2:
        return QStringLiteral("🥈");
    case 3:
        return QStringLiteral("🥉");
    default:
        // Ranks from 4 upward start with '#'. AchievementRow checks for that prefix to draw the
        // badge at 14 points instead of the 22 used for the medal emoji.
        return QStringLiteral("#%1").arg(rank);
    }
}

// ---- tab bar -----------------------------------------------------------------------------------------

AchievementsTabBar::AchievementsTabBar(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(48);
}

void AchievementsTabBar::setLabels(const QString& achievements, const QString& leaderboard)
{
    labels_[0] = achievements;
    labels_[1] = leaderboard;
    update();
}

void AchievementsTabBar::setCurrent(int index)
{
    current_ = index;
    update();
}

QRectF AchievementsTabBar::tabRect(int index) const
{
    const double half = width() / 2.0;
    // In right-to-left layouts the slots swap. With a width of 320, tab 0 covers x 160–320 and tab
    // 1 covers x 0–160.
    const int slot = layoutDirection() == Qt::RightToLeft ? 1 - index : index;
    return QRectF(slot * half, 0, half, height());
}

void AchievementsTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const char* icons[] = { "round/emoji_events", "round/leaderboard" };
    const QFont font = cartoonFont(14, QFont::Black);
    const QFontMetricsF metrics(font);
    constexpr double icon = 20, gap = 6;
    for (int i = 0; i < 2; ++i) {
        const QRectF tab = tabRect(i);
        const QColor color = i == current_ ? QColor::fromRgba(kYellow) : QColor(Qt::white);
        // Room for the label is the tab width minus 24 padding, the icon and the gap. A 160-wide
        // tab leaves 110; longer labels are elided to fit.
        const double room = std::max(0.0, tab.width() - 24 - icon - gap);
        const QString label = metrics.elidedText(labels_[i], Qt::ElideRight, room);
        const double textWidth = metrics.horizontalAdvance(label);
        // Icon then label in the reading direction, the pair centred in the tab.
        const double start = tab.left() + (tab.width() - textWidth - icon - gap) / 2;
        const double iconX = rtl ? start + textWidth + gap : start;
        const double textX = rtl ? start : start + icon + gap;
        paintMaterialIcon(p, QRectF(iconX, 13, icon, icon), QString::fromLatin1(icons[i]), color);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(textX, 0, textWidth + 2, height() - 4), Qt::AlignVCenter | Qt::AlignHCenter, label);
        if (i == current_)
            p.fillRect(QRectF(tab.left() + 16, height() - 3.5, tab.width() - 32, 3.5), QColor::fromRgba(kYellow));
    }
}

void AchievementsTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The hit test uses only the release position, so a press elsewhere and a release on a tab
    // still switches tabs. A release outside both halves emits nothing.
    for (int i = 0; i < 2; ++i)
        if (tabRect(i).contains(event->position()))
            emit tapped(i);
}

// ---- row ---------------------------------------------------------------------------------------------

AchievementRow::AchievementRow(AchievementRowView view, bool dark, QWidget* parent)
    : QWidget(parent)
    , view_(std::move(view))
    , dark_(dark)
{
}

// Rows with a progress bar (fraction 0 or more) are 92 high. Leaderboard rows, with no bar, are
// 72.
QSize AchievementRow::sizeHint() const { return QSize(400, view_.fraction >= 0 ? 92 : 72); }

void AchievementRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor inkColor = QColor::fromRgba(ink::frame);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The bottom 3 pixels are left for the panel's shadow depth of 3.
    const QRectF panel(0, 0, width(), height() - 3);
    const QColor fill = QColor::fromRgba(dark_ ? 0xFF1E293B : (view_.unlocked ? 0xFFFEF9C3 : 0xFFFFFFFF));
    paintCartoonShape(p, { panel, 18, fill, 2.2, inkColor, 3, inkColor });

    // Badge.
    const double badgeSize = 46;
    // The badge sits 14 pixels in from the leading edge: the left in left-to-right layouts, the
    // right in right-to-left ones.
    const QRectF badge(rtl ? panel.right() - 14 - badgeSize : panel.left() + 14, panel.center().y() - badgeSize / 2, badgeSize, badgeSize);
    const bool yellow = view_.unlocked;
    paintCartoonShape(p, { badge, pillRadius, QColor::fromRgba(yellow ? kYellow : (dark_ ? 0xFF334155 : 0xFFE2E8F0)), 2, inkColor, 0, QColor() });
    if (view_.badgeText.isEmpty()) {
        paintMaterialIcon(p, badge.adjusted(11, 11, -11, -11), view_.unlocked ? QStringLiteral("round/emoji_events") : QStringLiteral("outlined/lock"),
            view_.unlocked ? inkColor : QColor::fromRgba(dark_ ? 0xFFCBD5E1 : 0xFF64748B));
    } else {
        p.setFont(cartoonFont(view_.badgeText.startsWith(QLatin1Char('#')) ? 14 : 22, QFont::Black));
        p.setPen(QColor::fromRgba(dark_ && !yellow ? 0xFFF1F5F9 : ink::frame));
        p.drawText(badge, Qt::AlignCenter, view_.badgeText);
    }

    // Trailing pill or score.
    const QFont trailingFont = cartoonFont(13, QFont::Black);
    const QFontMetricsF trailingMetrics(trailingFont);
    // The trailing box is the text width plus 22 when it holds a pill, or plus 4 for a bare orange
    // score.
    const double trailingWidth = trailingMetrics.horizontalAdvance(view_.trailing) + (view_.fraction >= 0 ? 22 : 4);
    const QRectF trailing(rtl ? panel.left() + 14 : panel.right() - 14 - trailingWidth, panel.center().y() - 14, trailingWidth, 28);
    p.setFont(trailingFont);
    if (view_.fraction >= 0) {
        const QColor pill = view_.unlocked ? QColor::fromRgba(kGreen) : QColor::fromRgba(dark_ ? 0xFF334155 : 0xFFF1F5F9);
        paintCartoonShape(p, { trailing, pillRadius, pill, 2, inkColor, 0, QColor() });
        p.setPen(view_.unlocked ? QColor(Qt::white) : QColor::fromRgba(dark_ ? 0xFFF1F5F9 : ink::frame));
    } else {
        p.setPen(QColor::fromRgba(kOrange));
    }
    p.drawText(trailing, Qt::AlignCenter, view_.trailing);

    // Texts and bar between badge and trailing.
    const double textLeft = rtl ? trailing.right() + 12 : badge.right() + 12;
    const double textRight = rtl ? badge.left() - 12 : trailing.left() - 12;
    // The text column lies between the badge and the trailing box, with 12 pixels of gap on each
    // side. It is clamped at 0 so narrow rows get an empty elision width rather than a negative
    // one.
    const double textWidth = std::max(0.0, textRight - textLeft);
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QFont titleFont = cartoonFont(15, QFont::Black), subFont = cartoonFont(12, QFont::DemiBold);
    const double top = view_.fraction >= 0 ? panel.top() + 12 : panel.top() + 14;
    p.setFont(titleFont);
    p.setPen(QColor::fromRgba(dark_ ? 0xFFFFFFFF : ink::dark));
    p.drawText(QRectF(textLeft, top, textWidth, 20), align, QFontMetricsF(titleFont).elidedText(view_.title, Qt::ElideRight, textWidth));
    p.setFont(subFont);
    p.setPen(QColor::fromRgba(dark_ ? 0xFFCBD5E1 : 0xFF475569));
    p.drawText(QRectF(textLeft, top + 22, textWidth, 18), align, QFontMetricsF(subFont).elidedText(view_.subtitle, Qt::ElideRight, textWidth));
    if (view_.fraction >= 0) {
        const QRectF bar(textLeft, top + 46, textWidth, 9);
        paintCartoonShape(p, { bar, pillRadius, QColor::fromRgba(dark_ ? 0xFF334155 : 0xFFE2E8F0), 1.4, inkColor, 0, QColor() });
        if (view_.fraction > 0) {
            // The filled part is at least as wide as the bar is tall, so small progress still
            // shows as a round dot. For example, fraction 0.02 on a 200-wide bar gives 4, which is
            // raised to 9.
            const double w = std::max(bar.height(), bar.width() * std::clamp(view_.fraction, 0.0, 1.0));
            // In right-to-left layouts the bar fills from the right edge.
            const QRectF filled(rtl ? bar.right() - w : bar.left(), bar.top(), w, bar.height());
            paintCartoonShape(p, { filled, pillRadius, QColor::fromRgba(view_.unlocked ? kGreen : kOrange), 1.4, inkColor, 0, QColor() });
        }
    }
}

// ---- screen ------------------------------------------------------------------------------------------

AchievementsScreen::AchievementsScreen(AppContainer& container, QWidget* parent)
    : BranchScreen(container, parent)
{
    // The share action builds its payload when tapped, not when the button is made, so the poster
    // reflects the stats at that moment.
    share_ = appBarIconButton(QStringLiteral("round/share"), QString(),
        [this] { openSharePoster(this, this->container(), sharePayload()); });
    tabs_ = new AchievementsTabBar;
    bar_ = new CartoonAppBar(QString(), false, { share_ }, tabs_);
    connect(tabs_, &AchievementsTabBar::tapped, this, &AchievementsScreen::setCurrentTab);

    achievementsList_ = new QWidget;
    leaderboardList_ = new QWidget;
    pages_ = new QStackedWidget;
    pages_->addWidget(listPage(achievementsList_));
    pages_->addWidget(listPage(leaderboardList_));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar_);
    column->addWidget(pages_, 1);

    // Registry changes rebuild both tabs, and the first refresh call fills them before the screen
    // is shown.
    connect(&container, &AppContainer::registryChanged, this, [this] { refresh(); });
    connect(&container, &AppContainer::liveDataChanged, this, &AchievementsScreen::liveDataChanged);
    refresh();
}

void AchievementsScreen::setCurrentTab(int index)
{
    pages_->setCurrentIndex(index);
    tabs_->setCurrent(index);
}

int AchievementsScreen::currentTab() const { return pages_->currentIndex(); }

void AchievementsScreen::fill(QVBoxLayout* list, const QList<AchievementRowView>& rows)
{
    // Empties the layout of rows, any empty-state panel and the old stretch, deleting their
    // widgets. This is why refresh must reset its panel pointers after each fill.
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AchievementRowView& row : rows)
        list->addWidget(new AchievementRow(row, isDark()));
    // The trailing stretch keeps rows packed at the top when they are shorter than the page.
    list->addStretch(1);
}

void AchievementsScreen::refresh()
{
    const l10n::AppLocalizations& t = uiTexts();
    bar_->setTitle(QStringLiteral("🏆 ") + uiText(t.achievementsTitle()));
    share_->setToolTip(shareSheetTitle());
    tabs_->setLabels(uiText(t.achievementsTab()), uiText(t.leaderboardTab()));

    // A failed read is told as such: rows of zeros would tell the player their progress is gone.
    const bool achievementsFailed = container().achievements().state() == LiveValue<QList<Achievement>>::State::failed;
    const bool statsFailed = container().allStats().state() == LiveValue<QList<GameStat>>::State::failed;
    QHash<QString, Achievement> stored;
    for (const Achievement& a : container().achievements().value())
        stored.insert(a.achievementId, a);
    QList<AchievementRowView> rows;
    // After a failed read, the loop runs over an empty span, so the tab shows only the unavailable
    // panel and no rows.
    for (const AchievementDefinition& definition : (achievementsFailed ? std::span<const AchievementDefinition> {} : achievementDefinitions())) {
        const auto it = stored.constFind(uiText(definition.id));
        const qint64 progress = it == stored.cend() ? 0 : it->progress;
        AchievementRowView row;
        row.unlocked = it != stored.cend() && it->unlockedAt.has_value();
        row.title = resolveText(uiText(definition.titleKey));
        row.subtitle = resolveText(uiText(definition.descKey));
        // For example, progress 3 with target 10 gives fraction 0.3 and trailing "3/10". Progress
        // past the target still clamps to a full bar.
        row.fraction = std::clamp(double(progress) / double(definition.target), 0.0, 1.0);
        row.trailing = row.unlocked ? uiText(t.achievementsUnlocked()) : QStringLiteral("%1/%2").arg(progress).arg(definition.target);
        rows << row;
    }
    auto* achievementList = static_cast<QVBoxLayout*>(achievementsList_->layout());
    fill(achievementList, rows);
    // The previous panel was deleted by fill, so the pointer is cleared before a new panel may
    // replace it.
    achievementsUnavailable_ = nullptr;
    if (achievementsFailed) {
        achievementsUnavailable_ = new EmptyBoard(uiText(t.progressCouldNotLoad()), isDark());
        achievementList->insertWidget(0, achievementsUnavailable_);
    }

    const auto registry = container().gameRegistry();
    const QList<GameStat> board = leaderboardOrder(container().allStats().value());
    auto* list = static_cast<QVBoxLayout*>(leaderboardList_->layout());
    rows.clear();
    int rank = 0;
    for (const GameStat& stat : board) {
        ++rank;
        const GameModulePtr module = registry ? registry->byId(stat.gameId) : nullptr;
        AchievementRowView row;
        // The top three ranks use the unlocked look (yellow badge, and a pale yellow panel in
        // light mode). Leaderboard rows keep fraction -1, so they draw a plain score instead of a
        // pill.
        row.unlocked = rank <= 3;
        row.badgeText = rankBadge(rank);
        // Stats for a game missing from the registry, or with no registry at all, fall back to the
        // raw game id as the title.
        row.title = module ? resolveText(module->metadata().titleKey) : stat.gameId;
        row.subtitle = QStringLiteral("%1 • %2").arg(stat.playCount).arg(stat.winCount);
        row.trailing = QStringLiteral("🏆 %1").arg(stat.bestScore);
        rows << row;
    }
    fill(list, rows);
    leaderboardEmpty_ = nullptr;
    if (board.isEmpty()) {
        // An empty board after a failed read says the progress could not load, not that no games
        // have been played.
        leaderboardEmpty_ = new EmptyBoard(uiText(statsFailed ? t.progressCouldNotLoad() : t.leaderboardEmpty()), isDark());
        list->insertWidget(0, leaderboardEmpty_);
    }
}

QList<AchievementRow*> AchievementsScreen::achievementRows() const
{
    // Only direct AchievementRow children are returned. Rows become children of the list widget
    // when the layout adds them, and EmptyBoard is not an AchievementRow, so the panel is never
    // included.
    return achievementsList_->findChildren<AchievementRow*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<AchievementRow*> AchievementsScreen::leaderboardRows() const
{
    return leaderboardList_->findChildren<AchievementRow*>(QString(), Qt::FindDirectChildrenOnly);
}

SharePayload AchievementsScreen::sharePayload() const
{
    const l10n::AppLocalizations& t = uiTexts();
    int unlocked = 0;
    for (const Achievement& a : container().achievements().value())
        if (a.unlockedAt)
            ++unlocked;
    const QList<GameStat>& stats = container().allStats().value();
    qint64 plays = 0;
    for (const GameStat& s : stats)
        plays += s.playCount;
    const QList<GameStat> board = leaderboardOrder(stats);
    const auto registry = container().gameRegistry();

    SharePayload payload;
    payload.contentType = ShareContentType::achievements;
    payload.title = "🏆 " + std::string(t.achievementsTitle());
    payload.subtitle = QStringLiteral("%1 / 8 · %2").arg(unlocked).arg(plays).toStdString();
    payload.link = SharePayload::seoUrlForLocale(currentUiLocale());
    payload.gradientColors = { 0xFFF59E0B, 0xFFEF4444 };
    // A score is set only when the top best score is at least 1. Larger values are capped at the
    // int maximum so the narrowing cast cannot wrap.
    if (!board.isEmpty() && board.front().bestScore >= 1)
        payload.score = int(std::min<qint64>(board.front().bestScore, std::numeric_limits<int>::max()));
    payload.highlights = { QStringLiteral("🏆 %1/8").arg(unlocked).toStdString(), QStringLiteral("🎮 %1").arg(plays).toStdString() };
    // At most the six best games are listed on the poster, each as its name followed by its best
    // score.
    for (int i = 0; i < board.size() && i < 6; ++i) {
        const GameModulePtr module = registry ? registry->byId(board[i].gameId) : nullptr;
        const QString name = module ? resolveText(module->metadata().titleKey) : board[i].gameId;
        payload.itemTitles.push_back((name + QStringLiteral(" · %1").arg(board[i].bestScore)).toStdString());
    }
    payload.isNewBest = false;
    return payload;
}

void AchievementsScreen::mousePressEvent(QMouseEvent* event) { pressAt_ = event->position(); }

void AchievementsScreen::mouseReleaseEvent(QMouseEvent* event)
{
    // A sideways swipe changes the tab.
    const QPointF moved = event->position() - pressAt_;
    // The drag must be at least 60 pixels sideways and at least twice its vertical travel. For
    // example, (-80, 30) counts as a swipe, but (-80, 50) does not, since 80 is less than 100.
    if (std::abs(moved.x()) < kSwipe || std::abs(moved.x()) < 2 * std::abs(moved.y()))
        return;
    // The leaderboard lies towards the reading direction's end, so the finger pulls it in from there.
    const bool towardsEnd = layoutDirection() == Qt::RightToLeft ? moved.x() > 0 : moved.x() < 0;
    setCurrentTab(towardsEnd ? 1 : 0);
}

} // namespace tavlorin
