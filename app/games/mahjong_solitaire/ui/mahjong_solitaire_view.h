// The mahjong solitaire playing view: the pyramid of tiles on a green board, tapped two at a time, and the hint
// and shuffle pills below it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/painted_card_parts.h"
#include "games/mahjong_solitaire/logic/mahjong_solitaire_engine.h"

#include <memory>
#include <optional>
#include <set>

namespace tavlorin {

class CartoonPillButton;

class MahjongSolitaireView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 520, maxBoardHeight = 400;

    MahjongSolitaireView(const GameBuildContext& context, GameSessionController& session);
    ~MahjongSolitaireView() override;

    const MahjongSolitaireEngine& engine() const { return *engine_; }
    std::optional<int> selectedId() const { return selected_; }
    const std::set<int>& hintedIds() const { return hinted_; }
    // The tile the keyboard focus rests on, once a key has moved it.
    std::optional<int> focusedTileId();
    // Where a tile is drawn (removed ones included), in view coordinates.
    QRectF tileRect(int id) const;
    // The top-most tile left under a point, or none.
    std::optional<int> tileAt(QPointF point) const;
    QWidget* hintButton() const;
    QWidget* shuffleButton() const;

    void tapTile(int id);

    // The tiles still on the table.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> tiles;
        for (const MahjongTile& tile : engine_->tiles())
            tiles.push_back(tileRect(tile.id).center());
        return tiles;
    }
    std::string playState() const override { return stateText(engine_->tiles(), selected_); }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF boardRect() const;
    // The tiles left in drawing order: layer, then row, then column.
    std::vector<int> drawOrder() const;
    // The tiles left as tap targets, top-most last, for the keyboard focus.
    void relayout();
    void onHint();
    void onShuffle();
    void paintTile(QPainter& painter, const MahjongTile& tile) const;

    std::unique_ptr<MahjongSolitaireEngine> engine_;
    std::optional<int> selected_;
    std::set<int> hinted_;
    CardTapTargets targets_;
    CartoonPillButton* hint_ = nullptr;
    CartoonPillButton* shuffle_ = nullptr;
};

} // namespace tavlorin
