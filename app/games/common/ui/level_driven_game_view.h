// The level-driven game views: the guarded-reset binding, with the level and seed the engine was built from.
#pragma once

#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/guarded_reset_game_view.h"

#include <cstdint>

namespace tavlorin {

class LevelDrivenGameView : public GuardedResetGameView {
public:
    // The session's level and effective seed when the view was made; the frame makes a new view for every
    // other level, so these never change while the view lives.
    int level() const { return level_; }
    std::uint64_t seed() const { return seed_; }

protected:
    LevelDrivenGameView(const GameBuildContext& context, GameSessionController& session);

    // Puts the same engine back to its start (same generator, same level-derived settings) and clears the
    // view's own input state.
    virtual void resetInPlace() = 0;

private:
    void resetGame() final { resetInPlace(); }

    int level_;
    std::uint64_t seed_;
};

} // namespace tavlorin
