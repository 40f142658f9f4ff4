// The sliding puzzle playing view: a moves pill over the board, taps and arrow keys to slide; and its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "games/sliding_puzzle/logic/sliding_puzzle_engine.h"

#include <memory>
#include <vector>

namespace tavlorin {

class SlidingPuzzleIcon : public GameIconTile {
public:
    explicit SlidingPuzzleIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;

private:
    static void paintTile(QPainter& painter, const QRectF& cell, int number);
};

// Paints the board with its tiles and blank into the square `board`; answers the cells' grid.
SquareGrid paintSlidingPuzzleBoard(QPainter& painter, const QRectF& board, const SlidingPuzzleEngine& engine, bool dark);

class SlidingPuzzleView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420;

    SlidingPuzzleView(const GameBuildContext& context, GameSessionController& session);
    ~SlidingPuzzleView() override;

    const SlidingPuzzleEngine& engine() const { return *engine_; }
    QRectF boardRect() const;
    SquareGrid grid() const;

    // The board's tiles.
    std::vector<QPointF> playTargets() const override
    {
        return grid().cellCentres();
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;
    std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json& save) override;

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A move repaints the cells whose tiles changed and the moves pill, not the board.
    void repaintAfterMove() override;

private:
    QString movesText() const;
    QRectF movesPill() const;
    void afterMove(bool moved);
    std::vector<int> tiles() const;
    void rememberShown();

    QString movesLabel_;
    std::unique_ptr<SlidingPuzzleEngine> engine_;
    // The tiles and the pill as the view last asked to repaint them.
    std::vector<int> shownTiles_;
    QRectF shownPill_;
};

} // namespace tavlorin
