// The battleship playing view: the hits and the shots left in chips above the 8 × 8 sea. Keys play too: the
// arrows or WASD bring a cursor onto the sea, Space or Enter fires at the cell under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/battleship/logic/battleship_engine.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/guarded_reset_game_view.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class BattleshipView : public GuardedResetGameView, public GameTargets {
public:
    static constexpr double maxWidth = 420, maxHeight = 500, cellGap = 4;

    BattleshipView(const GameBuildContext& context, GameSessionController& session);
    ~BattleshipView() override;

    const BattleshipEngine& engine() const { return *engine_; }
    QRectF cellRect(int row, int col) const;
    // The cell the keyboard cursor is on, once a cursor key was pressed.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    // The sea's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < BattleshipEngine::size; ++row)
            for (int col = 0; col < BattleshipEngine::size; ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override { return stateText(engine_->shotsLeft(), engine_->hits()); }

protected:
    bool isTouched() const override;
    void resetGame() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF chipRect(int index) const;
    QRectF boardRect() const;
    void fireAt(int row, int col);

    QString goalLabel_;
    QString shotsLabel_;
    std::unique_ptr<BattleshipEngine> engine_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeBattleshipModule(std::string_view gameId);

} // namespace tavlorin
