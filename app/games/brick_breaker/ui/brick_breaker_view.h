// The brick breaker playing view: the lives chip over a field with its own rounded edge, stepped by the frame
// loop; the paddle follows a press or drag over the field, or Left/Right (A/D).
#pragma once

#include "games/brick_breaker/logic/brick_breaker_engine.h"
#include "games/common/ui/arcade_game_view.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class BrickBreakerView : public ArcadeGameView {
public:
    static constexpr double keyStep = 24;

    BrickBreakerView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    const BrickBreakerEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QString livesText() const;

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString livesLabel_;
    std::unique_ptr<BrickBreakerEngine> engine_;
    bool dragging_ = false;
};

// The field at `drawn` size, origin at its top-left.
void paintBrickBreakerField(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, bool dark);

GameModulePtr makeBrickBreakerModule(std::string_view gameId);

} // namespace tavlorin
