// The brain grid: the progress and lives pills over a square framed grid of raised cells, numbers to tap
// in order or one odd cell to find, by a tap or by Space and Enter on the keyboard cursor's cell.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/brain_grid/logic/brain_grid_engine.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlorin::families {

class BrainGridView : public FamilyView, public GameTargets {
public:
    BrainGridView(const GameBuildContext& context, GameSessionController& session, BrainGridConfig config);

    const BrainGridConfig& config() const { return config_; }
    const BrainGridEngine& engine() const { return *engine_; }
    BrainGridEngine& engine() { return *engine_; }
    QRectF cellRect(int index) const;

    // The grid's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int index = 0; index < int(engine_->cells().size()); ++index)
            cells.push_back(cellRect(index).center());
        return cells;
    }
    std::string playState() const override
    {
        return stateText(engine_->cells(), engine_->nextNumber(), engine_->round(), engine_->score(), engine_->lives());
    }

protected:
    bool engineShowsProgress() const override { return engine_->score() > 0 || engine_->lives() < BrainGridEngine::startLives; }
    void resetEngine() override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The focus shows or hides the cursor's ring, and nothing else.
    void focusInEvent(QFocusEvent*) override { updateCursorRing(); }
    void focusOutEvent(QFocusEvent*) override { updateCursorRing(); }
    bool tapTargetAt(QPointF point) const override { return cellAt(point).has_value(); }

private:
    PillsOverBoard layout() const;
    QRectF boardInner(const PillsOverBoard& layout) const;
    QRectF cellRect(const QRectF& inner, int index) const;
    std::optional<int> cellAt(QPointF point) const;
    void tap(int index);
    // What a cell shows, told apart from its other looks; a tap repaints the cells whose look it changed.
    QString cellLook(int index) const;
    std::vector<QString> cellLooks() const;
    // What the cursor's ring around a cell covers.
    QRect ringArea(games::GridCell cell) const;
    void updateCursorRing();

    const BrainGridConfig config_;
    std::unique_ptr<BrainGridEngine> engine_;
    std::optional<games::GridCell> cursor_;
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
