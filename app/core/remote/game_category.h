// The catalogue's categories, as the remote catalogue reads them.
#pragma once

#include "core/registry/game_category.h"
