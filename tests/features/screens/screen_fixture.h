// A real container on a temporary folder with a catalogue of test modules, for the branch screen tests.
#pragma once

#include "core/providers/app_container.h"
#include "core/providers/catalog_assembly.h"
#include "l10n/app_localizations.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include "fake_game_module.h"
#include "memory_credential_store.h"
#include "qt_test_app.h"
#include "http_plugin_client.h"
#include "test_http_server.h"

#include <map>
#include <unistd.h>

namespace tavlorin::fixtures {

// A fake module with real text keys, a category, daily eligibility and a painted icon.
class TestModule : public FakeGameModule {
public:
    TestModule(QString id, GameCategory category, QString titleKey = {}, QString descriptionKey = {}, bool daily = false)
        : FakeGameModule(id, category)
        , titleKey_(std::move(titleKey))
        , descriptionKey_(std::move(descriptionKey))
        , daily_(daily)
    {
    }
    GameMetadata metadata() const override
    {
        GameMetadata m = FakeGameModule::metadata();
        if (!titleKey_.isEmpty())
            m.titleKey = titleKey_;
        if (!descriptionKey_.isEmpty())
            m.descriptionKey = descriptionKey_;
        m.isDailyEligible = daily_;
        return m;
    }
    QWidget* buildIcon(QWidget* parent) const override
    {
        class Icon : public QWidget {
        public:
            using QWidget::QWidget;
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                QLinearGradient g(0, 0, width(), height());
                g.setColorAt(0, QColor(0x63, 0x66, 0xF1));
                g.setColorAt(1, QColor(0xEC, 0x48, 0x99));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawRoundedRect(rect(), width() * 0.24, width() * 0.24);
            }
        };
        return new Icon(parent);
    }

private:
    QString titleKey_, descriptionKey_;
    bool daily_;
};

inline GameModulePtr testModule(const char* id, GameCategory category, const char* title = "", const char* desc = "",
    bool daily = false)
{
    return std::make_shared<const TestModule>(QString::fromUtf8(id), category, QString::fromUtf8(title), QString::fromUtf8(desc), daily);
}

// Any number of modules spread over the categories, for the load tests.
inline std::vector<GameModulePtr> manyModules(int count)
{
    std::vector<GameModulePtr> modules;
    for (int i = 0; i < count; ++i)
        modules.push_back(std::make_shared<const TestModule>(QStringLiteral("game_%1").arg(i, 3, 10, QLatin1Char('0')),
            static_cast<GameCategory>(i % 10)));
    return modules;
}

// Resident memory of this process in MB, from the kernel's own count.
inline double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}

struct ScreenFixture {
    enum class Database { usable, unreadable };

    // An unreadable database lies below a plain file, where no folder can be made, so every read fails.
    explicit ScreenFixture(std::vector<GameModulePtr> modules, QString baseUrl = QStringLiteral("http://127.0.0.1:9"),
        Database database = Database::usable)
    {
        ensureQtApp();
        l10n::setCurrentLocale(l10n::Locale::parse("en"));
        store = std::make_unique<KeyValueStore>(dir.filePath(QStringLiteral("prefs.ini")));
        ContainerOptions options;
        options.serviceBaseUrl = baseUrl;
        http = std::make_shared<testing::PluginHttpClient>();
        options.httpClient = http;
        options.databasePath = dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
        if (database == Database::unreadable) {
            QFile plain(dir.filePath(QStringLiteral("plain")));
            plain.open(QIODevice::WriteOnly);
            options.databasePath = dir.filePath(QStringLiteral("plain/folder/tavlorin_db.sqlite"));
        }
        options.credentialStore = [this] { return std::make_unique<MemoryCredentialStore>(&credentials); };
        options.catalogSources = [modules] {
            CatalogSources sources;
            sources.handBuilt = [modules] { return modules; };
            return sources;
        };
        container = std::make_unique<AppContainer>(store.get(), nullptr, options);
    }

    // Waits until the three watched queries have delivered.
    bool liveDataReady()
    {
        return testing::waitUntil([this] {
            return container->allStats().state() != LiveValue<QList<GameStat>>::State::loading
                && container->favoriteIds().state() != LiveValue<QSet<QString>>::State::loading
                && container->achievements().state() != LiveValue<QList<Achievement>>::State::loading;
        });
    }

    // Plays one match of `id` and waits for the statistics to show it.
    bool play(const QString& id, qint64 score, bool won = true)
    {
        qint64 playsBefore = 0;
        for (const GameStat& s : container->allStats().value())
            if (s.gameId == id)
                playsBefore = s.playCount;
        container->gameStorage().recordMatchResult({ "normal", 1000, id, won ? "won" : "lost", score });
        return testing::waitUntil([&] {
            for (const GameStat& s : container->allStats().value())
                if (s.gameId == id && s.playCount > playsBefore)
                    return true;
            return false;
        });
    }

    QTemporaryDir dir;
    std::map<QString, QString> credentials;
    // Made once the application is: its network manager needs one.
    std::shared_ptr<testing::PluginHttpClient> http;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AppContainer> container;
};

} // namespace tavlorin::fixtures
