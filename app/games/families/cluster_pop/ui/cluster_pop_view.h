// The cluster pop board: goal and moves chips over a framed grid of symbol tiles; a tap pops a group, as
// does Space or Enter on the cell the arrows or WASD moved the cursor to.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"
#include "games/families/common/ui/family_view.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class ClusterPopView : public FamilyView, public GameTargets {
public:
    ClusterPopView(const GameBuildContext& context, GameSessionController& session, ClusterPopConfig config);

    const ClusterPopConfig& config() const { return config_; }
    const ClusterPopEngine& engine() const { return *engine_; }
    ClusterPopEngine& engine() { return *engine_; }
    // The cell Space or Enter pops, once a key showed the cursor.
    std::optional<games::GridCell> cursor() const { return cursor_; }
    // The cell's box in view coordinates (before its 2 px inset).
    QRectF cellRect(int row, int col) const;
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    bool isAnimating() const;

    // The grid's cells.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cells;
        for (int row = 0; row < int(engine_->grid().size()); ++row)
            for (int col = 0; col < int(engine_->grid()[std::size_t(row)].size()); ++col)
                cells.push_back(cellRect(row, col).center());
        return cells;
    }
    std::string playState() const override { return stateText(engine_->grid(), engine_->moves()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return tileAt(point).has_value(); }

private:
    std::optional<ClusterPopEngine::Cell> tileAt(QPointF point) const;
    void pop(int row, int col);
    // What the cursor's ring covers about the cell.
    QRect ringArea(int row, int col) const;
    // The row of chips over the board, and every pixel its picture may touch.
    QRectF chipRowRect() const;
    QRect chipRowArea() const;
    QRectF boardRect() const;
    QRectF gridRect() const;
    QRectF cellRect(const QRectF& grid, int row, int col) const;
    // What a tile in `cell` may cover while it turns over.
    static QRect turnArea(const QRectF& cell);
    // The name of a value's look (-1 is an empty cell) for tiles of `cell`'s size.
    const QString& lookOf(int value, QSizeF cell) const;

    const ClusterPopConfig config_;
    std::optional<games::GridCell> cursor_; // shown once a key moved it
    // Flips in what changed since the board was last drawn.
    void startFlips();
    void paintTile(QPainter& painter, const QRectF& cell, int value, double t, double ratio) const;

    std::unique_ptr<ClusterPopEngine> engine_;
    // Per cell: what it showed before its last change, and when that change began.
    struct Flip {
        int from = -1;
        qint64 startMs = 0;
    };
    std::vector<std::vector<int>> shown_;
    std::vector<std::vector<Flip>> flips_;
    std::vector<std::vector<bool>> flipping_; // at the last frame the driver painted
    AnimationDriver driver_;
    StillArea still_;
    mutable std::vector<QString> looks_; // by value + 1
    mutable QSizeF lookCell_;
    mutable bool lookDark_ = false;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
