// The big two table: the three computer seats side by side at the top, the set on the table, the buttons
// and the player's fanned hand, highest card first. Messages stay until the next action replaces them.
#pragma once

#include "games/big_two/logic/big_two_engine.h"
#include "games/common/ui/climbing_card_view.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class BigTwoView : public ClimbingCardView {
public:
    BigTwoView(const GameBuildContext& context, GameSessionController& session);
    ~BigTwoView() override;

    const BigTwoEngine& engine() const { return *engine_; }

protected:
    bool isTouched() const override { return engine_->hand(BigTwoEngine::human).size() < 13; }
    void resetGame() override;

    std::vector<DdzCard> playerHand() const override { return engine_->hand(BigTwoEngine::human); }
    std::vector<PlayerSeat> topSeats() const override;
    std::optional<std::vector<DdzCard>> tableCards() const override;
    QString instruction() const override;
    bool passShown() const override { return engine_->humanMayPass(); }
    bool selectionPlays(const std::vector<DdzCard>& selected) const override;
    bool commitPlay(const std::set<int>& ids) override { return engine_->playHuman(ids); }
    bool commitPass() override { return engine_->passHuman(); }
    std::optional<std::vector<DdzCard>> hint() const override { return engine_->findHintForHuman(); }
    QString refusal(const std::vector<DdzCard>& selected, const std::optional<std::vector<DdzCard>>& hint) const override;
    std::optional<QString> hintMessage(const std::optional<std::vector<DdzCard>>& hint) const override;
    int feedbackMs() const override { return 0; }
    qint64 score() const override { return engine_->humanScore(); }
    std::optional<MoveOutcome> outcome() const override;

private:
    std::unique_ptr<BigTwoEngine> engine_;
    int faceSeed_;
};

GameModulePtr makeBigTwoModule(std::string_view gameId);

} // namespace tavlorin
