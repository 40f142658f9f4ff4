// The dino run playing view: the scene in a green board, stepped by the frame loop; Space, Enter, Up or a tap
// on the scene jumps.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/dino_run/logic/dino_run_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class DinoRunView : public ArcadeGameView, public GameTargets {
public:
    static constexpr double maxFieldWidth = 540;

    DinoRunView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const DinoRunEngine& engine() const { return *engine_; }
    ArcadeField field() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->dinoY, engine_->distance); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int) override { jump(); }
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void jump();

    std::unique_ptr<DinoRunEngine> engine_;
};

// The scene at `drawn` size, origin at its top-left: the still backdrop, then the cacti and the runner.
void paintDinoRunField(QPainter& painter, const DinoRunEngine& engine, QSizeF drawn);
void paintDinoRunBackdrop(QPainter& painter, QSizeF drawn);
void paintDinoRunActors(QPainter& painter, const DinoRunEngine& engine, QSizeF drawn);

GameModulePtr makeDinoRunModule(std::string_view gameId);

} // namespace tavlorin
