// The tap battle playing view: the mode buttons and the tap count over a board split between the two players'
// zones, the rope marker between them; the computer taps on the frame loop. L, Space or Enter taps for the
// bottom player, A for the top one when two people play.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/tap_battle/logic/tap_battle_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class PlayerModeSwitch;

class TapBattleView : public ArcadeGameView, public GameTargets {
public:
    TapBattleView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const TapBattleEngine& engine() const { return *engine_; }
    bool vsAi() const { return vsAi_; }
    PlayerModeSwitch* modeSwitch() const { return switch_; }
    QString tapsText() const;
    QRectF boardRect() const;
    // The two zones as laid out now: player 2's at the top, player 1's at the bottom.
    QRectF player2Zone() const;
    QRectF player1Zone() const;

    // The players' zones.
    std::vector<QPointF> playTargets() const override { return { player1Zone().center(), player2Zone().center() }; }
    std::string playState() const override { return stateText(engine_->player1Taps, engine_->player2Taps, engine_->rope); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override { return QRegion(); }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void holdTug();
    void chooseMode(bool vsAi);
    void tapAt(QPointF position);
    void tapPlayer1();
    void tapPlayer2();
    void checkEnd();
    QRectF tapsPillRect() const;
    QString zoneLabel(bool player1) const;
    // The label block centred in a zone, in the view's coordinates; none where the zone is too low for it.
    std::optional<QRectF> labelShape(const QRectF& zone, const QString& label) const;
    QRectF markerRect() const;
    // The two labels as drawn now, with their shadows.
    QRegion labelsArea() const;
    // After a tap: the count, the band the marker crossed and the labels where they were and are now.
    void repaintTug();

    PlayerModeSwitch* switch_;
    QString aiLabel_;
    double labelHeight_;
    bool vsAi_ = true;
    std::unique_ptr<TapBattleEngine> engine_;
    // What the last paints left on the screen: the marker, and the labels.
    QRectF shownMarker_;
    MovingArea shownLabels_;
};

GameModulePtr makeTapBattleModule(std::string_view gameId);

} // namespace tavlorin
