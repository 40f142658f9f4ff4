// The view of an arcade game shot by a pull: a press on a table at rest starts the pull, the pointer's
// moves stretch it, and the release shoots the other way at a set strength per unit of pull. By keys, the
// arrows (or A and D) turn the aim and a held Space or Enter draws the shot back, the longer the harder; its
// release shoots. The aim is drawn as a pull would draw it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/arcade_pointer.h"

#include <functional>
#include <optional>

namespace tavlorin {

class PullShotView : public ArcadeGameView, public GameTargets {
public:
    // A press of a turning key turns the aim by this many degrees, each repeat of a held one by more.
    static constexpr double turnDegrees = 1;
    static constexpr double repeatTurnDegrees = 3;
    // A shot by keys goes at least at this share of the strongest and reaches the strongest after this
    // many seconds held.
    static constexpr double weakestShare = 0.2;
    static constexpr double fullDrawSeconds = 1.2;

    // The way the keys aim now, in radians on the table (y down), once a key brought the aim.
    std::optional<double> keyAim() const;
    // The speed a shot by keys would have if let go of now, while Space or Enter is held.
    std::optional<double> drawnSpeed() const;

    // The ball, then a point behind it away from the first aim: a stroke between them pulls a shot.
    std::vector<QPointF> playTargets() const override;

protected:
    // `strongest`: the speed of a full draw by keys, in logical units per second.
    PullShotView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing, double strength,
        double strongest);

    // Whether a pull may start now (nothing on the table moves).
    virtual bool atRest() const = 0;
    // The shot in logical units per second; true when the engine took it.
    virtual bool shootPull(double vx, double vy) = 0;
    virtual ArcadeField pullField() const = 0;
    // The ball the shot starts, and what the keys' aim first points at, in logical units.
    virtual QPointF shotFrom() const = 0;
    virtual QPointF firstAimAt() const = 0;
    // One frame of the table; the keys' draw grows before it.
    virtual void stepTable(double seconds) = 0;
    // The frame loop sleeps while the table is still, unless the keys are drawing a shot.
    void restWhenTableStill(std::function<bool()> moving);

    // The pull held now (start − current, in pixels), for the aim line: the pointer's, else the keys' aim.
    std::optional<QPointF> heldPull() const;
    void clearPull();

    void onFrame(double seconds) final;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void shoot(QPointF pull);

    double strength_;
    double strongest_;
    PullGesture pull_;
    bool keysAim_ = false; // a key brought the aim: it shows whenever the table is at rest
    std::optional<double> turned_; // the aim the keys turned since the last shot
    std::optional<double> drawSeconds_; // how long Space or Enter has been held
    int drawKey_ = 0; // the one whose release shoots
};

} // namespace tavlorin
