// The sync snapshot: export of statistics, favourites and achievements, lenient reading and the merge.
#include "core/storage/sync_snapshot.h"

#include "core/storage/game_storage.h"

#include <cmath>
#include <limits>

namespace tavlorin {
namespace {

    using Json = nlohmann::json;

    // The id's text form: texts as they are, numbers in decimal; anything else, or empty, gives none.
    std::optional<QString> textForm(const Json& value)
    {
        QString text;
        if (value.is_string())
            text = QString::fromStdString(value.get_ref<const std::string&>());
        else if (value.is_number())
            text = QString::fromStdString(value.dump());
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }

    const Json* field(const Json& object, const char* key)
    {
        const auto found = object.find(key);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }

    // Missing or null gives `fallback`; a number its integer part; anything else, or a number beyond 64 bits,
    // makes the entry unusable.
    std::optional<qint64> integerField(const Json& object, const char* key, qint64 fallback)
    {
        const Json* value = field(object, key);
        if (!value)
            return fallback;
        if (value->is_number_integer() && !value->is_number_unsigned())
            return value->get<qint64>();
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(number);
        }
        if (value->is_number_float()) {
            const double number = std::trunc(value->get<double>());
            // 2^63 is exactly representable; anything at or beyond it would not fit.
            if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
                return std::nullopt;
            return qint64(number);
        }
        return std::nullopt;
    }

    // The id of an entry that is an object, or none when the entry has none.
    std::optional<QString> entryId(const Json& element, const char* key)
    {
        if (!element.is_object())
            return std::nullopt;
        const Json* id = field(element, key);
        return id ? textForm(*id) : std::nullopt;
    }

    std::optional<GameStat> readStat(const Json& element)
    {
        const std::optional<QString> gameId = entryId(element, "game_id");
        const auto plays = integerField(element, "play_count", 0);
        const auto wins = integerField(element, "win_count", 0);
        const auto best = integerField(element, "best_score", 0);
        const auto duration = integerField(element, "total_duration_ms", 0);
        if (!gameId || !plays || !wins || !best || !duration)
            return std::nullopt;
        return GameStat { *gameId, *plays, *wins, *best, *duration, std::nullopt };
    }

    std::optional<Achievement> readAchievement(const Json& element)
    {
        const std::optional<QString> achievementId = entryId(element, "achievement_id");
        const auto progress = integerField(element, "progress", 0);
        const auto target = integerField(element, "target", 1);
        if (!achievementId || !progress || !target)
            return std::nullopt;
        Achievement entry { *achievementId, std::nullopt, *progress, *target, std::nullopt };
        if (const Json* game = field(element, "game_id"))
            entry.gameId = textForm(*game);
        if (const Json* unlocked = field(element, "unlocked_at"); unlocked && unlocked->is_string()) {
            // A time without a zone is local time; the fraction of a second is not stored.
            const QDateTime time
                = QDateTime::fromString(QString::fromStdString(unlocked->get<std::string>()), Qt::ISODateWithMs);
            if (time.isValid())
                entry.unlockedAt = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch());
        }
        return entry;
    }

    QString isoUtc(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

} // namespace

SyncSnapshotEntries readSyncSnapshot(const Json& snapshot)
{
    SyncSnapshotEntries entries;
    if (!snapshot.is_object())
        return entries;
    const auto section = [&](const char* key) -> const Json* {
        const auto found = snapshot.find(key);
        return found != snapshot.end() && found->is_array() ? &*found : nullptr;
    };
    if (const Json* stats = section("stats")) {
        for (const Json& element : *stats)
            if (auto entry = readStat(element))
                entries.stats.append(std::move(*entry));
    }
    if (const Json* favorites = section("favorites")) {
        for (const Json& element : *favorites)
            if (auto id = textForm(element))
                entries.favorites.append(std::move(*id));
    }
    if (const Json* achievements = section("achievements")) {
        for (const Json& element : *achievements)
            if (auto entry = readAchievement(element))
                entries.achievements.append(std::move(*entry));
    }
    return entries;
}

QFuture<nlohmann::ordered_json> GameStorage::exportSyncSnapshot()
{
    return database_.run([clock = clock_](SqlConnection& connection) {
        nlohmann::ordered_json stats = nlohmann::ordered_json::array();
        {
            SqlStatement select = connection.prepare(
                "SELECT game_id, play_count, win_count, best_score, total_duration_ms FROM game_stats");
            while (select.next())
                stats.push_back({ { "game_id", select.text(0).toStdString() }, { "play_count", select.integer(1) },
                    { "win_count", select.integer(2) }, { "best_score", select.integer(3) },
                    { "total_duration_ms", select.integer(4) } });
        }
        nlohmann::ordered_json favorites = nlohmann::ordered_json::array();
        {
            SqlStatement select = connection.prepare("SELECT game_id FROM favorites");
            while (select.next())
                favorites.push_back(select.text(0).toStdString());
        }
        nlohmann::ordered_json achievements = nlohmann::ordered_json::array();
        {
            SqlStatement select = connection.prepare(
                "SELECT achievement_id, game_id, progress, target, unlocked_at FROM achievements");
            while (select.next()) {
                const std::optional<QString> gameId = select.optionalText(1);
                const std::optional<qint64> unlockedAt = select.optionalInteger(4);
                achievements.push_back({ { "achievement_id", select.text(0).toStdString() },
                    { "game_id", gameId ? nlohmann::ordered_json(gameId->toStdString()) : nullptr },
                    { "progress", select.integer(2) }, { "target", select.integer(3) },
                    { "unlocked_at",
                        unlockedAt
                            ? nlohmann::ordered_json(isoUtc(QDateTime::fromSecsSinceEpoch(*unlockedAt)).toStdString())
                            : nullptr } });
            }
        }
        nlohmann::ordered_json snapshot = nlohmann::ordered_json::object();
        snapshot["version"] = 1;
        snapshot["exported_at"] = isoUtc(clock()).toStdString();
        snapshot["stats"] = std::move(stats);
        snapshot["favorites"] = std::move(favorites);
        snapshot["achievements"] = std::move(achievements);
        return snapshot;
    });
}

QFuture<void> GameStorage::mergeSyncSnapshot(const nlohmann::json& snapshot)
{
    // Read on the caller's thread: a bad document then never reaches the database at all.
    return database_.run([entries = readSyncSnapshot(snapshot), now = nowSeconds()](SqlConnection& connection) {
        connection.transaction([&] {
            for (const GameStat& stat : entries.stats) {
                connection
                    .prepare("INSERT INTO game_stats (game_id, play_count, win_count, best_score, total_duration_ms, "
                             "last_played_at) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (game_id) DO UPDATE SET "
                             "play_count = max(play_count, excluded.play_count), "
                             "win_count = max(win_count, excluded.win_count), "
                             "best_score = max(best_score, excluded.best_score), "
                             "total_duration_ms = max(total_duration_ms, excluded.total_duration_ms)")
                    .bind(stat.gameId, stat.playCount, stat.winCount, stat.bestScore, stat.totalDurationMs, now)
                    .run();
            }
            for (const QString& gameId : entries.favorites)
                connection.prepare("INSERT OR IGNORE INTO favorites (game_id, created_at) VALUES (?, ?)")
                    .bind(gameId, now)
                    .run();
            for (const Achievement& achievement : entries.achievements) {
                // The local unlock time wins whenever there is one: an unlock is never lost or moved.
                connection
                    .prepare("INSERT INTO achievements (achievement_id, game_id, progress, target, unlocked_at) "
                             "VALUES (?, ?, ?, ?, ?) ON CONFLICT (achievement_id) DO UPDATE SET "
                             "game_id = excluded.game_id, progress = max(progress, excluded.progress), "
                             "target = excluded.target, unlocked_at = coalesce(unlocked_at, excluded.unlocked_at)")
                    .bind(achievement.achievementId, achievement.gameId, achievement.progress, achievement.target,
                        achievement.unlockedAt ? std::optional(achievement.unlockedAt->toSecsSinceEpoch())
                                               : std::nullopt)
                    .run();
            }
        });
    });
}

} // namespace tavlorin
