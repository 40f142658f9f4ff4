// The water sort playing view: a moves chip, glass tubes whose liquid drains and fills as it is poured,
// and an undo pill; and its icon.
#pragma once

#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/sort_tubes_view.h"
#include "games/water_sort/logic/water_sort_engine.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <vector>

namespace tavlorin {

class WaterSortIcon : public GameIconTile {
public:
    explicit WaterSortIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

class WaterSortView : public SortTubesView {
public:
    static constexpr int slotMs = 160, liftMs = 150;

    WaterSortView(const GameBuildContext& context, GameSessionController& session);
    ~WaterSortView() override;

    const WaterSortEngine& engine() const { return *engine_; }
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    bool isAnimating() const;
    // How full a slot of a tube is drawn now, 0..1 (layer 0 at the bottom).
    double slotFill(int tube, int slot) const;
    // How far a tube is drawn above its place now, 0..14.
    double tubeLift(int tube) const;

protected:
    const games::SortTubeBoard& board() const override { return engine_->board(); }
    void buildFreshEngine() override;
    std::optional<nlohmann::json> restoreEngine(const nlohmann::json& save) override;
    bool moveOnto(int from, int to) override { return engine_->pour(from, to) > 0; }
    bool undoMove() override { return engine_->undo(); }
    qint64 currentScore() const override { return engine_->calculateScore(); }
    nlohmann::json saveState() const override;
    double headerHeight() const override;
    void paintHeader(QPainter& painter, const QRectF& area) const override;
    void paintTube(QPainter& painter, int index, const QRectF& column) const override;
    void paintAboveTubes(QPainter& painter) const override;
    void boardChanged(bool animate, std::optional<std::pair<int, int>> move) override;
    void selectionChanged() override;

private:
    struct Slot {
        AnimatedDouble fill { 0, slotMs };
        // Kept while the slot drains, so the leaving layer keeps its colour.
        int color = 0;
    };
    struct Pour {
        int from;
        int to;
        int color;
        Tween stream { slotMs };
    };
    QString chipText() const;

    QString movesLabel_;
    std::unique_ptr<WaterSortEngine> engine_;
    std::vector<Slot> slots_;
    std::vector<AnimatedDouble> lifts_;
    std::optional<Pour> pour_;
    AnimationDriver driver_;
};

} // namespace tavlorin
