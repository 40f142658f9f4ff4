// Penalty kick.
#include "games/penalty_kick/logic/penalty_kick_engine.h"

#include <array>

namespace tavlorin {

PenaltyKickEngine::PenaltyKickEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
}

double PenaltyKickEngine::keeperChance(games::Difficulty difficulty)
{
    static constexpr std::array<double, 4> chance { 0.16, 0.28, 0.40, 0.52 };
    return games::forDifficulty(chance, difficulty);
}

bool PenaltyKickEngine::shootZone(int zone)
{
    // A refused shot returns false just like a save and leaves every field as it was, so
    // shotsLeft_ does not drop.
    if (shotsLeft_ <= 0 || zone < 0 || zone >= zones)
        return false;
    --shotsLeft_;
    lastShotZone_ = zone;
    // The keeper reads the shot with the difficulty's chance. Otherwise it goes to a drawn zone,
    // which can still be the shot's zone, so saves come somewhat more often than keeperChance
    // alone.
    const bool reads = random_.nextDouble() < keeperChance(difficulty_);
    keeperZone_ = reads ? zone : random_.nextInt(zones);
    const bool goal = *keeperZone_ != zone;
    lastWasGoal_ = goal;
    if (goal) {
        ++goals_;
        score_ += goalPoints;
    }
    return goal;
}

} // namespace tavlorin
