// The part every hand-built game module shares: rule keys from the title key, and icon and view by type.
#pragma once

#include "core/registry/game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"

namespace tavlorin {

// `View` is built from the build context and the session; `Icon` from its size and parent. The derived
// module answers its constant metadata.
template <class View, class Icon> class ViewGameModule : public GameModule {
public:
    static constexpr int iconSize = 44;

    QStringList ruleKeys() const override { return ruleKeysOf(metadata().titleKey); }
    QWidget* buildIcon(QWidget* parent) const override { return new Icon(iconSize, parent); }
    QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const override
    {
        return new View(context, session);
    }
};

// The four difficulties, which every grid puzzle offers.
inline std::vector<GameDifficulty> allDifficulties()
{
    return { GameDifficulty::easy, GameDifficulty::normal, GameDifficulty::hard, GameDifficulty::expert };
}

} // namespace tavlorin
