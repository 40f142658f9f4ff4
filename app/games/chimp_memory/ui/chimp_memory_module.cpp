// The catalogue entry of the chimp memory test.
#include "games/chimp_memory/ui/chimp_memory_module.h"

namespace tavlorin {

GameMetadata ChimpMemoryModule::metadata() const
{
    // Built once on first call and then returned each time: single player only, all difficulties,
    // eligible as a daily game, and without save states.
    static const GameMetadata metadata {
        .id = QStringLiteral("chimp_memory_test"),
        .titleKey = QStringLiteral("gameChimpTitle"),
        .descriptionKey = QStringLiteral("gameChimpDesc"),
        .category = GameCategory::brain,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("chimp"), QStringLiteral("memory"), QStringLiteral("brain"), QStringLiteral("黑猩猩记忆") },
        .playsByKeys = true,
    };
    return metadata;
}

GameModulePtr makeChimpMemoryModule(std::string_view) { return std::make_shared<const ChimpMemoryModule>(); }

} // namespace tavlorin
