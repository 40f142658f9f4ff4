// One QApplication per test program, made on first use, for tests that build widgets.
#pragma once

#include <QtWidgets/QApplication>

namespace tavlorin::fixtures {

inline QApplication& ensureQtApp()
{
    static int argc = 1;
    static char name[] = "tavlorin_test";
    static char* argv[] = { name, nullptr };
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    return *new QApplication(argc, argv);
}

} // namespace tavlorin::fixtures
