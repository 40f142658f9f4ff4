// The wave shooter field: hit point and goal pills over a framed field of lanes × 8 cells with the hero in
// the bottom row; arrows or A and D change lane, a tap on a lane moves there, and the hero fires by itself.
#pragma once

#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/wave_shooter/logic/wave_shooter_engine.h"

#include <memory>
#include <vector>

namespace tavlorin::families {

class WaveShooterView : public FamilyView {
public:
    WaveShooterView(const GameBuildContext& context, GameSessionController& session, WaveShooterConfig config);

    const WaveShooterConfig& config() const { return config_; }
    const WaveShooterEngine& engine() const { return *engine_; }
    WaveShooterEngine& engine() { return *engine_; }
    LaneGrid field() const;

protected:
    bool engineShowsProgress() const override { return engine_->ticks() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return field().laneAt(point) >= 0; }

private:
    QRectF contentRect() const;
    QRectF boardRect() const;
    void tick();

    const WaveShooterConfig config_;
    std::unique_ptr<WaveShooterEngine> engine_;
    std::vector<CachedBackdrop> backdrops_; // one per lane the hero stands in
    CachedPillRow pills_;
};

} // namespace tavlorin::families
