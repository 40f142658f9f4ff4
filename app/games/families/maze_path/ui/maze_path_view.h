// The maze path board: a moves chip over a square framed maze (fogged around the player when the entry
// says so) and a direction pad; the arrows and W, A, S, D walk too.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/maze_path/logic/maze_path_engine.h"

#include <memory>

namespace tavlorin {
class CartoonDPad3D;
}

namespace tavlorin::families {

class MazePathView : public FamilyView, public GameTargets {
public:
    MazePathView(const GameBuildContext& context, GameSessionController& session, MazePathConfig config);

    const MazePathConfig& config() const { return config_; }
    const MazePathEngine& engine() const { return *engine_; }
    MazePathEngine& engine() { return *engine_; }
    QRectF cellRect(int row, int col) const;
    CartoonDPad3D* pad() const { return pad_; }

    // The pad's four keys.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return stateText(engine_->playerRow(), engine_->playerCol(), engine_->moves()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The maze shows nothing of the focus, so gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }

private:
    void step(int dRow, int dCol);
    QRectF contentRect() const;
    QRectF boardRect() const;
    QRectF chipRect() const;
    // What painting the cell again covers.
    QRect cellArea(int row, int col) const;

    const MazePathConfig config_;
    std::unique_ptr<MazePathEngine> engine_;
    CartoonDPad3D* pad_ = nullptr;
    StillArea still_;
};

} // namespace tavlorin::families
