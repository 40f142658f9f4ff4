// The logic grid board: a moves chip and a hint button over a square framed grid (with clue rows in the
// binary mode) and, for Latin squares, a number pad that writes into the selected cell.
#pragma once

#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/logic_grid/logic/logic_grid_engine.h"

#include <memory>
#include <optional>

namespace tavlorin {
class CartoonPillButton;
}

namespace tavlorin::families {

class LogicGridView : public FamilyView {
public:
    LogicGridView(const GameBuildContext& context, GameSessionController& session, LogicGridConfig config);

    const LogicGridConfig& config() const { return config_; }
    const LogicGridEngine& engine() const { return *engine_; }
    LogicGridEngine& engine() { return *engine_; }
    QRectF cellRect(int row, int col) const;
    // The pad button of `number` (1 to size); Latin squares only.
    QRectF padRect(int number) const;
    CartoonPillButton* hintButton() const { return hint_; }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override;

private:
    std::optional<LogicGridEngine::Cell> cellAt(QPointF point) const;
    int padAt(QPointF point) const;
    QRectF contentRect() const;
    QRectF headerRect() const;
    QRectF boardRect() const;
    bool isLatin() const { return config_.mode == LogicGridMode::latinNumbers; }
    // A cell less its inset, the face and shadow its block is painted in.
    QRectF cellBox(int row, int col) const;
    QRectF chipRect() const;
    QRegion padArea() const;
    // Reports the move, repainting `changed` and the moves chip.
    void reportChange(const QRegion& changed);

    const LogicGridConfig config_;
    std::unique_ptr<LogicGridEngine> engine_;
    CartoonPillButton* hint_ = nullptr;
    StillArea still_;
    StillArea padStill_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
