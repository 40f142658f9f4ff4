// The catalogue entry of the block puzzle.
#include "games/block_puzzle/ui/block_puzzle_module.h"

namespace tavlorin {

GameMetadata BlockPuzzleModule::metadata() const
{
    // Built once on the first call and copied out on each return, since the function returns by
    // value; the tag list and supported difficulties are fixed for the life of the program.
    static const GameMetadata metadata {
        .id = QStringLiteral("block_puzzle"),
        .titleKey = QStringLiteral("gameBlockPuzzleTitle"),
        .descriptionKey = QStringLiteral("gameBlockPuzzleDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = true,
        .tags = { QStringLiteral("block"), QStringLiteral("puzzle"), QStringLiteral("grid"), QStringLiteral("lines"),
            QStringLiteral("casual") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored, and each call makes a new shared module.
GameModulePtr makeBlockPuzzleModule(std::string_view) { return std::make_shared<const BlockPuzzleModule>(); }

} // namespace tavlorin
