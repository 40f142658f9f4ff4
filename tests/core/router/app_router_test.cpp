// The router's stack of branches and game pages.
#include "core/router/app_router.h"

#include <gtest/gtest.h>

using namespace tavlorin;

TEST(AppRouter, BranchesAndGamePages)
{
    AppRouter router;
    EXPECT_EQ(router.currentBranch(), Branch::home);
    EXPECT_FALSE(router.canPop());
    router.go("/catalog");
    router.push("/g/sudoku");
    router.push("/play/chess");
    ASSERT_EQ(router.pages().size(), 2u);
    EXPECT_EQ(router.currentBranch(), Branch::catalog);
    router.pop();
    EXPECT_EQ(router.pages().back().game.gameId, "sudoku");
    // Going to a branch closes the game pages.
    router.push("/favorites");
    EXPECT_FALSE(router.canPop());
    EXPECT_EQ(router.currentBranch(), Branch::favorites);
}
