// The catalogue entry of number connect.
#include "games/number_connect/ui/number_connect_module.h"

namespace tavlorin {

// The entry is built once, on the first call, as a function-local static; every later call returns
// a copy of that same entry.
GameMetadata NumberConnectModule::metadata() const
{
    // Only single-player is offered, every difficulty is listed, keys alone can play it, and it is
    // marked daily eligible but keeps no saved state.
    static const GameMetadata metadata {
        .id = QStringLiteral("number_connect"),
        .titleKey = QStringLiteral("gameNumberConnectTitle"),
        .descriptionKey = QStringLiteral("gameNumberConnectDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("connect"), QStringLiteral("flow"), QStringLiteral("pipes"),
            QStringLiteral("numbers"), QStringLiteral("puzzle") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not read: each call makes a new module serving the same metadata.
GameModulePtr makeNumberConnectModule(std::string_view) { return std::make_shared<const NumberConnectModule>(); }

} // namespace tavlorin
