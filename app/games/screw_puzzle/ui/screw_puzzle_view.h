// The screw puzzle playing view: a plates chip, the board with its plates and holes, and an undo pill;
// and its icon. Keys play too: the arrows or WASD bring a cursor onto the holes, Space or Enter taps the hole
// under it (picks its bolt up, or puts the picked bolt in).
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/moving_area.h"
#include "games/screw_puzzle/logic/screw_puzzle_engine.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <vector>

namespace tavlorin {

class CartoonPillButton;

class ScrewPuzzleIcon : public GameIconTile {
public:
    explicit ScrewPuzzleIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

// The plates still on the board (and those falling, `fall` 0..1 each) in the board's inner area.
struct FallingPlate {
    ScrewPlate plate;
    double progress;
};
void paintScrewPlates(QPainter& painter, const QRectF& area, const ScrewPuzzleEngine& engine,
    const std::vector<FallingPlate>& falling);

class ScrewPuzzleView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 440, maxBoardHeight = 360;
    static constexpr int holeMs = 140, fallMs = 520;

    ScrewPuzzleView(const GameBuildContext& context, GameSessionController& session);
    ~ScrewPuzzleView() override;

    const ScrewPuzzleEngine& engine() const { return *engine_; }
    std::optional<int> selectedHole() const { return selected_; }
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    bool isAnimating() const;
    QRectF boardRect() const;
    // The board's inner area, where hole positions are fractions of.
    QRectF innerArea() const;
    QPointF holeCenter(int id) const;
    // The drawn diameter of a hole now (34 with a bolt, 24 without, easing between).
    double holeDiameter(int id) const;
    QWidget* undoButton() const;
    // The hole the keyboard cursor is on, once a cursor key was pressed.
    std::optional<int> keyCursor() const { return cursor_; }
    // One frame of the holes' and plates' motion, by hand, for tests.
    void advanceFrame() { driver_.frame(); }

    // The holes.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> holes;
        for (const ScrewHole& hole : engine_->holes())
            holes.push_back(holeCenter(hole.id));
        return holes;
    }
    std::string playState() const override
    {
        std::vector<std::pair<int, bool>> bolts;
        for (const ScrewHole& hole : engine_->holes())
            bolts.emplace_back(hole.id, hole.hasBolt);
        return stateText(bolts, engine_->moves(), selected_);
    }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A move repaints the holes and plates it changed itself.
    void repaintAfterMove() override { }

private:
    struct Falling {
        ScrewPlate plate;
        Tween fall { fallMs };
    };
    QString chipText() const;
    QRectF chipRect() const;
    QRect chipArea() const;
    // The pixels a hole covers at its largest, bolt and shadow included.
    QRect holeArea(int id) const;
    // The holes that grow or shrink and the plates that fall, where they are drawn now.
    QRegion animatedArea() const;
    void onTapHole(int id);
    // The holes stand in rows of equal length, numbered row by row.
    int holeColumns() const;
    QRectF cursorRect(int id) const;
    void onUndo();
    void syncHoles(bool animate);
    void paintHole(QPainter& painter, const ScrewHole& hole, double ratio) const;

    QString platesLabel_;
    std::unique_ptr<ScrewPuzzleEngine> engine_;
    std::optional<int> selected_;
    std::optional<int> cursor_;
    std::vector<AnimatedDouble> holeSizes_;
    std::vector<Falling> falling_;
    CartoonPillButton* undo_ = nullptr;
    AnimationDriver driver_;
    StillArea still_;
    MovingArea moved_;
    PlainScale plainScale_;
};

} // namespace tavlorin
