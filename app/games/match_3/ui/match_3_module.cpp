// The catalogue entry of match-3.
#include "games/match_3/ui/match_3_module.h"

namespace tavlorin {

GameMetadata Match3Module::metadata() const
{
    // Built once, on the first call, and then returned from every call.
    static const GameMetadata metadata {
        .id = QStringLiteral("match_3"),
        .titleKey = QStringLiteral("gameMatch3Title"),
        .descriptionKey = QStringLiteral("gameMatch3Desc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("match3"), QStringLiteral("gems"), QStringLiteral("swap"), QStringLiteral("cascade"),
            QStringLiteral("casual") },
    };
    return metadata;
}

// The game id is not used; each call returns a new module.
GameModulePtr makeMatch3Module(std::string_view) { return std::make_shared<const Match3Module>(); }

} // namespace tavlorin
