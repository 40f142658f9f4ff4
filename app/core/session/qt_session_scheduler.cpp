// The session's timers on the Qt event loop.
#include "core/session/session_services.h"

#include <QtCore/QTimer>

namespace tavlorin {
namespace {

    class QtSessionTimer final : public SessionTimer {
    public:
        QtSessionTimer(std::chrono::milliseconds interval, bool singleShot, std::function<void()> callback)
            : timer_(new QTimer)
        {
            timer_->setTimerType(Qt::PreciseTimer);
            timer_->setSingleShot(singleShot);
            timer_->setInterval(interval);
            QObject::connect(timer_, &QTimer::timeout, timer_, std::move(callback));
            timer_->start();
        }
        ~QtSessionTimer() override
        {
            // The owner may cancel from inside the timer's own callback, where deleting the QTimer at once
            // would pull it from under its signal.
            timer_->stop();
            QObject::disconnect(timer_, nullptr, nullptr, nullptr);
            timer_->deleteLater();
        }

    private:
        QTimer* timer_;
    };

    class QtSessionScheduler final : public SessionScheduler {
    public:
        std::unique_ptr<SessionTimer> startPeriodic(
            std::chrono::milliseconds period, std::function<void()> onTick) override
        {
            return std::make_unique<QtSessionTimer>(period, false, std::move(onTick));
        }
        std::unique_ptr<SessionTimer> startOneShot(
            std::chrono::milliseconds delay, std::function<void()> onFire) override
        {
            return std::make_unique<QtSessionTimer>(delay, true, std::move(onFire));
        }
    };

} // namespace

std::shared_ptr<SessionScheduler> SessionScheduler::qtTimers() { return std::make_shared<QtSessionScheduler>(); }

} // namespace tavlorin
