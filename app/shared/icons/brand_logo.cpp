// The brand logo from the data folder.
#include "shared/icons/brand_logo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <future>

namespace tavlorin {

namespace {

    // Decoding the picture (and, for the first picture of the program, Qt's look through its image format
    // plug-ins) takes milliseconds that the first frame would otherwise wait for.
    std::shared_future<QImage>& pendingLogo()
    {
        static std::shared_future<QImage> pending = [] {
            const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets/brand/tavlorin_logo.png"));
            return std::async(std::launch::async, [path] {
                // Named as PNG, so Qt reads it with its own decoder and loads none of its format plug-ins
                // (each would be opened to ask whether it can read the file).
                QImageReader reader(path, "png");
                reader.setAutoDetectImageFormat(false);
                return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            }).share();
        }();
        return pending;
    }

} // namespace

void prepareBrandLogo() { pendingLogo(); }

QPixmap brandLogo()
{
    static const QPixmap logo = QPixmap::fromImage(pendingLogo().get());
    return logo;
}

} // namespace tavlorin
