// The run fast table: the two computer seats at the ends of the top row, the play on the table, the
// buttons and the player's fanned hand.
#pragma once

#include "games/common/ui/climbing_card_view.h"
#include "games/run_fast/logic/run_fast_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

// Every table decision goes to the engine; the view only maps hands, seats and outcomes onto the
// shared climbing-card table.
class RunFastView : public ClimbingCardView {
public:
    RunFastView(const GameBuildContext& context, GameSessionController& session);
    ~RunFastView() override;

    const RunFastEngine& engine() const { return *engine_; }

protected:
    // The game counts as touched once the player has played at least one card and holds fewer than
    // the 16 dealt.
    bool isTouched() const override { return engine_->hand(RunFastEngine::human).size() < 16; }
    void resetGame() override;

    std::vector<DdzCard> playerHand() const override { return engine_->hand(RunFastEngine::human); }
    std::vector<PlayerSeat> topSeats() const override;
    std::optional<std::vector<DdzCard>> tableCards() const override;
    QString instruction() const override;
    // The pass button appears only when the engine allows a pass, that is, when facing a play the
    // hand cannot beat.
    bool passShown() const override { return engine_->humanCanPass(); }
    bool selectionPlays(const std::vector<DdzCard>& selected) const override;
    bool refusedSilentlyAfterEnd(const std::vector<DdzCard>& selected) const override;
    // A committed play or pass also runs the computer seats inside the engine before this returns.
    bool commitPlay(const std::set<int>& ids) override { return engine_->playHuman(ids); }
    bool commitPass() override { return engine_->passHuman(); }
    std::optional<std::vector<DdzCard>> hint() const override { return engine_->findHintForHuman(); }
    QString refusal(const std::vector<DdzCard>& selected, const std::optional<std::vector<DdzCard>>& hint) const override;
    std::optional<QString> hintMessage(const std::optional<std::vector<DdzCard>>& hint) const override;
    qint64 score() const override { return engine_->humanScore(); }
    std::optional<MoveOutcome> outcome() const override;

private:
    std::unique_ptr<RunFastEngine> engine_;
    // Face seeds for the computer seats are offset from this session value.
    int faceSeed_;
};

GameModulePtr makeRunFastModule(std::string_view gameId);

} // namespace tavlorin
