// The four in a row playing view: the mode switch above an upright blue grid whose discs fall into place.
// Keys play too: the digits 1 to 7 drop into the columns from the left, and the arrows or WASD bring a
// cursor onto the columns (left and right) whose column Space or Enter drops into.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/move_animation.h"
#include "games/common/ui/moving_area.h"
#include "games/common/ui/two_player_game_view.h"
#include "games/four_in_a_row/logic/four_in_a_row_engine.h"
#include "shared/rendering/cartoon_style.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class FourInARowView : public TwoPlayerGameView, public GameTargets {
public:
    static constexpr double maxGridWidth = 440, maxGridHeight = 380, cellGap = 6;
    // How long the winning line is shown ringed before the end is told and the result card covers the grid.
    static constexpr int lineShownMs = 1000;

    FourInARowView(const GameBuildContext& context, GameSessionController& session);
    ~FourInARowView() override;

    const FourInARowEngine& engine() const { return *engine_; }
    // Where a cell is drawn, in view coordinates (row 0 at the top).
    QRectF cellRect(int row, int col) const;
    // Whether a disc is still falling (no disc is dropped until it has landed) or the winning line is being shown.
    bool isAnimating() const { return fall_.isRunning() || lineShown_.isRunning(); }
    // The column the keyboard cursor is on, once a cursor key was pressed.
    std::optional<int> keyCursor() const { return cursor_; }
    QRectF columnRect(int col) const;

    // The columns.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> columns;
        for (int col = 0; col < FourInARowEngine::cols; ++col)
            columns.push_back(columnRect(col).center());
        return columns;
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF gridRect() const;
    int columnAt(QPointF point) const;
    void dropColumn(int col);
    void startFall(int row, int col);
    void onDiscLanded();
    void checkEnd();
    // A disc drawn in a cell, or falling.
    struct Disc {
        QPointF centre;
        double radius;
        // What its picture covers about its centre, and the pixels it may touch.
        QRectF reach() const;
        QRect box() const;
    };
    Disc discAt(int row, int col) const;
    QPointF fallingCentre() const;
    // Where the falling disc is drawn now, and the winning line's cells.
    QRegion fallingArea() const;
    QRegion lineArea() const;

    std::unique_ptr<FourInARowEngine> engine_;
    // The disc still falling into its cell, drawn above it until it lands.
    int fallingRow_ = -1, fallingCol_ = -1;
    MoveAnimation fall_;
    MoveAnimation lineShown_;
    CachedBackdrop still_;
    MovingArea moved_;
    std::optional<int> cursor_;
};

GameModulePtr makeFourInARowModule(std::string_view gameId);

} // namespace tavlorin
