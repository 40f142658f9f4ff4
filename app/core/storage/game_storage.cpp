// Saved games, match results, stars, favourites, daily completions, the watches and the achievement pass.
#include "core/storage/game_storage.h"

#include "core/achievements/achievements.h"
#include "core/registry/score_bounds.h"

namespace tavlorin {
namespace {

    // The mode column of every save and match record written here gets this value.
    const QString singlePlayer = QStringLiteral("singlePlayer");

    // Stored times are whole seconds since the epoch, so anything below a second is lost on the
    // way through.
    QDateTime fromSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

    // A NULL column stays absent instead of turning into the epoch.
    std::optional<QDateTime> fromSeconds(const std::optional<qint64>& seconds)
    {
        if (!seconds)
            return std::nullopt;
        return fromSeconds(*seconds);
    }

    // Every read of a stat comes here. A file that could not be mended at open (a newer release's, one that
    // cannot be written) may still hold a best outside what its game can score; nothing shows it.
    GameStat readStat(const SqlStatement& row)
    {
        // The column order must match both stat SELECTs: game_id, play_count, win_count,
        // best_score, total_duration_ms, last_played_at.
        const QString gameId = row.text(0);
        return { gameId, row.integer(1), row.integer(2), withinScoreBounds(gameId.toStdString(), row.integer(3)),
            row.integer(4), fromSeconds(row.optionalInteger(5)) };
    }

    QList<GameStat> allStats(SqlConnection& connection)
    {
        // With NULLS LAST, rows that have no last_played_at come after every played row instead of
        // before them.
        SqlStatement select = connection.prepare("SELECT game_id, play_count, win_count, best_score, "
                                                 "total_duration_ms, last_played_at FROM game_stats "
                                                 "ORDER BY last_played_at DESC NULLS LAST");
        QList<GameStat> stats;
        while (select.next())
            stats.append(readStat(select));
        return stats;
    }

    QList<Achievement> allAchievements(SqlConnection& connection)
    {
        SqlStatement select
            = connection.prepare("SELECT achievement_id, game_id, progress, target, unlocked_at FROM achievements");
        QList<Achievement> rows;
        while (select.next())
            rows.append({ select.text(0), select.optionalText(1), select.integer(2), select.integer(3),
                fromSeconds(select.optionalInteger(4)) });
        return rows;
    }

    // A string_view need not end in a NUL, so the size is passed explicitly.
    QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

    void storeLevelCompletion(SqlConnection& connection, const LevelCompletion& completion, qint64 now)
    {
        // For example, 5 stars is stored as 3, and 0 or a negative count as 1.
        const qint64 stars = std::clamp<qint64>(completion.stars, 1, 3);
        // The upsert keeps the larger stars and score in the same statement that writes them.
        connection
            .prepare("INSERT INTO game_level_progress (game_id, level, stars, best_score, completed_at) "
                     "VALUES (?, ?, ?, ?, ?) ON CONFLICT (game_id, level) DO UPDATE SET "
                     "stars = max(stars, excluded.stars), best_score = max(best_score, excluded.best_score), "
                     "completed_at = excluded.completed_at")
            .bind(completion.gameId, completion.level, stars, completion.score, now)
            .run();
    }

    void storeDailyCompletion(SqlConnection& connection, const DailyCompletion& completion, qint64 now)
    {
        // `completed` is forced to 1. A second completion on the same date key overwrites the game
        // and seed but keeps the larger best: 700 stored, then 500 arriving, leaves 700.
        connection
            .prepare(
                "INSERT INTO daily_challenges (date_key, game_id, seed, completed, best_score, completed_at) "
                "VALUES (?, ?, ?, 1, ?, ?) ON CONFLICT (date_key) DO UPDATE SET game_id = excluded.game_id, "
                "seed = excluded.seed, completed = 1, best_score = max(best_score, excluded.best_score), "
                "completed_at = excluded.completed_at")
            .bind(completion.dateKey, completion.gameId, completion.seed, completion.score, now)
            .run();
    }

    // Gives an empty map when the game has no completed level.
    QMap<qint64, qint64> levelStars(SqlConnection& connection, const QString& gameId)
    {
        SqlStatement select
            = connection.prepare("SELECT level, stars FROM game_level_progress WHERE game_id = ?");
        select.bind(gameId);
        QMap<qint64, qint64> stars;
        while (select.next())
            stars.insert(select.integer(0), select.integer(1));
        return stars;
    }

} // namespace

// An empty clock falls back to the local current time.
GameStorage::GameStorage(AppDatabase& database, Clock clock)
    : database_(database)
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

// Called on the caller's thread before the job is queued, so each timestamp is the moment of the
// call, not the moment the worker runs the job.
qint64 GameStorage::nowSeconds() const { return clock_().toSecsSinceEpoch(); }

QFuture<void> GameStorage::saveGameState(const QString& difficulty, const QString& gameId, const nlohmann::ordered_json& state)
{
    // The checks run inside the job, so a non-object state fails this call's job and never throws
    // at the caller.
    return database_.run([difficulty, gameId, state, now = nowSeconds()](SqlConnection& connection) {
        if (!state.is_object())
            throw StorageError("a saved game must be a JSON object");
        std::string payload;
        try {
            // dump can throw, for instance on a string that is not valid UTF-8; that becomes a
            // StorageError with the library's message.
            payload = state.dump();
        } catch (const nlohmann::json::exception& error) {
            throw StorageError(std::string("the saved game cannot be encoded: ") + error.what());
        }
        connection
            .prepare("INSERT INTO game_saves (game_id, difficulty, mode, payload_json, updated_at) "
                     "VALUES (?, ?, ?, ?, ?) ON CONFLICT (game_id) DO UPDATE SET difficulty = excluded.difficulty, "
                     "mode = excluded.mode, payload_json = excluded.payload_json, updated_at = excluded.updated_at")
            .bind(gameId, difficulty, singlePlayer, QString::fromStdString(payload), now)
            .run();
    });
}

QFuture<std::optional<nlohmann::json>> GameStorage::loadGameState(const QString& gameId)
{
    return database_.run([gameId](SqlConnection& connection) -> std::optional<nlohmann::json> {
        SqlStatement select = connection.prepare("SELECT payload_json FROM game_saves WHERE game_id = ?");
        if (!select.bind(gameId).next())
            return std::nullopt;
        // Parsing without exceptions yields a discarded value for unreadable text; that value is
        // not an object, so it reads as no save.
        nlohmann::json state = nlohmann::json::parse(select.text(0).toStdString(), nullptr, false);
        if (!state.is_object())
            return std::nullopt;
        return state;
    });
}

QFuture<void> GameStorage::clearGameState(const QString& gameId)
{
    return database_.run([gameId](SqlConnection& connection) {
        connection.prepare("DELETE FROM game_saves WHERE game_id = ?").bind(gameId).run();
    });
}

QFuture<void> GameStorage::recordMatchResult(const MatchResult& match)
{
    return database_.run([match, now = nowSeconds()](SqlConnection& connection) {
        // The match alone: no level, no daily, and `clearsSave` false, so any save is kept. The
        // match rows are already committed when an achievement refusal is rethrown, so this job
        // fails even though the result was stored.
        if (std::exception_ptr refused
            = storeRun(connection, { match, std::nullopt, std::nullopt, false }, now))
            std::rethrow_exception(refused);
    });
}

QFuture<QMap<qint64, qint64>> GameStorage::recordFinish(const FinishedRun& run)
{
    // The refusal is reported through the database instead of thrown, so the job still answers the
    // stars.
    return database_.run([database = &database_, run, now = nowSeconds()](SqlConnection& connection) {
        // The stars are read inside the run's transaction: a read after its commit that met a lock would try
        // the whole job again and store the run twice.
        QMap<qint64, qint64> stars;
        if (std::exception_ptr refused = storeRun(connection, run, now, &stars))
            database->tellRefused(refused);
        return stars;
    });
}

std::exception_ptr GameStorage::storeRun(
    SqlConnection& connection, const FinishedRun& run, qint64 now, QMap<qint64, qint64>* levelStarsAfter)
{
    const MatchResult& match = run.match;
    // Only the exact text "won" counts; any other result adds 0 to win_count.
    const bool won = match.result == QLatin1String("won");
    std::exception_ptr achievementsRefused;
    // Every write below, and the star read at the end, share this one transaction; any exception
    // that escapes the body undoes all of them.
    connection.transaction([&] {
        if (run.level)
            storeLevelCompletion(connection, *run.level, now);
        connection
            .prepare(
                "INSERT INTO game_records (game_id, difficulty, mode, score, duration_ms, result, played_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .bind(match.gameId, match.difficulty, singlePlayer, match.score, match.durationMs, match.result,
                now)
            .run();
        // The read and the following write sit in the same transaction, which holds the write lock
        // from its start, so no other writer can add the row in between.
        bool exists = false;
        {
            SqlStatement select = connection.prepare("SELECT 1 FROM game_stats WHERE game_id = ?");
            exists = select.bind(match.gameId).next();
        }
        if (!exists) {
            // First match of a game, for example won with score 500 over 60000 ms, gives (1, 1,
            // 500, 60000, now). A later loss scoring 300 over 30000 ms turns it into play 2, wins
            // 1, best 500, total 90000.
            connection
                .prepare(
                    "INSERT INTO game_stats (game_id, play_count, win_count, best_score, total_duration_ms, "
                    "last_played_at) VALUES (?, 1, ?, ?, ?, ?)")
                .bind(match.gameId, qint64(won ? 1 : 0), match.score, match.durationMs, now)
                .run();
        } else {
            connection
                .prepare("UPDATE game_stats SET play_count = play_count + 1, win_count = win_count + ?, "
                         "best_score = max(best_score, ?), total_duration_ms = total_duration_ms + ?, "
                         "last_played_at = ? WHERE game_id = ?")
                .bind(qint64(won ? 1 : 0), match.score, match.durationMs, now, match.gameId)
                .run();
        }
        // The daily and save steps come after the stats, so a failure in either also undoes the
        // match record.
        if (run.daily)
            storeDailyCompletion(connection, *run.daily, now);
        if (run.clearsSave)
            connection.prepare("DELETE FROM game_saves WHERE game_id = ?").bind(match.gameId).run();
        // A table of achievements that refuses its rows costs only the achievements; a lock undoes the whole
        // run, which is tried again with the lock gone.
        try {
            // The transaction opened by evaluateAchievements finds this one open and becomes a
            // savepoint. Its failure rolls back only the achievement rows; then the catch below
            // decides whether the outer transaction goes on.
            evaluateAchievements(connection, match.gameId, match.score, now);
        } catch (const StorageError& error) {
            // A busy database is rethrown so that the outer transaction rolls back whole.
            if (error.lockedOut())
                throw;
            // SQLite's code goes along, so that its refusal reaches the player as every refused write does.
            achievementsRefused
                = std::make_exception_ptr(AchievementPassError(error.what(), error.sqliteCode()));
        } catch (const std::exception& error) {
            // Any other failure is kept as a refusal, so the rest of the run still commits.
            achievementsRefused = std::make_exception_ptr(AchievementPassError(error.what()));
        }
        // Read last, so the map already holds this run's level upsert.
        if (levelStarsAfter)
            *levelStarsAfter = levelStars(connection, match.gameId);
    });
    return achievementsRefused;
}

void GameStorage::evaluateAchievements(SqlConnection& connection, const QString& gameId, qint64 score, qint64 now)
{
    // The aggregate query always returns one row; coalesce makes the sums 0 when there are no
    // stats yet, and count(*) is then 0 as well.
    AchievementTotals totals;
    {
        SqlStatement sums = connection.prepare(
            "SELECT coalesce(sum(play_count), 0), coalesce(sum(win_count), 0), count(*) FROM game_stats");
        if (sums.next())
            totals = { sums.integer(0), sums.integer(1), sums.integer(2) };
    }
    const std::string matchGame = gameId.toStdString();
    // One transaction for the eight rows: one disk sync instead of eight, and the watchers see one change.
    connection.transaction([&] {
        for (const AchievementDefinition& definition : achievementDefinitions()) {
            // No measure means this definition is not affected by this match, and its row is left
            // untouched.
            const std::optional<qint64> measure = achievementMeasure(definition, totals, matchGame, score);
            if (!measure)
                continue;
            const QString id = toQString(definition.id);
            std::optional<AchievementState> stored;
            {
                SqlStatement select
                    = connection.prepare("SELECT progress, unlocked_at FROM achievements WHERE achievement_id = ?");
                if (select.bind(id).next())
                    stored = AchievementState { select.integer(0), select.optionalInteger(1) };
            }
            // `stored` is empty when the achievement has no row yet, so advanceAchievement starts
            // it from scratch.
            const AchievementState next = advanceAchievement(definition, *measure, stored, now);
            // A definition with an empty game id is stored with a NULL game_id.
            const std::optional<QString> boundGame
                = definition.gameId.empty() ? std::nullopt : std::optional(toQString(definition.gameId));
            // The upsert also rewrites the target from the current definition each time, so a
            // changed target replaces the stored one.
            connection
                .prepare("INSERT INTO achievements (achievement_id, game_id, progress, target, unlocked_at) "
                         "VALUES (?, ?, ?, ?, ?) ON CONFLICT (achievement_id) DO UPDATE SET "
                         "game_id = excluded.game_id, progress = excluded.progress, target = excluded.target, "
                         "unlocked_at = excluded.unlocked_at")
                .bind(id, boundGame, next.progress, qint64(definition.target), next.unlockedAt)
                .run();
        }
    });
}

QFuture<void> GameStorage::recordLevelCompletion(const LevelCompletion& completion)
{
    return database_.run([completion, now = nowSeconds()](SqlConnection& connection) {
        storeLevelCompletion(connection, completion, now);
    });
}

QFuture<QMap<qint64, qint64>> GameStorage::getLevelStarsMap(const QString& gameId)
{
    // No transaction is needed for a single read.
    return database_.run([gameId](SqlConnection& connection) { return levelStars(connection, gameId); });
}

QFuture<std::optional<GameStat>> GameStorage::getStats(const QString& gameId)
{
    return database_.run([gameId](SqlConnection& connection) -> std::optional<GameStat> {
        // Same column order as the SELECT in allStats, so readStat can read either one.
        SqlStatement select = connection.prepare("SELECT game_id, play_count, win_count, best_score, "
                                                 "total_duration_ms, last_played_at FROM game_stats WHERE game_id = ?");
        if (!select.bind(gameId).next())
            return std::nullopt;
        return readStat(select);
    });
}

QFuture<bool> GameStorage::toggleFavorite(const QString& gameId)
{
    // Read and write in one job and one transaction, so two quick taps cannot both see "absent".
    return database_.run([gameId, now = nowSeconds()](SqlConnection& connection) {
        bool nowFavorite = false;
        connection.transaction([&] {
            // The DELETE itself is the test. If it removes a row, the game was a favourite and the
            // answer is false; if it changes nothing, the game was absent, so it is inserted and
            // the answer is true.
            connection.prepare("DELETE FROM favorites WHERE game_id = ?").bind(gameId).run();
            // `changes` counts only the rows touched by the most recent statement, which is the
            // DELETE just above.
            if (connection.changes() == 0) {
                connection.prepare("INSERT INTO favorites (game_id, created_at) VALUES (?, ?)").bind(gameId, now).run();
                nowFavorite = true;
            }
        });
        return nowFavorite;
    });
}

QFuture<void> GameStorage::markDailyChallengeCompleted(const DailyCompletion& completion)
{
    return database_.run([completion, now = nowSeconds()](SqlConnection& connection) {
        storeDailyCompletion(connection, completion, now);
    });
}

Subscription GameStorage::watchFavoriteIds(
    QObject* context, std::function<void(const QSet<QString>&)> onResult, ErrorHandler onError)
{
    // The query runs again whenever the favorites table is written; the set keeps no order.
    return database_.watch(
        { "favorites" },
        [](SqlConnection& connection) {
            SqlStatement select = connection.prepare("SELECT game_id FROM favorites");
            QSet<QString> ids;
            while (select.next())
                ids.insert(select.text(0));
            return ids;
        },
        context, std::move(onResult), std::move(onError));
}

Subscription GameStorage::watchAllStats(
    QObject* context, std::function<void(const QList<GameStat>&)> onResult, ErrorHandler onError)
{
    // Reuses allStats, so the watch's order is most recently played first.
    return database_.watch({ "game_stats" }, allStats, context, std::move(onResult), std::move(onError));
}

Subscription GameStorage::watchAchievements(
    QObject* context, std::function<void(const QList<Achievement>&)> onResult, ErrorHandler onError)
{
    // allAchievements has no ORDER BY, so its rows come back in whatever order SQLite returns
    // them.
    return database_.watch({ "achievements" }, allAchievements, context, std::move(onResult), std::move(onError));
}

} // namespace tavlorin
