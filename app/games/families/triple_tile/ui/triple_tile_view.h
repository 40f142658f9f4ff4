// The triple tile board: group and tray chips, every tile of the deal face up in rows of six, and the tray
// of seven slots below. By keys a cursor walks from tile to tile (the arrows or WASD) and Space or Enter
// takes the tile under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/triple_tile/logic/triple_tile_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class TripleTileView : public FamilyView, public GameTargets {
public:
    static constexpr int boardColumns = 6;
    // The smallest board cell, the tap's target (its tile is drawn 4 px smaller), before the rows scroll
    // instead of shrinking further: eight rows fit the narrowest window at 33 px.
    static constexpr double minimumCell = 32;

    TripleTileView(const GameBuildContext& context, GameSessionController& session, TripleTileConfig config);

    const TripleTileConfig& config() const { return config_; }
    const TripleTileEngine& engine() const { return *engine_; }
    TripleTileEngine& engine() { return *engine_; }
    // The board cell Space or Enter takes from, once a key showed the cursor.
    std::optional<int> cursor() const { return cursor_; }
    // Where the cell is drawn now, the board's scroll taken into account (it may lie outside the board's
    // visible part).
    QRectF boardCellRect(int index) const;
    QRectF traySlotRect(int slot) const;
    // The part of the board that shows cells; the rows scroll through it when even cells of `minimumCell`
    // need more height than is left above the tray.
    QRectF boardViewport() const { return layout().boardInner; }
    double scrollOffset() const { return layout().scroll; }

    // The board's tiles.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> tiles;
        for (int index = 0; index < int(engine_->board().size()); ++index)
            tiles.push_back(boardCellRect(index).center());
        return tiles;
    }
    std::string playState() const override { return stateText(engine_->board(), engine_->tray(), engine_->moves()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return tileAt(point) >= 0; }

private:
    int tileAt(QPointF point) const;
    void take(int index);
    // The tile a key moves the cursor to: the nearest one that way, in the cursor's row first for Left and
    // Right, in the nearest row for Up and Down; the cursor's own cell when none lies that way.
    int tileTowards(int from, GameDirection direction) const;
    QRect ringArea(int index) const;
    struct Layout {
        QRectF board;
        QRectF boardInner;
        double cell = 0;
        double scroll = 0; // how far the rows are scrolled up, 0 to maxScroll
        double maxScroll = 0;
        QRectF tray;
        QRectF trayInner;
    };
    Layout layout() const;
    QRectF boardCellRect(const Layout& l, int index) const;
    QRectF traySlotRect(const Layout& l, int slot) const;
    QRectF chipRect() const;
    // The scroll bar in the board's right padding, shown while the rows scroll; its thumb.
    QRectF scrollTrack(const Layout& l) const;
    QRectF scrollThumb(const Layout& l) const;
    void scrollTo(double offset);

    double scroll_ = 0;
    std::optional<double> thumbGrab_; // the thumb is dragged: the press's distance below the thumb's top

    const TripleTileConfig config_;
    std::unique_ptr<TripleTileEngine> engine_;
    std::optional<int> cursor_; // the board cell the keys take from, shown once a key moved it
    PlainScale plainScale_;
    StillArea boardStill_;
    StillArea trayStill_;
};

} // namespace tavlorin::families
