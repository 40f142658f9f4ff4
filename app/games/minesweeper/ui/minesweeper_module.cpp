// The catalogue entry of minesweeper.
#include "games/minesweeper/ui/minesweeper_module.h"

namespace tavlorin {

GameMetadata MinesweeperModule::metadata() const
{
    // Built once on the first call; each call returns a copy.
    static const GameMetadata metadata {
        .id = QStringLiteral("minesweeper"),
        .titleKey = QStringLiteral("gameMinesweeperTitle"),
        .descriptionKey = QStringLiteral("gameMinesweeperDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("minesweeper"), QStringLiteral("mines"), QStringLiteral("logic"),
            QStringLiteral("grid"), QStringLiteral("classic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored; each call makes a new module.
GameModulePtr makeMinesweeperModule(std::string_view) { return std::make_shared<const MinesweeperModule>(); }

} // namespace tavlorin
