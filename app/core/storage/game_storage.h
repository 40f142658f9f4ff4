// The one facade over the game database: saved games, match results, stars, favourites, achievements,
// daily completions and the sync snapshot. Every operation is asynchronous and never blocks the UI thread.
#pragma once

#include "core/storage/app_database.h"
#include "core/storage/game_rows.h"
#include "core/storage/sync_snapshot.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <nlohmann/json.hpp>
#include <functional>
#include <optional>

namespace tavlorin {

struct MatchResult {
    QString difficulty; // "easy", "normal", "hard" or "expert"
    qint64 durationMs = 0;
    QString gameId;
    QString result; // "won", "lost" or "draw"; only "won" counts as a win
    qint64 score = 0;
};

struct LevelCompletion {
    QString gameId;
    qint64 level = 0;
    qint64 score = 0;
    qint64 stars = 1;
};

struct DailyCompletion {
    QString dateKey; // YYYY-MM-DD
    QString gameId;
    qint64 score = 0;
    qint64 seed = 0;
};

// Everything a finished run leaves: its match, a won level's stars, a won daily challenge, and the end of
// its save.
struct FinishedRun {
    MatchResult match;
    std::optional<LevelCompletion> level;
    std::optional<DailyCompletion> daily;
    bool clearsSave = true;
};

class GameStorage {
public:
    using Clock = std::function<QDateTime()>;
    using ErrorHandler = std::function<void(const QString&)>;

    // `database` must outlive the storage; `clock` gives now (the local clock when empty).
    explicit GameStorage(AppDatabase& database, Clock clock = {});

    // Replaces the game's save with `state`, which must be a JSON object.
    QFuture<void> saveGameState(const QString& difficulty, const QString& gameId, const nlohmann::ordered_json& state);
    // The saved JSON object, or none when there is no save or it is not a readable object.
    QFuture<std::optional<nlohmann::json>> loadGameState(const QString& gameId);
    // Deletes the game's save, if any.
    QFuture<void> clearGameState(const QString& gameId);
    // Appends the match to the history and folds it into the statistics (one transaction), then evaluates
    // the achievements; a failure of that evaluation arrives as `AchievementPassError`.
    QFuture<void> recordMatchResult(const MatchResult& match);
    // Stores the whole run in one transaction, so that a close at any moment keeps all of it or none, and
    // answers the game's level → stars afterwards. An achievement pass refused on its own is told as such
    // (`AchievementPassError`, to the problem handler), and the rest of the run is kept.
    QFuture<QMap<qint64, qint64>> recordFinish(const FinishedRun& run);
    // Keeps the best stars (clamped to 1..3) and score of the level.
    QFuture<void> recordLevelCompletion(const LevelCompletion& completion);
    // Level → stars of every completed level of the game.
    QFuture<QMap<qint64, qint64>> getLevelStarsMap(const QString& gameId);
    // The game's statistics, or none before its first finished match.
    QFuture<std::optional<GameStat>> getStats(const QString& gameId);
    // Marks or unmarks the game; true when it is a favourite afterwards.
    QFuture<bool> toggleFavorite(const QString& gameId);
    // Records a won daily challenge, keeping the day's best score.
    QFuture<void> markDailyChallengeCompleted(const DailyCompletion& completion);

    // The watches deliver their current result at once and again after each write to their table, on the
    // thread of `context`; they stop when the subscription or the context goes.
    // The ids of the favourite games.
    Subscription watchFavoriteIds(QObject* context, std::function<void(const QSet<QString>&)> onResult,
        ErrorHandler onError = {});
    // All statistics, most recently played first, never-played rows last.
    Subscription watchAllStats(QObject* context, std::function<void(const QList<GameStat>&)> onResult,
        ErrorHandler onError = {});
    // All stored achievements, in no particular order.
    Subscription watchAchievements(QObject* context, std::function<void(const QList<Achievement>&)> onResult,
        ErrorHandler onError = {});

    // The ids of the games a sync may bring in or send, asked on the caller's thread at each sync; any id of
    // the right form when never set or when it gives none.
    void setSyncGames(std::function<std::optional<QSet<QString>>()> gameIds) { syncGames_ = std::move(gameIds); }
    // Statistics, favourites and achievements as the sync document; rows that a sync could not bring in
    // are left out.
    QFuture<nlohmann::ordered_json> exportSyncSnapshot();
    // Merges a downloaded document: bests by maximum, favourites by union, first unlock kept. Entries that do
    // not qualify are dropped and the rest brought within bounds (`keepValid`); what remains is applied in
    // one transaction, all or nothing.
    QFuture<void> mergeSyncSnapshot(const nlohmann::json& snapshot);

private:
    // Writes the run inside one transaction; the achievement pass is a savepoint of it. Answers the refusal
    // of that pass, when only it was refused; `levelStarsAfter`, when given, gets the game's level → stars
    // as the same transaction leaves them.
    static std::exception_ptr storeRun(SqlConnection& connection, const FinishedRun& run, qint64 now,
        QMap<qint64, qint64>* levelStarsAfter = nullptr);
    static void evaluateAchievements(SqlConnection& connection, const QString& gameId, qint64 score, qint64 now);
    qint64 nowSeconds() const;
    SyncRules syncRules() const;

    AppDatabase& database_;
    Clock clock_;
    std::function<std::optional<QSet<QString>>()> syncGames_;
};

} // namespace tavlorin
