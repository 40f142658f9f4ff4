// The catalogue entry of parking jam.
#include "games/parking_jam/ui/parking_jam_module.h"

namespace tavlorin {

GameMetadata ParkingJamModule::metadata() const
{
    // Built once on the first call. Each call returns a copy of it.
    static const GameMetadata metadata {
        .id = QStringLiteral("parking_jam"),
        .titleKey = QStringLiteral("gameParkingJamTitle"),
        .descriptionKey = QStringLiteral("gameParkingJamDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("parking"), QStringLiteral("cars"), QStringLiteral("traffic"), QStringLiteral("unblock"), QStringLiteral("puzzle") },
        .playsByKeys = true,
    };
    return metadata;
}

// The id is not used. Each call makes a new module.
GameModulePtr makeParkingJamModule(std::string_view) { return std::make_shared<const ParkingJamModule>(); }

} // namespace tavlorin
