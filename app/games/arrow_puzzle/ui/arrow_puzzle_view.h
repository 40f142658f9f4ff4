// The arrow puzzle playing view: the mistakes chip on expert, the board of arrows and the hint button; and
// its icon. Keys play too: the arrows or WASD bring a cursor onto the board, Space or Enter taps the arrow
// under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/arrow_puzzle/logic/arrow_puzzle_engine.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/moving_area.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "shared/widgets/animation_driver.h"

#include <memory>

namespace tavlorin {

class CartoonPillButton;

class ArrowPuzzleIcon : public MaterialIconTile {
public:
    explicit ArrowPuzzleIcon(int size = 44, QWidget* parent = nullptr);
};

// The block colour of an arrow pointing `direction`.
QColor arrowColor(games::Direction direction);

class ArrowPuzzleView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420, cellGap = 6;
    // How long a cleared arrow takes to fly off the board.
    static constexpr int flightMs = 320;

    ArrowPuzzleView(const GameBuildContext& context, GameSessionController& session);
    ~ArrowPuzzleView() override;

    const ArrowPuzzleEngine& engine() const { return *engine_; }
    std::optional<games::GridCell> errorCell() const { return errorCell_; }
    std::optional<games::GridCell> hintCell() const { return hintCell_; }
    QRectF boardRect() const;
    SquareGrid grid() const;
    QWidget* hintButton() const;
    // The cell the keyboard cursor is on, once a cursor key was pressed.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }
    // Tests drive the flights on their own clock.
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    // One frame of the flights, by hand, for tests.
    void advanceFrame() { driver_.frame(); }
    bool isAnimating() const;

    // The board's cells.
    std::vector<QPointF> playTargets() const override
    {
        return grid().cellCentres();
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;
    std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json& save) override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool showsMistakes() const { return session().difficulty() == GameDifficulty::expert; }
    QString mistakesText() const;
    double chipHeight() const;
    void onTapCell(int row, int col);
    void onHint();

    QString mistakesLabel_;
    std::unique_ptr<ArrowPuzzleEngine> engine_;
    std::optional<games::GridCell> errorCell_;
    std::optional<games::GridCell> hintCell_;
    std::optional<games::GridCell> cursor_;
    CartoonPillButton* hint_ = nullptr;
    // Cleared arrows on their way off the board.
    struct Flight {
        games::GridCell cell;
        games::Direction direction;
        Tween tween { flightMs };
    };
    std::vector<Flight> flights_;
    QRegion flightLanes() const;

    AnimationDriver driver_;
    MovingArea moved_;
};

} // namespace tavlorin
