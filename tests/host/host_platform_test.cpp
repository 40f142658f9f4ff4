// The Linux host's question to the desktop: the colour-scheme helper run through a fake gsettings.
#include "platform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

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
