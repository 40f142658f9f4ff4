// The checkers playing view: the mode switch above a wooden 8 × 8 board, a piece selected by a tap and
// moved by a tap on one of its marked destinations. A moved piece slides to its square and a captured one
// fades out; the computer answers once the player's piece has landed. Keys play too: the arrows or WASD move
// a cursor over the board, Space or Enter taps the square under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/checkers/logic/checkers_engine.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/move_animation.h"
#include "games/common/ui/two_player_game_view.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace tavlorin {

class CheckersView : public TwoPlayerGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420;
    static constexpr int stepMs = 170, jumpMs = 260;

    CheckersView(const GameBuildContext& context, GameSessionController& session);
    ~CheckersView() override;

    const CheckersEngine& engine() const { return *engine_; }
    std::optional<std::pair<int, int>> selected() const { return selected_; }
    QRectF cellRect(int row, int col) const;
    // Whether a move is still sliding; no tap counts meanwhile.
    bool isAnimating() const { return animation_.isRunning(); }
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    // The board's squares.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override { return engine_->toJson().dump() + stateText(selected_); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF boardRect() const;
    void onTap(int row, int col);
    // Makes a legal move and starts its slide.
    bool play(const CheckerMove& move);
    // After a slide: the end, or the computer's answer.
    void onMoveShown();
    void checkEnd();
    QRegion slideArea() const;

    std::unique_ptr<CheckersEngine> engine_;
    std::optional<std::pair<int, int>> selected_;
    std::optional<games::GridCell> cursor_;
    // The move sliding, the piece as it left its square and the piece it takes.
    struct Motion {
        CheckerMove move;
        int piece = 0, taken = 0;
    };
    std::optional<Motion> motion_;
    MoveAnimation animation_;
};

GameModulePtr makeCheckersModule(std::string_view gameId);

} // namespace tavlorin
