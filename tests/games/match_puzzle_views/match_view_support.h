// What the match puzzle view tests add to the grid puzzle views' helpers: frame time on the test scheduler.
#pragma once

#include "games/common/ui/frame_loop.h"
#include "view_test_support.h"

namespace tavlorin::viewtest {

// Frame time that moves with the hand-driven scheduler, plus whatever a test adds as a stall.
class SchedulerClock final : public FrameClock {
public:
    explicit SchedulerClock(const ManualScheduler& scheduler) : scheduler_(scheduler) { }
    qint64 nowUs() const override { return scheduler_.now() * 1000 + extraUs; }
    qint64 extraUs = 0;

private:
    const ManualScheduler& scheduler_;
};

// Writes a picture only when TAVLORIN_SHOT_DIR is set, with the view shown at `size` first.
inline void shotAt(QWidget* view, QSize size, const QString& name)
{
    if (qEnvironmentVariable("TAVLORIN_SHOT_DIR").isEmpty())
        return;
    const QSize before = view->size();
    view->resize(size);
    QCoreApplication::processEvents();
    saveShot(view, name);
    view->resize(before);
}

} // namespace tavlorin::viewtest
