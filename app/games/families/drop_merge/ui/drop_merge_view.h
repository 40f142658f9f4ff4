// The drop merge board: the next tile in a pill over framed columns; a tap on a column drops into it, as
// does Space or Enter on the column Left and Right (or A and D) moved the cursor to.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/drop_merge/logic/drop_merge_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class DropMergeView : public FamilyView, public GameTargets {
public:
    DropMergeView(const GameBuildContext& context, GameSessionController& session, DropMergeConfig config);

    const DropMergeConfig& config() const { return config_; }
    const DropMergeEngine& engine() const { return *engine_; }
    DropMergeEngine& engine() { return *engine_; }
    // The column (in row 0) Space or Enter drops into, once a key showed the cursor.
    std::optional<games::GridCell> cursor() const { return cursor_; }
    // The whole column, the tap target of a drop.
    QRectF columnRect(int col) const;

    // The columns.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> columns;
        for (int col = 0; col < config_.cols; ++col)
            columns.push_back(columnRect(col).center());
        return columns;
    }
    std::string playState() const override { return stateText(engine_->grid(), engine_->moves()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return columnAt(point) >= 0; }

private:
    int columnAt(QPointF point) const;
    void drop(int col);
    QRect ringArea(int col) const;
    // The next tile's pill where it stands, its depth and antialiased edge with it: its width follows the
    // label.
    QRect nextPillArea() const;
    QRectF nextPillRect() const;
    QRectF contentRect() const;
    double headerHeight() const;
    QRectF boardRect() const;
    QRectF cellRect(int row, int col) const;

    const DropMergeConfig config_;
    std::unique_ptr<DropMergeEngine> engine_;
    std::optional<games::GridCell> cursor_; // row 0; shown once a key moved it
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
