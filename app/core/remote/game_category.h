// The categories under which the catalogue files its games.
#pragma once

namespace tavlorin {

// Declaration order matters: category names are matched in this order.
enum class GameCategory { casual, puzzle, arcade, board, card, sports, word, brain, action, party };

} // namespace tavlorin
