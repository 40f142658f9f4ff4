// The share sheet and poster, rendered offscreen: sizes, QR code, mirroring, sharing and its fallback.
#include "shared/share/share_poster_widget.h"
#include "shared/share/share_sheet.h"

#include "channels.h"
#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include <map>

using namespace tavlorin;

namespace {

// Gives every test a QApplication, made only when none exists yet and never deleted, so later
// tests reuse the first one; argc and argv are static because QApplication keeps referring to them
// for its whole life.
struct QtApp {
    QtApp()
    {
        static int argc = 1;
        static char name[] = "share_test";
        static char* argv[] = { name, nullptr };
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

// Routes a send to the handler stored for its channel; a channel with no handler, or an empty one,
// is answered at once with the missing-plugin error, which is what the sheet's fallback path sees.
class FakeMessenger : public engine::BinaryMessenger {
public:
    void setHandler(const QString& channel, engine::MessageHandler handler) override
    {
        // A second handler for the same channel replaces the first.
        handlers_[channel] = std::move(handler);
    }
    void send(const QString& channel, const QString& method, const QVariant& arguments,
        engine::MessageReply reply) override
    {
        // Replies are never queued here: the handler, or the error reply, runs inside send itself.
        auto it = handlers_.find(channel);
        if (it == handlers_.end() || !it->second) {
            reply({}, QString::fromLatin1(engine::kMissingPluginError));
            return;
        }
        it->second(method, arguments, std::move(reply));
    }

private:
    std::map<QString, engine::MessageHandler> handlers_;
};

// One recorded share request; keeping the reply lets a test decide when and how the sheet hears
// back, and the sheet stays busy until then.
struct ShareCall {
    QString method;
    QVariantMap arguments;
    engine::MessageReply reply;
};

// A share plug-in stand-in that records every call and answers later, when the test says so.
struct FakeSharePlugin {
    // The handler never replies by itself, so each share stays pending until the test calls the
    // stored reply.
    FakeMessenger messenger;
    std::vector<ShareCall> calls;
    FakeSharePlugin()
    {
        messenger.setHandler(QString::fromLatin1(plugins::kShareChannel),
            [this](const QString& method, const QVariant& args, engine::MessageReply reply) {
                // Arguments are read back as a map, so keys like bytes, name and text can be
                // checked by name.
                calls.push_back({ method, args.toMap(), std::move(reply) });
            });
    }
};

// The link comes from the English SEO address for the optional game id, so two payloads built with
// the same arguments carry the same link.
SharePayload samplePayload(
    ShareContentType type = ShareContentType::page, std::optional<std::string> gameId = std::nullopt)
{
    SharePayload payload;
    payload.contentType = type;
    payload.title = "Water Sort";
    payload.subtitle = "Pour the colours until every tube holds one";
    payload.gameId = gameId;
    payload.link = SharePayload::seoUrlForLocale(l10n::Locale::parse("en"), std::nullopt, gameId);
    payload.gradientColors = { 0xFF22C55Eu, 0xFF0EA5E9u };
    payload.highlights = { "30 levels", "3D", "Free" };
    return payload;
}

// Members are built in declaration order, so the QApplication exists before the window widget, and
// the plugin outlives neither.
struct SheetFixture : ::testing::Test {
    QtApp app;
    QWidget window;
    FakeSharePlugin plugin;

    SheetFixture()
    {
        // The window is shown so that sheets opened over it get real geometry and visibility.
        window.resize(900, 1000);
        window.show();
    }

    // Every sheet talks to the fake plugin's messenger; processEvents lets the pending show and
    // layout work run before a test reads sizes or chips.
    ShareSheet* open(SharePayload payload, const char* locale = "en", bool dark = false)
    {
        auto* sheet = showSharePosterSheet(
            &window, std::move(payload), { &plugin.messenger, l10n::Locale::parse(locale), dark });
        QCoreApplication::processEvents();
        return sheet;
    }

    // Looks a button up by object name; the result is null when the sheet has no child of that
    // name.
    static QAbstractButton* button(ShareSheet* sheet, const char* name)
    {
        return sheet->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
};

QImage decodePng(const QByteArray& bytes)
{
    // A null image comes back when the bytes are not a PNG, so a size check on it fails rather
    // than crashes.
    return QImage::fromData(bytes, "PNG");
}

// Decodes the QR code in an image with zbarimg; empty text when there is none.
std::optional<QString> scanQr(const QImage& image)
{
    // No scanner on the path gives nullopt, which the QR test turns into a skip.
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.png"));
    // Scanners expect an opaque picture.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
    opaque.save(path);
    QProcess process;
    // --raw prints only the decoded data and -q drops the summary, so standard output holds just
    // the link, or nothing when no code is found.
    process.start(zbar, { QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("--nodbus"), path });
    process.waitForFinished(20000);
    // Trimming removes the trailing newline; an image without a code yields an empty string, not
    // nullopt.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// English lists the four format chips in one fixed order with the first checked, and that first
// format is the wide 400 by 210 landscape poster.
TEST_F(SheetFixture, ChipsFollowLocaleAndFirstIsSelected)
{
    auto* en = open(samplePayload());
    const auto chips = en->findChildren<QAbstractButton*>(QStringLiteral("sharePresetChip"));
    ASSERT_EQ(chips.size(), 4);
    const QStringList expected { QStringLiteral("𝕏 X / FB / WhatsApp (1.91:1)"),
        QStringLiteral("🎵 TikTok / Douyin (9:16)"), QStringLiteral("💬 WeChat / Moments (3:4)"),
        QStringLiteral("🔴 Weibo / Square (1:1)") };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chips[i]->text(), expected[i]);
        EXPECT_EQ(chips[i]->isChecked(), i == 0);
    }
    EXPECT_EQ(en->selectedPreset(), SharePlatformPreset::xFacebookWhatsapp);
    EXPECT_TRUE(en->poster()->isLandscapeLayout());
    EXPECT_EQ(en->poster()->size(), QSize(400, 210));

    // A later locale puts the chips in its own order with its texts, and keeps the chosen format.
    en->setShareLocale(l10n::Locale::parse("zh"));
    EXPECT_EQ(en->selectedPreset(), SharePlatformPreset::xFacebookWhatsapp);
    const QStringList zhOrder { QStringLiteral("💬 微信 / 朋友圈 (3:4)"), QStringLiteral("🎵 抖音 / TikTok (9:16)"),
        QStringLiteral("🔴 微博 / 方图 (1:1)"), QStringLiteral("𝕏 X / FB / WhatsApp (1.91:1)") };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chips[i]->text(), zhOrder[i]) << i;
        EXPECT_EQ(chips[i]->isChecked(), i == 3) << i;
    }
    // A chip still chooses the format it shows.
    QTest::mouseClick(chips[1], Qt::LeftButton);
    EXPECT_EQ(en->selectedPreset(), SharePlatformPreset::douyinTikTok);
    en->close();

    // Traditional Chinese starts on its own first chip, the 3:4 format, whose portrait preview is
    // 320 high.
    auto* zh = open(samplePayload(), "zh-Hant");
    const auto zhChips = zh->findChildren<QAbstractButton*>(QStringLiteral("sharePresetChip"));
    EXPECT_EQ(zhChips[0]->text(), QStringLiteral("💬 微信 / 朋友圈 (3:4)"));
    EXPECT_EQ(zhChips[2]->text(), QStringLiteral("🔴 微博 / 方圖 (1:1)"));
    EXPECT_EQ(zh->selectedPreset(), SharePlatformPreset::wechatMoments);
    EXPECT_FALSE(zh->poster()->isLandscapeLayout());
    EXPECT_EQ(zh->poster()->height(), 320);
}

// Each expected size is 2.5 times the matching preview used further below, e.g. 240 by 320 gives
// 600 by 800 and 400 by 210 gives 1000 by 525.
TEST_F(SheetFixture, SharedImageSizeAndNameFollowTheChosenFormat)
{
    auto* sheet = open(samplePayload(ShareContentType::favorites));
    const std::pair<SharePlatformPreset, QSize> cases[] = {
        { SharePlatformPreset::wechatMoments, { 600, 800 } },
        { SharePlatformPreset::douyinTikTok, { 450, 800 } },
        { SharePlatformPreset::weiboSquare, { 800, 800 } },
        { SharePlatformPreset::xFacebookWhatsapp, { 1000, 525 } },
    };
    for (const auto& [preset, size] : cases) {
        const auto chips = sheet->findChildren<QAbstractButton*>(QStringLiteral("sharePresetChip"));
        // Chips are matched by their preset property, not by position, since the order depends on
        // the locale.
        QAbstractButton* chip = *std::find_if(chips.begin(), chips.end(),
            [&](auto* c) { return c->property("preset").toInt() == int(preset); });
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(sheet->selectedPreset(), preset);
        QTest::mouseClick(button(sheet, "shareImageButton"), Qt::LeftButton);
        ASSERT_FALSE(plugin.calls.empty());
        const ShareCall call = plugin.calls.back();
        EXPECT_EQ(call.method, QStringLiteral("shareImage"));
        EXPECT_EQ(decodePng(call.arguments.value(QStringLiteral("bytes")).toByteArray()).size(), size)
            << presetName(preset);
        EXPECT_EQ(call.arguments.value(QStringLiteral("name")).toString(),
            QStringLiteral("tavlorin_favorites_%1.png")
                .arg(QString::fromUtf8(presetName(preset).data(), presetName(preset).size())));
        EXPECT_EQ(call.arguments.value(QStringLiteral("mimeType")).toString(), QStringLiteral("image/png"));
        EXPECT_EQ(call.arguments.value(QStringLiteral("text")).toString(),
            QStringLiteral("Water Sort \u2014 Pour the colours until every tube holds one\n")
                + QString::fromStdString(sheet->payload().link));
        EXPECT_EQ(call.arguments.value(QStringLiteral("subject")).toString(), QStringLiteral("Water Sort"));
        // The sheet stays busy from the click until the reply; a success reply clears it and shows
        // no message.
        EXPECT_TRUE(sheet->isBusy());
        call.reply(QStringLiteral("success"), {});
        EXPECT_FALSE(sheet->isBusy());
        EXPECT_TRUE(sheet->snackBarMessage().isEmpty());
    }
    // One call per format proves no click was swallowed or doubled.
    EXPECT_EQ(plugin.calls.size(), 4u);
}

TEST_F(SheetFixture, QrCodeInPosterReadsAsTheLink)
{
    // Each of two locales is tried with a portrait and a landscape format, and for each the link
    // is built for that locale so the QR must carry it.
    for (const char* locale : { "en", "ar" }) {
        for (auto preset : { SharePlatformPreset::wechatMoments, SharePlatformPreset::xFacebookWhatsapp }) {
            SharePayload payload = samplePayload(ShareContentType::result, "water_sort");
            payload.link
                = SharePayload::seoUrlForLocale(l10n::Locale::parse(locale), std::nullopt, "water_sort");
            payload.won = true;
            payload.stars = 5;
            payload.score = 1280;
            payload.level = 7;
            payload.isNewBest = true;
            auto* sheet = open(payload, locale);
            sheet->selectPreset(preset);
            // The poster is captured at the same pixel ratio the sheet shares with, so the scan
            // sees what a share would send.
            const auto png = captureRepaintBoundaryPng(sheet->poster(), ShareSheet::kSharePixelRatio);
            ASSERT_TRUE(png);
            const QImage image = decodePng(*png);
            const auto scan = scanQr(image);
            // With no scanner the rest cannot run; once the first scan succeeded, the later
            // dereferences are known to have a value.
            if (!scan)
                GTEST_SKIP() << "zbarimg is not installed";
            const QString link = QString::fromStdString(payload.link);
            EXPECT_EQ(*scan, link) << locale << " " << presetName(preset);
            // The QR box stands on the end side: right in left-to-right posters, left when mirrored.
            const bool rtl = std::string_view(locale) == "ar";
            const int half = image.width() / 2;
            // The half without the code scans to an empty string, so each half check also proves
            // where the code is not.
            EXPECT_EQ(*scanQr(image.copy(half, 0, half, image.height())), rtl ? QString() : link)
                << locale << " " << presetName(preset);
            EXPECT_EQ(*scanQr(image.copy(0, 0, half, image.height())), rtl ? link : QString())
                << locale << " " << presetName(preset);
            sheet->close();
        }
    }
}

TEST_F(SheetFixture, FailedShareCopiesTheLinkAndSaysSo)
{
    // Two failure forms are tried: a reply whose result is unavailable, and an error reply with no
    // result; an empty answer string selects the second.
    for (const char* answer : { "unavailable", "" }) {
        // Seeding the clipboard makes the later check prove that the link was copied fresh.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto* sheet = open(samplePayload(ShareContentType::game, "sudoku"));
        QTest::mouseClick(button(sheet, "shareImageButton"), Qt::LeftButton);
        ASSERT_EQ(plugin.calls.size(), 1u);
        if (*answer)
            plugin.calls.back().reply(QString::fromLatin1(answer), {});
        else
            plugin.calls.back().reply({}, QStringLiteral("Unknown method"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(sheet->payload().link));
        EXPECT_EQ(sheet->snackBarMessage(), QStringLiteral("Link copied!"));
        EXPECT_FALSE(sheet->isBusy());
        // Clearing the record lets the next round's size check expect exactly one call again.
        plugin.calls.clear();
        sheet->close();
    }

    // Without any share plug-in the same fallback applies.
    auto* alone
        = showSharePosterSheet(&window, samplePayload(), { nullptr, l10n::Locale::parse("zh"), true });
    QTest::mouseClick(button(alone, "shareImageButton"), Qt::LeftButton);
    EXPECT_EQ(alone->snackBarMessage(), QStringLiteral("链接已复制！"));
    EXPECT_FALSE(alone->isBusy());
}

TEST_F(SheetFixture, OneShareAtATimeAndNoneAfterClose)
{
    auto* sheet = open(samplePayload());
    QTest::mouseClick(button(sheet, "shareImageButton"), Qt::LeftButton);
    // A second share while the first is pending must send nothing; the count stays at one and the
    // image button is disabled.
    sheet->shareImage();
    EXPECT_EQ(plugin.calls.size(), 1u);
    EXPECT_FALSE(button(sheet, "shareImageButton")->isEnabled());

    // Copying stays possible while a share runs.
    QTest::mouseClick(button(sheet, "copyLinkButton"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(sheet->payload().link));
    EXPECT_EQ(sheet->snackBarMessage(), QStringLiteral("Link copied!"));

    bool closed = false;
    QObject::connect(sheet, &ShareSheet::closed, [&] { closed = true; });
    QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("shareCloseButton")), Qt::LeftButton);
    EXPECT_TRUE(closed);
    // Runs any deferred deletions, so the sheet pointer is not used after this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // A reply arriving after close still copies the link; the expected value is rebuilt from a
    // fresh payload for that reason.
    plugin.calls.back().reply(QStringLiteral("unavailable"), {});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(samplePayload().link));
}

TEST(SharePoster, AccentsAndCaptureEdges)
{
    QtApp app;
    SharePayload payload = samplePayload();
    // With one gradient colour the second accent falls back to a fixed pink; with none the first
    // falls back to a fixed indigo.
    payload.gradientColors = { 0xFF112233u };
    EXPECT_EQ(posterFirstAccent(payload), QColor(0xFF112233u));
    EXPECT_EQ(posterSecondAccent(payload), QColor(0xFFEC4899u));
    payload.gradientColors.clear();
    EXPECT_EQ(posterFirstAccent(payload), QColor(0xFF6366F1u));

    // A null widget and a zero-sized poster both give no PNG.
    EXPECT_FALSE(captureRepaintBoundaryPng(nullptr));
    SharePosterWidget poster(payload, SharePlatformPreset::weiboSquare, l10n::Locale::parse("en"));
    poster.resize(0, 0);
    EXPECT_FALSE(captureRepaintBoundaryPng(&poster));
    poster.resize(100, 100);
    const auto png = captureRepaintBoundaryPng(&poster);
    ASSERT_TRUE(png);
    const QImage image = decodePng(*png);
    // A 100 by 100 poster captured at the default ratio comes out 200 by 200, so the default ratio
    // is 2.
    EXPECT_EQ(image.size(), QSize(200, 200));
    // The frame's gradient runs from the first accent (top left) to the second (bottom right).
    const auto near = [](QColor a, QColor b) {
        // A tolerance of 8 per channel allows for the gradient and antialiasing at the corner
        // pixels.
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8
            && std::abs(a.blue() - b.blue()) < 8;
    };
    EXPECT_TRUE(near(image.pixelColor(1, 1), QColor(0xFF6366F1u)));
    EXPECT_TRUE(near(image.pixelColor(198, 198), QColor(0xFFEC4899u)));
}

TEST(SharePoster, TagAndScoreStrip)
{
    const ShareCopy& en = ShareCopy::of(l10n::Locale::parse("en"));
    SharePayload payload = samplePayload(ShareContentType::result);
    EXPECT_EQ(posterTagText(payload, en), QStringLiteral("🎮 MATCH RESULT"));
    // An unset and a false won flag both give the plain result tag; only true gives the victory
    // tag.
    payload.won = false;
    EXPECT_EQ(posterTagText(payload, en), QStringLiteral("🎮 MATCH RESULT"));
    payload.won = true;
    EXPECT_EQ(posterTagText(payload, en), QStringLiteral("🏆 VICTORY"));
    const std::pair<ShareContentType, QString> tags[] = {
        { ShareContentType::liveBattle, QStringLiteral("⚡ LIVE MATCH") },
        { ShareContentType::favorites, QStringLiteral("\u2764\uFE0F MY FAVORITES") },
        { ShareContentType::achievements, QStringLiteral("🏅 ACHIEVEMENTS") },
        { ShareContentType::game, QStringLiteral("⚡ TavLorin · 3D") },
        { ShareContentType::page, QStringLiteral("⚡ TavLorin · 3D") },
    };
    for (const auto& [type, text] : tags) {
        payload.contentType = type;
        // The page tag is read from the Chinese copy, yet it matches the game tag's text, so that
        // tag is the same in both languages.
        EXPECT_EQ(posterTagText(payload,
                      ShareCopy::of(l10n::Locale::parse(type == ShareContentType::page ? "zh" : "en"))),
            text);
    }

    const auto texts = [](const std::vector<PosterPill>& pills) {
        QStringList out;
        for (const auto& pill : pills)
            out << pill.text;
        return out;
    };
    // A payload with no stars, level, score or best gives no pills at all.
    EXPECT_TRUE(posterScoreStrip(samplePayload(), en).empty());
    payload.stars = 5;
    payload.level = 7;
    payload.score = 0;
    payload.isNewBest = true;
    // Five stars still show three star glyphs, and a score of 0 still gets its pill.
    EXPECT_EQ(texts(posterScoreStrip(payload, en)),
        (QStringList { QStringLiteral("★★★"), QStringLiteral("LEVEL 7"), QStringLiteral("SCORE 0"),
            QStringLiteral("🔥 NEW BEST") }));
    payload.stars = 0;
    payload.level.reset();
    payload.isNewBest = false;
    // With zero stars, no level and no new best, only the score pill is left, here in Chinese.
    EXPECT_EQ(texts(posterScoreStrip(payload, ShareCopy::of(l10n::Locale::parse("zh")))),
        QStringList { QStringLiteral("得分 0") });
}

TEST(SharePoster, EveryFormatsPreviewKeepsTheTitleTaglineAndScanLineWhole)
{
    QtApp app;
    SharePayload payload = samplePayload(ShareContentType::liveBattle, "hangman_classic");
    payload.title = "Classic Hangman";
    payload.subtitle = "Guess the hidden word letter by letter before 6 mistakes occur.";
    payload.level = 1;
    payload.score = 0;
    const ShareCopy& copy = ShareCopy::of(l10n::Locale::parse("en"));
    // These three texts must never appear in the list of texts the painter had to cut short.
    const QString whole[] = { QString::fromStdString(payload.title), l10n::toQString(copy.tagline), l10n::toQString(copy.scanToPlay) };
    // The sheet's previews: 210 high in the wide format, 320 in the others.
    const std::pair<SharePlatformPreset, QSize> previews[] = {
        { SharePlatformPreset::xFacebookWhatsapp, { 401, 210 } },
        { SharePlatformPreset::douyinTikTok, { 180, 320 } },
        { SharePlatformPreset::wechatMoments, { 240, 320 } },
        { SharePlatformPreset::weiboSquare, { 320, 320 } },
    };
    for (const auto& [preset, size] : previews) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        // The painter returns the texts it shortened to fit; painting without a stage image uses
        // an empty QImage.
        const QStringList cut = paintSharePoster(painter, QSizeF(size), payload, preset, l10n::Locale::parse("en"), QImage());
        for (const QString& text : whole)
            EXPECT_FALSE(cut.contains(text)) << presetName(preset) << ": " << text.toStdString() << " is cut short";
    }
}

TEST(SharePoster, CapturedStageFillsThePictureArea)
{
    QtApp app;
    // A solid red PNG stands as the captured stage, so any pixel of the picture area reads pure
    // red.
    QImage stage(40, 30, QImage::Format_RGB32);
    stage.fill(QColor(0xFFFF0000u));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    stage.save(&buffer, "PNG");
    SharePayload payload = samplePayload(ShareContentType::liveBattle);
    payload.imageBytes = std::vector<std::uint8_t>(png.begin(), png.end());
    for (const char* locale : { "en", "ar" }) {
        SharePosterWidget poster(
            payload, SharePlatformPreset::xFacebookWhatsapp, l10n::Locale::parse(locale));
        // At ratio 1.0 image pixels match widget pixels, so x 70 and x 330 fall on opposite sides
        // of the 400-wide poster.
        poster.resize(400, 210);
        const QImage image = decodePng(*captureRepaintBoundaryPng(&poster, 1.0));
        // The picture area takes the start side: left, or right when mirrored.
        const bool rtl = std::string_view(locale) == "ar";
        EXPECT_EQ(image.pixelColor(rtl ? 330 : 70, 105), QColor(0xFFFF0000u)) << locale;
        EXPECT_NE(image.pixelColor(rtl ? 70 : 330, 105), QColor(0xFFFF0000u)) << locale;
    }
}

// In every language, at the narrowest window and the default one, every format chip stands whole inside the
// card, in sight, and both buttons inside the card with room for their labels: the chips wrap onto more lines
// and the buttons stack when the labels are long, rather than a chip or a label being cut.
TEST_F(SheetFixture, ChipsAndButtonsStandWholeInTheCardInEveryLanguage)
{
    // Both the narrowest window and the default one are tried for every supported locale, on the
    // same parent window.
    for (const QSize size : { QSize(420, 640), QSize(1280, 720) }) {
        window.resize(size);
        for (const l10n::Locale& locale : l10n::supportedLocales()) {
            SCOPED_TRACE(locale.name() + " at " + std::to_string(size.width()));
            auto* sheet = open(samplePayload(), locale.name().c_str());
            QCoreApplication::processEvents();
            const auto whereIs = [&](const QWidget* widget) { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); };
            // The card is found as the parent of the close button.
            auto* card = sheet->findChild<QAbstractButton*>(QStringLiteral("shareCloseButton"))->parentWidget();
            // Inside the card's 3-pixel border, and inside the window.
            const QRect inner = whereIs(card).adjusted(3, 3, -3, -3).intersected(window.rect());
            const auto chips = sheet->findChildren<QAbstractButton*>(QStringLiteral("sharePresetChip"));
            ASSERT_EQ(chips.size(), 4);
            for (QAbstractButton* chip : chips) {
                EXPECT_TRUE(inner.contains(whereIs(chip))) << chip->text().toStdString() << " at " << whereIs(chip).x() << ", "
                                                           << whereIs(chip).y() << " in " << inner.width();
                // A visible region equal to the whole rectangle means no part of the chip is
                // hidden by a sibling or a clip.
                EXPECT_EQ(chip->visibleRegion(), QRegion(chip->rect())) << chip->text().toStdString() << " is cut from sight";
                // A chip narrower than its size hint would have its text cut.
                EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
            }
            for (const char* name : { "shareImageButton", "copyLinkButton" }) {
                QAbstractButton* action = button(sheet, name);
                EXPECT_GE(whereIs(action).left(), inner.left()) << name;
                EXPECT_LE(whereIs(action).right(), inner.right()) << name;
                // Only the horizontal edges are checked for buttons; the width must reach the
                // minimum size hint so the label fits.
                EXPECT_GE(action->width(), action->minimumSizeHint().width()) << name << ": " << action->text().toStdString();
            }
            sheet->close();
            // Processing events after close lets the sheet go away before the next locale opens
            // its own.
            QCoreApplication::processEvents();
        }
    }
}
