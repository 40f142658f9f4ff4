// The share sheet's own texts per web site language, and the poster formats it offers.
#pragma once

#include "core/share/share_payload.h"

#include <array>
#include <string>
#include <string_view>

namespace tavlorin {

struct ShareCopy {
    std::string_view sheetTitle;
    std::string_view sheetSubtitle;
    std::string_view shareImageLabel;
    std::string_view copyLinkLabel;
    std::string_view linkCopiedMessage;
    std::string_view scanToPlay;
    std::string_view tagline;
    std::string_view liveMatchTag;
    std::string_view victoryTag;
    std::string_view matchResultTag;
    std::string_view favoritesTag;
    std::string_view achievementsTag;
    std::string_view scoreLabel;
    std::string_view levelLabel;
    std::string_view newBestLabel;

    // The record of the locale's slug, or the English one while that slug has no texts yet.
    static const ShareCopy& of(const LocaleTag& locale);
};

enum class SharePlatformPreset { wechatMoments, douyinTikTok, xFacebookWhatsapp, weiboSquare };

// Posters wider than this use the landscape layout.
inline constexpr double kLandscapeAspectBound = 1.2;

std::string_view presetName(SharePlatformPreset preset);
double aspectRatio(SharePlatformPreset preset); // width / height
std::string_view ratioLabel(SharePlatformPreset preset);
std::string_view emoji(SharePlatformPreset preset);
bool isLandscape(SharePlatformPreset preset);

// The four presets in the order the sheet shows them; Chinese locales see the Chinese platforms first.
std::array<SharePlatformPreset, 4> orderedFor(const LocaleTag& locale);
std::string_view labelFor(SharePlatformPreset preset, const LocaleTag& locale);
// Chip text: emoji, label and ratio, e.g. "🔴 Weibo / Square (1:1)".
std::string presetChipText(SharePlatformPreset preset, const LocaleTag& locale);

// "tavlorin_<game id or kind>_<preset>.png". A game id that is not a plain id is never used, so the
// name can hold no path separator or dot from outside.
std::string shareImageFileName(const SharePayload& payload, SharePlatformPreset preset);

} // namespace tavlorin
