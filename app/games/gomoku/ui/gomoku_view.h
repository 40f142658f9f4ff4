// The gomoku playing view: the mode switch above a wooden 15 × 15 grid of stones.
#pragma once

#include "games/common/ui/two_player_game_view.h"
#include "games/gomoku/logic/gomoku_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class GomokuView : public TwoPlayerGameView {
public:
    static constexpr double maxBoardSide = 440;

    GomokuView(const GameBuildContext& context, GameSessionController& session);
    ~GomokuView() override;

    const GomokuEngine& engine() const { return *engine_; }
    // The centre of a point of the grid, in view coordinates.
    QPointF pointCentre(int row, int col) const;

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF boardRect() const;
    QRectF gridRect() const;
    void onTapCell(int row, int col);
    void checkEnd();

    std::unique_ptr<GomokuEngine> engine_;
};

GameModulePtr makeGomokuModule(std::string_view gameId);

} // namespace tavlorin
