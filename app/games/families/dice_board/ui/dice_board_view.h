// The dice board: on a framed panel the totals and the points at stake as chips, the dice of the last roll,
// and the Roll and Bank buttons (Bank dimmed and deaf while nothing is at stake). Space or Enter presses the
// button the keyboard cursor is on (the arrows or WASD move it), Roll before the cursor shows.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/dice_board/logic/dice_board_engine.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlorin::families {

class DiceBoardView : public FamilyView, public GameTargets {
public:
    DiceBoardView(const GameBuildContext& context, GameSessionController& session, DiceBoardConfig config);

    const DiceBoardConfig& config() const { return config_; }
    const DiceBoardEngine& engine() const { return *engine_; }
    DiceBoardEngine& engine() { return *engine_; }

    struct Layout {
        QRectF board;
        std::vector<QRectF> chips;
        std::vector<QRectF> dice;
        QRectF roll;
        QRectF bank;
    };
    Layout layout() const;
    Layout layout(const QRectF& bounds) const;
    QStringList chipTexts() const;
    QString bankLabel() const;
    // The button the keyboard cursor is on, once a key brought it.
    enum class Button { roll, bank };
    std::optional<Button> cursor() const { return cursor_; }

    // The roll, then the bank.
    std::vector<QPointF> playTargets() const override
    {
        const Layout l = layout();
        return { l.roll.center(), l.bank.center() };
    }
    std::string playState() const override
    {
        return stateText(engine_->dice(), engine_->rolls(), engine_->turnPoints(), engine_->bankedPoints());
    }

protected:
    bool engineShowsProgress() const override { return engine_->rolls() > 0; }
    void resetEngine() override
    {
        engine_->reset();
        cursor_.reset();
    }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only the cursor shows the focus, so gaining or losing it repaints the cursor's ring.
    void focusInEvent(QFocusEvent*) override { update(ringArea(layout())); }
    void focusOutEvent(QFocusEvent*) override { update(ringArea(layout())); }
    bool tapTargetAt(QPointF point) const override;

private:
    // What a roll or a bank may change: the chips, the dice and the buttons where they stand in `l`.
    static QRegion movingParts(const Layout& l);
    // Rolls or banks and repaints what changed; false when refused.
    bool press(Button button);
    QRectF ringBox(const Layout& l) const;
    QRect ringArea(const Layout& l) const;

    const DiceBoardConfig config_;
    std::unique_ptr<DiceBoardEngine> engine_;
    std::optional<Button> cursor_;
    StillArea panel_;
};

} // namespace tavlorin::families
