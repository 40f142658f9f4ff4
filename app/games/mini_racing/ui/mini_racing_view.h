// The mini racing playing view: the road in a red board, stepped by the frame loop; a press on a third of the
// road takes that lane, Left/Right (A/D) move one lane.
#pragma once

#include "games/common/ui/arcade_game_view.h"
#include "games/mini_racing/logic/mini_racing_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class MiniRacingView : public ArcadeGameView {
public:
    MiniRacingView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const MiniRacingEngine& engine() const { return *engine_; }
    ArcadeField field() const;

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<MiniRacingEngine> engine_;
};

// The road at `drawn` size, origin at its top-left: the still road, then the cars.
void paintMiniRacingField(QPainter& painter, const MiniRacingEngine& engine, QSizeF drawn);
void paintMiniRacingRoad(QPainter& painter, QSizeF drawn);
void paintMiniRacingCars(QPainter& painter, const MiniRacingEngine& engine, QSizeF drawn);

GameModulePtr makeMiniRacingModule(std::string_view gameId);

} // namespace tavlorin
