// The process-wide table of the texts that remote games bring, served under their text keys.
#pragma once

#include "core/remote/remote_catalog.h"

#include <optional>
#include <string>

namespace tavlorin {

// Used on the UI thread only.
class RemoteL10nRegistry {
public:
    RemoteL10nRegistry() = delete;

    // Empties the table and fills it from the snapshot's games.
    static void replaceFromSnapshot(const RemoteCatalogSnapshot& snapshot);
    // The text of `key` for the locale ("en", "zh_Hant", ...): exact tag, language, English, Chinese,
    // then the first text given; none when the key is unknown.
    static std::optional<std::string> resolve(const std::string& key, const std::string& localeName);
};

} // namespace tavlorin
