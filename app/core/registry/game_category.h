// The categories under which the catalogue files its games (plain C++, shared with the remote catalogue).
#pragma once

namespace tavlorin {

// Declaration order matters: category names are matched and listed in this order.
enum class GameCategory { casual, puzzle, arcade, board, card, sports, word, brain, action, party };

} // namespace tavlorin
