// The target aim field: a line with the shots left, the wind and the goal over a grass field with the
// bullseye; a press on the field shoots there, and so does Space or Enter at the aim the arrows moved.
#pragma once

#include "core/registry/game_targets.h"
#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_view.h"
#include "games/common/logic/grid.h"
#include "games/families/target_aim/logic/target_aim_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class TargetAimView : public FamilyView, public GameTargets {
public:
    TargetAimView(const GameBuildContext& context, GameSessionController& session, TargetAimConfig config);

    const TargetAimConfig& config() const { return config_; }
    const TargetAimEngine& engine() const { return *engine_; }
    TargetAimEngine& engine() { return *engine_; }
    QRectF fieldRect() const;
    // Where a press lands for a shot aimed at the field fractions (x, y).
    QPointF pointOf(double x, double y) const;
    QString hudText() const;
    // What the target and the last shot's mark cover now: a shot repaints there before and after it.
    QRegion shotArea() const;

    // The keys aim over a fine grid of the field's fractions, each step a little under half the bullseye's
    // width, so a shot aimed by keys can land as close as a press.
    static constexpr int aimSteps = 41;
    std::optional<games::GridCell> aimCursor() const { return aim_; }
    // Where the aim at `cell` shoots, as field fractions, and the ring that shows it.
    static QPointF aimFractions(games::GridCell cell);
    QRectF aimRing(games::GridCell cell) const;

    // The field, aimed at the target first.
    std::vector<QPointF> playTargets() const override
    {
        const QRectF field = fieldRect();
        return { pointOf(engine_->targetX(), engine_->targetY()), field.center() };
    }
    std::string playState() const override
    {
        return stateText(engine_->shotsLeft(), engine_->lastShotX(), engine_->lastShotY(), engine_->score());
    }

protected:
    bool engineShowsProgress() const override { return engine_->shotsLeft() < engine_->config().shots; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return fieldRect().contains(point); }

private:
    QRectF contentRect() const;
    QRectF hudRect() const;
    double targetRadius() const;
    void shootAt(double x, double y);

    const TargetAimConfig config_;
    std::unique_ptr<TargetAimEngine> engine_;
    CachedBackdrop backdrop_;
    CachedBackdrop hud_;
    std::optional<games::GridCell> aim_;
};

} // namespace tavlorin::families
