// The eight ball playing view: the table alone (the frame shows the score), stepped by the frame loop; a
// pull on the table and its release shoot the cue ball.
#pragma once

#include "games/common/ui/pull_shot_view.h"
#include "games/common/ui/sphere_sprites.h"
#include "games/eight_ball/logic/eight_ball_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class EightBallView : public PullShotView {
public:
    EightBallView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    // Logical units of speed per unit of pull.
    static constexpr double pullStrength = 5.2;

    const EightBallEngine& engine() const { return *engine_; }
    ArcadeField field() const;

    std::string playState() const override { return stateText(engine_->cueBall().x, engine_->cueBall().y, engine_->score()); }

protected:
    void initFresh() override;
    void stepTable(double seconds) override;

    bool atRest() const override { return !engine_->isMoving(); }
    bool shootPull(double vx, double vy) override { return engine_->shoot(vx, vy); }
    ArcadeField pullField() const override { return field(); }
    QPointF shotFrom() const override;
    QPointF firstAimAt() const override;

    // The balls on the table and the cue line: the cloth stays in its picture.
    std::optional<QRegion> movingArea() const override;
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<EightBallEngine> engine_;
    SphereSprites sprites_;
};

GameModulePtr makeEightBallModule(std::string_view gameId);

} // namespace tavlorin
