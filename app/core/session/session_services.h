// What a game session needs of the game storage, the game audio and the clock.
#pragma once

#include "core/registry/game_types.h"

#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace tavlorin {

// What one finished run leaves in the storage.
struct RunRecord {
    QString gameId;
    GameDifficulty difficulty = GameDifficulty::normal;
    // The name of the ending status: "won", "lost" or "draw".
    QString result;
    qint64 score = 0;
    qint64 durationMs = 0;
    int level = 1;
    // The stars a won level earned (1 to 3); 0 for a run that won no level.
    int stars = 0;
    // A won daily challenge's day and seed.
    std::optional<QString> dailyDate;
    std::optional<qint64> dailySeed;
};

// The storage operations of one session and of the views that resume a game. Every operation is
// asynchronous; a failed one ends the sequence that waits for it.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;

    // The stored best score of the game, or none before its first finished match.
    virtual QFuture<std::optional<qint64>> getBestScore(const QString& gameId) = 0;
    // Level → stars (1 to 3) of every completed level.
    virtual QFuture<QMap<int, int>> getLevelStarsMap(const QString& gameId) = 0;
    virtual QFuture<void> saveGameState(GameDifficulty difficulty, const QString& gameId, const nlohmann::ordered_json& state)
        = 0;
    // The saved JSON object, or none for a missing or unreadable save.
    virtual QFuture<std::optional<nlohmann::json>> loadGameState(const QString& gameId) = 0;
    virtual QFuture<void> clearGameState(const QString& gameId) = 0;
    // Hands the whole run to the storage at once: its match and statistics, a won level's stars, a won daily
    // challenge, the achievements and the end of its save are kept together or not at all. Answers the level
    // stars afterwards; succeeds once the run is stored, even when only its achievement pass was refused.
    virtual QFuture<QMap<int, int>> recordFinish(const RunRecord& run) = 0;
};

// The sounds a session and its views play. Each future finishes when the sound has been handed to the
// player; failures are swallowed by the audio service.
class SessionAudio {
public:
    virtual ~SessionAudio() = default;

    virtual QFuture<void> playTap() = 0;
    virtual QFuture<void> playMerge() = 0;
    virtual QFuture<void> playError() = 0;
    virtual QFuture<void> playSuccess() = 0;
    // The game is left: the music stops.
    virtual QFuture<void> releaseGameAudio() = 0;
};

// A running timer; destroying it cancels it (also from inside its own callback).
class SessionTimer {
public:
    virtual ~SessionTimer() = default;
};

// Starts the session's timers, so tests can drive time by hand.
class SessionScheduler {
public:
    virtual ~SessionScheduler() = default;
    virtual std::unique_ptr<SessionTimer> startPeriodic(std::chrono::milliseconds period, std::function<void()> onTick)
        = 0;
    virtual std::unique_ptr<SessionTimer> startOneShot(std::chrono::milliseconds delay, std::function<void()> onFire)
        = 0;

    // Timers of the Qt event loop of the calling thread.
    static std::shared_ptr<SessionScheduler> qtTimers();
};

} // namespace tavlorin
