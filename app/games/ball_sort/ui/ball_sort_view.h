// The ball sort playing view: glass tubes of shaded balls, the top ball of a lifted tube shown above it,
// and an undo pill; and its icon.
#pragma once

#include "games/ball_sort/logic/ball_sort_engine.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/sort_tubes_view.h"

#include <memory>

namespace tavlorin {

class BallSortIcon : public GameIconTile {
public:
    explicit BallSortIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

class BallSortView : public SortTubesView {
public:
    static constexpr double ballBox = 28;

    BallSortView(const GameBuildContext& context, GameSessionController& session);
    ~BallSortView() override;

    const BallSortEngine& engine() const { return *engine_; }
    // The centre of the ball at `slot` of a tube (0 the lowest); the lifted top ball sits above the glass.
    QPointF ballCenter(int tube, int slot) const;

protected:
    const games::SortTubeBoard& board() const override { return engine_->board(); }
    void buildFreshEngine() override;
    std::optional<nlohmann::json> restoreEngine(const nlohmann::json& save) override;
    bool moveOnto(int from, int to) override { return engine_->moveBall(from, to); }
    bool undoMove() override { return engine_->undo(); }
    qint64 currentScore() const override { return engine_->calculateScore(); }
    nlohmann::json saveState() const override;
    void paintTube(QPainter& painter, int index, const QRectF& column) const override;

private:
    std::unique_ptr<BallSortEngine> engine_;
};

} // namespace tavlorin
