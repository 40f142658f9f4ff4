// The tube sort board: a moves pill over a framed board of tubes in wrapping rows; a tap picks a tube up,
// the next pours it. By keys a cursor walks the tubes (Left and Right along them, Up and Down a row) and
// Space or Enter taps the tube under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/tube_sort/logic/tube_sort_engine.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlorin::families {

class TubeSortView : public FamilyView, public GameTargets {
public:
    TubeSortView(const GameBuildContext& context, GameSessionController& session, TubeSortConfig config);

    const TubeSortConfig& config() const { return config_; }
    const TubeSortEngine& engine() const { return *engine_; }
    TubeSortEngine& engine() { return *engine_; }
    // The tube Space or Enter taps, once a key showed the cursor.
    std::optional<int> cursor() const { return cursor_; }
    // The tube's box where it stands unselected, in view coordinates.
    QRectF tubeRect(int index) const;
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    bool isAnimating() const;

    // The tubes.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> tubes;
        for (int index = 0; index < int(engine_->tubes().size()); ++index)
            tubes.push_back(tubeRect(index).center());
        return tubes;
    }
    std::string playState() const override { return stateText(engine_->tubes(), engine_->selected()); }

protected:
    bool engineShowsProgress() const override { return engine_->moves() > 0; }
    void resetEngine() override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return tubeAt(point) >= 0; }

private:
    // Where the tubes stand and how much the whole board is scaled down to fit.
    struct Layout {
        QRectF header;
        QRectF board;
        double scale = 1;
        int perRow = 1;
        std::vector<QRectF> tubes;
    };
    Layout layout() const;
    Layout layout(const QRectF& area) const;
    int tubeAt(QPointF point) const;
    void tapTube(int index);
    // How far tube `index` is lifted, 0 (standing) to 1 (picked up), easing over 140 ms.
    double liftOf(int index) const;
    void followSelection();
    // What painting the tube again covers, lifted or not.
    QRect tubeArea(int index) const;

    const TubeSortConfig config_;
    std::unique_ptr<TubeSortEngine> engine_;
    std::optional<int> cursor_; // the tube the keys tap, shown once a key moved it
    // The tube whose lift is shown, and when the lift of each tube last changed direction.
    std::optional<int> shownSelected_;
    std::vector<qint64> liftChangedAt_;
    std::vector<bool> lifting_; // at the last frame the driver painted
    AnimationDriver driver_;
    StillArea still_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
