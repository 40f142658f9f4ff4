// The brand logo from the data folder.
#include "shared/icons/brand_logo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace tavlorin {

QPixmap brandLogo()
{
    static const QPixmap logo = [] {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets/brand/tavlorin_logo.png"));
        return QPixmap(path);
    }();
    return logo;
}

} // namespace tavlorin
