// The triple tile board: group and tray chips, every tile of the deal face up in rows of six, and the tray
// of seven slots below.
#pragma once

#include "games/families/common/ui/family_view.h"
#include "games/families/triple_tile/logic/triple_tile_engine.h"

#include <memory>

namespace tavlorin::families {

class TripleTileView : public FamilyView {
public:
    static constexpr int boardColumns = 6;

    TripleTileView(const GameBuildContext& context, GameSessionController& session, TripleTileConfig config);

    const TripleTileConfig& config() const { return config_; }
    const TripleTileEngine& engine() const { return *engine_; }
    TripleTileEngine& engine() { return *engine_; }
    QRectF boardCellRect(int index) const;
    QRectF traySlotRect(int slot) const;

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return tileAt(point) >= 0; }

private:
    int tileAt(QPointF point) const;
    struct Layout {
        QRectF board;
        QRectF boardInner;
        double cell = 0;
        QRectF tray;
        QRectF trayInner;
    };
    Layout layout() const;

    const TripleTileConfig config_;
    std::unique_ptr<TripleTileEngine> engine_;
};

} // namespace tavlorin::families
