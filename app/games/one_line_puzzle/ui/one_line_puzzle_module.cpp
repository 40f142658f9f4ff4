// The catalogue entry of the one-line puzzle.
#include "games/one_line_puzzle/ui/one_line_puzzle_module.h"

namespace tavlorin {

// The entry is built once, as a function-local static, and each call returns a copy of it.
GameMetadata OneLinePuzzleModule::metadata() const
{
    // Single-player at every difficulty and playable by keys, but not daily eligible and with no
    // saved state.
    static const GameMetadata metadata {
        .id = QStringLiteral("one_line_puzzle"),
        .titleKey = QStringLiteral("gameOneLineTitle"),
        .descriptionKey = QStringLiteral("gameOneLineDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = false,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("one line"), QStringLiteral("euler"), QStringLiteral("stroke"), QStringLiteral("graph"),
            QStringLiteral("puzzle") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not read; each call makes a new module with the same metadata.
GameModulePtr makeOneLinePuzzleModule(std::string_view) { return std::make_shared<const OneLinePuzzleModule>(); }

} // namespace tavlorin
