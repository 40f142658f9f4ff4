// The rows of the game database's tables as the program reads them.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <optional>

namespace tavlorin {

// One saved game per game id, since a save replaces the earlier one for that id; `payloadJson`
// holds the object's JSON text.
struct GameSave {
    QString gameId;
    QString difficulty;
    QString mode;
    QString payloadJson;
    QDateTime updatedAt;
    bool operator==(const GameSave&) const = default;
};

struct GameRecord {
    qint64 id = 0;
    QString gameId;
    QString difficulty;
    QString mode;
    qint64 score = 0;
    qint64 durationMs = 0;
    QString result;
    QDateTime playedAt;
    bool operator==(const GameRecord&) const = default;
};

// `bestScore` is passed through the game's score bounds on every read, and `lastPlayedAt` is empty
// when its column is NULL.
struct GameStat {
    QString gameId;
    qint64 playCount = 0;
    qint64 winCount = 0;
    qint64 bestScore = 0;
    qint64 totalDurationMs = 0;
    std::optional<QDateTime> lastPlayedAt;
    bool operator==(const GameStat&) const = default;
};

struct Favorite {
    QString gameId;
    QDateTime createdAt;
    bool operator==(const Favorite&) const = default;
};

// `gameId` is empty for an achievement that is not tied to one game, and `unlockedAt` stays empty
// until it unlocks.
struct Achievement {
    QString achievementId;
    std::optional<QString> gameId;
    qint64 progress = 0;
    qint64 target = 0;
    std::optional<QDateTime> unlockedAt;
    bool operator==(const Achievement&) const = default;
};

// One row per `dateKey`: a later completion on the same day keeps the larger `bestScore`.
struct DailyChallenge {
    QString dateKey;
    QString gameId;
    qint64 seed = 0;
    bool completed = false;
    qint64 bestScore = 0;
    std::optional<QDateTime> completedAt;
    bool operator==(const DailyChallenge&) const = default;
};

// Keyed by game and level; `stars` is stored within 1..3 and only ever rises.
struct GameLevelProgressData {
    QString gameId;
    qint64 level = 0;
    qint64 stars = 1;
    qint64 bestScore = 0;
    QDateTime completedAt;
    bool operator==(const GameLevelProgressData&) const = default;
};

} // namespace tavlorin
