// The xiangqi playing view: the turn and move pill above a wooden board of 10 × 9 cells with the river band.
// Selection and the computer's reply live in the engine; the view passes taps and reports. Keys play too: the
// arrows or WASD move a cursor over the board, Space or Enter taps the cell under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/xiangqi/logic/xiangqi_engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class XiangqiView : public GuardedResetGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 450, maxBoardHeight = 560, riverHeight = 20;

    XiangqiView(const GameBuildContext& context, GameSessionController& session);
    ~XiangqiView() override;

    const XiangqiEngine& engine() const { return *engine_; }
    // Where a cell is drawn, in view coordinates.
    QRectF cellRect(int row, int col) const;
    QString pillText() const;
    std::optional<games::GridCell> keyCursor() const { return cursor_; }

    static QString pieceText(const XqPiece& piece);

    // The board's points.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> points;
        for (int row = 0; row < XiangqiEngine::rows; ++row)
            for (int col = 0; col < XiangqiEngine::cols; ++col)
                points.push_back(cellRect(row, col).center());
        return points;
    }
    std::string playState() const override { return engine_->toJson().dump() + stateText(engine_->selected()); }

protected:
    bool isTouched() const override { return engine_->moveCount() > 0; }
    void resetGame() override { engine_->reset(); }

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF pillRect() const;
    QRectF boardRect() const;
    void onTapCell(int row, int col);
    void paintCell(QPainter& painter, int row, int col) const;

    QString youLabel_;
    QString aiLabel_;
    QString movesLabel_;
    std::unique_ptr<XiangqiEngine> engine_;
    std::optional<games::GridCell> cursor_;
    StillPicture board_;
};

GameModulePtr makeXiangqiModule(std::string_view gameId);

} // namespace tavlorin
