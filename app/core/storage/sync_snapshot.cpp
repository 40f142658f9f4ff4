// The sync snapshot: export of statistics, favourites and achievements, lenient reading, checks and the merge.
#include "core/storage/sync_snapshot.h"

#include "core/achievements/achievements.h"
#include "core/registry/game_id.h"
#include "core/registry/score_bounds.h"
#include "core/storage/game_storage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlorin {
namespace {

    using Json = nlohmann::json;

    // The id's text form: texts as they are, numbers in decimal; anything else, or empty, gives none.
    std::optional<QString> textForm(const Json& value)
    {
        // Gives a text only for a JSON string or number: a string is taken as it stands, a number
        // as its JSON text (so 42 gives "42"). A boolean, array or object leaves the text empty,
        // and an empty string gives none as well, so neither can become an id.
        QString text;
        if (value.is_string())
            text = QString::fromStdString(value.get_ref<const std::string&>());
        else if (value.is_number())
            text = QString::fromStdString(value.dump());
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }

    // Gives null for both a missing key and a JSON null, so callers treat the two alike and fall
    // back to their default.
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
        // nlohmann reports unsigned numbers as integers too, so they are sent to their own branch,
        // where they are checked against the signed range.
        if (value->is_number_integer() && !value->is_number_unsigned())
            return value->get<qint64>();
        // An unsigned value above the signed maximum, such as 18446744073709551615, cannot be
        // stored as qint64, so the whole entry is dropped.
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(number);
        }
        // A fraction is cut toward zero: 12.9 gives 12 and -3.7 gives -3. NaN and infinity are
        // refused by the check below.
        if (value->is_number_float()) {
            const double number = std::trunc(value->get<double>());
            // 2^63 is exactly representable; anything at or beyond it would not fit.
            if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
                return std::nullopt;
            return qint64(number);
        }
        // Strings, booleans, arrays and objects give none, so a count sent as "5" drops its entry
        // instead of being read as 0.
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

    // Each missing count defaults to 0, but a single unusable field or id drops the whole
    // statistic. The last play time is left empty, as a snapshot does not carry it.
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
        // A missing target defaults to 1. keepValid later replaces it with the definition's target
        // anyway, so this default only matters for entries that never reach that check.
        const auto target = integerField(element, "target", 1);
        if (!achievementId || !progress || !target)
            return std::nullopt;
        Achievement entry { *achievementId, std::nullopt, *progress, *target, std::nullopt };
        // An unusable game id leaves the achievement without one rather than dropping it;
        // keepValid replaces this value from the definition in any case.
        if (const Json* game = field(element, "game_id"))
            entry.gameId = textForm(*game);
        // A non-string or unparsable time leaves the achievement locked but keeps the entry.
        // Converting to whole seconds and back drops the milliseconds, to match the seconds stored
        // in the table.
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

    // Searches the fixed definitions one by one; an unknown id gives null, and the caller then
    // drops the entry.
    const AchievementDefinition* definitionOf(const QString& achievementId)
    {
        const std::string id = achievementId.toStdString();
        for (const AchievementDefinition& definition : achievementDefinitions())
            if (definition.id == id)
                return &definition;
        return nullptr;
    }

    // Keeps the elements `keep` accepts (it may amend them), each id only once.
    template <class T, class Id, class Keep>
    void filter(QList<T>& list, Id id, Keep keep)
    {
        // `keep` runs before the duplicate check. An entry it refuses does not mark its id as
        // seen, so a later entry with the same id can still be kept. An entry dropped as a
        // duplicate may still have been amended by `keep`.
        QSet<QString> seen;
        QList<T> kept;
        for (T& entry : list) {
            if (keep(entry) && !seen.contains(id(entry))) {
                seen.insert(id(entry));
                kept.append(std::move(entry));
            }
        }
        list = std::move(kept);
    }

} // namespace

// Uses the game's own highest final score when its rules fix one, and the general maximum score
// otherwise.
qint64 bestScoreBound(const QString& gameId)
{
    return highestFinalScore(gameId.toStdString()).value_or(SyncRules::maxScore);
}

// An id must have at most 64 characters and the system's form. It must also be in the catalogue,
// but only when the catalogue list is given.
bool SyncRules::acceptsGame(const QString& gameId) const
{
    return gameId.size() <= 64 && isSystemId(gameId.toStdString()) && (!knownGames || knownGames->contains(gameId));
}

void keepValid(SyncSnapshotEntries& entries, const SyncRules& rules)
{
    filter(entries.stats, [](const GameStat& stat) { return stat.gameId; }, [&](GameStat& stat) {
        if (!rules.acceptsGame(stat.gameId))
            return false;
        // Plays are clamped first, so the bound on wins uses the clamped value. For example, plays
        // -5 with wins 3 become plays 0 and wins 0.
        stat.playCount = std::clamp<qint64>(stat.playCount, 0, SyncRules::maxCount);
        stat.winCount = std::clamp<qint64>(stat.winCount, 0, stat.playCount);
        stat.bestScore = std::clamp<qint64>(stat.bestScore, lowestFinalScore, bestScoreBound(stat.gameId));
        stat.totalDurationMs = std::clamp<qint64>(stat.totalDurationMs, 0, SyncRules::maxDurationMs);
        return true;
    });
    // A favourite is only an id, so the id check is all it needs.
    filter(entries.favorites, [](const QString& id) { return id; }, [&](const QString& id) { return rules.acceptsGame(id); });
    filter(entries.achievements, [](const Achievement& a) { return a.achievementId; }, [&](Achievement& achievement) {
        const AchievementDefinition* definition = definitionOf(achievement.achievementId);
        if (!definition)
            return false;
        // The definition, not the document, says what an achievement asks for.
        achievement.target = definition->target;
        // An empty game id in the definition means the achievement belongs to no game, which is
        // stored as none.
        achievement.gameId = definition->gameId.empty()
            ? std::nullopt
            : std::optional(QString::fromUtf8(definition->gameId.data(), qsizetype(definition->gameId.size())));
        achievement.progress = std::clamp<qint64>(achievement.progress, 0, SyncRules::maxCount);
        // An unlock time before the epoch or after the rules' now is forgotten, but the progress
        // is kept.
        if (achievement.unlockedAt) {
            const qint64 unlocked = achievement.unlockedAt->toSecsSinceEpoch();
            if (unlocked < 0 || unlocked > rules.nowSeconds)
                achievement.unlockedAt.reset();
        }
        return true;
    });
}

// Anything other than a JSON object yields empty lists, so the merge built from it changes
// nothing.
SyncSnapshotEntries readSyncSnapshot(const Json& snapshot, const SyncRules& rules)
{
    SyncSnapshotEntries entries;
    if (!snapshot.is_object())
        return entries;
    // A section that is missing, or that is not an array, is skipped without affecting the other
    // sections.
    const auto section = [&](const char* key) -> const Json* {
        const auto found = snapshot.find(key);
        return found != snapshot.end() && found->is_array() ? &*found : nullptr;
    };
    // A forged document may hold any number of elements; the first ones are as many as play can make.
    const auto bounded = [](const Json& list) {
        // The cut is made before bad entries are dropped, so bad elements count toward the limit.
        // With 10,000 elements, only the first 4096 are read.
        return std::pair(list.begin(), list.begin() + std::min<std::ptrdiff_t>(list.size(), SyncRules::maxEntries));
    };
    if (const Json* stats = section("stats")) {
        for (auto [it, end] = bounded(*stats); it != end; ++it)
            if (auto entry = readStat(*it))
                entries.stats.append(std::move(*entry));
    }
    if (const Json* favorites = section("favorites")) {
        for (auto [it, end] = bounded(*favorites); it != end; ++it)
            if (auto id = textForm(*it))
                entries.favorites.append(std::move(*id));
    }
    if (const Json* achievements = section("achievements")) {
        for (auto [it, end] = bounded(*achievements); it != end; ++it)
            if (auto entry = readAchievement(*it))
                entries.achievements.append(std::move(*entry));
    }
    // The checks run last, so every entry read here passes the same rules as an exported one.
    keepValid(entries, rules);
    return entries;
}

QFuture<nlohmann::ordered_json> GameStorage::exportSyncSnapshot()
{
    // The clock and the rules are copied when the call is made, so the task on the database thread
    // uses the catalogue and time of that moment.
    return database_.run([clock = clock_, rules = syncRules()](SqlConnection& connection) {
        SyncSnapshotEntries entries;
        {
            // Each statement lives in its own block, so its destructor resets it before the next
            // query is prepared.
            SqlStatement select = connection.prepare(
                "SELECT game_id, play_count, win_count, best_score, total_duration_ms FROM game_stats");
            while (select.next())
                entries.stats.append({ select.text(0), select.integer(1), select.integer(2), select.integer(3),
                    select.integer(4), std::nullopt });
        }
        {
            SqlStatement select = connection.prepare("SELECT game_id FROM favorites");
            while (select.next())
                entries.favorites.append(select.text(0));
        }
        {
            SqlStatement select = connection.prepare(
                "SELECT achievement_id, game_id, progress, target, unlocked_at FROM achievements");
            while (select.next()) {
                // Unlock times are stored as seconds since the epoch; a NULL value means the
                // achievement is still locked.
                const std::optional<qint64> unlockedAt = select.optionalInteger(4);
                entries.achievements.append({ select.text(0), select.optionalText(1), select.integer(2),
                    select.integer(3),
                    unlockedAt ? std::optional(QDateTime::fromSecsSinceEpoch(*unlockedAt)) : std::nullopt });
            }
        }
        // What an earlier, unchecked merge left in the tables goes no further.
        keepValid(entries, rules);
        // ordered_json keeps the keys in the order they are inserted, so every export lays out its
        // fields the same way.
        nlohmann::ordered_json stats = nlohmann::ordered_json::array();
        for (const GameStat& stat : entries.stats)
            stats.push_back({ { "game_id", stat.gameId.toStdString() }, { "play_count", stat.playCount },
                { "win_count", stat.winCount }, { "best_score", stat.bestScore },
                { "total_duration_ms", stat.totalDurationMs } });
        nlohmann::ordered_json favorites = nlohmann::ordered_json::array();
        for (const QString& gameId : entries.favorites)
            favorites.push_back(gameId.toStdString());
        nlohmann::ordered_json achievements = nlohmann::ordered_json::array();
        for (const Achievement& achievement : entries.achievements)
            achievements.push_back({ { "achievement_id", achievement.achievementId.toStdString() },
                { "game_id",
                    achievement.gameId ? nlohmann::ordered_json(achievement.gameId->toStdString()) : nullptr },
                { "progress", achievement.progress }, { "target", achievement.target },
                { "unlocked_at",
                    achievement.unlockedAt ? nlohmann::ordered_json(isoUtc(*achievement.unlockedAt).toStdString())
                                           : nullptr } });
        // The export time comes from the injected clock and is written in UTC, in the same format
        // as the unlock times.
        nlohmann::ordered_json snapshot = nlohmann::ordered_json::object();
        snapshot["version"] = 1;
        snapshot["exported_at"] = isoUtc(clock()).toStdString();
        snapshot["stats"] = std::move(stats);
        snapshot["favorites"] = std::move(favorites);
        snapshot["achievements"] = std::move(achievements);
        return snapshot;
    });
}

// Without a catalogue callback, knownGames stays empty and any id of the right form passes.
SyncRules GameStorage::syncRules() const
{
    SyncRules rules;
    if (syncGames_)
        rules.knownGames = syncGames_();
    rules.nowSeconds = nowSeconds();
    return rules;
}

QFuture<void> GameStorage::mergeSyncSnapshot(const nlohmann::json& snapshot)
{
    // Read on the caller's thread: a bad document then never reaches the database at all.
    return database_.run([entries = readSyncSnapshot(snapshot, syncRules()), now = nowSeconds()](SqlConnection& connection) {
        // All writes share one transaction, so a failure part way rolls back the whole merge and
        // no half-merged state is left. Inside a caller's transaction, this becomes a savepoint of
        // that transaction.
        connection.transaction([&] {
            for (const GameStat& stat : entries.stats) {
                // An existing row keeps the larger value of each column; for example, local plays
                // 10 merged with 7 stays 10. last_played_at is set only when a new row is
                // inserted; an existing row keeps its own.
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
            // A best an earlier, unbounded merge left outside what its game can score is brought within it.
            bringBestsWithinBounds(connection);
            // A favourite that already exists keeps its original created_at.
            for (const QString& gameId : entries.favorites)
                connection.prepare("INSERT OR IGNORE INTO favorites (game_id, created_at) VALUES (?, ?)")
                    .bind(gameId, now)
                    .run();
            // prepare returns the cached statement each time. The temporary is destroyed at the
            // end of the statement, which resets it for the next loop.
            for (const Achievement& achievement : entries.achievements) {
                // The local unlock time wins whenever there is one: an unlock is never lost or moved. The target
                // and game are the definition's, which the checked entry carries.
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
