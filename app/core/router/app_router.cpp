// The router.
#include "core/router/app_router.h"

namespace tavlorin {

AppRouter::AppRouter(std::string_view initialRoute, QObject* parent)
    : QObject(parent)
{
    // This emits changed before any listener can have connected, so the starting state has to be
    // read from the getters.
    go(firstLocation(initialRoute));
}

void AppRouter::go(std::string_view location)
{
    const RouteMatch match = matchLocation(location);
    // Both stacks are cleared together and kept the same length; a not-found location becomes the
    // one page.
    pages_.clear();
    locations_.clear();
    if (match.kind == RouteMatch::Kind::branch) {
        branch_ = match.branch;
    } else {
        pages_.push_back(match);
        locations_.emplace_back(location);
    }
    emit changed();
}

void AppRouter::push(std::string_view location)
{
    const RouteMatch match = matchLocation(location);
    if (match.kind == RouteMatch::Kind::branch) {
        go(location);
        return;
    }
    pages_.push_back(match);
    locations_.emplace_back(location);
    emit changed();
}

void AppRouter::pop()
{
    // With no page open, nothing happens and nothing is emitted; the branch itself is never
    // popped.
    if (pages_.empty())
        return;
    pages_.pop_back();
    locations_.pop_back();
    emit changed();
}

} // namespace tavlorin
