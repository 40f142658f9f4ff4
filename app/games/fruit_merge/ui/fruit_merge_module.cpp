// The catalogue entry of fruit merge.
#include "games/fruit_merge/ui/fruit_merge_module.h"

namespace tavlorin {

GameMetadata FruitMergeModule::metadata() const
{
    // Built once on first call and shared by every later call; save states are declared
    // unsupported.
    static const GameMetadata metadata {
        .id = QStringLiteral("fruit_merge"),
        .titleKey = QStringLiteral("gameFruitMergeTitle"),
        .descriptionKey = QStringLiteral("gameFruitMergeDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::physicsEngineTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("fruit"), QStringLiteral("merge"), QStringLiteral("suika"), QStringLiteral("physics"),
            QStringLiteral("drop") },
    };
    return metadata;
}

// The game id is ignored; each call makes a new module.
GameModulePtr makeFruitMergeModule(std::string_view) { return std::make_shared<const FruitMergeModule>(); }

} // namespace tavlorin
