// Share plug-in. The Linux desktop has no share sheet, so sharing an image writes it to a folder of the
// program's own, puts the image and the text on the clipboard and opens the file with the desktop's viewer.
//
// "shareImage" {bytes (PNG), name, text} -> "success" or "unavailable"; "shareText" {text} -> the same.
#include "share/share_plugin.h"
#include "channels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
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

QString sharePosterFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("tavlorin/share"));
}

namespace {

    // The viewer reads the file after the share has answered, so a shared poster stays until the next share;
    // the one before it is removed then.
    void removeEarlierPosters(QDir folder)
    {
        for (const QString& name : folder.entryList({ QStringLiteral("*.png") }, QDir::Files | QDir::Hidden))
            folder.remove(name);
    }

    QString shareImage(const QVariantMap& args)
    {
        const QByteArray bytes = args.value(QStringLiteral("bytes")).toByteArray();
        const QImage image = QImage::fromData(bytes, "PNG");
        const QString folderPath = sharePosterFolder();
        // Not the shared temporary folder: there another user could have put a file or a link in the
        // poster's place, and nothing would ever clear the posters away.
        if (image.isNull() || folderPath.isEmpty() || !QDir().mkpath(folderPath))
            return QStringLiteral("unavailable");
        QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QDir folder(folderPath);
        removeEarlierPosters(folder);
        const QString path = folder.filePath(sanitizedShareFileName(args.value(QStringLiteral("name")).toString()));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return QStringLiteral("unavailable");
        const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        // Without a viewer nobody will look at the file; the clipboard still holds the image itself.
        if (!opened)
            QFile::remove(path);
        if (auto* clipboard = QGuiApplication::clipboard()) {
            auto* mime = new QMimeData;
            mime->setImageData(image);
            mime->setText(args.value(QStringLiteral("text")).toString());
            if (opened)
                mime->setUrls({ QUrl::fromLocalFile(path) });
            clipboard->setMimeData(mime);
        }
        return opened ? QStringLiteral("success") : QStringLiteral("unavailable");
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
