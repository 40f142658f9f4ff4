// The Uno view: the two hand counters, the draw button beside the top card in its active-colour frame, the
// colour buttons after a wild card, and the player's hand; a played card flies to the top, drawn cards fly
// from the draw button, and the computer's plays come from its counter.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/common/ui/painted_card_view.h"
#include "games/uno/logic/uno_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class UnoView : public PaintedCardView<GuardedResetGameView>, public GameTargets {
public:
    static constexpr double cardWidth = 56, cardHeight = 82;

    UnoView(const GameBuildContext& context, GameSessionController& session);
    ~UnoView() override;

    const UnoEngine& engine() const { return *engine_; }
    QRectF handCardRect(int index);
    QRectF drawButtonRect();
    // The colour buttons while a colour is to be chosen (red, blue, green, yellow), else empty boxes.
    QRectF colorButtonRect(UnoColor color);
    void tapCard(int id);
    void tapDraw();
    void tapColor(UnoColor color);

    // The player's cards.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override
    {
        return stateText(engine_->playerHand(), engine_->topCard(), engine_->activeColor(), engine_->drawPile().size());
    }

protected:
    bool isTouched() const override;
    void resetGame() override;
    void layoutScene(CardTapTargets& targets) override;
    bool listScene(std::vector<ScenePart>& parts) override;
    bool handleShortcut(int key) override;

private:
    template <class Move> void act(Move move);

    QString you_, ai_, draw_;
    std::unique_ptr<UnoEngine> engine_;
    std::vector<QRectF> counters_, hand_;
    QRectF drawButton_, topFrame_, topCard_;
    QRectF colors_[4];
};

GameModulePtr makeUnoModule(std::string_view gameId);

} // namespace tavlorin
