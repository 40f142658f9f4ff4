// The launch brick board: power and goal chips over a framed grid of bricks with a launch button under
// every column; Left and Right (or A and D) move a cursor along the buttons and Space or Enter launches.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/launch_brick/logic/launch_brick_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class LaunchBrickView : public FamilyView, public GameTargets {
public:
    LaunchBrickView(const GameBuildContext& context, GameSessionController& session, LaunchBrickConfig config);

    const LaunchBrickConfig& config() const { return config_; }
    const LaunchBrickEngine& engine() const { return *engine_; }
    LaunchBrickEngine& engine() { return *engine_; }
    // The column (in row 0) Space or Enter launches up, once a key showed the cursor.
    std::optional<games::GridCell> cursor() const { return cursor_; }
    QRectF cellRect(int row, int col) const;
    QRectF launchButtonRect(int col) const;

    // The launch buttons under the columns.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> buttons;
        for (int col = 0; col < config_.cols; ++col)
            buttons.push_back(launchButtonRect(col).center());
        return buttons;
    }
    std::string playState() const override { return stateText(engine_->hpGrid(), engine_->shots()); }

protected:
    bool engineShowsProgress() const override { return engine_->shots() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return buttonAt(point) >= 0; }

private:
    int buttonAt(QPointF point) const;
    void launch(int col);
    QRect ringArea(int col) const;
    QRectF contentRect() const;
    QRectF boardRect() const;

    const LaunchBrickConfig config_;
    std::unique_ptr<LaunchBrickEngine> engine_;
    std::optional<games::GridCell> cursor_; // row 0; shown once a key moved it
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
