// The catalogue entry of Sokoban.
#include "games/sokoban/ui/sokoban_module.h"

namespace tavlorin {

// Built once as a function-local static: single player only, every difficulty, played by keys, no
// saved state, not picked for the daily game.
GameMetadata SokobanModule::metadata() const
{
    static const GameMetadata metadata {
        .id = QStringLiteral("sokoban"),
        .titleKey = QStringLiteral("gameSokobanTitle"),
        .descriptionKey = QStringLiteral("gameSokobanDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = false,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("sokoban"), QStringLiteral("boxes"), QStringLiteral("warehouse"),
            QStringLiteral("logic"), QStringLiteral("classic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not used; the entry's id is fixed in metadata().
GameModulePtr makeSokobanModule(std::string_view) { return std::make_shared<const SokobanModule>(); }

} // namespace tavlorin
