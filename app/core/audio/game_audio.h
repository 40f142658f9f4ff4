// The application's one sound service: four effects with haptics, and music while a game is on screen.
#pragma once

#include "core/audio/change_notifier.h"
#include "core/audio/haptics.h"
#include "engine/messenger.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tavlorin {

// The three sound switches of the preferences, in the order the service takes them.
struct AudioSettings {
    bool bgmEnabled = true;
    bool hapticsEnabled = true;
    bool sfxEnabled = true;
};

// Talks to the audio playback plug-in over its channel; every failure of the plug-in or of the haptics
// is swallowed here, so no call reports an error. Operations that talk to the player return at once and
// finish when the plug-in replies.
class GameAudio final : public ChangeNotifier {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `haptics` and `clock` default to the desktop's no-op haptics and the wall clock; `seed` fixes the
    // shuffle of the music tracks.
    explicit GameAudio(engine::BinaryMessenger* messenger, Haptics* haptics = nullptr, Clock clock = {},
        std::optional<std::uint32_t> seed = {});
    ~GameAudio() override;
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    bool sfxEnabled() const { return sfxEnabled_; }
    bool bgmEnabled() const { return bgmEnabled_; }
    bool hapticsEnabled() const { return hapticsEnabled_; }
    bool inGame() const { return inGame_; }
    bool appActive() const { return appActive_; }
    bool muted() const { return muted_; }
    bool bgmPlaying() const { return bgmPlaying_; }
    bool isEffectivelySfxAllowed() const { return sfxEnabled_ && !muted_; }

    void playTap();
    void playMerge();
    void playError();
    void playSuccess();

    void enterGame();
    void leaveGame();
    void releaseGameAudio();
    void setAppActive(bool active);
    void unlockAndStartBgm();
    void setMuted(bool muted);
    void updateSettings(const AudioSettings& settings);
    void stopBgm();
    void dispose();

    // The music tracks, relative to the assets folder: "core/audio/bgm/bgm_01.m4a" to "audio/bgm/bgm_20.m4a".
    static const std::vector<std::string>& bgmAssets();
    // Synthesises the effect sounds now (any thread): made at a game's first tap, merge or win, they would
    // hold that frame up.
    static void prepareEffectSounds();

private:
    struct PlayerSlot {
        int id = 0;
        bool creating = false;
        std::vector<std::function<void(int)>> waiting;
    };
    enum class Effect { tap, merge, error, success };
    using Reply = std::function<void(bool ok, const QVariant& result)>;
    struct Step {
        const char* method;
        QVariantMap arguments;
    };
    enum class StepsOutcome { done, failed, gaveUp };

    bool musicAllowed() const { return inGame_ && appActive_ && !muted_ && bgmEnabled_; }
    void playEffect(Effect effect);
    void playBytes(const QByteArray& bytes, double volume, std::function<void()> done);
    void startNextTrackIfAllowed();
    bool startIsStale(int generation) const { return bgmGeneration_ != generation || !musicAllowed(); }
    int nextTrackIndex();
    // Hands the slot's player id (0 when it could not be made) to `next`, creating the player on first use.
    void withPlayer(PlayerSlot& slot, std::function<void(int)> next);
    void subscribeToCompletion();
    void onPlayerEvent(const QString& method, const QVariant& arguments);
    static std::vector<Step> playSteps(
        int player, double volume, const char* playMethod, const QString& sourceKey, const QVariant& source);
    // Calls the plug-in once per step, each after the previous reply; `proceed` is asked between steps.
    void runSteps(
        std::vector<Step> steps, std::function<bool()> proceed, std::function<void(StepsOutcome)> finish);
    void runStep(std::shared_ptr<std::vector<Step>> steps, std::size_t index, std::function<bool()> proceed,
        std::function<void(StepsOutcome)> finish);
    // One plug-in call; `next` runs only while this service still exists.
    void call(const char* method, QVariantMap arguments, Reply next = {});

    engine::BinaryMessenger* messenger_;
    Haptics* haptics_;
    Clock clock_;
    // Replies may come after the service is gone; they check this first.
    std::shared_ptr<GameAudio*> self_;

    bool sfxEnabled_ = true;
    bool bgmEnabled_ = true;
    bool hapticsEnabled_ = true;
    bool inGame_ = false;
    bool appActive_ = true;
    bool muted_ = false;
    bool bgmPlaying_ = false;
    bool disposed_ = false;

    PlayerSlot sfxPlayer_;
    PlayerSlot bgmPlayer_;
    bool bgmCompletion_ = false;
    std::vector<int> trackBag_;
    std::size_t trackBagPos_ = 0;
    int lastTrackIndex_ = -1;
    int bgmGeneration_ = 0;
    std::mt19937 random_;
    std::chrono::system_clock::time_point lastTapAt_ {};
    std::chrono::system_clock::time_point lastMergeAt_ {};
};

} // namespace tavlorin
