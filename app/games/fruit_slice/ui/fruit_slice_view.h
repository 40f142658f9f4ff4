// The fruit slice playing view: the lives chip over the field, stepped by the frame loop; a press or a drag
// over the field slices at the pointer and leaves a blade trail.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_hud.h"
#include "games/fruit_slice/logic/fruit_slice_engine.h"

#include <deque>
#include <memory>
#include <string_view>

namespace tavlorin {

class FruitSliceView : public ArcadeGameView, public GameTargets {
public:
    static constexpr std::size_t trailLength = 10;

    FruitSliceView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const FruitSliceEngine& engine() const { return *engine_; }
    QRectF fieldRect() const;
    QString livesText() const;
    const std::deque<QPointF>& trail() const { return trail_; }

    // Across the field: a stroke from one side to the other slices.
    std::vector<QPointF> playTargets() const override { return { QPointF(fieldRect().left() + 10, fieldRect().center().y()), QPointF(fieldRect().right() - 10, fieldRect().center().y()) }; }
    std::string playState() const override { return stateText(engine_->items().size(), engine_->spawnTimer(), engine_->score()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    std::optional<QRegion> movingArea() const override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The pixels the row of pills covers, shadows included.
    QRect pillRowArea() const;
    void slice(QPointF position);

    QString livesLabel_;
    std::unique_ptr<FruitSliceEngine> engine_;
    std::deque<QPointF> trail_; // screen positions relative to the field, oldest first
    FramedBoardCache board_;
};

GameModulePtr makeFruitSliceModule(std::string_view gameId);

} // namespace tavlorin
