// Texts of the tables as QString for views; the tables themselves stay free of Qt.
#pragma once

#include <QString>

#include <string_view>

namespace tavlorin::l10n {

inline QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace tavlorin::l10n
