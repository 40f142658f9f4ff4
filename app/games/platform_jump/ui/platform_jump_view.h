// The platform jump playing view: the climb in a sky-blue board, stepped by the frame loop; Left/Right (A/D)
// steer with wrap-around, a press or drag puts the character under the pointer.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/platform_jump/logic/platform_jump_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class PlatformJumpView : public ArcadeGameView, public GameTargets {
public:
    static constexpr double keyStep = 24;

    PlatformJumpView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const PlatformJumpEngine& engine() const { return *engine_; }
    ArcadeField field() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->playerX, engine_->playerY); }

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
    std::unique_ptr<PlatformJumpEngine> engine_;
    bool dragging_ = false;
};

// The climb at `drawn` size, origin at its top-left: the still sky, then the platforms and the character.
void paintPlatformJumpField(QPainter& painter, const PlatformJumpEngine& engine, QSizeF drawn);
void paintPlatformJumpSky(QPainter& painter, QSizeF drawn);
void paintPlatformJumpActors(QPainter& painter, const PlatformJumpEngine& engine, QSizeF drawn);

GameModulePtr makePlatformJumpModule(std::string_view gameId);

} // namespace tavlorin
