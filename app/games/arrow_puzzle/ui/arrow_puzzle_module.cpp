// The catalogue entry of the arrow puzzle.
#include "games/arrow_puzzle/ui/arrow_puzzle_module.h"

namespace tavlorin {

GameMetadata ArrowPuzzleModule::metadata() const
{
    // Built once on the first call; every later call copies the same metadata.
    static const GameMetadata metadata {
        .id = QStringLiteral("arrow_puzzle"),
        .titleKey = QStringLiteral("gameArrowPuzzleTitle"),
        .descriptionKey = QStringLiteral("gameArrowPuzzleDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = true,
        .tags = { QStringLiteral("arrow"), QStringLiteral("puzzle"), QStringLiteral("logic"), QStringLiteral("tap"),
            QStringLiteral("clear") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored, because the metadata fixes its own id.
GameModulePtr makeArrowPuzzleModule(std::string_view) { return std::make_shared<const ArrowPuzzleModule>(); }

} // namespace tavlorin
