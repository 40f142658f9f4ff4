// The tower of Hanoi playing view: the move counters, three pegs to tap and an undo pill; and its icon.
// Keys play too: the arrows or WASD bring a cursor onto the pegs, Space or Enter taps the peg under it
// (lifts its top disk, or puts the lifted one down there).
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/moving_area.h"
#include "games/tower_of_hanoi/logic/tower_of_hanoi_engine.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"

#include <array>
#include <memory>
#include <optional>

namespace tavlorin {

class CartoonPillButton;

class TowerOfHanoiIcon : public GameIconTile {
public:
    explicit TowerOfHanoiIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;

private:
    static void paintBar(QPainter& painter, const QRectF& bar, QRgb color);
};

// The colour of a disk of `size` (1 the smallest).
QColor hanoiDiskColor(int size);

class TowerOfHanoiView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 560, maxBoardHeight = 330;

    TowerOfHanoiView(const GameBuildContext& context, GameSessionController& session);
    ~TowerOfHanoiView() override;

    const TowerOfHanoiEngine& engine() const { return *engine_; }
    std::optional<int> selectedPeg() const { return selected_; }
    // The tappable column of a peg, in view coordinates.
    QRectF pegColumn(int peg) const;
    // Where a disk at `level` (0 at the bottom) of a peg is drawn, lifted or not.
    QRectF diskRect(int peg, int level, int size, bool lifted) const;
    QWidget* undoButton() const;
    // The peg the keyboard cursor is on, once a cursor key was pressed.
    std::optional<int> keyCursor() const { return cursor_; }
    // How far the top disk of a peg stands lifted now, 0 (resting) to 1 (lifted): a lift and a place move
    // over 140 ms. The column's selected look follows its own 0-to-1 value the same way.
    double liftOf(int peg) const;
    double selectionOf(int peg) const;
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    // One frame of the pegs' motion, by hand, for tests.
    void advanceFrame() { driver_.frame(); }

    // The pegs.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> pegs;
        for (int peg = 0; peg < int(engine_->pegs().size()); ++peg)
            pegs.push_back(pegColumn(peg).center());
        return pegs;
    }
    std::string playState() const override { return stateText(engine_->pegs(), selected_); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Layout {
        std::array<QRectF, 2> pills;
        QRectF board;
    };
    Layout layout() const;
    std::array<QString, 2> pillTexts() const;
    void onTapPeg(int peg);
    void onUndo();
    void refreshUndo();
    void paintPeg(QPainter& painter, int peg) const;
    // The columns of the pegs whose disk or look is moving now.
    QRegion movingPegs() const;

    QString movesLabel_;
    QString optimalLabel_;
    std::unique_ptr<TowerOfHanoiEngine> engine_;
    void settleMotion();
    void animateSelection();

    std::optional<int> selected_;
    std::optional<int> cursor_;
    CartoonPillButton* undo_ = nullptr;
    std::array<AnimatedDouble, TowerOfHanoiEngine::pegCount> lift_ { AnimatedDouble(0, 140, curves::easeOut),
        AnimatedDouble(0, 140, curves::easeOut), AnimatedDouble(0, 140, curves::easeOut) };
    std::array<AnimatedDouble, TowerOfHanoiEngine::pegCount> selection_ { AnimatedDouble(0, 140, curves::easeOut),
        AnimatedDouble(0, 140, curves::easeOut), AnimatedDouble(0, 140, curves::easeOut) };
    AnimationDriver driver_;
    MovingArea moved_;
};

} // namespace tavlorin
