// The bowling playing view: the frame and roll chip over the lane, stepped by the frame loop. A drag moves
// the waiting ball across the lane and its release bowls with a curve from the swipe; a tap bowls straight
// from where it lands; the arrows and Space or Enter do the same from the keyboard.
#pragma once

#include "core/registry/game_targets.h"
#include "games/bowling/logic/bowling_engine.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_pointer.h"
#include "games/common/ui/sphere_sprites.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tavlorin {

class BowlingView : public ArcadeGameView, public GameTargets {
public:
    BowlingView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    // The share of the release's sideways screen speed that curves the ball.
    static constexpr double curveShare = 0.15;
    static constexpr double keyStep = 12;

    const BowlingEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->ballX(), engine_->ballY(), engine_->rolling(), engine_->frame()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void bowl(double curveVx);
    // Repaints the pins that fell or stood up again and the pill whose text changed since they were drawn.
    void showChanges();
    // Whether each pin stands, in the engine's order.
    std::vector<bool> standingPins() const;

    QString frameLabel_;
    QString rollLabel_;
    std::unique_ptr<BowlingEngine> engine_;
    SphereSprites sprites_;
    SwipeGesture swipe_;
    std::vector<bool> shownPins_;
    QString shownHud_;
};

GameModulePtr makeBowlingModule(std::string_view gameId);

} // namespace tavlorin
