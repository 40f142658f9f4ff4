// Forwarding from the session's services to the game storage and the game audio.
#include "core/session/game_services_adapter.h"

#include "core/audio/game_audio.h"
#include "core/storage/future_continuations.h"
#include "core/storage/game_storage.h"

namespace tavlorin {
namespace {

    QString nameOf(GameDifficulty difficulty) { return QString::fromLatin1(enumName(difficulty)); }

    QFuture<void> done(void (GameAudio::*play)(), GameAudio& audio)
    {
        (audio.*play)();
        return QtFuture::makeReadyFuture();
    }

} // namespace

QFuture<std::optional<qint64>> GameStorageSessionAdapter::getBestScore(const QString& gameId)
{
    // No context: the mapping is pure and can run on the storage's worker.
    return continueWith(storage_.getStats(gameId), [](const std::optional<GameStat>& stat) {
        return stat ? std::optional<qint64>(stat->bestScore) : std::nullopt;
    });
}

QFuture<QMap<int, int>> GameStorageSessionAdapter::getLevelStarsMap(const QString& gameId)
{
    return continueWith(storage_.getLevelStarsMap(gameId), [](const QMap<qint64, qint64>& stored) {
        QMap<int, int> stars;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            stars.insert(static_cast<int>(it.key()), static_cast<int>(it.value()));
        return stars;
    });
}

QFuture<void> GameStorageSessionAdapter::saveGameState(
    GameDifficulty difficulty, const QString& gameId, const nlohmann::ordered_json& state)
{
    return storage_.saveGameState(nameOf(difficulty), gameId, state);
}

QFuture<std::optional<nlohmann::json>> GameStorageSessionAdapter::loadGameState(const QString& gameId)
{
    return storage_.loadGameState(gameId);
}

QFuture<void> GameStorageSessionAdapter::clearGameState(const QString& gameId)
{
    return storage_.clearGameState(gameId);
}

QFuture<void> GameStorageSessionAdapter::recordLevelCompletion(
    const QString& gameId, int level, qint64 score, int stars)
{
    return storage_.recordLevelCompletion({ gameId, level, score, stars });
}

QFuture<void> GameStorageSessionAdapter::recordMatchResult(
    GameDifficulty difficulty, qint64 durationMs, const QString& gameId, const QString& result, qint64 score)
{
    // The match is stored once only the achievement pass failed; what follows it (a won daily challenge's
    // mark) must still be written.
    return storage_.recordMatchResult({ nameOf(difficulty), durationMs, gameId, result, score })
        .onFailed([](const AchievementPassError&) {});
}

QFuture<void> GameStorageSessionAdapter::markDailyChallengeCompleted(
    const QString& dateKey, const QString& gameId, qint64 score, qint64 seed)
{
    return storage_.markDailyChallengeCompleted({ dateKey, gameId, score, seed });
}

QFuture<void> GameAudioSessionAdapter::playTap() { return done(&GameAudio::playTap, audio_); }
QFuture<void> GameAudioSessionAdapter::playMerge() { return done(&GameAudio::playMerge, audio_); }
QFuture<void> GameAudioSessionAdapter::playError() { return done(&GameAudio::playError, audio_); }
QFuture<void> GameAudioSessionAdapter::playSuccess() { return done(&GameAudio::playSuccess, audio_); }
QFuture<void> GameAudioSessionAdapter::releaseGameAudio() { return done(&GameAudio::releaseGameAudio, audio_); }

} // namespace tavlorin
