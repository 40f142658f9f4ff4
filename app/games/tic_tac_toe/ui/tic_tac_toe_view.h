// The tic-tac-toe playing view: the mode buttons and turn chip above a framed 3 × 3 grid of raised cells.
// Keys play too: the digits 1 to 9 mark the cells in reading order, and the arrows or WASD bring a cursor
// onto the grid whose cell Space or Enter marks.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/two_player_game_view.h"
#include "games/tic_tac_toe/logic/tic_tac_toe_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class TicTacToeView : public TwoPlayerGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 350, cellGap = 10;

    TicTacToeView(const GameBuildContext& context, GameSessionController& session);
    ~TicTacToeView() override;

    const TicTacToeEngine& engine() const { return *engine_; }
    // Where cell 0..8 is drawn, in view coordinates.
    QRectF cellRect(int index) const;
    QRectF turnChipRect() const;
    // The cell the keyboard cursor is on, once a cursor key was pressed.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    // The board's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int index = 0; index < 9; ++index)
            cells.push_back(cellRect(index).center());
        return cells;
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A move repaints its own cells and the turn chip (see onTap), the end included.
    void repaintAfterMove() override { }

private:
    QRectF boardRect() const;
    QString turnText() const;
    void placeHeader();
    void paintCell(QPainter& painter, const QRectF& cell, int mark) const;
    void onTap(int index);
    void checkEnd();
    int cellAt(QPointF point) const;

    std::unique_ptr<TicTacToeEngine> engine_;
    StillArea board_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeTicTacToeModule(std::string_view gameId);

} // namespace tavlorin
