// The bubble shooter view: the field over a row with the next bubble and the Swap button. The pointer aims
// as it moves and fires on release; the arrows aim, Space or Enter fires and S swaps.
#pragma once

#include "core/registry/game_targets.h"
#include "games/bubble_shooter/logic/bubble_shooter_engine.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/common/ui/sphere_sprites.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class CartoonPillButton;

class BubbleShooterView : public ArcadeGameView, public GameTargets {
public:
    BubbleShooterView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    static constexpr double keyAimStep = 0.07;

    const BubbleShooterEngine& engine() const { return *engine_; }
    ArcadeField field() const;
    QWidget* swapButton() const;
    QRectF nextChipRect() const;

    // The field.
    std::vector<QPointF> playTargets() const override { return { field().board.center() }; }
    std::string playState() const override { return stateText(engine_->grid(), engine_->canShoot()); }

protected:
    void initFresh() override;
    void onFrame(double seconds) override;
    void onKeyAction(int action) override;
    void onSessionNotified() override;
    std::optional<QRegion> movingArea() const override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void shoot();
    void aimAt(QPointF screen);
    void refreshSwap();
    void repaintCells(const BubbleShooterEngine::Grid& before, bool rowsMoved);
    void repaintColors();
    QRect nextChipBox() const;
    double bottomRowHeight() const;

    QString nextLabel_;
    std::unique_ptr<BubbleShooterEngine> engine_;
    SphereSprites sprites_;
    CartoonPillButton* swap_ = nullptr;
    bool pressedOnField_ = false;
};

GameModulePtr makeBubbleShooterModule(std::string_view gameId);

} // namespace tavlorin
