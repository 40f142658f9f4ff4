// The tower defense field: hit point, gold and goal pills, the price legend, and a framed grass field with
// one lane per row: the turret button at its left end and six cells of enemies to its right. By keys, the
// arrows or W/S move a cursor over the turrets and Space or Enter buys the next level of the one under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/tower_defense/logic/tower_defense_engine.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlorin::families {

class TowerDefenseView : public FamilyView, public GameTargets {
public:
    TowerDefenseView(const GameBuildContext& context, GameSessionController& session, TowerDefenseConfig config);

    const TowerDefenseConfig& config() const { return config_; }
    const TowerDefenseEngine& engine() const { return *engine_; }
    TowerDefenseEngine& engine() { return *engine_; }
    QRectF turretRect(int lane) const;
    QRectF cellRect(int lane, int distance) const;
    // The grass inside the field's frame, where the lanes stand.
    QRectF fieldRect() const;

    // The lanes' turrets.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> turrets;
        for (int lane = 0; lane < int(engine_->turretLevels().size()); ++lane)
            turrets.push_back(turretRect(lane).center());
        return turrets;
    }
    std::string playState() const override { return stateText(engine_->turretLevels(), engine_->gold(), engine_->ticks()); }

protected:
    bool engineShowsProgress() const override { return engine_->ticks() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent*) override;
    // Nothing but the cursor shows the focus, so gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }
    bool tapTargetAt(QPointF point) const override { return turretAt(point) >= 0; }

private:
    QRectF contentRect() const;
    QRectF contentRect(const QRectF& area) const;
    QRectF boardRect() const;
    QRectF boardRect(const QRectF& area) const;
    QRectF legendRect() const;
    QRectF laneRect(int lane) const;
    QRectF stripRect(int lane) const;
    int turretAt(QPointF point) const;
    void upgrade(int lane);
    // The box the cursor's ring around a lane's turret covers.
    QRect cursorArea(int lane) const;
    // Every pixel a lane's turret, and the enemy of a cell (by its index in cellsShown), may touch.
    QRect turretArea(int lane) const;
    QRect cellArea(std::size_t index) const;
    void tick();
    std::vector<FamilyPill> hudPills() const;
    QString hudText() const;
    // The band the pill row stands in, and the box the row of `pills` covers in it.
    QRect hudBand() const;
    QRect hudArea(const std::vector<FamilyPill>& pills) const;
    // What each cell shows, lane by lane from distance 1: the first enemy's hit points there, or 0.
    std::vector<int> cellsShown() const;
    // Where the pills, turrets and cells no longer show what the view last painted there.
    QRegion changedArea() const;
    void paintTurret(QPainter& painter, const QRectF& box, int level) const;
    void paintEnemy(QPainter& painter, const QRectF& cell, int hp) const;

    // The heights of the pills and the legend, read once: measuring their fonts lays out text.
    const double pillRow_ = pillRowHeight();
    const double legendRow_;
    const TowerDefenseConfig config_;
    std::unique_ptr<TowerDefenseEngine> engine_;
    StillArea still_;
    PlainScale plainScale_;
    CachedPillRow pills_;
    // What the last paints left on the screen (-1 where nothing was painted yet).
    QString paintedHud_;
    QRect paintedHudArea_;
    std::vector<int> paintedLevels_;
    std::vector<int> paintedCells_;
    // The keyboard's cursor over the turrets (row: the lane), shown from the first cursor key on.
    std::optional<games::GridCell> cursor_;
};

} // namespace tavlorin::families
