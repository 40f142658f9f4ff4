// The logic grid board: a moves chip and a hint button over a square framed grid (with clue rows in the
// binary mode) and, for Latin squares, an erase button beside the hint and a number pad that writes into the
// selected cell. On the keyboard the arrows move a cursor: Space and Enter fill or empty its cell, and on a
// Latin square the cursor is the selection the digit keys write into and Backspace or Delete erase.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/logic_grid/logic/logic_grid_engine.h"

#include <memory>
#include <optional>

namespace tavlorin {
class CartoonPillButton;
}

namespace tavlorin::families {

class LogicGridView : public FamilyView, public GameTargets {
public:
    LogicGridView(const GameBuildContext& context, GameSessionController& session, LogicGridConfig config);

    const LogicGridConfig& config() const { return config_; }
    const LogicGridEngine& engine() const { return *engine_; }
    LogicGridEngine& engine() { return *engine_; }
    QRectF cellRect(int row, int col) const;
    // The pad button of `number` (1 to size); Latin squares only.
    QRectF padRect(int number) const;
    CartoonPillButton* hintButton() const { return hint_; }
    // Latin squares only: empties the selected cell, dimmed while it holds no number of the player's.
    CartoonPillButton* eraseButton() const { return erase_; }

    // The board's cells, then the number pad where the game has one.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return stateText(engine_->board(), engine_->selected(), engine_->moves()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The focus shows or hides the cursor's ring, and nothing else.
    void focusInEvent(QFocusEvent*) override { updateCursorRing(); }
    void focusOutEvent(QFocusEvent*) override { updateCursorRing(); }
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
    // What the cursor's ring around a cell covers.
    QRect ringArea(LogicGridEngine::Cell cell) const;
    // Selects a Latin cell, repainting it, the cell selected before (or the pad that lights up) and the ring.
    void selectLatin(LogicGridEngine::Cell cell);
    void writeNumber(int number);
    void eraseSelected();
    void refreshErase();
    void updateCursorRing();
    // Reports the move, repainting `changed` and the moves chip.
    void reportChange(const QRegion& changed);

    const LogicGridConfig config_;
    std::unique_ptr<LogicGridEngine> engine_;
    std::optional<games::GridCell> cursor_;
    CartoonPillButton* hint_ = nullptr;
    CartoonPillButton* erase_ = nullptr;
    // Where the moves chip is centred in the header row, set with the buttons' places.
    double chipCentre_ = 0;
    StillArea still_;
    StillArea padStill_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
