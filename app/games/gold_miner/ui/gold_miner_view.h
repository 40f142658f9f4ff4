// The gold miner playing view: the goal and claw chips over the mine, stepped by a 16 ms timer at a fixed
// step once the player first acts; a press on the mine, Space or Enter launches the claw, the round's first
// press only sets it swinging. Bound by the guarded
// reset: a restart resets the engine in place once a claw has been used, and the claw waits again.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/common/ui/moving_area.h"
#include "games/gold_miner/logic/gold_miner_engine.h"

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavlorin {

class SessionScheduler;
class SessionTimer;

class GoldMinerView : public GuardedResetGameView, public GameTargets {
public:
    static constexpr int tickMs = 16;

    GoldMinerView(const GameBuildContext& context, GameSessionController& session,
        std::shared_ptr<SessionScheduler> scheduler = {});
    ~GoldMinerView() override;

    const GoldMinerEngine& engine() const { return *engine_; }
    QRectF mineRect() const;

    // The mine, where a press drops the claw.
    std::vector<QPointF> playTargets() const override { return { mineRect().center() }; }
    std::string playState() const override
    {
        return stateText(engine_->clawState(), engine_->ropeLength(), engine_->angle(), engine_->clawsLeft());
    }

protected:
    bool isTouched() const override { return engine_->clawsLeft() < GoldMinerEngine::claws; }
    void resetGame() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void launch();
    // Where the claw, its rope and what it holds are drawn, in the view's coordinates.
    QRegion clawArea() const;

    QString goalLabel_, roundLabel_;
    std::unique_ptr<GoldMinerEngine> engine_;
    std::unique_ptr<SessionTimer> timer_;
    FramedBoardCache board_;
    MovingArea moved_;
    // The figures of the pills and the items taken, as the view last showed them.
    std::tuple<int, int, int> shownPills_;
    std::vector<bool> shownTaken_;
};

GameModulePtr makeGoldMinerModule(std::string_view gameId);

} // namespace tavlorin
