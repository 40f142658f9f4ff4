// Simple players for the runner games' tests and benchmark: where to steer so a game goes on.
#pragma once

#include "games/platform_jump/logic/platform_jump_engine.h"

#include <optional>

namespace tavlorin::players {

// The column of the highest platform the character's current jump can still land on: one its feet will
// pass above before they fall, or the next one below them. None when there is none.
inline std::optional<double> platformJumpColumn(const PlatformJumpEngine& engine)
{
    const double feet = engine.playerY + PlatformJumpEngine::playerRadius;
    const double apex = engine.vy < 0 ? feet - engine.vy * engine.vy / (2 * 980) : feet;
    const JumpPlatform* target = nullptr;
    for (const JumpPlatform& p : engine.platforms)
        if (p.y >= apex + (engine.vy < 0 ? 4 : 0) && (!target || p.y < target->y))
            target = &p;
    if (!target)
        return std::nullopt;
    return target->x + target->width / 2;
}

} // namespace tavlorin::players
