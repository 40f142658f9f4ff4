// The lane dodge road: lives and goal pills, the framed road of lanes × 8 cells, and Left and Right
// buttons; arrows or A and D change lane, a tap on a lane moves there.
#pragma once

#include "core/registry/game_targets.h"
#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/lane_dodge/logic/lane_dodge_engine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavlorin {
class CartoonPillButton;
}

namespace tavlorin::families {

class LaneDodgeView : public FamilyView, public GameTargets {
public:
    LaneDodgeView(const GameBuildContext& context, GameSessionController& session, LaneDodgeConfig config);

    const LaneDodgeConfig& config() const { return config_; }
    const LaneDodgeEngine& engine() const { return *engine_; }
    LaneDodgeEngine& engine() { return *engine_; }
    LaneGrid road() const;
    CartoonPillButton* leftButton() const { return left_; }
    CartoonPillButton* rightButton() const { return right_; }

    // The road's lanes.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> lanes;
        for (int lane = 0; lane < road().lanes; ++lane)
            lanes.push_back(road().column(lane).center());
        return lanes;
    }
    std::string playState() const override { return stateText(engine_->playerLane(), engine_->ticks()); }

protected:
    bool engineShowsProgress() const override { return engine_->ticks() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return road().laneAt(point) >= 0; }

private:
    // What a road cell shows.
    enum class Shown : std::uint8_t { empty, hazard, bonus, player };

    QRectF contentRect() const;
    QRectF boardRect() const;
    QRectF layoutBoard() const;
    // The cells row after row from the top, each from the leftmost lane.
    std::vector<Shown> cellsShown() const;
    // The pill line above the road.
    QRect pillBand() const;
    void input(bool moved);
    void tick();

    const LaneDodgeConfig config_;
    mutable QSize boardFor_;
    mutable QRectF board_;
    std::unique_ptr<LaneDodgeEngine> engine_;
    CachedBackdrop backdrop_;
    CachedPillRow pills_;
    CartoonPillButton* left_ = nullptr;
    CartoonPillButton* right_ = nullptr;
};

} // namespace tavlorin::families
