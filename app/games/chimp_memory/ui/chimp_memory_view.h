// The chimp memory playing view: the goal chip over a 5 × 5 board of numbers that turn face down after the
// first tap; taps or arrows with Space/Enter play. A level-driven view. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "games/chimp_memory/logic/chimp_memory_engine.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/level_driven_game_view.h"

#include <optional>

namespace tavlorin {

class ChimpMemoryIcon : public MaterialIconTile {
public:
    explicit ChimpMemoryIcon(int size = 44, QWidget* parent = nullptr);
};

class ChimpMemoryView : public LevelDrivenGameView, public GameTargets {
public:
    static constexpr double maxWidth = 420, maxHeight = 500;

    ChimpMemoryView(const GameBuildContext& context, GameSessionController& session);
    ~ChimpMemoryView() override;

    const ChimpMemoryEngine& engine() const { return engine_; }
    QString goalText() const;
    // Where cell `index`'s block is drawn, in view coordinates.
    QRectF cellRect(int index) const;

    // The grid's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int index = 0; index < int(engine_.grid().size()); ++index)
            cells.push_back(cellRect(index).center());
        return cells;
    }
    std::string playState() const override
    {
        return stateText(engine_.nextNumber(), engine_.hidden(), engine_.completed(), engine_.failed());
    }

protected:
    bool isTouched() const override { return engine_.nextNumber() > 1; }
    void resetInPlace() override;

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF chipRect() const;
    QRectF boardRect() const;
    void tapCell(int index);

    QString goalLabel_;
    ChimpMemoryEngine engine_;
    std::optional<games::GridCell> cursor_;
};

} // namespace tavlorin
