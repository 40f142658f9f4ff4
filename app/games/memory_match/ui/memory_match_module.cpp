// The catalogue entry of memory match.
#include "games/memory_match/ui/memory_match_module.h"

namespace tavlorin {

GameMetadata MemoryMatchModule::metadata() const
{
    // Built once, on the first call, and returned by value on every call.
    static const GameMetadata metadata {
        .id = QStringLiteral("memory_match"),
        .titleKey = QStringLiteral("gameMemoryMatchTitle"),
        .descriptionKey = QStringLiteral("gameMemoryMatchDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("memory"), QStringLiteral("cards"), QStringLiteral("match"), QStringLiteral("pairs"),
            QStringLiteral("brain") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored, and each call makes a new shared module that cannot be changed.
GameModulePtr makeMemoryMatchModule(std::string_view) { return std::make_shared<const MemoryMatchModule>(); }

} // namespace tavlorin
