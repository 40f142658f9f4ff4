// The whack-a-mole playing view: the time and score pills over a square board of holes, stepped by the frame
// loop; a press on a hole whacks it, as does Space or Enter on the hole under the cursor the arrows or W/A/S/D
// move. Moles rise and sink over 110 ms.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_hud.h"
#include "games/whack_a_mole/logic/whack_a_mole_engine.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlorin {

class WhackAMoleView : public ArcadeGameView, public GameTargets {
public:
    static constexpr double riseSeconds = 0.11;

    WhackAMoleView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const WhackAMoleEngine& engine() const { return *engine_; }
    QRectF boardRect() const;
    // The circle of a hole on the screen.
    QRectF holeRect(int index) const;
    QString timePill() const;

    // The holes.
    std::vector<QPointF> playTargets() const override
    {
        const QRectF board = boardRect();
        const int side = engine_->gridSize();
        std::vector<QPointF> holes;
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col)
                holes.emplace_back(board.left() + board.width() * (col + 0.5) / side, board.top() + board.height() * (row + 0.5) / side);
        return holes;
    }
    std::string playState() const override { return stateText(engine_->holes(), engine_->timeLeft(), engine_->score()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    // A frame repaints the holes and the clock that changed itself.
    std::optional<QRegion> movingArea() const override { return QRegion(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void onKeyAction(int key) override;

private:
    struct ShownHole {
        HoleContent content = HoleContent::empty;
        double rise = 0; // 0 sunk .. 1 up
    };

    void whack(int index);
    // The box the cursor's ring around a hole covers.
    QRect cursorArea(games::GridCell at) const;

    QString timeLabel_;
    std::unique_ptr<WhackAMoleEngine> engine_;
    std::vector<ShownHole> shown_;
    // The holes and the clock as last drawn.
    std::vector<ShownHole> drawn_;
    QString drawnTime_;
    FramedBoardCache board_;
    // The keyboard's cursor over the holes, shown from the first cursor key on.
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeWhackAMoleModule(std::string_view gameId);

} // namespace tavlorin
