// The router: which branch is shown and which game pages stand over the navigation frame.
#pragma once

#include "core/router/app_location.h"

#include <QtCore/QObject>
#include <vector>

namespace tavlorin {

class AppRouter : public QObject {
    Q_OBJECT
public:
    // Starts at the first location for the platform's initial route ("/" on the desktop: "/home").
    explicit AppRouter(std::string_view initialRoute = "/", QObject* parent = nullptr);

    // A branch location switches to that branch and closes every game page; a game location replaces the
    // pages with that one. A location that matches no route shows the not-found page.
    void go(std::string_view location);
    // A game location opens over the current screen, so going back returns to it; a branch location acts
    // as go().
    void push(std::string_view location);
    bool canPop() const { return !pages_.empty(); }
    void pop();

    Branch currentBranch() const { return branch_; }
    // The pages over the frame, bottom to top; each is a game route or a not-found location.
    const std::vector<RouteMatch>& pages() const { return pages_; }
    const std::vector<std::string>& pageLocations() const { return locations_; }

signals:
    void changed();

private:
    Branch branch_ = Branch::home;
    std::vector<RouteMatch> pages_;
    std::vector<std::string> locations_;
};

} // namespace tavlorin
