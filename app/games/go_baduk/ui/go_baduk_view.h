// The go playing view: the two capture chips above a 9 × 9 board of shaded stones. The player's stone grows
// in while what it takes fades out, then the computer's answer does the same.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/common/ui/move_animation.h"
#include "games/go_baduk/logic/go_baduk_engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tavlorin {

class GoBadukView : public GuardedResetGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 440;
    // Each side's stone grows in over this, and the stones it takes fade out meanwhile.
    static constexpr int stoneMs = 120;

    GoBadukView(const GameBuildContext& context, GameSessionController& session);
    ~GoBadukView() override;

    const GoBadukEngine& engine() const { return *engine_; }
    // The cell of a point, in view coordinates.
    QRectF cellRect(int row, int col) const;
    // Whether the last turn is still being shown; no input counts meanwhile.
    bool isAnimating() const { return animation_.isRunning(); }

    // The board's points.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> points;
        for (int row = 0; row < GoBadukEngine::size; ++row)
            for (int col = 0; col < GoBadukEngine::size; ++col)
                points.push_back(cellRect(row, col).center());
        return points;
    }
    std::string playState() const override { return engine_->toJson().dump(); }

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
    void onTurnShown();

    QString youLabel_;
    QString aiLabel_;
    std::unique_ptr<GoBadukEngine> engine_;
    MoveAnimation animation_;
    std::optional<games::GridCell> cursor_;
};

GameModulePtr makeGoBadukModule(std::string_view gameId);

} // namespace tavlorin
