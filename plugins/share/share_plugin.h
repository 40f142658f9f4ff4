// Share plug-in.
#pragma once

#include "engine/plugin_registrar.h"

#include <QtCore/QString>

namespace plugins {
void registerSharePlugin(engine::PluginRegistrar* registrar);

// The folder of the program's own where a shared poster waits for the viewer: "tavlorin/share" in the
// user's cache folder. Only the latest poster stays there.
QString sharePosterFolder();

// The proposed file name as a bare name of [A-Za-z0-9_.-] (no leading dot) ending in ".png", which is
// added when missing; a name with nothing left becomes "share.png".
QString sanitizedShareFileName(const QString& name);
}
