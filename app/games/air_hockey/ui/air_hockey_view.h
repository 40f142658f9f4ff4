// The air hockey playing view: the score chip over the upright table, stepped by the frame loop; a drag
// over the table moves the player's mallet, and so do the arrows (or WASD) while held.
#pragma once

#include "games/air_hockey/logic/air_hockey_engine.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/held_keys.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class AirHockeyView : public ArcadeGameView {
public:
    AirHockeyView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const AirHockeyEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString hudText() const;

    // Table units a second the mallet moves while a key is held, on either axis.
    static constexpr double keySpeed = 400;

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
