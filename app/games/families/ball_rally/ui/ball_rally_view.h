// The ball rally court: the match line over an upright court with the computer's paddle at the top and the
// player's at the bottom; a press or a drag on the court moves the player's paddle there, and so do the left and
// right arrows (or A and D) while held.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/held_keys.h"
#include "games/common/ui/moving_area.h"
#include "games/families/ball_rally/logic/ball_rally_engine.h"
#include "games/families/common/ui/family_arena.h"
#include "games/families/common/ui/family_view.h"

#include <memory>

namespace tavlorin::families {

class BallRallyView : public FamilyView, public GameTargets {
public:
    BallRallyView(const GameBuildContext& context, GameSessionController& session, BallRallyConfig config);

    const BallRallyConfig& config() const { return config_; }
    const BallRallyEngine& engine() const { return *engine_; }
    BallRallyEngine& engine() { return *engine_; }
    QRectF courtRect() const;
    // Where court position (x, y) is on the screen.
    QPointF pointOf(double x, double y) const;
    QString hudText() const;

    // Court units a second the paddle moves while a key is held: quicker than the computer's paddle, as a
    // hand on the mouse is.
    static constexpr double keySpeed = 340;

    // The court either side of the player's paddle.
    std::vector<QPointF> playTargets() const override
    {
        const QRectF court = courtRect();
        return { QPointF(court.left() + court.width() / 4, court.bottom() - 10),
            QPointF(court.right() - court.width() / 4, court.bottom() - 10) };
    }
    std::string playState() const override
    {
        return stateText(engine_->playerX(), engine_->ballX(), engine_->ballY(), engine_->playerPoints());
    }

protected:
    bool engineShowsProgress() const override { return engine_->score() > 0 || engine_->aiPoints() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return courtRect().contains(point); }

private:
    QRectF contentRect() const;
    QRectF hudRect() const;
    // The paddles and the ball where they stand now: a tick repaints them there and where they were.
    QRegion movingArea() const;
    void follow(QPointF point);
    void tick();

    const BallRallyConfig config_;
    std::unique_ptr<BallRallyEngine> engine_;
    CachedBackdrop backdrop_;
    CachedBackdrop hud_;
    MovingArea moved_;
    QString shownHud_;
    HeldKeys held_ { false };
};

} // namespace tavlorin::families
