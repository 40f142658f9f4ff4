// The timing tap board: streak, lives and goal pills over a framed panel holding the stage, the bar with
// its zone and marker, and the tap button; Space taps too.
#pragma once

#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/timing_tap/logic/timing_tap_engine.h"

#include <memory>

namespace tavlorin::families {

class TimingTapView : public FamilyView {
public:
    TimingTapView(const GameBuildContext& context, GameSessionController& session, TimingTapConfig config);

    const TimingTapConfig& config() const { return config_; }
    const TimingTapEngine& engine() const { return *engine_; }
    TimingTapEngine& engine() { return *engine_; }
    QRectF stageRect() const;
    QRectF barRect() const;
    QRectF buttonRect() const;

protected:
    bool engineShowsProgress() const override { return engine_->taps() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return buttonRect().contains(point); }

private:
    QRectF contentRect() const;
    QRectF contentRect(const QRectF& area) const;
    QRectF boardRect() const;
    QRectF boardRect(const QRectF& area) const;
    void trigger();

    const TimingTapConfig config_;
    std::unique_ptr<TimingTapEngine> engine_;
    CachedBackdrop backdrop_;
    CachedPillRow pills_;
};

} // namespace tavlorin::families
