// The mini golf playing view: the hole and stroke pill over the course, stepped by the frame loop; a pull
// on the course and its release putt the ball.
#pragma once

#include "games/common/ui/pull_shot_view.h"
#include "games/common/ui/sphere_sprites.h"
#include "games/mini_golf/logic/mini_golf_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class MiniGolfView : public PullShotView {
public:
    MiniGolfView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    // Logical units of speed per unit of pull.
    static constexpr double pullStrength = 4.5;

    const MiniGolfEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    std::string playState() const override { return stateText(engine_->ballX(), engine_->ballY(), engine_->strokes()); }

protected:
    void initFresh() override;
    void stepTable(double seconds) override;

    bool atRest() const override { return !engine_->isMoving(); }
    bool shootPull(double vx, double vy) override { return engine_->putt(vx, vy); }
    ArcadeField pullField() const override { return field(); }
    QPointF shotFrom() const override;
    QPointF firstAimAt() const override;

    // The ball and the aim line: a pull redraws only them, and the course and pill wait for a stroke.
    std::optional<QRegion> movingArea() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString holeLabel_;
    QString movesLabel_;
    std::unique_ptr<MiniGolfEngine> engine_;
    SphereSprites sprites_;
};

GameModulePtr makeMiniGolfModule(std::string_view gameId);

} // namespace tavlorin
