// The brick breaker playing view: the lives chip over a field with its own rounded edge, stepped by the frame
// loop; the paddle follows a press or drag over the field, or Left/Right (A/D); Space or Enter launches the
// ball of a game that waits for the player.
#pragma once

#include "core/registry/game_targets.h"
#include "games/brick_breaker/logic/brick_breaker_engine.h"
#include "games/common/ui/arcade_game_view.h"
#include "shared/rendering/cartoon_style.h"

#include <memory>
#include <optional>
#include <vector>
#include <string_view>

namespace tavlorin {

class BrickBreakerView : public ArcadeGameView, public GameTargets {
public:
    static constexpr double keyStep = 24;

    BrickBreakerView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const BrickBreakerEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString livesText() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->paddleX, engine_->ballX, engine_->ballY); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The pixels a brick's picture covers, in the view.
    static QRect brickArea(const ArcadeField& f, const BrickItem& brick);

    QString livesLabel_;
    std::unique_ptr<BrickBreakerEngine> engine_;
    bool dragging_ = false;
    CachedBackdrop backdrop_;
    // The bricks and the lives last drawn.
    std::vector<BrickItem> shownBricks_;
    quint64 shownKey_ = 0;
    QString shownLives_;
};

// The field at `drawn` size, origin at its top-left: the backdrop and the bricks (which change only when one
// is hit), then the paddle and the ball.
void paintBrickBreakerField(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, bool dark);
void paintBrickBreakerBackdrop(QPainter& painter, QSizeF drawn);
// The bricks, or only those that reach into `within`.
void paintBrickBreakerBricks(
    QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, const std::optional<QRegion>& within = std::nullopt);
void paintBrickBreakerActors(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, bool dark);
// What the bricks' picture depends on besides the size: every brick's place and colour.
quint64 brickBreakerBricksKey(const BrickBreakerEngine& engine);

GameModulePtr makeBrickBreakerModule(std::string_view gameId);

} // namespace tavlorin
