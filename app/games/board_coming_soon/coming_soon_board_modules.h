// The board games whose play has not landed yet: their final catalogue entries with the "coming soon" view.
// A game that lands takes its factory out of here and registers its own.
#pragma once

#include "core/registry/game_module.h"

#include <string_view>

namespace tavlorin {

} // namespace tavlorin
