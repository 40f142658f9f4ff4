// The drop merge board: the next tile in a pill over framed columns; a tap on a column drops into it.
#pragma once

#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/drop_merge/logic/drop_merge_engine.h"

#include <memory>

namespace tavlorin::families {

class DropMergeView : public FamilyView {
public:
    DropMergeView(const GameBuildContext& context, GameSessionController& session, DropMergeConfig config);

    const DropMergeConfig& config() const { return config_; }
    const DropMergeEngine& engine() const { return *engine_; }
    DropMergeEngine& engine() { return *engine_; }
    // The whole column, the tap target of a drop.
    QRectF columnRect(int col) const;

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return columnAt(point) >= 0; }

private:
    int columnAt(QPointF point) const;
    QRectF contentRect() const;
    double headerHeight() const;
    QRectF boardRect() const;
    QRectF cellRect(int row, int col) const;

    const DropMergeConfig config_;
    std::unique_ptr<DropMergeEngine> engine_;
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
