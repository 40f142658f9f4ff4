// The rules dialog on a small window and right to left: every rule can be read and the button is in sight.
#include "shared/frame/frame_style.h"
#include "shared/frame/guide_and_rules.h"

#include "l10n/app_localizations.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include "qt_test_app.h"

using namespace tavlorin;
using namespace tavlorin::frame;

namespace {

// Seven copies of this long sentence are more than the rules area holds on a 420 by 640 window, so
// the dialog must scroll them.
QStringList longRules(int count)
{
    QStringList rules;
    for (int i = 0; i < count; ++i)
        rules << QStringLiteral("Ziehe eine Karte auf eine passende Reihe; eine leere Spalte nimmt nur einen König, und "
                                "jeder Zug, der nichts aufdeckt, kostet einen Punkt der Wertung.");
    return rules;
}

// One wheel notch is 120 units of angle delta, and a negative y turns the wheel toward the user;
// so a positive count should move later rules into view and a negative one back.
void wheel(QWidget* widget, QPointF at, int notches)
{
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(RulesDialog, LongRulesScrollBetweenTheTitleAndTheButton)
{
    fixtures::ensureQtApp();
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    QWidget host;
    host.resize(420, 640);
    bool closed = false;
    // The dialog has the host as its parent, so it goes away with the host at the end of the test.
    auto* dialog = new RulesDialog(longRules(7), false, [&] { closed = true; }, &host);
    host.show();
    // The rectangles below are read only once the host is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QRectF box = dialog->boxRect(), rules = dialog->rulesArea();
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.bottom(), host.height());
    EXPECT_TRUE(box.contains(dialog->resumeRect()));
    EXPECT_TRUE(box.contains(rules));
    EXPECT_LE(rules.bottom(), dialog->resumeRect().top());
    EXPECT_TRUE(rules.contains(dialog->ruleRect(0)));
    // The last rule starting out of sight is what makes the scrolling checks below mean anything.
    EXPECT_FALSE(rules.contains(dialog->ruleRect(6)));

    // The wheel over the rules brings the last one into sight, and no further.
    wheel(dialog, rules.center(), 40);
    EXPECT_TRUE(rules.contains(dialog->ruleRect(6)));
    EXPECT_NEAR(dialog->ruleRect(6).bottom(), rules.bottom(), 1);
    wheel(dialog, rules.center(), -40);
    EXPECT_NEAR(dialog->ruleRect(0).top(), rules.top(), 1);

    // A drag on the rules scrolls them and closes nothing.
    const QPointF from = rules.center(), to = from - QPointF(0, 60);
    // The positions are in the dialog's own coordinates, and a press, two moves and a release make
    // a finger drag.
    const auto send = [dialog](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, dialog->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from - QPointF(0, 30), Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // Rule 0 rising by exactly the 60 pixels dragged shows that the rules follow the finger one to
    // one.
    EXPECT_NEAR(dialog->ruleRect(0).top(), rules.top() - 60, 1);
    EXPECT_FALSE(closed);

    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->resumeRect().center().toPoint());
    EXPECT_TRUE(closed);
}

TEST(RulesDialog, ShortRulesNeedNoScrollingAndMirrorRightToLeft)
{
    fixtures::ensureQtApp();
    // The locale is the same in both passes, so any mirroring comes from the host's layout
    // direction alone.
    l10n::setCurrentLocale(l10n::Locale::parse("ar"));
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        QWidget host;
        host.setLayoutDirection(direction);
        // On a 1280 by 720 window the two short rules fit without scrolling.
        host.resize(1280, 720);
        auto* dialog = new RulesDialog({ QStringLiteral("اضغط على ورقة لنقلها."), QStringLiteral("رتّب الأعمدة.") }, false, {}, &host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_TRUE(dialog->rulesArea().contains(dialog->ruleRect(1)));

        // The number badge stands at the start of the reading direction.
        const QImage picture = dialog->grab().toImage();
        const QRectF rule = dialog->ruleRect(0);
        // The grabbed picture is in device pixels, so the logical positions are scaled by its
        // ratio.
        const double ratio = picture.devicePixelRatio();
        const auto at = [&](double x) { return picture.pixelColor(int(x * ratio), int((rule.top() + 24) * ratio)); };
        const double start = rule.left() + 16, end = rule.right() - 16; // inside the badge, clear of its number
        EXPECT_EQ(at(rtl ? end : start), QColor(kYellow));
        EXPECT_NE(at(rtl ? start : end), QColor(kYellow));
    }
    // The locale is global, so it goes back to English to keep Arabic out of the tests that
    // follow.
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
}
