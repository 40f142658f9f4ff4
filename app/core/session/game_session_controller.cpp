// The session controller: clock, scores, levels, auto-save and the end-of-game sequence.
#include "core/session/game_session_controller.h"

#include "core/storage/future_continuations.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace tavlorin {
namespace {

    std::uint64_t mix64(std::uint64_t x)
    {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        x ^= x >> 31;
        return x;
    }

} // namespace

std::shared_ptr<GameSessionController> GameSessionController::create(GameSessionOptions options,
    SessionStorage& storage, SessionAudio& audio, std::shared_ptr<SessionScheduler> scheduler)
{
    auto session = std::make_shared<GameSessionController>(
        Passkey {}, std::move(options), storage, audio, std::move(scheduler));
    // The load's continuations hold the controller, which the constructor can't hand out yet.
    session->startLoad();
    return session;
}

GameSessionController::GameSessionController(Passkey, GameSessionOptions options, SessionStorage& storage,
    SessionAudio& audio, std::shared_ptr<SessionScheduler> scheduler)
    : gameId_(std::move(options.gameId))
    , storage_(storage)
    , audio_(audio)
    , dailyDate_(std::move(options.dailyDate))
    , dailySeed_(options.dailySeed)
    , levelSeedOffset_(std::move(options.levelSeedOffset))
    , scheduler_(scheduler ? std::move(scheduler) : SessionScheduler::qtTimers())
{
    tickTimer_ = scheduler_->startPeriodic(clockPeriod, [this] { onTick(); });
}

GameSessionController::~GameSessionController() = default;

template <class T, class F> void GameSessionController::then(QFuture<T> future, F next)
{
    // Always through the UI thread's event queue, even for a future that is already finished: a step never
    // runs inside the call that started it, so whoever created the session or called `finish` has
    // registered its listeners before the step notifies. The captured pointer keeps this controller alive
    // until the steps have run.
    auto self = shared_from_this();
    if constexpr (std::is_void_v<T>) {
        continueWith(future, [self, next = std::move(next)]() mutable {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [self, next = std::move(next)]() mutable { next(); },
                Qt::QueuedConnection);
        });
    } else {
        continueWith(future, [self, next = std::move(next)](T value) mutable {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, next = std::move(next), value = std::move(value)]() mutable { next(std::move(value)); },
                Qt::QueuedConnection);
        });
    }
}

template <class T, class F, class G> void GameSessionController::then(QFuture<T> future, F next, G failed)
{
    auto self = shared_from_this();
    // Both attached under the worker's lock: the continuation's own future finishes on the worker too.
    std::lock_guard lock(futureFinishLock());
    auto continued = [&] {
        if constexpr (std::is_void_v<T>) {
            return continueWith(future, [self, next = std::move(next)]() mutable {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [self, next = std::move(next)]() mutable { next(); }, Qt::QueuedConnection);
            });
        } else {
            return continueWith(future, [self, next = std::move(next)](T value) mutable {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, next = std::move(next), value = std::move(value)]() mutable { next(std::move(value)); },
                    Qt::QueuedConnection);
            });
        }
    }();
    continued.onFailed([self, failed = std::move(failed)]() mutable {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, failed = std::move(failed)]() mutable { failed(); }, Qt::QueuedConnection);
    });
}

void GameSessionController::notify()
{
    if (!disposed_)
        listeners_.notify();
}

void GameSessionController::startLoad()
{
    // A failed read ends the load where it stands (best score and level as far as read), but it still ends:
    // the frame builds the game view once the level is known.
    const auto ended = [this] {
        progressLoaded_ = true;
        notify();
    };
    then(
        storage_.getBestScore(gameId_),
        [this, ended](std::optional<qint64> stored) {
            if (disposed_)
                return;
            // A higher score reached meanwhile stays.
            if (stored && *stored > bestScore_)
                bestScore_ = *stored;
            then(
                storage_.getLevelStarsMap(gameId_),
                [this, ended](QMap<int, int> stars) {
                    levelStars_ = std::move(stars);
                    if (disposed_)
                        return;
                    if (!levelStars_.isEmpty())
                        currentLevel_ = highestUnlockedLevel();
                    ended();
                },
                ended);
        },
        ended);
}

void GameSessionController::onTick()
{
    // Until the stored progress is read there is no board to play: a file another program holds keeps it
    // back for as long as it holds it, and that wait is no playing time.
    if (status_ != GameSessionStatus::playing || !progressLoaded_)
        return;
    ++elapsedSeconds_;
    notify();
}

qint64 GameSessionController::effectiveSeed() const
{
    if (dailySeed_)
        return *dailySeed_;
    const int offset = levelSeedOffset_ ? levelSeedOffset_(currentLevel_) : 0;
    // FNV-1a over the id, then a 64-bit finaliser per value so neighbouring levels land far apart.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const QChar unit : gameId_)
        h = (h ^ unit.unicode()) * 0x100000001b3ull;
    h = mix64(h ^ mix64(static_cast<std::uint64_t>(currentLevel_)));
    h = mix64(h ^ mix64(static_cast<std::uint64_t>(static_cast<std::int64_t>(offset)) + 0x9E3779B97F4A7C15ull));
    return static_cast<qint64>(h & 0x7fffffffull);
}

int GameSessionController::highestUnlockedLevel() const
{
    if (levelStars_.isEmpty())
        return 1;
    return std::clamp(levelStars_.lastKey() + 1, 1, maxLevel);
}

void GameSessionController::updateScore(qint64 score)
{
    if (score == score_)
        return;
    const qint64 old = score_;
    score_ = score;
    if (score > old)
        audio_.playMerge();
    notify();
}

void GameSessionController::finish(qint64 score, GameSessionStatus result)
{
    if (disposed_ || (status_ != GameSessionStatus::playing && status_ != GameSessionStatus::paused))
        return;
    if (result != GameSessionStatus::won && result != GameSessionStatus::lost && result != GameSessionStatus::draw)
        return;
    // The run is over: a save queued by its last moves must not bring the board back after it is cleared.
    autoSaveTimer_.reset();
    updateScore(score);
    // Only a final score is stored, so only a final score can be the best; a score that rose and fell
    // again on the way never was one.
    const qint64 bestBefore = bestScore_;
    bestScore_ = std::max(bestScore_, score_);
    resultNotStored_ = false;
    status_ = result;
    if (result == GameSessionStatus::won)
        lastEarnedStars_ = elapsedSeconds_ <= threeStarSeconds ? 3 : elapsedSeconds_ <= twoStarSeconds ? 2 : 1;
    else
        lastEarnedStars_ = 0;

    // The whole run goes to the storage before the card shows it, in one piece: a close at any moment after
    // keeps all of it, and a restart meanwhile can't make it carry the next run's zero score and clock.
    RunRecord run { gameId_, difficulty_, QString::fromLatin1(enumName(result)), score_,
        qint64(elapsedSeconds_) * 1000, currentLevel_, lastEarnedStars_, dailyDate_, dailySeed_ };
    // The storage tells the player of its own failure; the result card must not then claim what was lost.
    const auto notStored = [this, bestBefore, score = score_] {
        if (disposed_ || resultNotStored_)
            return;
        resultNotStored_ = true;
        // The best is the stored best: a score the storage refused is not one.
        if (bestScore_ == score)
            bestScore_ = bestBefore;
        notify();
    };
    const bool won = result == GameSessionStatus::won;
    then(
        storage_.recordFinish(run),
        [this, won](QMap<int, int> stars) {
            if (disposed_ || !won)
                return;
            levelStars_ = std::move(stars);
            notify();
        },
        notStored);
    notify();
    if (won)
        audio_.playSuccess();
    else
        audio_.playError();
}

void GameSessionController::scheduleAutoSave(nlohmann::ordered_json state)
{
    if (isDaily() || disposed_)
        return;
    autoSaveTimer_ = scheduler_->startOneShot(autoSaveDelay, [this, state = std::move(state)] {
        // Read before the timer (and with it this lambda) is released.
        const nlohmann::ordered_json pending = std::move(state);
        autoSaveTimer_.reset();
        storage_.saveGameState(difficulty_, gameId_, pending);
    });
}

void GameSessionController::awaitFirstInput()
{
    if (disposed_ || awaitingInput_)
        return;
    awaitingInput_ = true;
    tickTimer_.reset();
}

void GameSessionController::beginPlay()
{
    if (disposed_ || !awaitingInput_)
        return;
    awaitingInput_ = false;
    guideShown_ = false;
    // The first second is counted a whole second after the start, not at some phase of the wait.
    tickTimer_ = scheduler_->startPeriodic(clockPeriod, [this] { onTick(); });
    notify();
}

void GameSessionController::setGuideShown(bool shown)
{
    if (disposed_ || guideShown_ == shown)
        return;
    guideShown_ = shown;
    notify();
}

void GameSessionController::restart()
{
    autoSaveTimer_.reset();
    status_ = GameSessionStatus::playing;
    score_ = 0;
    elapsedSeconds_ = 0;
    ++restartNonce_;
    storage_.clearGameState(gameId_);
    notify();
}

void GameSessionController::nextLevel()
{
    if (currentLevel_ < maxLevel)
        ++currentLevel_;
    restart();
}

void GameSessionController::pause()
{
    if (status_ != GameSessionStatus::playing)
        return;
    status_ = GameSessionStatus::paused;
    notify();
}

void GameSessionController::resume()
{
    if (status_ != GameSessionStatus::paused)
        return;
    status_ = GameSessionStatus::playing;
    notify();
}

void GameSessionController::setDifficulty(GameDifficulty difficulty)
{
    if (difficulty == difficulty_)
        return;
    difficulty_ = difficulty;
    restart();
}

void GameSessionController::setLevel(int level)
{
    const int clamped = std::clamp(level, 1, maxLevel);
    if (clamped == currentLevel_ && status_ == GameSessionStatus::playing)
        return;
    currentLevel_ = clamped;
    restart();
}

void GameSessionController::dispose()
{
    disposed_ = true;
    tickTimer_.reset();
    autoSaveTimer_.reset();
    audio_.releaseGameAudio();
    listeners_.clear();
}

} // namespace tavlorin
