// The Linux host's question to the desktop (the colour-scheme helper run through a fake gsettings), and its
// quicker answer to fontconfig's font match, checked against fontconfig's own search on the installed fonts.
#include "platform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "host_platform_test";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return *instance;
}

// A folder holding a `gsettings` script with the given body, put first on PATH while the fixture lives.
class FakeGsettings {
public:
    explicit FakeGsettings(const QByteArray& body)
        : oldPath_(qgetenv("PATH"))
    {
        if (!body.isEmpty()) {
            QFile script(dir_.filePath(QStringLiteral("gsettings")));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\n" + body + "\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
        } else {
            qputenv("PATH", QFile::encodeName(dir_.path()));
        }
    }
    ~FakeGsettings() { qputenv("PATH", oldPath_); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

struct Answer {
    int calls = 0;
    std::optional<bool> dark;
};

void ask(Answer& answer)
{
    host::platform::querySystemPrefersDark([&answer](std::optional<bool> dark) {
        ++answer.calls;
        answer.dark = dark;
    });
}

} // namespace

TEST(SystemColourScheme, AnswersFromTheHelperAndSharesOneRunBetweenCallers)
{
    app();
    // The helper checks what it was asked and counts its runs in a file beside it.
    QTemporaryDir counter;
    const QByteArray runs = QFile::encodeName(counter.filePath(QStringLiteral("runs")));
    FakeGsettings gsettings("echo run >> '" + runs + "'\n"
        "[ \"$*\" = 'get org.gnome.desktop.interface color-scheme' ] || exit 3\n"
        "echo \"'prefer-dark'\"");
    Answer first, second;
    ask(first);
    ask(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.calls == 1 && second.calls == 1; }, 5000));
    EXPECT_EQ(first.dark, true);
    EXPECT_EQ(second.dark, true);
    QFile log(QString::fromLocal8Bit(runs));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 1);

    // A later question runs the helper again and reads the new setting.
    FakeGsettings light("echo \"'default'\"");
    Answer third;
    ask(third);
    EXPECT_TRUE(QTest::qWaitFor([&] { return third.calls == 1; }, 5000));
    EXPECT_EQ(third.dark, false);
}

TEST(SystemColourScheme, NoOpinionWhenTheHelperIsMissingFailsOrHangs)
{
    app();
    struct Case {
        const char* name;
        QByteArray body;
    } cases[] = {
        { "missing", QByteArray() },
        { "fails", "echo \"'prefer-dark'\"; exit 1" },
        { "killed", "echo \"'prefer-dark'\"; kill -9 $$" },
        // Never exits, with its output open or closed: killed after the time limit.
        { "hangs", "exec sleep 30" },
        { "hangs with its output closed", "exec >&-; exec sleep 30" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGsettings gsettings(c.body);
        Answer answer;
        answer.dark = true;
        QElapsedTimer clock;
        clock.start();
        ask(answer);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.calls == 1; }, 5000));
        EXPECT_EQ(answer.dark, std::nullopt);
        EXPECT_LT(clock.elapsed(), 4000);
    }
}

namespace {

// fontconfig's own search, past the program's definition.
FcPattern* librarySearch(FcPattern* pattern, FcResult* result)
{
    using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
    static const auto search = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontMatch"));
    return search(nullptr, pattern, result);
}

// What the two answers must agree on: the font, and everything its glyphs are drawn with.
void expectSameAnswer(FcPattern* pattern, const char* what)
{
    FcResult ours = FcResultNoMatch, theirs = FcResultNoMatch;
    FcPattern* fast = FcFontMatch(nullptr, pattern, &ours);
    FcPattern* slow = librarySearch(pattern, &theirs);
    ASSERT_EQ(fast != nullptr, slow != nullptr) << what;
    EXPECT_EQ(ours, theirs) << what;
    if (fast && slow) {
        for (const char* property : { FC_FILE, FC_INDEX, FC_FAMILY, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT,
                 FC_RGBA, FC_LCD_FILTER, FC_EMBEDDED_BITMAP, FC_EMBOLDEN, FC_MATRIX, FC_PIXEL_SIZE, FC_CHARSET }) {
            FcValue a, b;
            const FcResult hasA = FcPatternGet(fast, property, 0, &a), hasB = FcPatternGet(slow, property, 0, &b);
            EXPECT_EQ(hasA, hasB) << what << " " << property;
            if (hasA == FcResultMatch && hasB == FcResultMatch) {
                EXPECT_TRUE(FcValueEqual(a, b)) << what << " " << property;
            }
        }
    }
    if (fast)
        FcPatternDestroy(fast);
    if (slow)
        FcPatternDestroy(slow);
}

} // namespace

TEST(FontMatch, TakesThePlaceOfTheLibrarysSearchInTheProgram)
{
    EXPECT_NE(dlsym(RTLD_DEFAULT, "FcFontMatch"), dlsym(RTLD_NEXT, "FcFontMatch"));
}

TEST(FontMatch, AFontEnginesPatternGetsTheSameFontAndRenderingAsTheSearch)
{
    // The pattern Qt makes for each font engine: family, file, index and size, with the configuration applied.
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    ASSERT_TRUE(fonts && fonts->nfont > 0) << "no fonts installed";
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr, *file = nullptr;
        int index = 0;
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family);
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        for (double pixels : { 9.0, 15.0, 40.0 }) {
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, family);
            FcPatternAddString(pattern, FC_FILE, file);
            FcPatternAddInteger(pattern, FC_INDEX, index);
            FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            expectSameAnswer(pattern, reinterpret_cast<const char*>(file));
            FcPatternDestroy(pattern);
        }
    }
}

TEST(FontMatch, OtherPatternsGetTheSearchsAnswerEveryTimeTheyAreAsked)
{
    // Two installed families that the search answers with different files, so that a wrong earlier answer shows.
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    ASSERT_TRUE(fonts && fonts->nfont > 0) << "no fonts installed";
    const auto familyPattern = [](const FcChar8* family) { return FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr); };
    const auto answerFile = [&](const FcChar8* family) {
        FcPattern* pattern = familyPattern(family);
        FcResult result;
        FcPattern* answer = librarySearch(pattern, &result);
        FcChar8* file = nullptr;
        std::string path = answer && FcPatternGetString(answer, FC_FILE, 0, &file) == FcResultMatch ? reinterpret_cast<const char*>(file) : "";
        FcPatternDestroy(pattern);
        if (answer)
            FcPatternDestroy(answer);
        return path;
    };
    FcChar8* first = nullptr;
    FcChar8* other = nullptr;
    FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &first);
    const std::string firstFile = answerFile(first);
    for (int i = 1; i < fonts->nfont && !other; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && answerFile(family) != firstFile)
            other = family;
    }
    ASSERT_NE(other, nullptr) << "all installed families are answered with one file";
    // Families alone (how Qt looks up a fallback family), one no font has, and a file that is not installed.
    std::vector<FcPattern*> patterns { familyPattern(first), familyPattern(other),
        familyPattern(reinterpret_cast<const FcChar8*>("No Such Family 7f3a")),
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, other, FC_FILE, FcTypeString, "/nowhere/missing.ttf", FC_INDEX,
            FcTypeInteger, 0, nullptr) };
    for (int round = 0; round < 2; ++round)
        for (FcPattern* pattern : patterns)
            expectSameAnswer(pattern, "asked again");
    for (FcPattern* pattern : patterns)
        FcPatternDestroy(pattern);
}
