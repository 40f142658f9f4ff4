// The dominoes playing view: the counts of the computer's hand and the boneyard, the line on a green table,
// the player's hand (the tiles that fit lift and take taps) and the draw-or-pass pill.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/painted_card_parts.h"
#include "games/dominoes/logic/dominoes_engine.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlorin {

class CartoonPillButton;

class DominoesView : public FreshEngineGameView, public GameTargets {
public:
    DominoesView(const GameBuildContext& context, GameSessionController& session);
    ~DominoesView() override;

    const DominoesEngine& engine() const { return *engine_; }
    // The texts of the two count chips.
    QStringList chipTexts() const;
    // Where the player's tile at a hand index and the line's tile at an index are drawn, in view coordinates
    // (a line tile scrolled out of the board lies outside it).
    QRectF handTileRect(int index) const;
    QRectF lineTileRect(int index) const;
    QRectF lineBoard() const;
    // The hand index the keyboard focus rests on, once a key has moved it.
    std::optional<int> focusedHandIndex();
    // The pill now shown: "Draw" while the boneyard has tiles, else "Pass".
    CartoonPillButton* actionButton() const;

    CardMotion& motion() { return motion_; }

    void tapHandTile(int index);
    void drawOrPass();

    // The player's tiles.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> tiles;
        for (int index = 0; index < int(engine_->playerHand().size()); ++index)
            tiles.push_back(handTileRect(index).center());
        return tiles;
    }
    std::string playState() const override
    {
        return stateText(engine_->playerHand().size(), engine_->line().size(), engine_->boneyard().size(), engine_->passCount());
    }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Layout {
        QRectF board;
        std::vector<QRectF> hand;
        double handBottom = 0;
    };
    Layout layout() const;
    double lineWidth() const;
    // Keeps the line's scroll inside its range.
    double clampedScroll(double scroll) const;
    void placeButtons();
    void checkEnd();
    std::vector<QRectF> chipRects() const;
    // The tiles the computer just laid start at its chip.
    void launchComputerTiles();
    void refreshButton();
    // The hand's tiles that fit as tap targets, for the keyboard focus.
    void relayout();

    QString aiLabel_, drawLabel_;
    std::unique_ptr<DominoesEngine> engine_;
    CardTapTargets targets_;
    CardMotion motion_;
    // How far the line is scrolled to the left, when it is wider than its board.
    double scroll_ = 0;
    CartoonPillButton* draw_ = nullptr;
    CartoonPillButton* pass_ = nullptr;
};

} // namespace tavlorin
