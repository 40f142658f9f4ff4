// The catalogue entry of the sliding puzzle.
#include "games/sliding_puzzle/ui/sliding_puzzle_module.h"

namespace tavlorin {

GameMetadata SlidingPuzzleModule::metadata() const
{
    // Built once on the first call; every call after that returns a copy of the same metadata.
    static const GameMetadata metadata {
        .id = QStringLiteral("sliding_puzzle"),
        .titleKey = QStringLiteral("gameSlidingPuzzleTitle"),
        .descriptionKey = QStringLiteral("gameSlidingPuzzleDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = false,
        .tags = { QStringLiteral("sliding"), QStringLiteral("15puzzle"), QStringLiteral("numbers"),
            QStringLiteral("grid"), QStringLiteral("classic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored; each call makes a new module.
GameModulePtr makeSlidingPuzzleModule(std::string_view) { return std::make_shared<const SlidingPuzzleModule>(); }

} // namespace tavlorin
