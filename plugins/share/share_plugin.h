// Share plug-in.
#pragma once

#include "engine/plugin_registrar.h"

#include <QtCore/QString>

namespace plugins {
void registerSharePlugin(engine::PluginRegistrar* registrar);

// Keeps only [A-Za-z0-9_-] of a proposed file name stem and adds ".png"; empty stems become "share".
QString sanitizedShareFileName(const QString& stem);
}
