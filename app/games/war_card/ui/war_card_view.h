// The war view: the battle counters, the two cards turned up last with "VS" between them, and the play
// button; each battle's cards fly in from their sides.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/common/ui/painted_card_view.h"
#include "games/war_card/logic/war_card_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class WarCardView : public PaintedCardView<GuardedResetGameView>, public GameTargets {
public:
    static constexpr double cardWidth = 88, cardHeight = 124;

    WarCardView(const GameBuildContext& context, GameSessionController& session);
    ~WarCardView() override;

    const WarCardEngine& engine() const { return *engine_; }
    QRectF playButtonRect();
    void play();

    // The play button, which turns the player's top card.
    std::vector<QPointF> playTargets() const override
    {
        // The box comes from the table's layout, which is made on demand.
        return { const_cast<WarCardView&>(*this).playButtonRect().center() };
    }
    std::string playState() const override
    {
        return stateText(engine_->playerDeck().size(), engine_->playerRounds(), engine_->aiRounds(), engine_->warDepth());
    }

protected:
    bool isTouched() const override;
    void resetGame() override;
    void layoutScene(CardTapTargets& targets) override;
    void paintScene(QPainter& painter) override;
    bool handleShortcut(int key) override;

private:
    QString you_, ai_, playLabel_;
    std::unique_ptr<WarCardEngine> engine_;
    std::vector<QRectF> counters_;
    QRectF playerCard_, aiCard_, versus_, button_;
};

GameModulePtr makeWarCardModule(std::string_view gameId);

} // namespace tavlorin
