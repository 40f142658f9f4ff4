// Files of the build that a test program reaches, named relative to the program itself: an absolute path
// compiled in would make every clone of the project compile the test anew instead of hitting the cache.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

namespace tavlorin::testing {

inline QString besideTestProgram(const QString& relative)
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(program).absolutePath() + QLatin1Char('/') + relative);
}

} // namespace tavlorin::testing
