// The penalty kick playing view: the shots pill over the goal and its six zones; a press on a zone shoots,
// and so does Space or Enter on the zone the arrows (or WASD) moved the ring to.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/arcade_hud.h"
#include "games/penalty_kick/logic/penalty_kick_engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class PenaltyKickView : public ArcadeGameView, public GameTargets {
public:
    PenaltyKickView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const PenaltyKickEngine& engine() const { return *engine_; }
    QRectF goalRect() const;
    QRectF zoneRect(int zone) const;
    QString pillText() const;
    // The zone the keys aim at, once a key brought the ring.
    std::optional<int> cursorZone() const { return cursor_ ? std::optional(cursor_->row * 3 + cursor_->col) : std::nullopt; }

    // The goal, in the middle and high in either corner.
    std::vector<QPointF> playTargets() const override { return { goalRect().center(), goalRect().topLeft() + QPointF(30, 30), goalRect().topRight() + QPointF(-30, 30) }; }
    std::string playState() const override { return stateText(engine_->shotsLeft(), engine_->goals()); }

protected:
    void initFresh() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void shoot(int zone);

    QString shotsLabel_;
    std::unique_ptr<PenaltyKickEngine> engine_;
    FramedBoardCache board_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makePenaltyKickModule(std::string_view gameId);

} // namespace tavlorin
