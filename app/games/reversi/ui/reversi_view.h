// The reversi playing view: the mode switch and the disc count above a green 8 × 8 board whose turned
// discs change colour as they turn. Keys play too: the arrows or WASD bring a cursor onto the board and move
// it, Space or Enter plays the cell under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/move_animation.h"
#include "games/common/ui/two_player_game_view.h"
#include "games/reversi/logic/reversi_engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class ReversiView : public TwoPlayerGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420, cellGap = 3;

    ReversiView(const GameBuildContext& context, GameSessionController& session);
    ~ReversiView() override;

    const ReversiEngine& engine() const { return *engine_; }
    QRectF cellRect(int row, int col) const;
    // Whether discs are still turning; no move is taken until they have.
    bool isAnimating() const { return turn_.isRunning(); }
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    // The board's squares.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < ReversiEngine::size; ++row)
            for (int col = 0; col < ReversiEngine::size; ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString countText() const;
    QRectF chipRect() const;
    QRectF boardRect() const;
    void onTap(int row, int col);
    // Plays a move and starts the turn of the discs it changed.
    bool playAndTurn(int row, int col);
    void onTurnShown();
    void checkEnd();
    // The cells whose disc the last move changed.
    QRegion turningArea() const;

    std::unique_ptr<ReversiEngine> engine_;
    // The colours before the last move, for the discs still turning.
    ReversiEngine::Board before_ {};
    MoveAnimation turn_;
    StillPicture board_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeReversiModule(std::string_view gameId);

} // namespace tavlorin
