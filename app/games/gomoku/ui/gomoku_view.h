// The gomoku playing view: the mode switch above a wooden 15 × 15 grid of stones. A new stone grows in, and
// the computer answers once the player's stone has. Keys play too: the arrows or WASD bring a cursor onto the
// grid and move it, Space or Enter places a stone under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/move_animation.h"
#include "games/common/ui/two_player_game_view.h"
#include "games/gomoku/logic/gomoku_engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class GomokuView : public TwoPlayerGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 440;
    static constexpr int growMs = 120;

    GomokuView(const GameBuildContext& context, GameSessionController& session);
    ~GomokuView() override;

    const GomokuEngine& engine() const { return *engine_; }
    // The centre of a point of the grid, in view coordinates.
    QPointF pointCentre(int row, int col) const;
    // Whether a new stone is still growing in; no tap counts meanwhile.
    bool isAnimating() const { return animation_.isRunning(); }
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    // The board's points.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> points;
        for (int row = 0; row < GomokuEngine::size; ++row)
            for (int col = 0; col < GomokuEngine::size; ++col)
                points.push_back(pointCentre(row, col));
        return points;
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF boardRect() const;
    QRectF gridRect() const;
    void onTapCell(int row, int col);
    bool place(int row, int col);
    // After a stone has grown in: the end, or the computer's answer.
    void onStoneShown();
    void checkEnd();
    // The point of the stone growing in.
    QRegion growingArea() const;
    // The square of a point, where the cursor's ring is drawn.
    QRectF pointSquare(int row, int col) const;

    std::unique_ptr<GomokuEngine> engine_;
    MoveAnimation animation_;
    StillPicture board_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeGomokuModule(std::string_view gameId);

} // namespace tavlorin
