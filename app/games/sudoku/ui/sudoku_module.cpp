// The catalogue entry of sudoku.
#include "games/sudoku/ui/sudoku_module.h"

namespace tavlorin {

// The catalogue builds this entry once, on the first call, and each call returns a copy of that
// one static value.
GameMetadata SudokuModule::metadata() const
{
    static const GameMetadata metadata {
        .id = QStringLiteral("sudoku"),
        .titleKey = QStringLiteral("gameSudokuTitle"),
        .descriptionKey = QStringLiteral("gameSudokuDesc"),
        .category = GameCategory::puzzle,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = true,
        .tags = { QStringLiteral("sudoku"), QStringLiteral("numbers"), QStringLiteral("logic"), QStringLiteral("brain"),
            QStringLiteral("classic") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is ignored. Each call makes a new SudokuModule, held as const behind the shared
// pointer.
GameModulePtr makeSudokuModule(std::string_view) { return std::make_shared<const SudokuModule>(); }

} // namespace tavlorin
