// The screens and the game frame that the root view shows, as this build has them.
#pragma once

#include "shell/tavlorin_app.h"

namespace tavlorin {

// The real screens and the game frame, over the application's container.
ShellViews applicationShellViews(AppContainer& container);

} // namespace tavlorin
