// The match-3 playing view: the moves and target chips, the gem board with its swap, clear and fall
// motion, taps, drags and the keyboard cursor to swap, and the hint button; and its catalogue icon.
#pragma once

#include "core/registry/game_targets.h"
#include "core/input/game_input_adapter.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "games/match_3/logic/match_3_engine.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlorin {

class CartoonPillButton;

class Match3Icon : public GameIconTile {
public:
    explicit Match3Icon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

// The colour and the glyph (a Material icon name) of a gem kind, 0 for an empty cell.
struct Match3GemLook {
    int kind;
    QRgb color;
    const char* glyph;
};
const Match3GemLook& match3GemLook(int kind);

class Match3View : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420, cellGap = 5;
    // The motion of a move, in milliseconds.
    static constexpr int swapMs = 160, clearMs = 180, fallMs = 260, reshuffleMs = 260;
    // A drag slower than this (logical pixels per second) swaps nothing.
    static constexpr double minDragSpeed = 80;

    Match3View(const GameBuildContext& context, GameSessionController& session);
    ~Match3View() override;

    const Match3Engine& engine() const { return *engine_; }
    std::optional<games::GridCell> selected() const { return selected_; }
    // The keyboard's cell, none until the first arrow key.
    std::optional<games::GridCell> cursor() const { return cursor_; }
    const std::vector<games::GridCell>& hintCells() const { return hintCells_; }
    // The board's square and the grid of its cells, in view coordinates.
    QRectF boardRect() const;
    SquareGrid grid() const;
    QWidget* hintButton() const;
    // Motion and drags read this clock (milliseconds).
    void setClock(const Clock& clock);
    // Whether a swap, clear, fall or reshuffle is still being shown.
    bool isAnimating() const;

    // The board's gems: a click on each in turn selects one and swaps it with the next.
    std::vector<QPointF> playTargets() const override
    {
        return grid().cellCentres();
    }
    std::string playState() const override { return stateText(engine_->board(), engine_->movesLeft(), selected_); }

protected:
    void initFresh() override;
    // A move's board shows in its motion, and trySwap repaints the chips.
    void repaintAfterMove() override { update(boardArea()); }

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One stretch of a move's motion; `round` is the cascade round it shows.
    struct Phase {
        enum Kind { swapThere, swapBack, clear, fall, reshuffle } kind;
        int durationMs;
        int round = 0;
    };
    struct Motion {
        qint64 startMs = 0;
        std::vector<Phase> phases;
        std::vector<int> before; // the board before the swap
        games::GridCell a {}, b {};
        std::vector<Match3CascadeRound> rounds;
    };
    struct ChipsLayout {
        QRectF moves, target;
    };

    ChipsLayout chipsLayout() const;
    // The board with its frame, its shadow and the cursor's ring: all a move, a pick or the motion changes.
    QRect boardArea() const;
    QRect chipsArea() const;
    void onTapCell(games::GridCell cell);
    void trySwap(games::GridCell a, games::GridCell b);
    void onHint();
    void startMotion(Motion motion);
    void paintChips(QPainter& painter) const;
    void paintBoard(QPainter& painter) const;
    void paintGem(QPainter& painter, const QRectF& cell, int kind, games::GridCell at, double scale) const;

    QString movesLabel_;
    QString targetLabel_;
    std::unique_ptr<Match3Engine> engine_;
    std::optional<games::GridCell> selected_;
    std::optional<games::GridCell> cursor_;
    std::vector<games::GridCell> hintCells_;
    CartoonPillButton* hint_ = nullptr;
    std::optional<Motion> motion_;
    AnimationDriver driver_;
    SwipeTracker swipe_;
    std::optional<games::GridCell> pressCell_;
    QPointF pressAt_;
    mutable StillArea still_;
    PlainScale plainScale_;
    double spriteRatio_ = 1;
};

} // namespace tavlorin
