// The share plug-in keeps a poster in a folder of the program's own, only while a viewer may want it.
#include "channels.h"
#include "http_plugin_client.h"
#include "qt_test_app.h"
#include "share/share_plugin.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDesktopServices>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's viewer: takes every file it is asked to open, or is missing altogether (no
// program on the path to open a file with).
class Viewer : public QObject {
    Q_OBJECT
public:
    // Saves PATH first so the destructor can put it back. With present true, file URLs passed to
    // QDesktopServices::openUrl go to this object's open slot instead of the desktop. With present
    // false, PATH points at an empty temporary folder, so no program can be found to open a file.
    explicit Viewer(bool present)
        : path_(qgetenv("PATH"))
    {
        if (present)
            QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        else
            qputenv("PATH", empty_.path().toUtf8());
    }
    // Undoes both changes whichever branch the constructor took, so the next test starts with the
    // real PATH and no file handler.
    ~Viewer() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", path_);
    }
    // Each URL the open slot received, in the order it arrived.
    QList<QUrl> opened;

private:
    QByteArray path_;
    // Stays empty and lives as long as the viewer, so PATH names an existing folder until the
    // destructor restores it.
    QTemporaryDir empty_;

public slots:
    // setUrlHandler names this method by the string "open", so it must stay a slot of a Q_OBJECT
    // class; that is why the file ends by including its moc output.
    void open(const QUrl& url) { opened << url; }
};

class SharePluginTest : public ::testing::Test {
protected:
    // The Qt application must exist before the plug-in or any Qt service is used. XDG_CACHE_HOME
    // is set before the plug-in is registered, so the poster folder lies inside cache_, as the
    // first test checks.
    SharePluginTest()
    {
        tavlorin::fixtures::ensureQtApp();
        qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
        plugins::registerSharePlugin(&registrar_);
    }
    ~SharePluginTest() override { qunsetenv("XDG_CACHE_HOME"); }

    // Builds an 8×8 red PNG in memory and sends it as a shareImage call with a name and a text;
    // with valid false the bytes are plain text instead. The callback writes the reply's string
    // into result, so an empty string comes back if no reply arrived before send returned.
    QString shareImage(const QString& name, bool valid = true)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(&buffer, "PNG");
        QString result;
        messenger_.send(QString::fromLatin1(plugins::kShareChannel), QStringLiteral("shareImage"),
            QVariantMap { { QStringLiteral("bytes"), valid ? png : QByteArray("not a picture") },
                { QStringLiteral("name"), name }, { QStringLiteral("text"), QStringLiteral("Play with me") } },
            [&](const QVariant& value, const QString&) { result = value.toString(); });
        return result;
    }
    // Hidden files are listed too, so a written name starting with a dot would still be counted.
    QStringList posters() const { return QDir(plugins::sharePosterFolder()).entryList(QDir::Files | QDir::Hidden); }

    // messenger_ is declared before registrar_, so it is already built when registrar_ takes its
    // address.
    QTemporaryDir cache_;
    tavlorin::testing::LocalMessenger messenger_;
    // A minimal registrar: the share registrar's name, the local messenger, no view and no assets
    // folder.
    struct Registrar final : engine::PluginRegistrar {
        explicit Registrar(tavlorin::testing::LocalMessenger* messenger)
            : messenger_(messenger)
        {
        }
        QString pluginName() const override { return QString::fromLatin1(plugins::kShareRegistrar); }
        engine::BinaryMessenger* messenger() override { return messenger_; }
        QWidget* view() override { return nullptr; }
        QString assetsDirectory() const override { return {}; }
        tavlorin::testing::LocalMessenger* messenger_;
    } registrar_ { &messenger_ };
};

} // namespace

TEST_F(SharePluginTest, APosterGoesToTheProgramsOwnFolderAndOnlyTheLatestStays)
{
    EXPECT_EQ(plugins::sharePosterFolder(), QDir(cache_.path()).filePath(QStringLiteral("tavlorin/share")));
    Viewer viewer(true);
    EXPECT_EQ(shareImage(QStringLiteral("tavlorin_game_chess.png")), QStringLiteral("success"));
    EXPECT_EQ(posters(), QStringList { QStringLiteral("tavlorin_game_chess.png") }) << "kept for the viewer";
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened[0].toLocalFile(), QDir(plugins::sharePosterFolder()).filePath(QStringLiteral("tavlorin_game_chess.png")));
    // The offered path climbs out of the folder, yet the poster is written inside it under the
    // bare name, and the chess poster from the share before is gone.
    EXPECT_EQ(shareImage(QStringLiteral("../../tavlorin_game_go.png")), QStringLiteral("success"));
    EXPECT_EQ(posters(), QStringList { QStringLiteral("tavlorin_game_go.png") });
}

TEST_F(SharePluginTest, APosterKeepsOnlyABareFileNameOfTheOffered)
{
    Viewer viewer(true);
    const std::pair<const char*, const char*> names[] = {
        { "tavlorin_game_2048_wechat.png", "tavlorin_game_2048_wechat.png" },
        { "tavlorin_page_wechatMoments.png", "tavlorin_page_wechatMoments.png" },
        { "poster", "poster.png" },
        { "../../etc/evil.png", "etcevil.png" },
        { ".hidden.PNG", "hidden.png" },
        { "", "share.png" },
    };
    // Each row shares one poster. Finding exactly one file afterwards shows both the row's written
    // name and that the previous row's poster was removed; for example "poster" is written as
    // "poster.png".
    for (const auto& [offered, written] : names) {
        SCOPED_TRACE(offered);
        EXPECT_EQ(shareImage(QString::fromLatin1(offered)), QStringLiteral("success"));
        EXPECT_EQ(posters(), QStringList { QString::fromLatin1(written) });
    }
}

// With no viewer the reply is "unavailable" and no file stays, whether the bytes are a picture or
// not.
TEST_F(SharePluginTest, APosterNobodyCanViewIsRemoved)
{
    Viewer viewer(false);
    EXPECT_EQ(shareImage(QStringLiteral("tavlorin_game_chess.png")), QStringLiteral("unavailable"));
    EXPECT_TRUE(posters().isEmpty());
    EXPECT_EQ(shareImage(QStringLiteral("broken.png"), false), QStringLiteral("unavailable"));
    EXPECT_TRUE(posters().isEmpty());
}

#include "share_plugin_test.moc"
