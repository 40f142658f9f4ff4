// The one-line puzzle playing view: a progress pill, the figure on its board, and an undo button; and its
// icon. Keys play too: the arrows or WASD bring a cursor onto the dots and walk it to the nearest dot that
// way, Space or Enter taps the dot under it (the first starts the stroke, each next one draws the line to it,
// the dot before the stroke's end steps back). The figures join a dot to up to six others at any angle, so
// the cursor walks over the dots rather than along the lines, which four arrows could not tell apart.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/one_line_puzzle/logic/one_line_puzzle_engine.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"

#include <memory>

namespace tavlorin {

class CartoonPillButton;

class OneLinePuzzleIcon : public MaterialIconTile {
public:
    explicit OneLinePuzzleIcon(int size = 44, QWidget* parent = nullptr);
};

// Draws the figure's lines into `area` (the board's inner square): undrawn ones thin and grey, drawn ones
// as a thick outlined pink stroke.
void paintOneLineFigure(QPainter& painter, const QRectF& area, const OneLinePuzzleEngine& engine);

class OneLinePuzzleView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double dotSize = 24, currentDotSize = 32, tapTarget = 44;
    static constexpr int dotGrowMs = 140;

    OneLinePuzzleView(const GameBuildContext& context, GameSessionController& session);
    ~OneLinePuzzleView() override;

    const OneLinePuzzleEngine& engine() const { return *engine_; }
    QRectF boardRect() const;
    // The board's inner square, where the dots' fractions are measured.
    QRectF figureArea() const;
    QPointF dotCentre(int id) const;
    QWidget* undoButton() const;
    // The dot the keyboard cursor is on, once a cursor key was pressed.
    std::optional<int> keyCursor() const { return cursor_; }
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    // The figure's dots.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> dots;
        for (const GraphNode& node : engine_->nodes())
            dots.push_back(dotCentre(node.id));
        return dots;
    }
    std::string playState() const override { return stateText(engine_->path(), engine_->usedEdgeIndices()); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString progressText() const;
    QRectF progressPill() const;
    std::optional<int> dotAt(QPointF point) const;
    void onTapNode(int id, bool dragging);
    void onUndo();
    void afterStrokeChange();
    void paintDot(QPainter& painter, int id, qint64 now) const;
    QRect cursorArea(int id) const;

    std::unique_ptr<OneLinePuzzleEngine> engine_;
    CartoonPillButton* undo_ = nullptr;
    // A press on a dot starts a trace: the dots the pointer then passes over are tapped in turn.
    bool tracing_ = false;
    std::optional<int> lastTraced_;
    std::optional<int> cursor_;
    // The dot that was current before the last change, shrinking while the new one grows.
    std::optional<int> previousCurrent_;
    Tween grow_ { dotGrowMs };
    AnimationDriver driver_;
};

} // namespace tavlorin
