// Stand-ins for the session's storage, audio and timers: every call is logged, replies can be held back,
// and time moves only when the test says so.
#pragma once

#include "core/session/session_services.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <ostream>
#include <stdexcept>

// Keeps every storage and audio call in one `CallLog` list, so tests can check their text and
// order. Each fake method appends its call text and returns a future that is ready at once, unless
// its operation name is in `held`. In that case the future waits on a promise until `release()` or
// `fail()`. `ManualScheduler` keeps timer slots on a clock that moves only through `advance()`,
// and a timer's handle cancels its slot when destroyed. `settle()` needs the `QCoreApplication`
// that `ensureApplication()` makes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Prints one entry per indented line, so a failed comparison of call logs shows one call per line.
// Both printers sit in Qt's namespace so gtest finds them by argument lookup.
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "\n  " << list.join(QStringLiteral("\n  ")).toStdString();
}
QT_END_NAMESPACE

namespace tavlorin::testing {

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "session_test";
    static char* argv[] = { name, nullptr };
    // An existing application is reused; a new one is never deleted and lasts for the rest of the
    // program.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Runs the session's queued steps, as the event loop would.
inline void settle()
{
    // A step posted while another runs is handled in a later round, so chains up to eight deep are
    // run; deeper ones stay queued.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents();
}

// One log of storage and audio calls, so their relative order can be checked.
class CallLog {
public:
    QStringList calls;
    QSet<QString> held; // operations whose replies wait for release()/fail()

    // A held reply keeps a copy of `value` and hands it out when the gate finishes. If the gate
    // fails, the continuation is skipped and the exception reaches the caller.
    template <class T> QFuture<T> reply(const QString& call, const QString& op, T value)
    {
        calls << call;
        if (!held.contains(op))
            return QtFuture::makeReadyFuture(std::move(value));
        return gate().then([value] { return value; });
    }
    QFuture<void> reply(const QString& call, const QString& op)
    {
        calls << call;
        if (!held.contains(op))
            return QtFuture::makeReadyFuture();
        return gate();
    }
    // Completes every held reply, in order.
    void release()
    {
        // Settling first lets queued session steps make their calls, so their held replies are in
        // `pending_` before it is taken.
        settle();
        // Taking the list out first means replies held by code that runs as these finish wait for
        // the next `release()` or `fail()`, instead of growing the vector being walked.
        auto pending = std::move(pending_);
        for (auto& promise : pending)
            promise->finish();
        settle();
    }
    void fail()
    {
        settle();
        auto pending = std::move(pending_);
        for (auto& promise : pending) {
            // Every held future ends with this exception, including value replies built on the
            // gate.
            promise->setException(std::make_exception_ptr(std::runtime_error("disk gone")));
            promise->finish();
        }
        settle();
    }

private:
    QFuture<void> gate()
    {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        pending_.push_back(promise);
        return promise->future();
    }
    std::vector<std::shared_ptr<QPromise<void>>> pending_;
};

class FakeStorage final : public SessionStorage {
public:
    explicit FakeStorage(CallLog& log)
        : log_(log)
    {
    }
    std::optional<qint64> storedBest;
    QMap<int, int> stars;
    QMap<QString, nlohmann::json> saves;

    QFuture<std::optional<qint64>> getBestScore(const QString& id) override
    {
        return log_.reply("getBestScore(" + id + ")", "getBestScore", storedBest);
    }
    QFuture<QMap<int, int>> getLevelStarsMap(const QString& id) override
    {
        return log_.reply("getLevelStarsMap(" + id + ")", "getLevelStarsMap", stars);
    }
    QFuture<void> saveGameState(GameDifficulty difficulty, const QString& id, const nlohmann::ordered_json& state) override
    {
        // `saves` changes at once, even when the reply is held, so `loadGameState` sees the new
        // state before the save is released.
        saves[id] = state;
        return log_.reply(QStringLiteral("saveGameState(%1,%2,%3)")
                              .arg(QString::fromLatin1(enumName(difficulty)), id, QString::fromStdString(state.dump())),
            "saveGameState");
    }
    QFuture<std::optional<nlohmann::json>> loadGameState(const QString& id) override
    {
        const auto it = saves.constFind(id);
        return log_.reply("loadGameState(" + id + ")", "loadGameState",
            it == saves.cend() ? std::optional<nlohmann::json>() : std::optional<nlohmann::json>(*it));
    }
    QFuture<void> clearGameState(const QString& id) override
    {
        saves.remove(id);
        return log_.reply("clearGameState(" + id + ")", "clearGameState");
    }
    // Logged as "recordFinish(difficulty,ms,id,result,score[,level L stars S][,daily D seed N])".
    QFuture<QMap<int, int>> recordFinish(const RunRecord& run) override
    {
        // Keeps the best stars per level, clamped to 1..3. With 2 stored and a run of 5 stars, the
        // result is max(2, 3) = 3. The log still shows the raw 5.
        if (run.stars > 0)
            stars[run.level] = std::max(stars.value(run.level), std::clamp(run.stars, 1, 3));
        // A finished run drops its saved game, as `clearGameState` would.
        saves.remove(run.gameId);
        QString call = QStringLiteral("recordFinish(%1,%2,%3,%4,%5")
                           .arg(QString::fromLatin1(enumName(run.difficulty)))
                           .arg(run.durationMs)
                           .arg(run.gameId, run.result)
                           .arg(run.score);
        if (run.stars > 0)
            call += QStringLiteral(",level %1 stars %2").arg(run.level).arg(run.stars);
        // The daily part is logged only for won runs that carry both a date and a seed.
        if (run.dailyDate && run.dailySeed && run.result == QLatin1String("won"))
            call += QStringLiteral(",daily %1 seed %2").arg(*run.dailyDate).arg(*run.dailySeed);
        return log_.reply(call + QLatin1Char(')'), "recordFinish", stars);
    }

private:
    CallLog& log_;
};

class FakeAudio final : public SessionAudio {
public:
    explicit FakeAudio(CallLog& log)
        : log_(log)
    {
    }
    QFuture<void> playTap() override { return log_.reply("playTap", "playTap"); }
    QFuture<void> playMerge() override { return log_.reply("playMerge", "playMerge"); }
    QFuture<void> playError() override { return log_.reply("playError", "playError"); }
    QFuture<void> playSuccess() override { return log_.reply("playSuccess", "playSuccess"); }
    QFuture<void> releaseGameAudio() override { return log_.reply("releaseGameAudio", "releaseGameAudio"); }

private:
    CallLog& log_;
};

// Timers on a hand-driven clock.
class ManualScheduler final : public SessionScheduler {
public:
    std::unique_ptr<SessionTimer> startPeriodic(std::chrono::milliseconds period, std::function<void()> onTick) override
    {
        return add(period.count(), period.count(), std::move(onTick));
    }
    std::unique_ptr<SessionTimer> startOneShot(std::chrono::milliseconds delay, std::function<void()> onFire) override
    {
        return add(delay.count(), 0, std::move(onFire));
    }

    // Moves the clock on, firing every timer that falls due, in time order.
    void advance(qint64 ms)
    {
        const qint64 target = now_ + ms;
        for (;;) {
            std::shared_ptr<Slot> next;
            // The strict `<` breaks ties between timers due at the same moment in favour of the
            // one added first.
            for (const auto& slot : slots_)
                if (!slot->cancelled && slot->due <= target && (!next || slot->due < next->due))
                    next = slot;
            if (!next)
                break;
            // The clock stands at the firing time during the callback, so a timer started there is
            // due relative to it and may fire in this same call. For example, a 100 ms period
            // advanced 250 from 0 fires at 100 and 200, and ends due at 300.
            now_ = next->due;
            if (next->period > 0)
                next->due += next->period;
            else
                next->cancelled = true;
            const auto callback = next->callback; // the timer may be released while it runs
            callback();
        }
        now_ = target;
        // Removes fired one-shots and timers whose handles are gone. This happens only after the
        // loop, because callbacks may add slots.
        std::erase_if(slots_, [](const auto& slot) { return slot->cancelled; });
    }
    qint64 now() const { return now_; }

private:
    struct Slot {
        qint64 due;
        qint64 period;
        std::function<void()> callback;
        bool cancelled = false;
    };
    class Handle final : public SessionTimer {
    public:
        explicit Handle(std::weak_ptr<Slot> slot)
            : slot_(std::move(slot))
        {
        }
        ~Handle() override
        {
            // A handle that outlives its erased slot finds nothing to cancel.
            if (auto slot = slot_.lock())
                slot->cancelled = true;
        }

    private:
        std::weak_ptr<Slot> slot_;
    };
    std::unique_ptr<SessionTimer> add(qint64 delay, qint64 period, std::function<void()> callback)
    {
        auto slot = std::make_shared<Slot>(Slot { now_ + delay, period, std::move(callback) });
        slots_.push_back(slot);
        return std::make_unique<Handle>(slot);
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    qint64 now_ = 0;
};

} // namespace tavlorin::testing
