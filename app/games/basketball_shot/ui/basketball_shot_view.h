// The basketball view: the shots chip over the court, stepped by the frame loop. A swipe throws with its
// release speed; a tap (or Space or Enter) throws at where the hoop is now.
#pragma once

#include "core/registry/game_targets.h"
#include "games/basketball_shot/logic/basketball_shot_engine.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_pointer.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class BasketballShotView : public ArcadeGameView, public GameTargets {
public:
    BasketballShotView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    // The shares of the release velocity's screen components that become the throw.
    static constexpr double swipeShareX = 0.45;
    static constexpr double swipeShareY = 0.72;

    const BasketballShotEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->ballX(), engine_->ballY(), engine_->inFlight()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void shoot(double vx, double vy);
    void throwAtHoop();

    QString shotsLabel_;
    std::unique_ptr<BasketballShotEngine> engine_;
    SwipeGesture swipe_;
};

GameModulePtr makeBasketballShotModule(std::string_view gameId);

} // namespace tavlorin
