// The fruit merge playing view: the "next" pill and the jar, stepped by the frame loop, aimed by drags and
// keys and dropped on release, tap, Space, Enter or Down.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/frame_loop.h"
#include "games/fruit_merge/logic/fruit_merge_engine.h"
#include "games/fruit_merge/ui/fruit_merge_painter.h"
#include "shared/rendering/cartoon_style.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace tavlorin {

class FruitMergeView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double aimStep = 18;

    FruitMergeView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});
    ~FruitMergeView() override;

    const FruitMergeEngine& engine() const { return *engine_; }
    FrameLoop& frameLoop() { return *loop_; }
    FruitMergeLayout viewLayout() const;
    // The colour the jar's outline, aim guide and calm danger line are drawn in.
    QColor outlineColor() const { return outline_; }

    // The jar, where a press drops the fruit.
    std::vector<QPointF> playTargets() const override { return { viewLayout().jar.center() }; }
    std::string playState() const override
    {
        return stateText(engine_->bodies().size(), engine_->currentTier(), engine_->cooldown());
    }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What a paint draws that can change between two paints: a frame repaints only where it differs from
    // what the last paint drew.
    struct Scene {
        QSize size;
        std::vector<std::tuple<int, double, double>> fruits; // tier, x, y
        std::optional<FruitAim> aim;
        QRgb danger = 0;
        int next = 0;
    };
    Scene scene() const;
    // Repaints what moved since the last paint, and takes the aim the view shows from the engine.
    void repaintChanged();
    void onFrame(double seconds);
    bool jarMoves() const;
    void aimAt(QPointF position);
    void aimMoved();
    // Every pixel the pill may touch, its shadow included.
    QRect pillArea(const FruitMergeLayout& layout) const;
    void paintPill(QPainter& painter, const FruitMergeLayout& layout) const;
    void dropFruit();
    QString pillText() const;
    QSizeF pillSize() const;

    QString nextLabel_;
    QColor outline_;
    std::unique_ptr<FruitMergeEngine> engine_;
    FruitMergePainter painter_;
    CachedBackdrop board_;
    std::unique_ptr<FrameLoop> loop_;
    bool aiming_ = false;
    // The aim shown: taken at each frame, and at each input while no frame runs, so a pointer that moves
    // between two frames costs no paint of its own.
    std::optional<FruitAim> aim_;
    std::optional<Scene> shown_;
};

} // namespace tavlorin
