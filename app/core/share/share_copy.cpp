// Share texts and presets over the tables generated from data/share.
#include "core/share/share_copy.h"
#include "core/registry/game_id.h"
#include "share_tables.h"

#include <cstddef>
#include <utility>

namespace tavlorin {

namespace {

// The generated tables carry 15 texts per locale, one per ShareCopy field, and toCopy maps them by
// position, so a change in either count fails here instead of shifting texts into the wrong
// fields.
static_assert(share_tables::kShareCopyFieldCount == 15);

constexpr ShareCopy toCopy(const share_tables::CopyEntry& entry)
{
    const auto& t = entry.texts;
    return ShareCopy { t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13],
        t[14] };
}

// Expands to one toCopy call per table entry, so kCopies is built at compile time with the same
// indices as share_tables::kShareCopies, which of() relies on when it matches slugs.
template <std::size_t... I> constexpr std::array<ShareCopy, sizeof...(I)> allCopies(std::index_sequence<I...>)
{
    return { toCopy(share_tables::kShareCopies[I])... };
}

constexpr auto kCopies = allCopies(std::make_index_sequence<share_tables::kShareCopies.size()>());

// entry() indexes kPresets by the enum's numeric value, so the generated table must name the four
// presets in the enum's order; the static_assert below stops the build when it does not.
constexpr bool presetsInDeclarationOrder()
{
    constexpr std::array<std::string_view, 4> declared { "wechatMoments", "douyinTikTok", "xFacebookWhatsapp",
        "weiboSquare" };
    if (share_tables::kPresets.size() != declared.size())
        return false;
    for (std::size_t i = 0; i < declared.size(); ++i)
        if (share_tables::kPresets[i].name != declared[i])
            return false;
    return true;
}
static_assert(
    presetsInDeclarationOrder(), "data/share/share_presets.json must list the presets in declaration order");

const share_tables::PresetEntry& entry(SharePlatformPreset preset)
{
    return share_tables::kPresets[static_cast<std::size_t>(preset)];
}

bool isChinese(const l10n::Locale& locale)
{
    return locale.canonicalLanguage() == "zh";
}

} // namespace

// Finds the slug's entry in one pass, remembering the English entry on the way; a slug with no
// entry gets the English texts, or the first entry when the table has no English one.
const ShareCopy& ShareCopy::of(const l10n::Locale& locale)
{
    const std::string_view slug = SharePayload::localeSlug(locale);
    const ShareCopy* english = &kCopies[0];
    for (std::size_t i = 0; i < kCopies.size(); ++i) {
        if (share_tables::kShareCopies[i].slug == slug)
            return kCopies[i];
        if (share_tables::kShareCopies[i].slug == "en")
            english = &kCopies[i];
    }
    return *english;
}

std::string_view presetName(SharePlatformPreset preset)
{
    return entry(preset).name;
}
double aspectRatio(SharePlatformPreset preset)
{
    return entry(preset).aspectRatio;
}
std::string_view ratioLabel(SharePlatformPreset preset)
{
    return entry(preset).ratioLabel;
}
std::string_view emoji(SharePlatformPreset preset)
{
    return entry(preset).emoji;
}
bool isLandscape(SharePlatformPreset preset)
{
    return aspectRatio(preset) > kLandscapeAspectBound;
}

std::array<SharePlatformPreset, 4> orderedFor(const l10n::Locale& locale)
{
    using P = SharePlatformPreset;
    if (isChinese(locale))
        return { P::wechatMoments, P::douyinTikTok, P::weiboSquare, P::xFacebookWhatsapp };
    return { P::xFacebookWhatsapp, P::douyinTikTok, P::wechatMoments, P::weiboSquare };
}

// Every non-Chinese locale uses the one shared label; Chinese picks the traditional label only for
// the Hant script.
std::string_view labelFor(SharePlatformPreset preset, const l10n::Locale& locale)
{
    if (!isChinese(locale))
        return entry(preset).labelOther;
    return locale.script == "Hant" ? entry(preset).labelZhHant : entry(preset).labelZh;
}

std::string presetChipText(SharePlatformPreset preset, const l10n::Locale& locale)
{
    return std::string(emoji(preset)) + " " + std::string(labelFor(preset, locale)) + " ("
        + std::string(ratioLabel(preset)) + ")";
}

// The game id names the file only when isSystemId accepts it; otherwise the content type does, so
// a result payload with no game id on weiboSquare gives tavlorin_result_weiboSquare.png.
std::string shareImageFileName(const SharePayload& payload, SharePlatformPreset preset)
{
    const std::string_view stem = payload.gameId && isSystemId(*payload.gameId)
        ? std::string_view(*payload.gameId)
        : shareContentTypeName(payload.contentType);
    return "tavlorin_" + std::string(stem) + "_" + std::string(presetName(preset)) + ".png";
}

} // namespace tavlorin
