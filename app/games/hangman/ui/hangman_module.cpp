// The catalogue entry of hangman.
#include "games/hangman/ui/hangman_module.h"

namespace tavlorin {

GameMetadata HangmanModule::metadata() const
{
    // The metadata is built once on first call and returned by value each time. Hangman is
    // single-player only, offers every difficulty, is eligible for the daily game, keeps no save,
    // and can be played by keys.
    static const GameMetadata metadata {
        .id = QStringLiteral("hangman_classic"),
        .titleKey = QStringLiteral("gameHangmanTitle"),
        .descriptionKey = QStringLiteral("gameHangmanDesc"),
        .category = GameCategory::word,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = false,
        .tags = { QStringLiteral("hangman"), QStringLiteral("word"), QStringLiteral("spelling"), QStringLiteral("猜词") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not used, and each call makes a new module.
GameModulePtr makeHangmanModule(std::string_view) { return std::make_shared<const HangmanModule>(); }

} // namespace tavlorin
