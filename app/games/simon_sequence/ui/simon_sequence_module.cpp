// The catalogue entry of Simon sequence.
#include "games/simon_sequence/ui/simon_sequence_module.h"

namespace tavlorin {

GameMetadata SimonSequenceModule::metadata() const
{
    // A static local, built once on the first call and returned as a copy on each call.
    static const GameMetadata metadata {
        .id = QStringLiteral("simon_sequence"),
        .titleKey = QStringLiteral("gameSimonTitle"),
        .descriptionKey = QStringLiteral("gameSimonDesc"),
        .category = GameCategory::brain,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("simon"), QStringLiteral("memory"), QStringLiteral("sequence"), QStringLiteral("西蒙记忆") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored; each call makes a new shared module.
GameModulePtr makeSimonSequenceModule(std::string_view) { return std::make_shared<const SimonSequenceModule>(); }

} // namespace tavlorin
