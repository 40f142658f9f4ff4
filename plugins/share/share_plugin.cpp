// Share plug-in. The Linux desktop has no share sheet, so sharing an image writes it to the temporary
// folder, puts the image and the text on the clipboard and opens the file with the desktop's viewer.
//
// "shareImage" {bytes (PNG), name, text} -> "success" or "unavailable"; "shareText" {text} -> the same.
#include "share/share_plugin.h"
#include "channels.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

namespace plugins {

QString sanitizedShareFileName(const QString& name)
{
    // Only a bare file name may come through: no folder, no leading dot, nothing a shell or a viewer could
    // read as more than a name. The name the sheet offers already ends in ".png" and is kept as it is.
    QString clean;
    for (QChar c : name) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-')
            || c == QLatin1Char('.'))
            clean.append(c);
    }
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    const QLatin1String extension(".png");
    if (clean.endsWith(extension, Qt::CaseInsensitive))
        clean.chop(extension.size());
    while (clean.endsWith(QLatin1Char('.')))
        clean.chop(1);
    if (clean.isEmpty())
        clean = QStringLiteral("share");
    return clean.left(96) + extension;
}

namespace {

    QString shareImage(const QVariantMap& args)
    {
        const QByteArray bytes = args.value(QStringLiteral("bytes")).toByteArray();
        const QImage image = QImage::fromData(bytes, "PNG");
        if (image.isNull())
            return QStringLiteral("unavailable");
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        const QString path = QDir(folder).filePath(sanitizedShareFileName(args.value(QStringLiteral("name")).toString()));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return QStringLiteral("unavailable");
        if (auto* clipboard = QGuiApplication::clipboard()) {
            auto* mime = new QMimeData;
            mime->setImageData(image);
            mime->setText(args.value(QStringLiteral("text")).toString());
            mime->setUrls({ QUrl::fromLocalFile(path) });
            clipboard->setMimeData(mime);
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? QStringLiteral("success") : QStringLiteral("unavailable");
    }

} // namespace

void registerSharePlugin(engine::PluginRegistrar* registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(kShareChannel));
    channel.setMethodCallHandler([](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
        const QVariantMap args = arguments.toMap();
        if (method == QLatin1String("shareImage")) {
            reply(shareImage(args), {});
        } else if (method == QLatin1String("shareText")) {
            auto* clipboard = QGuiApplication::clipboard();
            if (!clipboard) {
                reply(QStringLiteral("unavailable"), {});
                return;
            }
            clipboard->setText(args.value(QStringLiteral("text")).toString());
            reply(QStringLiteral("success"), {});
        } else {
            reply({}, QStringLiteral("Unknown method"));
        }
    });
}

} // namespace plugins
