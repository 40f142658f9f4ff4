// Layout of the generated constant text tables, shared by the generated file and the lookups.
#pragma once

#include "l10n/text_keys.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tavlorin::l10n {
class AppLocalizations;
}

namespace tavlorin::l10n::detail {

// A text inside kTextPool; a size of 0 marks a text the catalogue does not have.
struct TextRef {
    std::uint32_t offset;
    std::uint32_t size;
};

extern const char kTextPool[];

inline std::string_view poolText(TextRef ref) { return { kTextPool + ref.offset, ref.size }; }

// Indices into CatalogEntry::texts.
enum CatalogSet { catalogEnglish, catalogSimplified, catalogTraditional };

struct CatalogEntry {
    TextRef key;
    TextRef texts[3];
};

struct LabelKey {
    const char* name;
    TextKey key;
};

struct SupportedLocale {
    const char* name;
    const char* language;
    const char* script;
    std::unique_ptr<AppLocalizations> (*make)();
};

extern const TextRef kKeyNames[kTextKeyCount];
extern const TextKey kTableAnsweredKeys[]; // sorted by key name
extern const std::size_t kTableAnsweredKeyCount;
extern const CatalogEntry kCatalog[]; // sorted by key
extern const std::size_t kCatalogSize;
extern const LabelKey kCategoryLabels[10];
extern const LabelKey kDifficultyLabels[4];
extern const SupportedLocale kSupportedLocales[];
extern const std::size_t kSupportedLocaleCount;

} // namespace tavlorin::l10n::detail
