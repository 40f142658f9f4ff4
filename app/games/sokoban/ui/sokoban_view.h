// The Sokoban playing view: the warehouse board, a direction pad and an undo pill; arrows/WASD and swipes
// walk the worker. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "core/input/game_input_adapter.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/sokoban/logic/sokoban_engine.h"

#include <memory>

namespace tavlorin {

class CartoonDPad3D;
class CartoonPillButton;

class SokobanIcon : public MaterialIconTile {
public:
    explicit SokobanIcon(int size = 44, QWidget* parent = nullptr);
};

class SokobanView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 420, maxBoardHeight = 340;

    SokobanView(const GameBuildContext& context, GameSessionController& session);
    ~SokobanView() override;

    const SokobanEngine& engine() const { return *engine_; }
    CartoonDPad3D* pad() const { return pad_; }
    QWidget* undoButton() const;
    QRectF boardRect() const;
    // Where a map cell is drawn, in view coordinates.
    QRectF cellRect(int row, int col) const;
    void setSwipeClock(SwipeTracker::Clock clock) { swipe_ = SwipeTracker(std::move(clock)); }

    // The pad's four keys.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return stateText(engine_->player(), engine_->moves()); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double controlsHeight() const;
    double cellSide() const;
    void walk(games::Direction direction);
    void onUndo();
    // What the picture of the still board depends on: the level's walls, and the theme.
    quint64 layoutKey() const;

    std::unique_ptr<SokobanEngine> engine_;
    CartoonDPad3D* pad_ = nullptr;
    CartoonPillButton* undo_ = nullptr;
    SwipeTracker swipe_;
    StillArea board_;
};

} // namespace tavlorin
