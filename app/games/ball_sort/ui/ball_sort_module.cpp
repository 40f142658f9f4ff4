// The catalogue entry of ball sort.
#include "games/ball_sort/ui/ball_sort_module.h"

namespace tavlorin {

GameMetadata BallSortModule::metadata() const
{
    // A function-local static is built once, on the first call, and each call returns a copy of
    // it.
    static const GameMetadata metadata {
        .id = QStringLiteral("ball_sort"),
        .titleKey = QStringLiteral("gameBallSortTitle"),
        .descriptionKey = QStringLiteral("gameBallSortDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = false,
        .tags = { QStringLiteral("ball"), QStringLiteral("sort"), QStringLiteral("color"), QStringLiteral("tubes"), QStringLiteral("puzzle") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored; each call makes a new shared module with no state of its own.
GameModulePtr makeBallSortModule(std::string_view) { return std::make_shared<const BallSortModule>(); }

} // namespace tavlorin
