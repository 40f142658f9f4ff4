// The screens and the game frame that the root view shows.
#include "shell/shell_views.h"

#include "features/achievements/achievements_screen.h"
#include "features/catalog/catalog_screen.h"
#include "features/favorites/favorites_screen.h"
#include "features/home/home_screen.h"
#include "features/settings/settings_screen.h"
#include "shared/frame/game_scaffold.h"

namespace tavlorin {

// The branch factory captures nothing and uses the container it is handed on each call. The frame
// factory captures the given container by reference, so that container must outlive the returned
// views.
ShellViews applicationShellViews(AppContainer& container)
{
    ShellViews views;
    views.branchScreen = [](Branch branch, AppContainer& c, QWidget* parent) -> QWidget* {
        switch (branch) {
        case Branch::home:
            return new HomeScreen(c, parent);
        case Branch::catalog:
            return new CatalogScreen(c, parent);
        case Branch::favorites:
            return new FavoritesScreen(c, parent);
        case Branch::achievements:
            return new AchievementsScreen(c, parent);
        case Branch::settings:
            return new SettingsScreen(c, parent);
        }
        // Every listed branch returns above; only a value outside the enumeration reaches this and
        // gets no screen.
        return nullptr;
    };
    views.gameFrame = [&container](GameModulePtr module, const GameRouteArgs& args, QWidget* parent) -> QWidget* {
        // An unset daily date stays an empty optional; a set one is converted from std::string.
        // The seed is passed through unchanged.
        std::optional<QString> dailyDate;
        if (args.dailyDate)
            dailyDate = QString::fromStdString(*args.dailyDate);
        return new GameScaffold(container, std::move(module), dailyDate, args.dailySeed, parent);
    };
    return views;
}

} // namespace tavlorin
