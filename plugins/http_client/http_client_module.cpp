// The entry point of the HTTP plug-in's own library.
#include "http_client/http_client_plugin.h"

#include "channels.h"

TAVLORIN_PLUGIN_EXPORT void tavlorinRegisterPlugin(engine::PluginRegistrar* registrar)
{
    plugins::registerHttpClientPlugin(registrar);
}
