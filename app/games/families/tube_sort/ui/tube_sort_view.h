// The tube sort board: a moves pill over a framed board of tubes in wrapping rows; a tap picks a tube up,
// the next pours it.
#pragma once

#include "games/families/common/ui/family_view.h"
#include "games/families/tube_sort/logic/tube_sort_engine.h"

#include <memory>

namespace tavlorin::families {

class TubeSortView : public FamilyView {
public:
    TubeSortView(const GameBuildContext& context, GameSessionController& session, TubeSortConfig config);

    const TubeSortConfig& config() const { return config_; }
    const TubeSortEngine& engine() const { return *engine_; }
    TubeSortEngine& engine() { return *engine_; }
    // The tube's box where it stands unselected, in view coordinates.
    QRectF tubeRect(int index) const;

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return tubeAt(point) >= 0; }

private:
    // Where the tubes stand and how much the whole board is scaled down to fit.
    struct Layout {
        QRectF header;
        QRectF board;
        double scale = 1;
        std::vector<QRectF> tubes;
    };
    Layout layout() const;
    int tubeAt(QPointF point) const;

    const TubeSortConfig config_;
    std::unique_ptr<TubeSortEngine> engine_;
};

} // namespace tavlorin::families
