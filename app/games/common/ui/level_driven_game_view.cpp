// The level-driven game views.
#include "games/common/ui/level_driven_game_view.h"

namespace tavlorin {

// Level and seed are read once here and never refreshed, because every other level gets a new
// view.
LevelDrivenGameView::LevelDrivenGameView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , level_(session.currentLevel())
    , seed_(static_cast<std::uint64_t>(session.effectiveSeed()))
{
}

} // namespace tavlorin
