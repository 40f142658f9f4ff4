// The dou dizhu table: the two computer seats with the bottom cards between them, the bidding or the
// combination on the table, and the player's seat with the fanned hand.
#pragma once

#include "games/common/ui/climbing_card_view.h"
#include "games/dou_dizhu/logic/dou_dizhu_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class DouDizhuView : public ClimbingCardView {
public:
    DouDizhuView(const GameBuildContext& context, GameSessionController& session);
    ~DouDizhuView() override;

    const DouDizhuEngine& engine() const { return *engine_; }
    void callLandlord(bool playerCalls);

protected:
    // The game counts as touched as soon as the landlord has been called.
    bool isTouched() const override { return engine_->phase() != DdzPhase::bidding; }
    void resetGame() override;

    // Returns the player's hand by value, in the engine's sorted order.
    std::vector<DdzCard> playerHand() const override { return engine_->hand(DouDizhuEngine::human); }
    std::vector<PlayerSeat> topSeats() const override;
    std::optional<PlayerSeat> playerSeat() const override;
    QWidget* makeTopMiddle() override;
    QWidget* makeCentre() override;
    QString ownPartsKey() const override;
    std::optional<std::vector<DdzCard>> tableCards() const override;
    QString tableCaption() const override;
    QString instruction() const override;
    // The play buttons appear only while cards are being played, and Pass appears only when
    // another seat's combination is on the table.
    bool buttonsShown() const override { return engine_->phase() == DdzPhase::playing; }
    bool passShown() const override { return engine_->humanMayPass(); }
    bool selectionPlays(const std::vector<DdzCard>& selected) const override;
    // Both commits forward to the engine, whose false return means the move was refused and
    // nothing changed.
    bool commitPlay(const std::set<int>& ids) override { return engine_->playHumanCards(ids); }
    bool commitPass() override { return engine_->passHuman(); }
    std::optional<std::vector<DdzCard>> hint() const override { return engine_->findHintForHuman(); }
    QString refusal(const std::vector<DdzCard>& selected, const std::optional<std::vector<DdzCard>>& hint) const override;
    std::optional<QString> hintMessage(const std::optional<std::vector<DdzCard>>& hint) const override;
    qint64 score() const override { return engine_->humanScore(); }
    std::optional<MoveOutcome> outcome() const override;

    void keyPressEvent(QKeyEvent* event) override;

private:
    PlayerSeat seat(int index, const QString& name, int faceOffset) const;

    // The view owns the engine; resetGame deals again on this same instance.
    std::unique_ptr<DouDizhuEngine> engine_;
    // The base seed for the seats' faces, the session's effective seed narrowed to int.
    int faceSeed_;
};

GameModulePtr makeDouDizhuModule(std::string_view gameId);

} // namespace tavlorin
