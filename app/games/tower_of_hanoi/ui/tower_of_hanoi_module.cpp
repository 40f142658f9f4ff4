// The catalogue entry of the tower of Hanoi.
#include "games/tower_of_hanoi/ui/tower_of_hanoi_module.h"

namespace tavlorin {

GameMetadata TowerOfHanoiModule::metadata() const
{
    // The metadata is built once on the first call. The game is single player at every difficulty,
    // with no daily challenge or save state, and it can be played by keys.
    static const GameMetadata metadata {
        .id = QStringLiteral("tower_of_hanoi"),
        .titleKey = QStringLiteral("gameHanoiTitle"),
        .descriptionKey = QStringLiteral("gameHanoiDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = false,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("hanoi"), QStringLiteral("tower"), QStringLiteral("disks"), QStringLiteral("logic"),
            QStringLiteral("classic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored, since the metadata carries its own id.
GameModulePtr makeTowerOfHanoiModule(std::string_view) { return std::make_shared<const TowerOfHanoiModule>(); }

} // namespace tavlorin
