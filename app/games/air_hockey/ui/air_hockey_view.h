// The air hockey playing view: the score chip over the upright table, stepped by the frame loop; a drag
// over the table moves the player's mallet, and so do the arrows (or WASD) while held.
#pragma once

#include "core/registry/game_targets.h"
#include "games/air_hockey/logic/air_hockey_engine.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/held_keys.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class AirHockeyView : public ArcadeGameView, public GameTargets {
public:
    AirHockeyView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const AirHockeyEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    // Table units a second the mallet moves while a key is held, on either axis.
    static constexpr double keySpeed = 400;

    // The player's half of the rink: a stroke there moves the mallet.
    std::vector<QPointF> playTargets() const override { return { field().board.center() + QPointF(0, field().board.height() / 4), field().board.center() + QPointF(field().board.width() / 4, field().board.height() / 3) }; }
    std::string playState() const override { return stateText(engine_->playerX(), engine_->playerY(), engine_->puckX(), engine_->puckY()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString youLabel_;
    QString aiLabel_;
    std::unique_ptr<AirHockeyEngine> engine_;
    bool dragging_ = false;
    HeldKeys held_;
};

GameModulePtr makeAirHockeyModule(std::string_view gameId);

} // namespace tavlorin
