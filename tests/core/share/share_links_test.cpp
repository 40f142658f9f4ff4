// Locale slugs, links, share texts, presets and the shared file's name.
#include "core/remote/web_service.h"
#include "core/share/share_copy.h"
#include "core/share/share_payload.h"

#include <gtest/gtest.h>

using namespace tavlorin;

namespace {

// The link base is read once from webSiteRoot() when the file's statics are set up.
const std::string kBase(webSiteRoot());

}

// The script Hant is kept as zh-hant and its region is dropped. zh with only a region or with Hans
// becomes zh. The old codes no, tl, iw and in become nb, fil, he and id. Case is ignored, as AR-eg
// shows. In these rows only he and ar report right-to-left; fa and ur, with slug en, do not.
TEST(ShareLocale, SlugAndDirection)
{
    struct Case {
        const char* locale;
        std::string_view slug;
        bool rtl;
    };
    const Case cases[] = {
        { "en", "en", false },
        { "zh-Hant", "zh-hant", false },
        { "zh_Hant_TW", "zh-hant", false },
        { "zh", "zh", false },
        { "zh-TW", "zh", false },
        { "zh-Hans-CN", "zh", false },
        { "no", "nb", false },
        { "nb", "nb", false },
        { "tl", "fil", false },
        { "fil", "fil", false },
        { "iw", "he", true },
        { "he-IL", "he", true },
        { "ar", "ar", true },
        { "AR-eg", "ar", true },
        { "in", "id", false },
        { "fa", "en", false },
        { "ur", "en", false },
        { "de-AT", "de", false },
        { "sw", "en", false },
        { "", "en", false },
    };
    for (const auto& c : cases) {
        const auto locale = l10n::Locale::parse(c.locale);
        EXPECT_EQ(SharePayload::localeSlug(locale), c.slug) << c.locale;
        EXPECT_EQ(SharePayload::isRtl(locale), c.rtl) << c.locale;
    }
}

// A link points at the game when there is an id, otherwise at the category, and otherwise at the
// locale root.
TEST(ShareLocale, LinksPreferGameThenCategory)
{
    // Links live under the same address as the catalogue and sync requests.
    EXPECT_EQ(kBase, std::string(kWebServiceBaseUrl));
    EXPECT_EQ(webSiteDomain(), kWebServiceHost);
    const auto en = l10n::Locale::parse("en");
    EXPECT_EQ(SharePayload::seoUrlForLocale(en, "casual", "sudoku"), kBase + "/en/game/sudoku/");
    // An empty game id counts as absent, so the category link is used.
    EXPECT_EQ(SharePayload::seoUrlForLocale(en, "casual", ""), kBase + "/en/category/casual/");
    EXPECT_EQ(SharePayload::seoUrlForLocale(en, "", std::nullopt), kBase + "/en/");
    EXPECT_EQ(SharePayload::seoUrlForLocale(l10n::Locale::parse("iw")), kBase + "/he/");
    EXPECT_EQ(SharePayload::seoUrlForLocale(l10n::Locale::parse("zh-Hant"), std::nullopt, "water_sort_2"),
        kBase + "/zh-hant/game/water_sort_2/");
    // Outside ids cannot add path segments or a query to the link.
    EXPECT_EQ(SharePayload::seoUrlForLocale(en, std::nullopt, "../x?y=1#z"),
        kBase + "/en/game/%2E%2E%2Fx%3Fy%3D1%23z/");
    // Categories are escaped as ids are: the space becomes %20 and the slash becomes %2F.
    EXPECT_EQ(SharePayload::seoUrlForLocale(en, "a b/c"), kBase + "/en/category/a%20b%2Fc/");
}

// ShareCopy::of returns a reference to a record. Comparing addresses shows that sw gets the
// English record itself.
TEST(ShareCopy, RecordsFallBackToEnglish)
{
    const auto& en = ShareCopy::of(l10n::Locale::parse("en"));
    EXPECT_EQ(en.sheetTitle, "Share Game Poster");
    EXPECT_EQ(en.favoritesTag, "\u2764\uFE0F MY FAVORITES");
    EXPECT_EQ(en.newBestLabel, "NEW BEST");
    EXPECT_EQ(&ShareCopy::of(l10n::Locale::parse("sw")), &en);
    // zh-TW has no script and its slug is zh, so its title differs from the one zh-Hant gets.
    EXPECT_EQ(ShareCopy::of(l10n::Locale::parse("zh-TW")).sheetTitle, "分享精美海报");
    EXPECT_EQ(ShareCopy::of(l10n::Locale::parse("zh-Hant")).sheetTitle, "分享精美海報");
    EXPECT_EQ(ShareCopy::of(l10n::Locale::parse("zh-Hant")).scanToPlay, "掃碼免費即玩 · 零廣告");
    EXPECT_EQ(ShareCopy::of(l10n::Locale::parse("zh")).levelLabel, "关卡");
    // no and iw read as their web site sections (nb, he); both take their record or the English one.
    EXPECT_EQ(&ShareCopy::of(l10n::Locale::parse("no")), &ShareCopy::of(l10n::Locale::parse("nb")));
    EXPECT_EQ(&ShareCopy::of(l10n::Locale::parse("iw")), &ShareCopy::of(l10n::Locale::parse("he")));
}

TEST(SharePresets, OrderLabelsAndRatios)
{
    using P = SharePlatformPreset;
    // Chinese locales, given by script or by region, put wechatMoments first. ja and other locales
    // start with the X / FB / WhatsApp preset.
    const std::array<P, 4> chinese { P::wechatMoments, P::douyinTikTok, P::weiboSquare,
        P::xFacebookWhatsapp };
    const std::array<P, 4> other { P::xFacebookWhatsapp, P::douyinTikTok, P::wechatMoments, P::weiboSquare };
    EXPECT_EQ(orderedFor(l10n::Locale::parse("zh-Hant")), chinese);
    EXPECT_EQ(orderedFor(l10n::Locale::parse("zh-CN")), chinese);
    EXPECT_EQ(orderedFor(l10n::Locale::parse("ja")), other);

    EXPECT_EQ(labelFor(P::weiboSquare, l10n::Locale::parse("zh-Hant")), "微博 / 方圖");
    EXPECT_EQ(labelFor(P::weiboSquare, l10n::Locale::parse("zh")), "微博 / 方图");
    EXPECT_EQ(labelFor(P::weiboSquare, l10n::Locale::parse("en")), "Weibo / Square");
    EXPECT_EQ(presetChipText(P::weiboSquare, l10n::Locale::parse("en")), "🔴 Weibo / Square (1:1)");
    EXPECT_EQ(
        presetChipText(P::xFacebookWhatsapp, l10n::Locale::parse("en")), "𝕏 X / FB / WhatsApp (1.91:1)");
    EXPECT_EQ(presetChipText(P::wechatMoments, l10n::Locale::parse("zh")), "💬 微信 / 朋友圈 (3:4)");

    // 40/21 is about 1.905, which the chip shows as 1.91:1.
    EXPECT_DOUBLE_EQ(aspectRatio(P::xFacebookWhatsapp), 40.0 / 21.0);
    EXPECT_DOUBLE_EQ(aspectRatio(P::douyinTikTok), 9.0 / 16.0);
    // Of the four presets, only xFacebookWhatsapp is landscape; douyinTikTok at 9:16 is portrait.
    for (P p : other)
        EXPECT_EQ(isLandscape(p), p == P::xFacebookWhatsapp) << presetName(p);
}

// The name is tavlorin_<game id, or else the content type>_<preset>.png.
TEST(SharePresets, ImageFileName)
{
    SharePayload payload;
    payload.contentType = ShareContentType::page;
    EXPECT_EQ(
        shareImageFileName(payload, SharePlatformPreset::wechatMoments), "tavlorin_page_wechatMoments.png");
    payload.contentType = ShareContentType::favorites;
    EXPECT_EQ(shareImageFileName(payload, SharePlatformPreset::douyinTikTok),
        "tavlorin_favorites_douyinTikTok.png");
    payload.gameId = "water_sort";
    EXPECT_EQ(
        shareImageFileName(payload, SharePlatformPreset::weiboSquare), "tavlorin_water_sort_weiboSquare.png");
    // The long id lives in a named string: a temporary's c_str() in the list would dangle before the loop.
    const std::string tooLong(65, 'a');
    // Ids with a path separator, a dot, an uppercase letter, no characters or 65 characters are
    // not used, and the content type "favorites" takes their place.
    for (const char* unsafe : { "../../etc/passwd", "a.b", "Sudoku", "", "x/y", tooLong.c_str() }) {
        payload.gameId = unsafe;
        EXPECT_EQ(shareImageFileName(payload, SharePlatformPreset::weiboSquare),
            "tavlorin_favorites_weiboSquare.png")
            << unsafe;
    }
    // 64 characters are still accepted, so the length limit is 64 inclusive.
    payload.gameId = std::string(64, 'a');
    EXPECT_EQ(shareImageFileName(payload, SharePlatformPreset::weiboSquare),
        "tavlorin_" + std::string(64, 'a') + "_weiboSquare.png");
}
