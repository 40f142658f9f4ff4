// The snake playing view: the board over a direction pad, one step per timer tick; arrows/WASD, swipes and
// the pad steer.
#pragma once

#include "core/registry/game_targets.h"
#include "core/input/game_input_adapter.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/snake/logic/snake_engine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tavlorin {

class CartoonDPad3D;

class SnakeView : public ArcadeGameView, public GameTargets {
public:
    static constexpr double maxBoard = 400;

    SnakeView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const SnakeEngine& engine() const { return *engine_; }
    CartoonDPad3D* pad() const { return pad_; }
    QRectF boardRect() const;
    void setSwipeClock(SwipeTracker::Clock clock) { swipe_ = SwipeTracker(std::move(clock)); }

    // The board either side of the middle and above and below it: a press there turns the snake that way.
    std::vector<QPointF> playTargets() const override
    {
        const QRectF board = boardRect();
        const QPointF middle = board.center();
        return { middle + QPointF(0, board.height() / 3), middle + QPointF(0, -board.height() / 3),
            middle + QPointF(board.width() / 3, 0), middle + QPointF(-board.width() / 3, 0) };
    }
    std::string playState() const override { return stateText(engine_->body(), engine_->direction(), engine_->pendingDirection()); }

protected:
    void initFresh() override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tick();
    void steer(GameDirection direction);
    // What each cell shows: 0 grass, 1 body, 2 head, 3 apple.
    std::vector<int> cellLooks() const;
    QRectF cellRect(int row, int col) const;

    std::unique_ptr<SnakeEngine> engine_;
    CartoonDPad3D* pad_ = nullptr;
    SwipeTracker swipe_;
    // The cells as the view last asked to repaint them: a step repaints the few that changed.
    std::vector<int> shownLooks_;
};

GameModulePtr makeSnakeModule(std::string_view gameId);

} // namespace tavlorin
