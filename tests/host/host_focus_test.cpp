// The host window's keyboard focus as the window is activated, left and activated again.
#include "win32_window.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "host_focus_test";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// A window, and a content with a field of its own, such as a game, that the content may give the keys to.
class HostWindowFocus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }

    void SetUp() override
    {
        ASSERT_TRUE(window.create(QStringLiteral("focus"), QPoint(0, 0), QSize(400, 300)));
        content->setFocusPolicy(Qt::StrongFocus);
    }

    // Takes the content in, shows the window and activates it.
    void show()
    {
        window.setContentChild(content);
        ASSERT_TRUE(window.showWindow());
        QApplication::setActiveWindow(&window);
    }

    host::Win32Window window;
    QWidget* content = new QWidget;
    QLineEdit* field = new QLineEdit(content);
};

TEST_F(HostWindowFocus, ActivationGivesTheContentTheKeysAndLeavesThemWhereTheContentPutThem)
{
    show();
    EXPECT_EQ(QApplication::focusWidget(), content);

    // The content hands the keys to a widget of its own (a game's view, say); the player leaves and comes back.
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// A content that opened a game as it started keeps the keys on that game once it is in the window.
TEST_F(HostWindowFocus, TheWidgetTheContentGaveTheKeysToBeforeItCameKeepsThem)
{
    field->setFocus();
    show();
    EXPECT_EQ(QApplication::focusWidget(), field);
}

} // namespace
