// The sound service against a fake player behind the plug-in channel: effects, debounce, haptics,
// the shuffle bag, the start generation, settings, disposal; and once against the real plug-in.
#include "core/audio/game_audio.h"

#include "audio_player/audio_player_plugin.h"
#include "channels.h"
#include "core/audio/effect_synth.h"
#include "engine/plugin_registrar.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

namespace tavlorin {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// Delivers each message synchronously, calling the channel's handler inline. A message to a
// channel without a handler is answered with kMissingPluginError, and a null reply is replaced by
// a no-op, so handlers may always call it.
class FakeMessenger final : public engine::BinaryMessenger {
public:
    void setHandler(const QString& channel, engine::MessageHandler handler) override
    {
        if (handler)
            handlers[channel] = std::move(handler);
        else
            handlers.erase(channel);
    }
    void send(const QString& channel, const QString& method, const QVariant& arguments,
        engine::MessageReply reply) override
    {
        auto it = handlers.find(channel);
        if (!reply)
            reply = [](const QVariant&, const QString&) {};
        if (it == handlers.end())
            return reply({}, QString::fromLatin1(engine::kMissingPluginError));
        // The handler is copied before the call, so if it replaces or removes its own entry while
        // running, the function it is executing stays alive.
        engine::MessageHandler handler = it->second;
        handler(method, arguments, reply);
    }
    // Keyed by channel; the dispose test checks that the events handler has been removed from
    // here.
    std::map<QString, engine::MessageHandler> handlers;
};

struct Call {
    QString method;
    QVariantMap args;
};

// Stands in for the playback plug-in. With `hold` set, replies wait until the test releases them,
// which is how a test stands inside one of the service's waits.
class FakePlayer {
public:
    // Each request is recorded before it is answered. A method listed in `failing` gets the error
    // "refused". "create" gets the next id, counting up from 1. A method starting with "play" gets
    // `playResult`, and any other method gets a null success.
    explicit FakePlayer(FakeMessenger& messenger)
        : messenger_(messenger)
    {
        messenger.setHandler(QString::fromLatin1(plugins::kAudioPlayerChannel),
            [this](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
                calls.push_back({ method, arguments.toMap() });
                // The reply is captured by value so that the answer can run later, after the
                // handler has returned, once the test releases it.
                auto answer = [this, method, reply] {
                    if (failing.count(method))
                        reply({}, QStringLiteral("refused"));
                    else if (method == QLatin1String("create"))
                        reply(nextId++, {});
                    else if (method.startsWith(QLatin1String("play")))
                        reply(playResult, {});
                    else
                        reply({}, {});
                };
                if (hold)
                    held.push_back(answer);
                else
                    answer();
            });
    }

    // Releases answers in the order the requests arrived. An answer may make the service send new
    // requests, and while `hold` is set those are queued too.
    void releaseOne()
    {
        ASSERT_FALSE(held.empty());
        auto answer = held.front();
        held.pop_front();
        answer();
    }
    // The loop keeps going until the queue is empty, so it also answers any requests that the
    // released answers trigger, driving a whole chain of waits to its end.
    void releaseAll()
    {
        while (!held.empty())
            releaseOne();
    }
    // Sends the end event through the messenger to whatever handler the service registered on the
    // events channel. If that handler is gone, the missing-plugin reply is dropped.
    void complete(int player)
    {
        messenger_.send(QString::fromLatin1(plugins::kAudioPlayerEventsChannel), QStringLiteral("completed"),
            QVariantMap { { QStringLiteral("player"), player } }, {});
    }
    std::vector<QString> methods() const
    {
        std::vector<QString> out;
        for (const Call& call : calls)
            out.push_back(call.method);
        return out;
    }
    std::vector<QString> playedAssets() const
    {
        std::vector<QString> out;
        for (const Call& call : calls)
            if (call.method == QLatin1String("playAsset"))
                out.push_back(call.args.value(QStringLiteral("path")).toString());
        return out;
    }
    // Returns the most recent call of `method`, or nullptr if there was none.
    const Call* last(const char* method) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->method == QLatin1String(method))
                return &*it;
        return nullptr;
    }

    std::vector<Call> calls;
    std::set<QString> failing;
    // A QVariant, so tests can also answer false or an invalid value.
    QVariant playResult = true;
    bool hold = false;
    std::deque<std::function<void()>> held;
    // After the first create this is 2, which tests use to count how many players were created.
    int nextId = 1;

private:
    FakeMessenger& messenger_;
};

class RecordingHaptics final : public Haptics {
public:
    // The feedback is recorded before the throw, so a failing motor still shows up in `given`.
    void perform(HapticFeedback feedback) override
    {
        given.push_back(feedback);
        if (fail)
            throw std::runtime_error("no motor");
    }
    std::vector<HapticFeedback> given;
    bool fail = false;
};

// The members are declared in the order their dependencies need. The player registers on
// `messenger`, and `audio` takes pointers to `messenger` and `haptics` plus a clock that reads
// `now`. Being declared last, `audio` is also destroyed first.
struct Rig {
    FakeMessenger messenger;
    FakePlayer player { messenger };
    RecordingHaptics haptics;
    // The clock starts 24 × 365 × 50 hours after the epoch and moves only when a test adds to
    // `now`.
    TimePoint now = TimePoint {} + std::chrono::hours(24 * 365 * 50);
    std::unique_ptr<GameAudio> audio;

    // The seed is passed to the service; the shuffle test goes through seeds 1 to 40.
    explicit Rig(std::uint32_t seed = 7)
        : audio(std::make_unique<GameAudio>(
            &messenger, &haptics, [this] { return now; }, seed))
    {
    }
    // The asset path of the latest playAsset, or empty if no music was played.
    QString playing() const
    {
        auto assets = player.playedAssets();
        return assets.empty() ? QString() : assets.back();
    }
};

using Play = void (GameAudio::*)();

} // namespace

// With every reply held, the haptic must not appear until all the requests of an effect have been
// answered. The test then checks that playBytes carried the synthesiser's exact bytes and that
// both it and setVolume used the effect's volume. The clock moves 1 s between effects, keeping
// each one out of the previous one's debounce window.
TEST(GameAudio, EachEffectPlaysItsBufferThenItsHaptic)
{
    struct Case {
        Play play;
        WavBytes bytes;
        double volume;
        HapticFeedback haptic;
    };
    const Case cases[] = {
        { &GameAudio::playTap, WarmSfxSynth::marimbaPop(), 0.44, HapticFeedback::selectionClick },
        { &GameAudio::playMerge, WarmSfxSynth::chimeChord({ 523.25, 659.25, 783.99 }, 42, 0.36), 0.5,
            HapticFeedback::lightImpact },
        { &GameAudio::playError, WarmSfxSynth::softBoop(), 0.48, HapticFeedback::heavyImpact },
        { &GameAudio::playSuccess,
            WarmSfxSynth::chimeChord({ 523.25, 659.25, 783.99, 1046.5, 1318.51 }, 85, 0.42), 0.58,
            HapticFeedback::mediumImpact },
    };
    Rig rig;
    rig.player.hold = true;
    for (const Case& c : cases) {
        rig.player.calls.clear();
        rig.haptics.given.clear();
        (rig.audio.get()->*c.play)();
        // The haptic waits for the player to have been told to play.
        while (!rig.player.held.empty()) {
            EXPECT_TRUE(rig.haptics.given.empty());
            rig.player.releaseOne();
        }
        const Call* played = rig.player.last("playBytes");
        ASSERT_NE(played, nullptr);
        const QByteArray bytes = played->args.value(QStringLiteral("bytes")).toByteArray();
        EXPECT_EQ(bytes,
            QByteArray(
                reinterpret_cast<const char*>(c.bytes.data()), static_cast<qsizetype>(c.bytes.size())));
        EXPECT_DOUBLE_EQ(played->args.value(QStringLiteral("volume")).toDouble(), c.volume);
        EXPECT_DOUBLE_EQ(
            rig.player.last("setVolume")->args.value(QStringLiteral("volume")).toDouble(), c.volume);
        EXPECT_EQ(rig.haptics.given, std::vector<HapticFeedback> { c.haptic });
        rig.now += 1s;
    }
    // One player serves all four effects, created on the first one.
    std::vector<QString> expected { "setReleaseMode", "setVolume", "stop", "playBytes" };
    // `calls` is cleared on every pass, so this is the fourth effect's sequence alone: no create,
    // because the player already exists.
    EXPECT_EQ(rig.player.methods(), expected);
    // Only one create was answered across all four effects.
    EXPECT_EQ(rig.player.nextId, 2);
}

TEST(GameAudio, TapAndMergeAreDebouncedFromTheLastAcceptedOne)
{
    struct Case {
        Play play;
        std::chrono::microseconds gap;
        bool plays;
    };
    // Taps are dropped under 35 ms and merges under 50 ms; a gap of exactly the window is
    // accepted, while 1 µs less is not.
    const Case cases[] = {
        { &GameAudio::playTap, 20ms, false },
        { &GameAudio::playTap, 34ms, false },
        { &GameAudio::playTap, 34999us, false },
        { &GameAudio::playTap, 35ms, true },
        { &GameAudio::playMerge, 49ms, false },
        { &GameAudio::playMerge, 49999us, false },
        { &GameAudio::playMerge, 50ms, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap.count() << "us");
        Rig rig;
        (rig.audio.get()->*c.play)();
        rig.now += c.gap;
        (rig.audio.get()->*c.play)();
        // playAsset carries only music, so zero here shows that no effect went through the music
        // path.
        EXPECT_EQ(rig.player.playedAssets().size(), 0u);
        // Whether the second call was accepted shows in the haptic count: 2 if it played, 1 if it
        // was dropped.
        EXPECT_EQ(rig.haptics.given.size(), c.plays ? 2u : 1u);
    }
    // An ignored tap does not move the window: 20 ms then 15 ms more is 35 ms from the accepted one.
    Rig rig;
    rig.audio->playTap();
    rig.now += 20ms;
    rig.audio->playTap();
    rig.now += 15ms;
    rig.audio->playTap();
    // The first and third taps were accepted; the second was dropped.
    EXPECT_EQ(rig.haptics.given.size(), 2u);
    // Error and success are never debounced.
    rig.audio->playError();
    rig.audio->playError();
    // Two errors at the same instant both give their haptic.
    EXPECT_EQ(rig.haptics.given.size(), 4u);
}

TEST(GameAudio, SoundAndHapticFollowTheirOwnSwitches)
{
    {
        // Muted with haptics on: the heavy impact and no sound.
        Rig rig;
        rig.audio->setMuted(true);
        rig.player.calls.clear();
        rig.audio->playError();
        EXPECT_TRUE(rig.player.calls.empty());
        EXPECT_EQ(rig.haptics.given, std::vector<HapticFeedback> { HapticFeedback::heavyImpact });
    }
    {
        // Effects off, haptics on: a tap still counts for the debounce window.
        Rig rig;
        // Both calls use designated initialisers, in the field order of AudioSettings.
        rig.audio->updateSettings({ .bgmEnabled = false, .hapticsEnabled = true, .sfxEnabled = false });
        rig.audio->playTap();
        rig.now += 20ms;
        rig.audio->updateSettings({ .bgmEnabled = false, .hapticsEnabled = true, .sfxEnabled = true });
        rig.audio->playTap();
        // The second tap, 20 ms after the first, is dropped even though effects are now on, so the
        // silent first tap did open the window; the only haptic is the first tap's.
        EXPECT_TRUE(rig.player.playedAssets().empty());
        EXPECT_EQ(rig.player.last("playBytes"), nullptr);
        EXPECT_EQ(rig.haptics.given, std::vector<HapticFeedback> { HapticFeedback::selectionClick });
    }
    {
        // Haptics off: sound only. A failing haptic facility is swallowed.
        Rig rig;
        rig.audio->updateSettings({ .bgmEnabled = true, .hapticsEnabled = false, .sfxEnabled = true });
        rig.audio->playSuccess();
        EXPECT_NE(rig.player.last("playBytes"), nullptr);
        EXPECT_TRUE(rig.haptics.given.empty());
        rig.audio->updateSettings({ .bgmEnabled = true, .hapticsEnabled = true, .sfxEnabled = true });
        rig.haptics.fail = true;
        // The haptic throws from inside perform, and the service must not let the exception
        // escape.
        EXPECT_NO_THROW(rig.audio->playSuccess());
    }
}

TEST(GameAudio, AFailingPlayerStillGivesTheHaptic)
{
    // One method fails in each round, covering every step of the effect chain.
    for (const char* failing : { "create", "setReleaseMode", "stop", "playBytes" }) {
        SCOPED_TRACE(failing);
        Rig rig;
        rig.player.failing.insert(QString::fromLatin1(failing));
        rig.audio->playMerge();
        EXPECT_EQ(rig.haptics.given, std::vector<HapticFeedback> { HapticFeedback::lightImpact });
    }
    // No plug-in at all (no messenger): effects and music quietly do nothing.
    RecordingHaptics haptics;
    // Built without a messenger and without the clock and seed arguments.
    GameAudio alone(nullptr, &haptics);
    alone.playError();
    alone.enterGame();
    EXPECT_FALSE(alone.bgmPlaying());
    // The single haptic is the error's; enterGame gives none.
    EXPECT_EQ(haptics.given.size(), 1u);
    alone.dispose();
}

TEST(GameAudio, MuteAndSettingsNotifyListenersInOrder)
{
    Rig rig;
    std::vector<int> heard;
    rig.audio->addListener([&] { heard.push_back(1); });
    GameAudio::ListenerId second = 0;
    // `second` is assigned before any notification happens, so the listener removes itself by the
    // id it was given.
    second = rig.audio->addListener([&] {
        heard.push_back(2);
        rig.audio->removeListener(second);
    });
    rig.audio->addListener([&] { heard.push_back(3); });

    rig.audio->setMuted(false); // already so: nobody hears
    EXPECT_TRUE(heard.empty());
    rig.audio->setMuted(true);
    // The second listener removes itself in the middle of the round, but the third still hears
    // this round.
    EXPECT_EQ(heard, (std::vector<int> { 1, 2, 3 }));

    // Both sound switches off leave the mute as it was; either on clears it.
    heard.clear();
    // Settings changes notify even when the mute stays the same. The 1, 3 shows that the second
    // listener is gone.
    rig.audio->updateSettings({ .bgmEnabled = false, .hapticsEnabled = true, .sfxEnabled = false });
    EXPECT_TRUE(rig.audio->muted());
    EXPECT_EQ(heard, (std::vector<int> { 1, 3 }));
    // Either switch on its own is enough to clear the mute.
    for (AudioSettings on :
        { AudioSettings { .bgmEnabled = true, .hapticsEnabled = false, .sfxEnabled = false },
            AudioSettings { .bgmEnabled = false, .hapticsEnabled = false, .sfxEnabled = true } }) {
        rig.audio->setMuted(true);
        heard.clear();
        rig.audio->updateSettings(on);
        EXPECT_FALSE(rig.audio->muted());
        EXPECT_EQ(heard, (std::vector<int> { 1, 3 }));
    }
}

TEST(GameAudio, ShuffleBagPlaysEveryTrackOncePerCycleAndNeverRepeatsAcrossCycles)
{
    // Forty seeds, 60 starts each, which makes three full cycles of 20 tracks.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Rig rig(seed);
        for (int start = 0; start < 60; ++start)
            rig.audio->enterGame(); // every start replaces the track playing
        const auto played = rig.player.playedAssets();
        ASSERT_EQ(played.size(), 60u);
        for (int cycle = 0; cycle < 3; ++cycle) {
            // Each block of 20 starts is one cycle: plays 0–19, 20–39 and 40–59.
            std::set<QString> tracks(played.begin() + cycle * 20, played.begin() + cycle * 20 + 20);
            // Twenty distinct names whose sorted ends are bgm_01 and bgm_20 show that the cycle
            // held no repeat.
            EXPECT_EQ(tracks.size(), 20u);
            EXPECT_EQ(*tracks.begin(), QStringLiteral("audio/bgm/bgm_01.m4a"));
            EXPECT_EQ(*tracks.rbegin(), QStringLiteral("audio/bgm/bgm_20.m4a"));
        }
        // The last track of one cycle is never the first of the next.
        EXPECT_NE(played[19], played[20]);
        EXPECT_NE(played[39], played[40]);
        // Music is played at volume 0.38.
        EXPECT_DOUBLE_EQ(rig.player.last("playAsset")->args.value(QStringLiteral("volume")).toDouble(), 0.38);
    }
}

TEST(GameAudio, StartGivesUpWhenStoppedDuringAnyWait)
{
    // Stand inside each wait of a start in turn: create, release mode, volume, stop, play.
    for (int answered = 0; answered <= 4; ++answered) {
        SCOPED_TRACE(answered);
        Rig rig;
        rig.player.hold = true;
        rig.audio->enterGame();
        // Answer the first `answered` waits, become inactive, then let everything else through.
        for (int i = 0; i < answered; ++i)
            rig.player.releaseOne();
        rig.audio->setAppActive(false);
        rig.player.releaseAll();
        EXPECT_FALSE(rig.audio->bgmPlaying());
        // Given up before playing, or stopped again right after the play came back.
        const auto methods = rig.player.methods();
        if (answered < 4)
            EXPECT_TRUE(rig.player.playedAssets().empty());
        else
            EXPECT_EQ(methods.back(), QStringLiteral("stop"));
    }
    // A newer start wins over an older one still waiting.
    Rig rig;
    rig.player.hold = true;
    rig.audio->enterGame();
    rig.player.releaseOne(); // create
    rig.audio->enterGame();
    rig.player.releaseAll();
    EXPECT_TRUE(rig.audio->bgmPlaying());
    EXPECT_EQ(rig.player.playedAssets().size(), 1u);
}

TEST(GameAudio, MusicPlaysOnlyWhileAllowed)
{
    Rig rig;
    // While inactive, enterGame records that the game is on but sends no request at all, not even
    // a create.
    rig.audio->setAppActive(false);
    rig.audio->enterGame();
    EXPECT_TRUE(rig.audio->inGame());
    EXPECT_TRUE(rig.player.calls.empty());
    rig.audio->setAppActive(true);
    EXPECT_TRUE(rig.audio->bgmPlaying());
    // Becoming active again starts the track that was due.
    const QString first = rig.playing();

    // Back from the background always begins a new track.
    rig.audio->setAppActive(false);
    EXPECT_FALSE(rig.audio->bgmPlaying());
    rig.audio->setAppActive(true);
    EXPECT_NE(rig.playing(), first);

    // A settings change while a track plays lets it go on; music off stops it, on starts one.
    const auto before = rig.player.playedAssets().size();
    // Only the effects switch changes here, so the playAsset count stays the same.
    rig.audio->updateSettings({ .bgmEnabled = true, .hapticsEnabled = true, .sfxEnabled = false });
    EXPECT_EQ(rig.player.playedAssets().size(), before);
    rig.audio->updateSettings({ .bgmEnabled = false, .hapticsEnabled = true, .sfxEnabled = true });
    EXPECT_FALSE(rig.audio->bgmPlaying());
    rig.audio->updateSettings({ .bgmEnabled = true, .hapticsEnabled = true, .sfxEnabled = true });
    EXPECT_TRUE(rig.audio->bgmPlaying());

    // Mute stops, unmute restarts; unlocking with a track playing starts nothing.
    rig.audio->setMuted(true);
    EXPECT_FALSE(rig.audio->bgmPlaying());
    rig.audio->unlockAndStartBgm();
    EXPECT_FALSE(rig.audio->bgmPlaying());
    rig.audio->setMuted(false);
    EXPECT_TRUE(rig.audio->bgmPlaying());
    const auto count = rig.player.playedAssets().size();
    // With a track already playing, unlockAndStartBgm sends no new playAsset.
    rig.audio->unlockAndStartBgm();
    EXPECT_EQ(rig.player.playedAssets().size(), count);

    // Leaves the game, and the last request sent is a stop.
    rig.audio->releaseGameAudio();
    EXPECT_FALSE(rig.audio->inGame());
    EXPECT_FALSE(rig.audio->bgmPlaying());
    EXPECT_EQ(rig.player.methods().back(), QStringLiteral("stop"));
}

TEST(GameAudio, AnEndedTrackIsFollowedByTheNextButAStoppedOneIsNot)
{
    Rig rig;
    // FakePlayer hands out ids in order, so the tap's player gets id 1 and the music player gets
    // id 2.
    rig.audio->playTap(); // the effects player is 1, the music player 2
    rig.audio->enterGame();
    const int bgm = rig.player.last("playAsset")->args.value(QStringLiteral("player")).toInt();
    ASSERT_EQ(bgm, 2);
    const QString first = rig.playing();

    // The end of the effects player is ignored: there is still only one playAsset.
    rig.player.complete(1); // the effects player ending means nothing to the music
    EXPECT_EQ(rig.player.playedAssets().size(), 1u);

    bool sawStopped = false;
    // With replies held, the next track's requests wait, so in between the service reports no
    // music playing.
    rig.player.hold = true;
    rig.player.complete(bgm);
    sawStopped = !rig.audio->bgmPlaying();
    rig.player.hold = false;
    // Once the held requests are answered, a second, different track plays.
    rig.player.releaseAll();
    EXPECT_TRUE(sawStopped);
    EXPECT_TRUE(rig.audio->bgmPlaying());
    EXPECT_EQ(rig.player.playedAssets().size(), 2u);
    EXPECT_NE(rig.playing(), first);

    // A stopped player raises no end event; should one arrive after leaving, nothing starts.
    rig.audio->leaveGame();
    // An end event that arrives after leaving the game starts nothing.
    rig.player.complete(bgm);
    EXPECT_FALSE(rig.audio->bgmPlaying());
    EXPECT_EQ(rig.player.playedAssets().size(), 2u);
}

TEST(GameAudio, AFailedStartIsRetriedOnThePointer)
{
    // Two cases: an invalid QVariant stands for an error reply to playAsset, and `false` for a
    // play that was refused.
    for (QVariant refusal : { QVariant(), QVariant(false) }) {
        Rig rig;
        if (refusal.isValid())
            rig.player.playResult = refusal; // the plug-in's answer without an output device
        else
            rig.player.failing.insert(QStringLiteral("playAsset"));
        rig.audio->enterGame();
        EXPECT_FALSE(rig.audio->bgmPlaying());
        // With the player working again, unlockAndStartBgm starts the music.
        rig.player.failing.clear();
        rig.player.playResult = true;
        rig.audio->unlockAndStartBgm();
        EXPECT_TRUE(rig.audio->bgmPlaying());
    }
}

TEST(GameAudio, DisposeReleasesBothPlayersAndOutlivesLateReplies)
{
    {
        Rig rig;
        int heard = 0;
        rig.audio->addListener([&] { ++heard; });
        // With no player made yet, dispose sends nothing. After it, setMuted(true) reaches no
        // listener.
        rig.audio->dispose(); // no player was ever made
        EXPECT_TRUE(rig.player.calls.empty());
        rig.audio->setMuted(true);
        EXPECT_EQ(heard, 0);
    }
    {
        Rig rig;
        rig.audio->playTap();
        rig.audio->enterGame();
        rig.player.calls.clear();
        rig.audio->dispose();
        EXPECT_FALSE(rig.audio->inGame());
        EXPECT_FALSE(rig.audio->bgmPlaying());
        // Dispose sends exactly one request per player, the effects player (1) first and then the
        // music player (2). It also removes its handler from the events channel.
        ASSERT_EQ(rig.player.calls.size(), 2u);
        EXPECT_EQ(rig.player.calls[0].args.value(QStringLiteral("player")).toInt(), 1);
        EXPECT_EQ(rig.player.calls[1].args.value(QStringLiteral("player")).toInt(), 2);
        EXPECT_EQ(rig.messenger.handlers.count(QString::fromLatin1(plugins::kAudioPlayerEventsChannel)), 0u);
    }
    {
        // The service goes away while the player still owes it replies.
        Rig rig;
        rig.player.hold = true;
        rig.audio->enterGame();
        rig.audio->playTap();
        // The service is destroyed while replies are still held; releasing them afterwards must
        // not reach it. The tap's haptic, which waits for those replies, is therefore never given.
        rig.audio.reset();
        rig.player.releaseAll();
        EXPECT_TRUE(rig.haptics.given.empty());
    }
}

namespace {

// Gives the real audio plug-in the fake messenger, the audio plug-in's registrar name, no view,
// and the built assets folder.
class TestRegistrar final : public engine::PluginRegistrar {
public:
    explicit TestRegistrar(engine::BinaryMessenger* messenger)
        : messenger_(messenger)
    {
    }
    QString pluginName() const override { return QString::fromLatin1(plugins::kAudioPlayerRegistrar); }
    engine::BinaryMessenger* messenger() override { return messenger_; }
    QWidget* view() override { return nullptr; }
    QString assetsDirectory() const override
    {
        return qEnvironmentVariable("TAVLORIN_BINARY_DIR") + QStringLiteral("/data/assets");
    }

private:
    engine::BinaryMessenger* messenger_;
};

} // namespace

TEST(GameAudio, RealPlayerNeverBlocksOrFailsLoudly)
{
    // With or without an output device (CI has none), every call returns at once and nothing throws.
    static int argc = 1;
    static char name[] = "audio_test";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    FakeMessenger messenger;
    TestRegistrar registrar(&messenger);
    // The real plug-in registers its handlers on the fake messenger, so the service talks to it
    // directly and synchronously.
    plugins::registerAudioPlayerPlugin(&registrar);
    // Created with no haptics.
    GameAudio audio(&messenger);
    audio.playTap();
    audio.playSuccess();
    audio.enterGame();
    audio.setMuted(true);
    audio.setMuted(false);
    // Gives the plug-in's queued work one turn of the event loop before leaving the game.
    QCoreApplication::processEvents();
    audio.leaveGame();
    EXPECT_FALSE(audio.bgmPlaying());
    audio.dispose();
}

} // namespace tavlorin
