// Turns a game record of the remote catalogue into a family game module.
#pragma once

#include "core/registry/game_module.h"
#include "core/remote/remote_catalog.h"
#include "games/families/common/ui/family_game_module.h"

namespace tavlorin::families {

class RemoteFamilyFactory {
public:
    // The module of a remote game, or null when its family is not one this build plays. The module owns
    // everything its views are built from, so it outlives the registry that listed it as long as a screen
    // holds it.
    static GameModulePtr buildModule(const RemoteGameSpec& spec);
    static QString resolveIcon(const QString& keyword);

private:
    static FamilyViewBuilder buildViewBuilder(const RemoteGameSpec& spec);
};

} // namespace tavlorin::families
