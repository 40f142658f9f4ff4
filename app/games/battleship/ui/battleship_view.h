// The battleship playing view: the hits and the shots left in chips above the 8 × 8 sea.
#pragma once

#include "games/battleship/logic/battleship_engine.h"
#include "games/common/ui/guarded_reset_game_view.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class BattleshipView : public GuardedResetGameView {
public:
    static constexpr double maxWidth = 420, maxHeight = 500, cellGap = 4;

    BattleshipView(const GameBuildContext& context, GameSessionController& session);
    ~BattleshipView() override;

    const BattleshipEngine& engine() const { return *engine_; }
    QRectF cellRect(int row, int col) const;

protected:
    bool isTouched() const override;
    void resetGame() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF chipRect(int index) const;
    QRectF boardRect() const;

    QString goalLabel_;
    QString shotsLabel_;
    std::unique_ptr<BattleshipEngine> engine_;
};

GameModulePtr makeBattleshipModule(std::string_view gameId);

} // namespace tavlorin
