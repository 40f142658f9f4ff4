// The screens and the game frame that the root view shows, as this build has them.
#pragma once

#include "shell/tavlorin_app.h"

namespace tavlorin {

ShellViews applicationShellViews();

} // namespace tavlorin
