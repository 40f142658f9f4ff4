// The go playing view: the two capture chips above a 9 × 9 board of shaded stones; new stones grow in and
// captured ones shrink away.
#pragma once

#include "games/common/logic/grid.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/go_baduk/logic/go_baduk_engine.h"
#include "shared/widgets/animation_driver.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class GoBadukView : public GuardedResetGameView {
public:
    static constexpr double maxBoardSide = 440;
    static constexpr int stoneMs = 260;

    GoBadukView(const GameBuildContext& context, GameSessionController& session);
    ~GoBadukView() override;

    const GoBadukEngine& engine() const { return *engine_; }
    // The cell of a point, in view coordinates.
    QRectF cellRect(int row, int col) const;
    void setClock(const Clock& clock) { driver_.setClock(clock); }

protected:
    bool isTouched() const override;
    void resetGame() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<QRectF> chipRects() const;
    QRectF boardRect() const;
    void tapPoint(int row, int col);

    QString youLabel_;
    QString aiLabel_;
    std::unique_ptr<GoBadukEngine> engine_;
    // The board before the last move, so its placed and captured stones can be told apart while they animate.
    std::array<int, GoBadukEngine::size * GoBadukEngine::size> before_ {};
    Tween change_ { stoneMs };
    AnimationDriver driver_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeGoBadukModule(std::string_view gameId);

} // namespace tavlorin
