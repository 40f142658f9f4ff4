// The navigation frame around the five branch screens: a wide or compact side rail, or a bottom bar.
#pragma once

#include "core/router/app_location.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>
#include <array>
#include <functional>

class QStackedWidget;

namespace tavlorin {

struct NavDestination {
    QString activeIcon;
    QString icon;
    QString label;
};

enum class NavLayout { wideRail, compactRail, bottomBar };

// 1000 and wider: wide rail; from 720: compact rail; below: bottom bar.
NavLayout navLayoutForWidth(int width);
inline constexpr int kWideRailWidth = 228;
inline constexpr int kCompactRailWidth = 88;
inline constexpr int kBottomBarHeight = 72;

// Paints the rail or the bar and reports taps on a destination.
class NavigationBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBarWidget(QWidget* parent = nullptr);
    void setLayoutKind(NavLayout layout);
    void setDestinations(std::array<NavDestination, kBranchCount> destinations);
    void setSelected(int index);
    void setDark(bool dark);
    void setServiceHost(const QString& host);
    int selected() const { return selected_; }
    bool selectionAnimating() const { return selection_.state() == QAbstractAnimation::Running; }
    // The rectangle of destination i, for tests and hit testing.
    QRectF destinationRect(int index) const;
    // Destination i's label as the bottom bar or the compact rail draws it: in the bar at the largest size
    // from 12 down to 10 pixels that holds it on one line, else on two lines at the largest size that holds
    // those; in the compact rail on one line from 10 down to 8 pixels.
    struct DestinationLabel {
        QFont font;
        QStringList lines;
    };
    DestinationLabel destinationLabel(int index) const;
    QSize sizeHint() const override;

signals:
    void destinationTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int indexAt(QPointF point) const;
    void paintRail(QPainter& painter);
    void paintBar(QPainter& painter);

    NavLayout layout_ = NavLayout::wideRail;
    std::array<NavDestination, kBranchCount> destinations_;
    int selected_ = 0;
    int previous_ = 0;
    bool dark_ = false;
    QString serviceHost_;
    QVariantAnimation selection_;
};

// Holds the branch screens (each made on first show and then kept) beside or above the navigation.
class AdaptiveNavShell : public QWidget {
    Q_OBJECT
public:
    // A screen is made inside the widget given, so it is styled once as it is built, not again when moved in.
    using BranchFactory = std::function<QWidget*(Branch, QWidget* parent)>;
    explicit AdaptiveNavShell(BranchFactory factory, QWidget* parent = nullptr);

    void showBranch(Branch branch);
    Branch currentBranch() const { return current_; }
    QWidget* branchWidget(Branch branch) const { return branches_[static_cast<int>(branch)]; }
    NavigationBarWidget* navigation() const { return navigation_; }
    NavLayout layoutKind() const { return layout_; }

signals:
    // Tapping the branch already shown asks it to return to its own first location.
    void branchReselected(Branch branch);
    void branchChanged(Branch branch);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    BranchFactory factory_;
    std::array<QWidget*, kBranchCount> branches_ {};
    QStackedWidget* stack_;
    NavigationBarWidget* navigation_;
    Branch current_ = Branch::home;
    NavLayout layout_ = NavLayout::wideRail;
};

} // namespace tavlorin
