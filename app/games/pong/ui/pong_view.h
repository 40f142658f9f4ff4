// The pong playing view: the score pill over the field, stepped by the frame loop; the player's paddle
// follows a pointer over the field or the Up/Down (W/S) keys.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/pong/logic/pong_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class PongView : public ArcadeGameView, public GameTargets {
public:
    static constexpr double keyStep = 22;
    static constexpr double maxFieldWidth = 520;

    PongView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const PongEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->leftY(), engine_->ballX(), engine_->ballY()); }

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
    void followPointer(QPointF position);

    QString youLabel_;
    QString aiLabel_;
    std::unique_ptr<PongEngine> engine_;
    bool dragging_ = false;
};

GameModulePtr makePongModule(std::string_view gameId);

} // namespace tavlorin
