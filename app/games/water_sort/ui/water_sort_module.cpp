// The catalogue entry of water sort.
#include "games/water_sort/ui/water_sort_module.h"

namespace tavlorin {

GameMetadata WaterSortModule::metadata() const
{
    // Built once, on the first call, and returned by copy after that.
    static const GameMetadata metadata {
        .id = QStringLiteral("water_sort"),
        .titleKey = QStringLiteral("gameWaterSortTitle"),
        .descriptionKey = QStringLiteral("gameWaterSortDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = true,
        .tags = { QStringLiteral("water"), QStringLiteral("sort"), QStringLiteral("color"), QStringLiteral("tubes"), QStringLiteral("relaxing") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not used; each call makes a new module, which holds no state of its own.
GameModulePtr makeWaterSortModule(std::string_view) { return std::make_shared<const WaterSortModule>(); }

} // namespace tavlorin
