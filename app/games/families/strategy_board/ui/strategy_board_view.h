// The strategy board: the goal and turn pills over a square framed board of raised cells; a tap or Space on
// the cursor's cell places the player's stone and the computer answers at once.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/strategy_board/logic/strategy_board_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class StrategyBoardView : public FamilyView, public GameTargets {
public:
    StrategyBoardView(const GameBuildContext& context, GameSessionController& session, StrategyBoardConfig config);

    const StrategyBoardConfig& config() const { return config_; }
    const StrategyBoardEngine& engine() const { return *engine_; }
    StrategyBoardEngine& engine() { return *engine_; }
    QRectF cellRect(int row, int col) const;

    // The board's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < int(engine_->board().size()); ++row)
            for (int col = 0; col < int(engine_->board()[std::size_t(row)].size()); ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override { return stateText(engine_->board(), engine_->moveCount()); }

protected:
    bool engineShowsProgress() const override { return engine_->moveCount() > 0; }
    void resetEngine() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only the cursor shows the focus, so gaining or losing it repaints the cursor's cell.
    void focusInEvent(QFocusEvent*) override { updateCursorCell(); }
    void focusOutEvent(QFocusEvent*) override { updateCursorCell(); }
    bool tapTargetAt(QPointF point) const override { return cellAt(point).has_value(); }

private:
    PillsOverBoard layout() const;
    QRectF boardInner(const PillsOverBoard& layout) const;
    QRectF cellRect(const QRectF& inner, int row, int col) const;
    // The block of a cell, inside its box.
    QRectF cellFace(const QRectF& inner, int row, int col) const;
    std::optional<std::pair<int, int>> cellAt(QPointF point) const;
    void place(int row, int col);
    // What painting a cell again covers: its block's reach and the cursor ring's.
    QRect cellArea(int row, int col) const;
    void updateCursorCell()
    {
        if (cursor_)
            update(cellArea(cursor_->row, cursor_->col));
    }

    const StrategyBoardConfig config_;
    std::unique_ptr<StrategyBoardEngine> engine_;
    std::optional<games::GridCell> cursor_;
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
