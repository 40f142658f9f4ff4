// The lights toggle board: a moves chip (and the knight's goal) over a square framed board of raised cells;
// a tap, or Space and Enter on the keyboard cursor's cell, plays the cell in the entry's mode.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/lights_toggle/logic/lights_toggle_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class LightsToggleView : public FamilyView, public GameTargets {
public:
    LightsToggleView(const GameBuildContext& context, GameSessionController& session, LightsToggleConfig config);

    const LightsToggleConfig& config() const { return config_; }
    const LightsToggleEngine& engine() const { return *engine_; }
    LightsToggleEngine& engine() { return *engine_; }
    QRectF cellRect(int row, int col) const;

    // The board's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < int(engine_->grid().size()); ++row)
            for (int col = 0; col < int(engine_->grid()[std::size_t(row)].size()); ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override { return stateText(engine_->grid(), engine_->knight(), engine_->moves()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The focus shows or hides the cursor's ring, and nothing else.
    void focusInEvent(QFocusEvent*) override { updateCursorRing(); }
    void focusOutEvent(QFocusEvent*) override { updateCursorRing(); }
    bool tapTargetAt(QPointF point) const override { return cellAt(point).has_value(); }

private:
    std::optional<LightsToggleEngine::Cell> cellAt(QPointF point) const;
    void tap(int row, int col);
    void updateCursorRing();
    QRectF contentRect() const;
    QRectF boardRect() const;
    QRectF chipRect() const;
    // The block of a cell, inside its box, and every pixel it and the cursor's ring about it may touch.
    QRectF cellFace(int row, int col) const;
    QRect cellArea(int row, int col) const;

    const LightsToggleConfig config_;
    std::unique_ptr<LightsToggleEngine> engine_;
    std::optional<games::GridCell> cursor_;
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
