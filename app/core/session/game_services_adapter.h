// The application's game storage and game audio as the services a session uses.
#pragma once

#include "core/session/session_services.h"

namespace tavlorin {

class GameStorage;
class GameAudio;

// Forwards to the game storage; the storage must outlive the adapter.
class GameStorageSessionAdapter final : public SessionStorage {
public:
    explicit GameStorageSessionAdapter(GameStorage& storage)
        : storage_(storage)
    {
    }
    GameStorage& gameStorage() const { return storage_; }

    QFuture<std::optional<qint64>> getBestScore(const QString& gameId) override;
    QFuture<QMap<int, int>> getLevelStarsMap(const QString& gameId) override;
    QFuture<void> saveGameState(GameDifficulty difficulty, const QString& gameId, const nlohmann::ordered_json& state) override;
    QFuture<std::optional<nlohmann::json>> loadGameState(const QString& gameId) override;
    QFuture<void> clearGameState(const QString& gameId) override;
    QFuture<QMap<int, int>> recordFinish(const RunRecord& run) override;

private:
    GameStorage& storage_;
};

// Forwards to the game audio. The audio service hands a sound to the player without reporting when it is
// done, so these futures are finished at once; a session then goes on with its records straight away.
class GameAudioSessionAdapter final : public SessionAudio {
public:
    explicit GameAudioSessionAdapter(GameAudio& audio)
        : audio_(audio)
    {
    }
    GameAudio& gameAudio() const { return audio_; }

    QFuture<void> playTap() override;
    QFuture<void> playMerge() override;
    QFuture<void> playError() override;
    QFuture<void> playSuccess() override;
    QFuture<void> releaseGameAudio() override;

private:
    GameAudio& audio_;
};

} // namespace tavlorin
