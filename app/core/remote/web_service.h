// The one address of the web service: the remote catalogue, cloud sync and share links all live under it.
#pragma once

#include <string_view>

namespace tavlorin {

inline constexpr std::string_view kWebServiceBaseUrl = "https://tavlorin.app";
inline constexpr std::string_view kWebServiceHost = "tavlorin.app";

} // namespace tavlorin
