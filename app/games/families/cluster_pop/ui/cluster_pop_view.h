// The cluster pop board: goal and moves chips over a framed grid of symbol tiles; a tap pops a group.
#pragma once

#include "games/families/cluster_pop/logic/cluster_pop_engine.h"
#include "games/families/common/ui/family_view.h"

#include <memory>

namespace tavlorin::families {

class ClusterPopView : public FamilyView {
public:
    ClusterPopView(const GameBuildContext& context, GameSessionController& session, ClusterPopConfig config);

    const ClusterPopConfig& config() const { return config_; }
    const ClusterPopEngine& engine() const { return *engine_; }
    ClusterPopEngine& engine() { return *engine_; }
    // The cell's box in view coordinates (before its 2 px inset).
    QRectF cellRect(int row, int col) const;

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF boardRect() const;
    QRectF gridRect() const;

    const ClusterPopConfig config_;
    std::unique_ptr<ClusterPopEngine> engine_;
};

} // namespace tavlorin::families
