// The catalogue entry of the jigsaw puzzle.
#include "games/jigsaw_puzzle/ui/jigsaw_puzzle_module.h"

namespace tavlorin {

// Built once on the first call and then shared by every later call. It lists all difficulties,
// single player only, and keyboard play.
GameMetadata JigsawPuzzleModule::metadata() const
{
    static const GameMetadata metadata {
        .id = QStringLiteral("jigsaw_puzzle"),
        .titleKey = QStringLiteral("gameJigsawTitle"),
        .descriptionKey = QStringLiteral("gameJigsawDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("jigsaw"), QStringLiteral("puzzle"), QStringLiteral("art"), QStringLiteral("tiles"),
            QStringLiteral("relaxing") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not used, and a new module is created on each call.
GameModulePtr makeJigsawPuzzleModule(std::string_view) { return std::make_shared<const JigsawPuzzleModule>(); }

} // namespace tavlorin
