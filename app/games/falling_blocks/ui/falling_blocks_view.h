// The falling blocks playing view: the well over a direction pad. Gravity is a one-shot timer re-armed after
// every tick with the engine's current tick; arrows/WASD move and turn, Space, Enter and the pad's down key
// drop.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_hud.h"
#include "games/falling_blocks/logic/falling_blocks_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class CartoonDPad3D;

class FallingBlocksView : public ArcadeGameView, public GameTargets {
public:
    FallingBlocksView(
        const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const FallingBlocksEngine& engine() const { return *engine_; }
    CartoonDPad3D* pad() const { return pad_; }
    QRectF wellRect() const;

    // The pad's keys: across, the drop and a turn.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override;

protected:
    void initFresh() override;
    void onKeyAction(int action) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void scheduleTimer();
    void gravityTick();
    void hardDrop();
    void moveBy(int dx);
    void turn();

    std::unique_ptr<FallingBlocksEngine> engine_;
    CartoonDPad3D* pad_ = nullptr;
    FramedBoardCache board_;
};

GameModulePtr makeFallingBlocksModule(std::string_view gameId);

} // namespace tavlorin
