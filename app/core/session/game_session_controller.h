// One visit to one game: status, score, clock, level and stars, difficulty, daily data, and the end of a
// game turned into stored results.
#pragma once

#include "core/registry/game_types.h"
#include "core/notify/listener_list.h"
#include "core/session/session_services.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavlorin {

struct GameSessionOptions {
    QString gameId;
    std::optional<QString> dailyDate; // the route's "dailyDate"
    std::optional<qint64> dailySeed; // the route's "dailySeed"
    // The level's seed offset from the remote catalogue, looked up at each call; empty means 0.
    std::function<int(int level)> levelSeedOffset;
};

// A change notifier: listeners run synchronously, in registration order, after each change. Everything runs
// on the UI thread. Created through `create` and held by shared ownership, because a finish in progress
// keeps the controller alive until its storage steps are done even after the frame has let it go.
class GameSessionController : public std::enable_shared_from_this<GameSessionController> {
    struct Passkey { };

public:
    static constexpr int maxLevel = 30;
    static constexpr int threeStarSeconds = 45;
    static constexpr int twoStarSeconds = 120;
    static constexpr std::chrono::milliseconds autoSaveDelay { 600 };
    static constexpr std::chrono::milliseconds clockPeriod { 1000 };

    // Starts the one-second clock and the load of the best score and level stars; notifies nobody yet.
    // `storage` and `audio` must outlive the controller; `scheduler` defaults to Qt timers.
    static std::shared_ptr<GameSessionController> create(GameSessionOptions options, SessionStorage& storage,
        SessionAudio& audio, std::shared_ptr<SessionScheduler> scheduler = {});
    GameSessionController(Passkey, GameSessionOptions options, SessionStorage& storage, SessionAudio& audio,
        std::shared_ptr<SessionScheduler> scheduler);
    ~GameSessionController();
    GameSessionController(const GameSessionController&) = delete;
    GameSessionController& operator=(const GameSessionController&) = delete;

    ListenerList::ListenerId addListener(ListenerList::Listener listener) { return listeners_.add(std::move(listener)); }
    void removeListener(ListenerList::ListenerId id) { listeners_.remove(id); }
    // How many listen now: a view that is replaced must take its listener with it.
    int listenerCount() const { return listeners_.size(); }

    const QString& gameId() const { return gameId_; }
    SessionStorage& storage() const { return storage_; }
    SessionAudio& audio() const { return audio_; }
    // The timers the session runs on, for views whose own timers must follow the same clock.
    const std::shared_ptr<SessionScheduler>& scheduler() const { return scheduler_; }
    const std::optional<QString>& dailyDate() const { return dailyDate_; }
    const std::optional<qint64>& dailySeed() const { return dailySeed_; }
    bool isDaily() const { return dailyDate_.has_value() && dailySeed_.has_value(); }
    GameSessionStatus status() const { return status_; }
    GameDifficulty difficulty() const { return difficulty_; }
    GameMode mode() const { return GameMode::singlePlayer; }
    qint64 score() const { return score_; }
    // The stored best, raised by this visit's final scores (never by a score on the way), and back to what it
    // was when the storage refuses the final score that raised it.
    qint64 bestScore() const { return bestScore_; }
    int elapsedSeconds() const { return elapsedSeconds_; }
    // Whether the game waits, frozen, for the player's first input before anything moves or the clock runs.
    bool awaitsFirstInput() const { return awaitingInput_; }
    // Whether the frame's first-visit guide covers the board: a game that would show something on its own at
    // the start (a sequence to remember) holds it, and the clock, until the guide goes.
    bool guideShown() const { return guideShown_; }
    int restartNonce() const { return restartNonce_; }
    int currentLevel() const { return currentLevel_; }
    int lastEarnedStars() const { return lastEarnedStars_; }
    // Whether a write of the finished run failed, so its best score and stars may not be kept. Notifies.
    bool resultNotStored() const { return resultNotStored_; }
    const QMap<int, int>& levelStars() const { return levelStars_; }
    // Whether the construction-time load has ended, read or failed: until then the level may still move on to
    // the highest unlocked one. Its end notifies either way.
    bool progressLoaded() const { return progressLoaded_; }
    bool isDisposed() const { return disposed_; }

    // The seed for a new engine: the daily seed when there is one, else a mix of the game id, the level and
    // the level's remote offset in 0..2^31-1 (the offset is looked up on every read).
    qint64 effectiveSeed() const;
    // One past the highest level with stars, within 1..30.
    int highestUnlockedLevel() const;

    // Called by the game views.
    void updateScore(qint64 score);
    // `result` is won, lost or draw; ignored unless playing or paused and not disposed.
    void finish(qint64 score, GameSessionStatus result);
    // Debounced: only the last state of a burst is written, 600 ms after the last request. Not in a daily run.
    void scheduleAutoSave(nlohmann::ordered_json state);
    // A game whose world moves on its own holds itself and the clock until the player acts; each new round
    // holds again. Holding notifies nobody: the game that asks is already standing still.
    void awaitFirstInput();
    // The player's first input (or the guide's start button): the clock counts from here, and the input that
    // ends the hold takes the guide away as its button does. Notifies.
    void beginPlay();
    // Called by the frame as its guide comes and goes. Notifies on a change.
    void setGuideShown(bool shown);

    // Called by the game frame. Each of restart, nextLevel, setLevel and setDifficulty (when they act) also
    // drops a pending auto-save, so a save queued just before can't bring back the old board.
    void restart();
    void nextLevel();
    void pause();
    void resume();
    void setDifficulty(GameDifficulty difficulty);
    void setLevel(int level);
    // The visit ends: the clock stops, a pending auto-save is dropped, listeners are dropped.
    void dispose();

private:
    // Runs `next` with the future's value on the UI thread once it completes; nothing runs when it fails.
    // The continuation holds the controller alive.
    template <class T, class F> void then(QFuture<T> future, F next);
    // The same, and `failed` runs on the UI thread when the future fails.
    template <class T, class F, class G> void then(QFuture<T> future, F next, G failed);
    void notify();
    void startLoad();
    void onTick();
    void writeRunResult();

    QString gameId_;
    SessionStorage& storage_;
    SessionAudio& audio_;
    std::optional<QString> dailyDate_;
    std::optional<qint64> dailySeed_;
    std::function<int(int)> levelSeedOffset_;
    std::shared_ptr<SessionScheduler> scheduler_;

    GameSessionStatus status_ = GameSessionStatus::playing;
    GameDifficulty difficulty_ = GameDifficulty::normal;
    qint64 score_ = 0;
    qint64 bestScore_ = 0;
    int elapsedSeconds_ = 0;
    int restartNonce_ = 0;
    int currentLevel_ = 1;
    int lastEarnedStars_ = 0;
    bool awaitingInput_ = false;
    bool guideShown_ = false;
    bool progressLoaded_ = false;
    bool resultNotStored_ = false;
    QMap<int, int> levelStars_;
    std::unique_ptr<SessionTimer> tickTimer_;
    std::unique_ptr<SessionTimer> autoSaveTimer_;
    bool disposed_ = false;
    ListenerList listeners_;
};

using GameSessionPtr = std::shared_ptr<GameSessionController>;

} // namespace tavlorin
