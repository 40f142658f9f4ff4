// The catalogue entry of hex minesweeper.
#include "games/hex_minesweeper/ui/hex_minesweeper_module.h"

namespace tavlorin {

GameMetadata HexMinesweeperModule::metadata() const
{
    // Built once on the first call, then returned as the same object by every later call.
    static const GameMetadata metadata {
        .id = QStringLiteral("hex_minesweeper"),
        .titleKey = QStringLiteral("gameHexMinesTitle"),
        .descriptionKey = QStringLiteral("gameHexMinesDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("hex"), QStringLiteral("minesweeper"), QStringLiteral("puzzle"),
            QStringLiteral("六边形扫雷") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored, and each call creates a new module object.
GameModulePtr makeHexMinesweeperModule(std::string_view) { return std::make_shared<const HexMinesweeperModule>(); }

} // namespace tavlorin
