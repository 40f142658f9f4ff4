// The 2048 playing view: the board drawn from the engine, keys and drags to move, and an undo button.
#pragma once

#include "core/registry/game_targets.h"
#include "core/input/game_input_adapter.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/block_colors.h"
#include "games/common/ui/grid_painting.h"
#include "games/game_2048/logic/game_2048_engine.h"

#include <memory>

namespace tavlorin {

class CartoonPillButton;

// The colour of a tile of `value`.
QColor game2048TileBackground(int value);
// Paints the board (frame, empty cells and tiles) into the square `board`; answers the cells' grid. With
// `colors`, each tile's colour eases to its value's colour as a kit block does.
SquareGrid paintGame2048Board(QPainter& painter, const QRectF& board, const Game2048Engine& engine, bool dark,
    BlockColors* colors = nullptr);

class Game2048View : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420;

    Game2048View(const GameBuildContext& context, GameSessionController& session);
    ~Game2048View() override;

    const Game2048Engine& engine() const { return *engine_; }
    // The board's square in view coordinates.
    QRectF boardRect() const;
    QWidget* undoButton() const;
    // Drags measure their speed on this clock (milliseconds).
    void setSwipeClock(SwipeTracker::Clock clock) { swipe_ = SwipeTracker(std::move(clock)); }
    void setClock(const Clock& clock) { colors_.setClock(clock); }

    // Across the board and down it: a stroke from each to the next swipes right, then down.
    std::vector<QPointF> playTargets() const override
    {
        const QRectF board = boardRect().adjusted(20, 20, -20, -20);
        return { QPointF(board.left(), board.center().y()), QPointF(board.right(), board.center().y()),
            QPointF(board.center().x(), board.top()), QPointF(board.center().x(), board.bottom()) };
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;
    std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json& save) override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A slide moves the whole board, but nothing around it: a move and the colour easing after it repaint
    // the board alone.
    void repaintAfterMove() override { update(boardArea()); }

private:
    // The pixels the board, its frame and its shadow may touch.
    QRect boardArea() const;
    void handleMove(GameDirection direction);
    void handleUndo();
    void refreshUndo();
    void layoutControls();

    std::unique_ptr<Game2048Engine> engine_;
    CartoonPillButton* undo_ = nullptr;
    SwipeTracker swipe_;
    BlockColors colors_ { this };
};

} // namespace tavlorin
