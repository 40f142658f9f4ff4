// The form of the system's own ids of games and achievements, shared by every reader of outside data.
#pragma once

#include <string_view>

namespace tavlorin {

// Ids become text keys, preference keys, file names and parts of addresses: 1 to 64 of a-z, 0-9 and "_".
constexpr bool isSystemId(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace tavlorin
