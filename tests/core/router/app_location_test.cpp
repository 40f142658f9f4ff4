// Locations: the seven routes, daily parameters, not-found, and ids that must not change a location.
#include "core/router/app_location.h"

#include <gtest/gtest.h>

using namespace tavlorin;

// Each row gives a location and the kind it must match. The branch is compared only for branch
// rows and the game arguments only for game rows. The rows show several rules: a trailing slash is
// accepted, "/play/" matches like "/g/", a seed that is not a number leaves the date set and the
// seed empty, a negative seed is kept, and an escaped id is decoded. An empty id or an extra path
// segment is not found.
TEST(AppLocation, MatchesBranchesAndGameRoutes)
{
    struct Case {
        const char* location;
        RouteMatch::Kind kind;
        Branch branch;
        GameRouteArgs game;
    } cases[] = {
        { "/home", RouteMatch::Kind::branch, Branch::home, {} },
        { "/catalog", RouteMatch::Kind::branch, Branch::catalog, {} },
        { "/favorites/", RouteMatch::Kind::branch, Branch::favorites, {} },
        { "/achievements", RouteMatch::Kind::branch, Branch::achievements, {} },
        { "/settings", RouteMatch::Kind::branch, Branch::settings, {} },
        { "/g/sudoku", RouteMatch::Kind::game, Branch::home, { "sudoku", {}, {} } },
        { "/play/sudoku", RouteMatch::Kind::game, Branch::home, { "sudoku", {}, {} } },
        { "/g/sudoku?dailyDate=2025-03-05&dailySeed=675213734", RouteMatch::Kind::game, Branch::home,
            { "sudoku", "2025-03-05", 675213734 } },
        { "/g/sudoku?dailyDate=2025-03-05&dailySeed=12ab", RouteMatch::Kind::game, Branch::home,
            { "sudoku", "2025-03-05", std::nullopt } },
        { "/g/sudoku?dailySeed=-7", RouteMatch::Kind::game, Branch::home, { "sudoku", std::nullopt, -7 } },
        { "/g/a%2Fb%3Fc", RouteMatch::Kind::game, Branch::home, { "a/b?c", {}, {} } },
        { "/g/", RouteMatch::Kind::notFound, Branch::home, {} },
        { "/g/a/b", RouteMatch::Kind::notFound, Branch::home, {} },
        { "/", RouteMatch::Kind::notFound, Branch::home, {} },
        { "/nowhere", RouteMatch::Kind::notFound, Branch::home, {} },
    };
    for (const auto& c : cases) {
        const RouteMatch match = matchLocation(c.location);
        EXPECT_EQ(match.kind, c.kind) << c.location;
        // Rows of other kinds carry default branch and game values that are never compared.
        if (c.kind == RouteMatch::Kind::branch) {
            EXPECT_EQ(match.branch, c.branch) << c.location;
        }
        if (c.kind == RouteMatch::Kind::game) {
            EXPECT_EQ(match.game, c.game) << c.location;
        }
    }
}

// firstLocation turns "/" and "" into "/home" and keeps a known branch. gameLocation adds the
// daily query only when a date and a seed are passed.
TEST(AppLocation, BuildsLocationsThatParseBackToTheSameValues)
{
    EXPECT_EQ(firstLocation("/"), "/home");
    EXPECT_EQ(firstLocation(""), "/home");
    EXPECT_EQ(firstLocation("/catalog"), "/catalog");
    EXPECT_EQ(gameLocation("sudoku"), "/g/sudoku");
    EXPECT_EQ(gameLocation("sudoku", "2025-03-05", 42), "/g/sudoku?dailyDate=2025-03-05&dailySeed=42");
    // An id from outside can never add a path segment or a query of its own.
    for (const char* id : { "a/b", "x?dailySeed=1", "../settings", "50%", "中文 id" }) {
        // Each id must come back unchanged from its own built location. The seed must stay empty
        // even for "x?dailySeed=1", which shows the '?' was escaped rather than read as a query.
        const std::string location = gameLocation(id);
        const RouteMatch match = matchLocation(location);
        ASSERT_EQ(match.kind, RouteMatch::Kind::game) << location;
        EXPECT_EQ(match.game.gameId, id);
        EXPECT_EQ(match.game.dailySeed, std::nullopt);
    }
    // A malformed escape is left as written: "%zz" is not hex and "%4" lacks its second digit, so
    // the input comes back unchanged.
    EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
}
