// The Texas hold'em view: the chip badges, the computer's seat, the board, the player's seat and the
// betting buttons on a green table; dealt cards fly in from the deck in the middle.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/common/ui/painted_card_view.h"
#include "games/texas_holdem/logic/texas_holdem_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

// The name of a hand category (0 high card .. 8 straight flush), English or Chinese.
QString pokerHandName(int category, bool chinese);

class TexasHoldemView : public PaintedCardView<GuardedResetGameView>, public GameTargets {
public:
    static constexpr double cardWidth = 50, cardHeight = 72;
    enum class Button { fold, check, raise, next };

    TexasHoldemView(const GameBuildContext& context, GameSessionController& session);
    ~TexasHoldemView() override;

    const TexasHoldemEngine& engine() const { return *engine_; }
    // Where a button is, or an empty box when it is not shown.
    QRectF buttonRect(Button button);
    // Where the player's card `index` (0 or 1) is dealt.
    QRectF playerCardRect(int index);
    void press(Button button);

    // The betting buttons, folding last.
    std::vector<QPointF> playTargets() const override
    {
        // The boxes come from the table's layout, which is made on demand.
        auto& view = const_cast<TexasHoldemView&>(*this);
        return { view.buttonRect(Button::check).center(), view.buttonRect(Button::raise).center(),
            view.buttonRect(Button::next).center(), view.buttonRect(Button::fold).center() };
    }
    std::string playState() const override
    {
        return stateText(engine_->street(), engine_->pot(), engine_->playerChips(), engine_->board().size());
    }

protected:
    bool isTouched() const override;
    void resetGame() override;
    void layoutScene(CardTapTargets& targets) override;
    bool listScene(std::vector<ScenePart>& parts) override;
    bool handleShortcut(int key) override;

private:
    bool showsNext() const;
    QString buttonLabel(Button button) const;
    void launchNewCards(std::size_t boardBefore, bool newHand);

    QString ai_, pot_, chips_, you_, fold_, check_, raise_, next_;
    bool chinese_;
    std::unique_ptr<TexasHoldemEngine> engine_;
    std::vector<QRectF> badges_, buttons_;
    std::vector<Button> shownButtons_;
    QRectF aiLabel_, playerLabel_, deck_;
    QRectF aiCards_[2], playerCards_[2], board_[5];
};

GameModulePtr makeTexasHoldemModule(std::string_view gameId);

} // namespace tavlorin
