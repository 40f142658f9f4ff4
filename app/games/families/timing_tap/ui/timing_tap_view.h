// The timing tap board: streak, lives and goal pills over a framed panel holding the stage, the bar with
// its zone and marker, and the tap button; Space or Enter taps too.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/moving_area.h"
#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/timing_tap/logic/timing_tap_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class TimingTapView : public FamilyView, public GameTargets {
public:
    TimingTapView(const GameBuildContext& context, GameSessionController& session, TimingTapConfig config);

    const TimingTapConfig& config() const { return config_; }
    const TimingTapEngine& engine() const { return *engine_; }
    TimingTapEngine& engine() { return *engine_; }
    // The framed board that holds the stage, the bar and the button.
    QRectF boardRect() const;
    QRectF stageRect() const;
    QRectF barRect() const;
    QRectF buttonRect() const;

    // The tap button.
    std::vector<QPointF> playTargets() const override { return { buttonRect().center() }; }
    std::string playState() const override
    {
        return stateText(engine_->taps(), engine_->markerPos(), engine_->score(), engine_->lives());
    }

protected:
    bool engineShowsProgress() const override { return engine_->taps() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return buttonRect().contains(point); }

private:
    QRectF contentRect() const;
    QRectF contentRect(const QRectF& area) const;
    QRectF boardRect(const QRectF& area) const;
    // The line of pills over the board, and the pills' own box when the row is `width` wide.
    QRect pillBand() const;
    QRect pillsArea(double width) const;
    std::vector<FamilyPill> pills() const;
    // The stage's block with the starburst about it: all of the stage that the zone turns.
    QRect stageMarkArea() const;
    void trigger();
    // The zone and the marker where they stand now, in the view's coordinates; no marker on a bar too short.
    struct BarPieces {
        QRectF zone;
        std::optional<QPointF> marker;
    };
    BarPieces barPieces() const;
    // What the zone's box covers where it stands now, its depth and its sprite's half pixel with it; none
    // without a marker.
    QRect zoneArea() const;
    // Where the marker is drawn now: a frame repaints there and where it was.
    QRegion markerArea() const;
    void repaintFrame();
    void paintTapButton(QPainter& painter, bool rtl) const;

    // The pills' height, read once: their font is measured by laying out text.
    const double pillRow_ = pillRowHeight();
    const TimingTapConfig config_;
    std::unique_ptr<TimingTapEngine> engine_;
    StillPicture still_;
    CachedPillRow pills_;
    MovingArea moved_;
    // Whether the stage shows its in-zone look, as last painted.
    bool stageInZone_ = false;
};

} // namespace tavlorin::families
