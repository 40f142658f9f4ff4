// Forwarding from the session's services to the game storage and the game audio.
#include "core/session/game_services_adapter.h"

#include "core/audio/game_audio.h"
#include "core/storage/future_continuations.h"
#include "core/storage/game_storage.h"

namespace tavlorin {
namespace {

    QString nameOf(GameDifficulty difficulty) { return QString::fromLatin1(enumName(difficulty)); }

    // Narrows each stored key and value to int and keeps the map's key order.
    QMap<int, int> toIntMap(const QMap<qint64, qint64>& stored)
    {
        QMap<int, int> stars;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            stars.insert(static_cast<int>(it.key()), static_cast<int>(it.value()));
        return stars;
    }

    // Runs the given GameAudio member synchronously and hands back a finished future, so the sound
    // has started before the caller continues.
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
        // When the game has no stats, the result is no best score rather than zero.
        return stat ? std::optional<qint64>(stat->bestScore) : std::nullopt;
    });
}

QFuture<QMap<int, int>> GameStorageSessionAdapter::getLevelStarsMap(const QString& gameId)
{
    return continueWith(storage_.getLevelStarsMap(gameId),
        [](const QMap<qint64, qint64>& stored) { return toIntMap(stored); });
}

QFuture<void> GameStorageSessionAdapter::saveGameState(
    GameDifficulty difficulty, const QString& gameId, const nlohmann::ordered_json& state)
{
    // The storage takes the difficulty as its enum name, not as the enum.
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

QFuture<QMap<int, int>> GameStorageSessionAdapter::recordFinish(const RunRecord& run)
{
    // The base record carries the result text, the time and the score; the level and daily parts
    // start empty and are filled only when they apply.
    FinishedRun finished { { nameOf(run.difficulty), run.durationMs, run.gameId, run.result, run.score },
        std::nullopt, std::nullopt, true };
    // A run with no stars, such as each lost or drawn run the session controller sends, records no
    // level completion.
    if (run.stars > 0)
        finished.level = LevelCompletion { run.gameId, run.level, run.score, run.stars };
    // A daily completion needs both the date and the seed and a result text of exactly "won";
    // otherwise the daily part stays empty.
    if (run.dailyDate && run.dailySeed && run.result == QLatin1String("won"))
        finished.daily = DailyCompletion { *run.dailyDate, run.gameId, run.score, *run.dailySeed };
    return continueWith(
        storage_.recordFinish(finished), [](const QMap<qint64, qint64>& stored) { return toIntMap(stored); });
}

// Each play call forwards through done to the matching GameAudio member.
QFuture<void> GameAudioSessionAdapter::playTap() { return done(&GameAudio::playTap, audio_); }
QFuture<void> GameAudioSessionAdapter::playMerge() { return done(&GameAudio::playMerge, audio_); }
QFuture<void> GameAudioSessionAdapter::playError() { return done(&GameAudio::playError, audio_); }
QFuture<void> GameAudioSessionAdapter::playSuccess() { return done(&GameAudio::playSuccess, audio_); }
QFuture<void> GameAudioSessionAdapter::releaseGameAudio() { return done(&GameAudio::releaseGameAudio, audio_); }

} // namespace tavlorin
