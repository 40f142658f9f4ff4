// The achievements branch: the eight achievements with their progress, and a local board of best scores.
#pragma once

#include "core/share/share_payload.h"
#include "core/storage/game_rows.h"
#include "shared/widgets/screen_support.h"

#include <QtCore/QList>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tavlorin {

class CartoonAppBar;

// Every statistics row, best score first; equal scores keep their delivered order (most recent first).
QList<GameStat> leaderboardOrder(QList<GameStat> stats);
// "🥇", "🥈", "🥉", then "#4", "#5", ...
QString rankBadge(int rank);

// The two tabs under the title, with the yellow mark of the selected one.
class AchievementsTabBar : public QWidget {
    Q_OBJECT
public:
    explicit AchievementsTabBar(QWidget* parent = nullptr);
    void setLabels(const QString& achievements, const QString& leaderboard);
    void setCurrent(int index);
    int current() const { return current_; }
    QSize sizeHint() const override { return QSize(320, 48); }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The tab's half of the bar: the first tab at the reading direction's start.
    QRectF tabRect(int index) const;

    QString labels_[2];
    int current_ = 0;
};

// One row of either tab, painted: a round badge, two lines, and at the right a pill or a score.
struct AchievementRowView {
    bool unlocked = false;
    QString title;
    QString subtitle;
    double fraction = -1; // below 0: no progress bar (leaderboard rows)
    QString trailing;
    QString badgeText; // empty: the trophy or lock icon
};

class AchievementRow : public QWidget {
    Q_OBJECT
public:
    AchievementRow(AchievementRowView view, bool dark, QWidget* parent = nullptr);
    const AchievementRowView& view() const { return view_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(200, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AchievementRowView view_;
    bool dark_;
};

class AchievementsScreen : public BranchScreen {
    Q_OBJECT
public:
    explicit AchievementsScreen(AppContainer& container, QWidget* parent = nullptr);

    void refresh() override;
    void setCurrentTab(int index);
    int currentTab() const;
    SharePayload sharePayload() const;

    QList<AchievementRow*> achievementRows() const;
    QList<AchievementRow*> leaderboardRows() const;
    // The centred panel shown when no game has statistics.
    bool showsLeaderboardEmpty() const { return leaderboardEmpty_ != nullptr; }
    // The panel shown in place of the achievements when they could not be read.
    bool showsAchievementsUnavailable() const { return achievementsUnavailable_ != nullptr; }
    QToolButton* shareButton() const { return share_; }
    AchievementsTabBar* tabBar() const { return tabs_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fill(QVBoxLayout* list, const QList<AchievementRowView>& rows);

    CartoonAppBar* bar_;
    QToolButton* share_;
    AchievementsTabBar* tabs_;
    QStackedWidget* pages_;
    QWidget* achievementsList_;
    QWidget* leaderboardList_;
    QWidget* leaderboardEmpty_ = nullptr;
    QWidget* achievementsUnavailable_ = nullptr;
    QPointF pressAt_;
};

} // namespace tavlorin
