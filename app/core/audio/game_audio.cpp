// Game audio: effects on one shared player, music from a shuffle bag guarded by a start generation.
#include "core/audio/game_audio.h"

#include "channels.h"
#include "core/audio/effect_synth.h"

#include <cstdio>
#include <utility>

namespace tavlorin {
namespace {

// Used both for the music player's setVolume step and for its playAsset call.
constexpr double kBgmVolume = 0.38;
// Track indices run 0 to 19 in the shuffle bag and map to the file names bgm_01 to bgm_20.
constexpr int kTrackCount = 20;

const QString& playerChannel()
{
    static const QString name = QString::fromLatin1(plugins::kAudioPlayerChannel);
    return name;
}

const QString& eventsChannel()
{
    static const QString name = QString::fromLatin1(plugins::kAudioPlayerEventsChannel);
    return name;
}

// Each effect is synthesised on its first request and replayed from memory for the rest of the process;
// every lambda type gets its own buffer.
template <typename Make> const QByteArray& keep(Make make)
{
    // Function-local statics: the first call synthesises and later calls return the same buffer,
    // initialised once even when two threads ask together, as C++ guarantees.
    static const WavBytes bytes = make();
    // fromRawData wraps the bytes without copying; the vector it points into is static and never
    // changes afterwards.
    static const QByteArray view = QByteArray::fromRawData(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return view;
}

// The getter defers synthesis to the first time the effect is played or prepared.
struct EffectSound {
    const QByteArray& (*bytes)();
    double volume;
    HapticFeedback haptic;
};

// Indexes the table by the Effect value, so the entries must stay in the enum's order: tap, merge,
// error, success.
const EffectSound& effectSound(int effect)
{
    static const std::vector<double> mergeNotes { 523.25, 659.25, 783.99 };
    static const std::vector<double> successNotes { 523.25, 659.25, 783.99, 1046.5, 1318.51 };
    static const EffectSound sounds[] = {
        { []() -> const QByteArray& { return keep([] { return WarmSfxSynth::marimbaPop(); }); }, 0.44,
            HapticFeedback::selectionClick },
        { []() -> const QByteArray& {
             return keep([] { return WarmSfxSynth::chimeChord(mergeNotes, 42, 0.36); });
         },
            0.5, HapticFeedback::lightImpact },
        { []() -> const QByteArray& { return keep([] { return WarmSfxSynth::softBoop(); }); }, 0.48,
            HapticFeedback::heavyImpact },
        { []() -> const QByteArray& {
             return keep([] { return WarmSfxSynth::chimeChord(successNotes, 85, 0.42); });
         },
            0.58, HapticFeedback::mediumImpact },
    };
    return sounds[effect];
}

// Used when the constructor gets no haptics; one instance is shared by every service.
Haptics& desktopHaptics()
{
    static DesktopHaptics haptics;
    return haptics;
}

} // namespace

void GameAudio::prepareEffectSounds()
{
    // Calling each getter runs its keep instantiation once, so the first real play finds the sound
    // ready.
    for (const Effect effect : { Effect::tap, Effect::merge, Effect::error, Effect::success })
        effectSound(static_cast<int>(effect)).bytes();
}

const std::vector<std::string>& GameAudio::bgmAssets()
{
    static const std::vector<std::string> assets = [] {
        std::vector<std::string> paths;
        for (int track = 1; track <= kTrackCount; ++track) {
            char name[32];
            // %02d zero-pads the number: track 1 becomes bgm_01.m4a, track 20 bgm_20.m4a.
            std::snprintf(name, sizeof name, "audio/bgm/bgm_%02d.m4a", track);
            paths.emplace_back(name);
        }
        return paths;
    }();
    return assets;
}

// self_ holds a pointer to this service; callbacks keep only weak copies, which expire once the
// service and so self_ are destroyed. Without a seed the shuffle is seeded from
// std::random_device.
GameAudio::GameAudio(
    engine::BinaryMessenger* messenger, Haptics* haptics, Clock clock, std::optional<std::uint32_t> seed)
    : messenger_(messenger)
    , haptics_(haptics ? haptics : &desktopHaptics())
    , clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); }))
    , self_(std::make_shared<GameAudio*>(this))
    , random_(seed ? *seed : std::random_device {}())
{
}

GameAudio::~GameAudio()
{
    // Removes the completion handler only if this service installed it and dispose has not already
    // removed it.
    if (bgmCompletion_ && messenger_)
        messenger_->setHandler(eventsChannel(), {});
}

void GameAudio::call(const char* method, QVariantMap arguments, Reply next)
{
    // Without a messenger every call fails at once, synchronously, with an empty result.
    if (!messenger_) {
        if (next)
            next(false, {});
        return;
    }
    std::weak_ptr<GameAudio*> alive = self_;
    messenger_->send(playerChannel(), QString::fromLatin1(method), arguments,
        [alive, next = std::move(next)](const QVariant& result, const QString& error) {
            // A reply counts as success when it carries no error message.
            if (next && !alive.expired())
                next(error.isEmpty(), result);
        });
}

void GameAudio::withPlayer(PlayerSlot& slot, std::function<void(int)> next)
{
    if (slot.id) {
        next(slot.id);
        return;
    }
    // The request is queued before anything else, so every path below, the disposed one included,
    // answers it; while a creation is under way later requests only wait for it.
    slot.waiting.push_back(std::move(next));
    if (slot.creating)
        return;
    if (disposed_) {
        auto waiting = std::exchange(slot.waiting, {});
        for (auto& waiter : waiting)
            waiter(0);
        return;
    }
    slot.creating = true;
    call("create", {}, [this, &slot](bool ok, const QVariant& result) {
        slot.creating = false;
        // A failed or zero answer leaves slot.id at 0, so every waiter gets 0 and the next request
        // tries to create the player again.
        const int id = ok ? result.toInt() : 0;
        if (id && disposed_) {
            // Made after the service ended: nobody will ever release it otherwise.
            call("dispose", { { QStringLiteral("player"), id } });
        } else if (id) {
            slot.id = id;
            // Only the music player needs completion events, to move on to the next track.
            if (&slot == &bgmPlayer_)
                subscribeToCompletion();
        }
        // The list is taken out before the waiters run, so a waiter that asks for the slot again
        // does not touch the list being walked.
        auto waiting = std::exchange(slot.waiting, {});
        for (auto& waiter : waiting)
            waiter(slot.id);
    });
}

void GameAudio::subscribeToCompletion()
{
    // Subscribes at most once, until dispose clears the flag.
    if (bgmCompletion_ || !messenger_)
        return;
    bgmCompletion_ = true;
    std::weak_ptr<GameAudio*> alive = self_;
    messenger_->setHandler(eventsChannel(),
        [alive](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
            if (auto self = alive.lock())
                (*self)->onPlayerEvent(method, arguments);
            // The plug-in gets its reply even when the service is gone.
            if (reply)
                reply({}, {});
        });
}

void GameAudio::onPlayerEvent(const QString& method, const QVariant& arguments)
{
    // Events for any other player id, including the effects player, are ignored.
    if (method != QLatin1String("completed") || !bgmPlayer_.id
        || arguments.toMap().value(QStringLiteral("player")).toInt() != bgmPlayer_.id)
        return;
    // The finished track is over; while music is still allowed the next track from the bag
    // follows, which keeps the music going.
    bgmPlaying_ = false;
    if (musicAllowed())
        startNextTrackIfAllowed();
}

// Effects

void GameAudio::playTap()
{
    playEffect(Effect::tap);
}
void GameAudio::playMerge()
{
    playEffect(Effect::merge);
}
void GameAudio::playError()
{
    playEffect(Effect::error);
}
void GameAudio::playSuccess()
{
    playEffect(Effect::success);
}

void GameAudio::playEffect(Effect effect)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    if (effect == Effect::tap || effect == Effect::merge) {
        auto& lastAt = effect == Effect::tap ? lastTapAt_ : lastMergeAt_;
        // Taps closer than 35 ms and merges closer than 50 ms are dropped along with their haptic;
        // errors and successes are never throttled. Taps at 0, 20 and 40 ms: 20 is dropped and
        // leaves the window at 0, so 40 plays.
        const long long minimumGap = effect == Effect::tap ? 35 : 50;
        const auto now = clock_();
        // duration_cast truncates toward zero: 34.9 ms counts as 34 and is still inside the window.
        if (duration_cast<milliseconds>(now - lastAt).count() < minimumGap)
            return;
        // Stored before any switch is looked at, so a silent tap still opens a new window.
        lastAt = now;
    }

    const EffectSound& sound = effectSound(static_cast<int>(effect));
    // The haptic reads hapticsEnabled_ when it runs, after the sound finished or failed, not when
    // the effect was asked for.
    auto haptic = [this, feedback = sound.haptic] {
        if (!hapticsEnabled_)
            return;
        try {
            haptics_->perform(feedback);
        } catch (...) {
            // No feedback is better than a broken game.
        }
    };
    // With sound effects off or muted the haptic still fires, at once.
    if (isEffectivelySfxAllowed())
        playBytes(sound.bytes(), sound.volume, haptic);
    else
        haptic();
}

void GameAudio::playBytes(const QByteArray& bytes, double volume, std::function<void()> done)
{
    // A failed step ends the sequence, and the effect goes on to its haptic either way.
    withPlayer(sfxPlayer_, [this, bytes, volume, done](int id) {
        if (!id)
            return done();
        // No proceed check: an effect, once started, runs all four steps unless one fails.
        runSteps(playSteps(id, volume, "playBytes", QStringLiteral("bytes"), bytes), {},
            [done](StepsOutcome) { done(); });
    });
}

// Both players get ready the same way: stop at the end keeping the media, volume, silence, then play.
std::vector<GameAudio::Step> GameAudio::playSteps(
    int player, double volume, const char* playMethod, const QString& sourceKey, const QVariant& source)
{
    const QString playerKey = QStringLiteral("player");
    return {
        { "setReleaseMode", { { playerKey, player }, { QStringLiteral("mode"), QStringLiteral("stop") } } },
        { "setVolume", { { playerKey, player }, { QStringLiteral("volume"), volume } } },
        { "stop", { { playerKey, player } } },
        { playMethod, { { playerKey, player }, { sourceKey, source }, { QStringLiteral("volume"), volume } } }
    };
}

void GameAudio::runSteps(
    std::vector<Step> steps, std::function<bool()> proceed, std::function<void(StepsOutcome)> finish)
{
    // The steps are shared so every reply callback walks the same list; the list must not be
    // empty, since the first step is read at once.
    auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
    runStep(shared, 0, std::move(proceed), std::move(finish));
}

void GameAudio::runStep(std::shared_ptr<std::vector<Step>> steps, std::size_t index,
    std::function<bool()> proceed, std::function<void(StepsOutcome)> finish)
{
    const Step& step = (*steps)[index];
    call(step.method, step.arguments, [this, steps, index, proceed, finish](bool ok, const QVariant& result) {
        // The player answers false when it could not play (no output device, for one): not played.
        if (!ok || (result.typeId() == QMetaType::Bool && !result.toBool()))
            return finish(StepsOutcome::failed);
        if (index + 1 == steps->size())
            return finish(StepsOutcome::done);
        // proceed is asked only between steps, never after the last one, so callers recheck their
        // own conditions in finish.
        if (proceed && !proceed())
            return finish(StepsOutcome::gaveUp);
        runStep(steps, index + 1, proceed, finish);
    });
}

// Music

void GameAudio::startNextTrackIfAllowed()
{
    if (!musicAllowed())
        return;
    // Bumping the generation makes every earlier start still waiting on a reply stale.
    const int generation = ++bgmGeneration_;
    withPlayer(bgmPlayer_, [this, generation](int id) {
        if (!id) {
            bgmPlaying_ = false;
            return;
        }
        // Checked again because the player may have been created only after a stop or a newer
        // start.
        if (startIsStale(generation))
            return;
        // The next track is drawn only once this start is known to go on, so a stale start uses up
        // no bag entry.
        const QString path = QString::fromStdString(bgmAssets()[static_cast<std::size_t>(nextTrackIndex())]);
        runSteps(
            playSteps(id, kBgmVolume, "playAsset", QStringLiteral("path"), path),
            // A newer start or a stop since this one began, or music no longer allowed: give up.
            [this, generation] { return !startIsStale(generation); },
            [this, generation, id](StepsOutcome outcome) {
                // On gaveUp nothing changes: the stop or newer start that made this one stale sets
                // the flag itself.
                if (outcome == StepsOutcome::failed) {
                    bgmPlaying_ = false;
                } else if (outcome == StepsOutcome::done) {
                    if (!startIsStale(generation)) {
                        bgmPlaying_ = true;
                    } else {
                        // The last step already started the track, so a start that turned stale at
                        // the very end must stop it again.
                        call("stop", { { QStringLiteral("player"), id } },
                            [this](bool, const QVariant&) { bgmPlaying_ = false; });
                    }
                }
            });
    });
}

int GameAudio::nextTrackIndex()
{
    // Hands out the current bag in order until it runs out, then refills it with all 20 indices
    // and shuffles it with Fisher-Yates.
    if (!trackBag_.empty() && trackBagPos_ < trackBag_.size()) {
        lastTrackIndex_ = trackBag_[trackBagPos_++];
        return lastTrackIndex_;
    }
    trackBag_.clear();
    for (int i = 0; i < kTrackCount; ++i)
        trackBag_.push_back(i);
    for (std::size_t i = trackBag_.size() - 1; i > 0; --i) {
        std::uniform_int_distribution<std::size_t> pick(0, i);
        std::swap(trackBag_[i], trackBag_[pick(random_)]);
    }
    // A new cycle never opens with the track that closed the last one.
    if (trackBag_.size() > 1 && trackBag_.front() == lastTrackIndex_) {
        // later picks 0 to size − 2, so the swap partner is one of positions 1 to 19; a cycle that
        // closed on 7 and reshuffles to start with 7 moves 7 to a random later place.
        std::uniform_int_distribution<std::size_t> later(0, trackBag_.size() - 2);
        std::swap(trackBag_[0], trackBag_[1 + later(random_)]);
    }
    // Position 0 is returned now, so the next call reads position 1.
    trackBagPos_ = 1;
    lastTrackIndex_ = trackBag_.front();
    return lastTrackIndex_;
}

void GameAudio::stopBgm()
{
    // The generation bump makes starts still in flight give up or stop what they started; a stop
    // is sent only when a music player exists.
    ++bgmGeneration_;
    bgmPlaying_ = false;
    if (bgmPlayer_.id)
        call("stop", { { QStringLiteral("player"), bgmPlayer_.id } });
}

void GameAudio::enterGame()
{
    inGame_ = true;
    // The same conditions as musicAllowed, with inGame_ just set.
    if (appActive_ && !muted_ && bgmEnabled_)
        startNextTrackIfAllowed();
}

void GameAudio::leaveGame()
{
    inGame_ = false;
    stopBgm();
}

void GameAudio::releaseGameAudio()
{
    leaveGame();
}

void GameAudio::setAppActive(bool active)
{
    appActive_ = active;
    if (!active)
        stopBgm();
    else if (inGame_ && !muted_ && bgmEnabled_)
        startNextTrackIfAllowed();
}

void GameAudio::unlockAndStartBgm()
{
    // Does nothing while a track is playing, so the current track is not cut.
    if (musicAllowed() && !bgmPlaying_)
        startNextTrackIfAllowed();
}

void GameAudio::setMuted(bool muted)
{
    // An unchanged value returns early, without stopping, starting or notifying listeners.
    if (muted == muted_)
        return;
    muted_ = muted;
    if (muted)
        stopBgm();
    else if (inGame_ && appActive_ && bgmEnabled_)
        startNextTrackIfAllowed();
    notifyListeners();
}

void GameAudio::updateSettings(const AudioSettings& settings)
{
    bgmEnabled_ = settings.bgmEnabled;
    hapticsEnabled_ = settings.hapticsEnabled;
    sfxEnabled_ = settings.sfxEnabled;
    // Any call with a sound switch on lifts the mute, whatever else changed in the preferences.
    if (sfxEnabled_ || bgmEnabled_)
        muted_ = false;
    // When music stays allowed and is already playing, the current track goes on unchanged.
    if (!musicAllowed())
        stopBgm();
    else if (!bgmPlaying_)
        startNextTrackIfAllowed();
    notifyListeners();
}

void GameAudio::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    inGame_ = false;
    bgmPlaying_ = false;
    if (bgmCompletion_ && messenger_)
        messenger_->setHandler(eventsChannel(), {});
    bgmCompletion_ = false;
    // Ids are cleared first, so with disposed_ set any later withPlayer answers 0 and any creation
    // still pending disposes its own player.
    const int sfx = std::exchange(sfxPlayer_.id, 0);
    const int bgm = std::exchange(bgmPlayer_.id, 0);
    // One guarded step: a failure releasing the effects player leaves the music player alone.
    auto releaseBgm = [this, bgm] {
        if (bgm)
            call("dispose", { { QStringLiteral("player"), bgm } });
    };
    if (sfx)
        call("dispose", { { QStringLiteral("player"), sfx } }, [releaseBgm](bool ok, const QVariant&) {
            if (ok)
                releaseBgm();
        });
    else
        releaseBgm();
    // Listeners are dropped without a final notification.
    disposeListeners();
}

} // namespace tavlorin
