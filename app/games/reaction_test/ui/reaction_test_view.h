// The reaction test's playing view: the count pill over one large panel that changes with the phase. A press
// on the panel, Space or Enter is the tap; the signal comes from a one-shot timer and every time is read from one
// stopwatch that stands still while the game is paused.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_hud.h"
#include "games/reaction_test/logic/reaction_test_engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class ReactionTestView : public ArcadeGameView, public GameTargets {
public:
    ReactionTestView(
        const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const ReactionTestEngine& engine() const { return *engine_; }
    QRectF panelRect() const;
    QString pillText() const;
    // The stopwatch in microseconds of play: paused time is left out.
    qint64 playUs() const;

    // The panel.
    std::vector<QPointF> playTargets() const override { return { panelRect().center() }; }
    std::string playState() const override { return stateText(engine_->phase(), engine_->results()); }

protected:
    void initFresh() override;
    void onSessionNotified() override;
    void onKeyAction(int action) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void tap();
    void armWait(qint64 delayUs);
    void followStatus();

    const FrameClock& clock_;
    QString tapNow_, wait_, tooEarly_;
    std::unique_ptr<ReactionTestEngine> engine_;
    qint64 pausedUs_ = 0;
    std::optional<qint64> pauseStartUs_;
    std::optional<qint64> greenDueUs_; // play time at which the pending signal is due
    FramedBoardCache board_;
};

GameModulePtr makeReactionTestModule(std::string_view gameId);

} // namespace tavlorin
