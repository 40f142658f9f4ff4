// The catalogue entry of 2048.
#include "games/game_2048/ui/game_2048_module.h"

namespace tavlorin {

GameMetadata Game2048Module::metadata() const
{
    // Built on the first call and returned by every later call.
    static const GameMetadata metadata {
        .id = QStringLiteral("game_2048"),
        .titleKey = QStringLiteral("game2048Title"),
        .descriptionKey = QStringLiteral("game2048Desc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = true,
        .tags = { QStringLiteral("2048"), QStringLiteral("numbers"), QStringLiteral("merge"), QStringLiteral("grid"),
            QStringLiteral("classic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored. Each call returns a new const module.
GameModulePtr makeGame2048Module(std::string_view) { return std::make_shared<const Game2048Module>(); }

} // namespace tavlorin
