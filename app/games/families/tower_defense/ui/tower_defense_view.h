// The tower defense field: hit point, gold and goal pills, the price legend, and a framed grass field with
// one lane per row: the turret button at its left end and six cells of enemies to its right.
#pragma once

#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/tower_defense/logic/tower_defense_engine.h"

#include <memory>

namespace tavlorin::families {

class TowerDefenseView : public FamilyView {
public:
    TowerDefenseView(const GameBuildContext& context, GameSessionController& session, TowerDefenseConfig config);

    const TowerDefenseConfig& config() const { return config_; }
    const TowerDefenseEngine& engine() const { return *engine_; }
    TowerDefenseEngine& engine() { return *engine_; }
    QRectF turretRect(int lane) const;
    QRectF cellRect(int lane, int distance) const;

protected:
    bool engineShowsProgress() const override { return engine_->ticks() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return turretAt(point) >= 0; }

private:
    QRectF contentRect() const;
    QRectF contentRect(const QRectF& area) const;
    QRectF boardRect() const;
    QRectF boardRect(const QRectF& area) const;
    QRectF laneRect(int lane) const;
    QRectF stripRect(int lane) const;
    int turretAt(QPointF point) const;
    void tick();

    const TowerDefenseConfig config_;
    std::unique_ptr<TowerDefenseEngine> engine_;
    CachedBackdrop backdrop_;
    CachedPillRow pills_;
};

} // namespace tavlorin::families
