// The dice board: on a framed panel the totals and the points at stake as chips, the dice of the last roll,
// and the Roll and Bank buttons (Bank dimmed and deaf while nothing is at stake).
#pragma once

#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/dice_board/logic/dice_board_engine.h"

#include <memory>
#include <vector>

namespace tavlorin::families {

class DiceBoardView : public FamilyView {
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

protected:
    bool engineShowsProgress() const override { return engine_->rolls() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Nothing here shows the focus, so gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }
    bool tapTargetAt(QPointF point) const override;

private:
    // What a roll or a bank may change: the chips, the dice and the buttons where they stand in `l`.
    static QRegion movingParts(const Layout& l);

    const DiceBoardConfig config_;
    std::unique_ptr<DiceBoardEngine> engine_;
    StillArea panel_;
};

} // namespace tavlorin::families
