// The wave shooter field: hit point and goal pills over a framed field of lanes × 8 cells with the hero in
// the bottom row; arrows or A and D change lane, a tap on a lane moves there, and the hero fires by itself.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/wave_shooter/logic/wave_shooter_engine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavlorin::families {

class WaveShooterView : public FamilyView, public GameTargets {
public:
    WaveShooterView(const GameBuildContext& context, GameSessionController& session, WaveShooterConfig config);

    const WaveShooterConfig& config() const { return config_; }
    const WaveShooterEngine& engine() const { return *engine_; }
    WaveShooterEngine& engine() { return *engine_; }
    LaneGrid field() const;

    // The field's lanes.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> lanes;
        for (int lane = 0; lane < field().lanes; ++lane)
            lanes.push_back(field().column(lane).center());
        return lanes;
    }
    std::string playState() const override
    {
        return stateText(engine_->heroLane(), engine_->ticks(), engine_->enemies().size(), engine_->score());
    }

protected:
    bool engineShowsProgress() const override { return engine_->ticks() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return field().laneAt(point) >= 0; }

private:
    // What a field cell shows.
    enum class Shown : std::uint8_t { empty, fire, enemy, strongEnemy, hero };

    QRectF contentRect() const;
    QRectF boardRect() const;
    QRectF layoutBoard() const;
    // The cells row after row from the top, each from the leftmost lane.
    std::vector<Shown> cellsShown() const;
    // The pill line above the field.
    QRect pillBand() const;
    // What a lane and its look cover, out to halfway to the next lanes.
    QRect laneArea(int lane) const;
    void paintField(QPainter& painter, const QRegion& exposed, const QRectF& board, const LaneGrid& grid);
    void moveHero(int lane);
    void tick();

    const WaveShooterConfig config_;
    mutable QSize boardFor_;
    mutable QRectF board_;
    std::unique_ptr<WaveShooterEngine> engine_;
    // The framed board and its arena, painted once (several frames' budget), and over it the lanes in their
    // plain look and in the hero's.
    StillArea arena_;
    StillArea lanes_;
    StillArea heroLanes_;
    CachedPillRow pills_;
};

} // namespace tavlorin::families
