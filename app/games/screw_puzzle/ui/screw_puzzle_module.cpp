// The catalogue entry of the screw puzzle.
#include "games/screw_puzzle/ui/screw_puzzle_module.h"

namespace tavlorin {

GameMetadata ScrewPuzzleModule::metadata() const
{
    // Built once and shared by every call. The puzzle offers single-player only, accepts every
    // difficulty, can be the daily game and keeps no saved state.
    static const GameMetadata metadata {
        .id = QStringLiteral("screw_puzzle"),
        .titleKey = QStringLiteral("gameScrewPuzzleTitle"),
        .descriptionKey = QStringLiteral("gameScrewPuzzleDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("screw"), QStringLiteral("bolts"), QStringLiteral("plates"), QStringLiteral("puzzle"), QStringLiteral("logic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored; the entry's id always comes from the fixed metadata.
GameModulePtr makeScrewPuzzleModule(std::string_view) { return std::make_shared<const ScrewPuzzleModule>(); }

} // namespace tavlorin
