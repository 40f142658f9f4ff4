// Three-seat dou dizhu against two computer players.
#include "games/dou_dizhu/logic/dou_dizhu_engine.h"

namespace tavlorin {

DouDizhuEngine::DouDizhuEngine(std::uint64_t seed)
    : random_(seed)
{
    reset();
}

void DouDizhuEngine::reset()
{
    std::vector<DdzCard> deck = buildClimbingDeck(3, 15, true);
    random_.shuffle(deck);
    std::vector<std::vector<DdzCard>> hands;
    for (int seat = 0; seat < seats; ++seat) {
        // Seat s takes deck positions s*17 up to s*17+16, so seat 2 holds positions 34..50 and 51
        // cards are dealt in all.
        hands.emplace_back(deck.begin() + seat * 17, deck.begin() + (seat + 1) * 17);
        sortNatural(hands.back());
    }
    round_.deal(std::move(hands), human);
    // Whatever follows the 51 dealt cards becomes the bottom, held apart until a landlord is
    // named.
    bottom_.assign(deck.begin() + 51, deck.end());
    sortNatural(bottom_);
    phase_ = DdzPhase::bidding;
    // Clearing the landlord and the score puts each new deal back at the start of bidding, with
    // every seat a farmer.
    landlordSeat_ = -1;
    humanScore_ = 0;
}

int DouDizhuEngine::handStrength(const std::vector<DdzCard>& hand)
{
    int strength = 0;
    for (const DdzCard& card : hand)
        strength += card.rank >= 15 ? 3 : card.rank == 14 ? 1 : 0;
    return strength;
}

void DouDizhuEngine::callLandlord(bool playerCalls)
{
    if (phase_ != DdzPhase::bidding)
        return;
    // When the player declines, seat 2 takes the seat only with a strictly higher strength, so a
    // tie goes to seat 1.
    landlordSeat_ = playerCalls ? human : handStrength(round_.hand(2)) > handStrength(round_.hand(1)) ? 2 : 1;
    std::vector<DdzCard>& hand = round_.hand(landlordSeat_);
    // The bottom cards join the landlord's hand and it is sorted again, so the hand stays in
    // natural order.
    hand.insert(hand.end(), bottom_.begin(), bottom_.end());
    sortNatural(hand);
    round_.setCurrentSeat(landlordSeat_);
    phase_ = DdzPhase::playing;
    // With a computer landlord, its turns and any that follow run at once, so the call returns
    // with the player to act or the deal over.
    if (landlordSeat_ != human)
        runAiTurnsUntilHuman();
}

bool DouDizhuEngine::humanMayPass() const { return phase_ == DdzPhase::playing && round_.facesPlay(human); }

bool DouDizhuEngine::humanSideWon() const
{
    const int winner = round_.winnerSeat();
    if (winner < 0)
        return false;
    // As landlord the player wins only by emptying their own hand; as a farmer the player wins
    // when either seat that is not the landlord empties first.
    return landlordSeat_ == human ? winner == human : winner != landlordSeat_;
}

bool DouDizhuEngine::playHumanCards(const std::set<int>& selectedIds)
{
    if (phase_ != DdzPhase::playing || round_.currentSeat() != human)
        return false;
    // The picked cards must beat the combination on the table, or make any legal lead when
    // comboToBeat is null; a refused play returns false and changes nothing.
    const DdzCombo combo = evaluateCombo(round_.pick(human, selectedIds));
    if (!combo.canBeat(comboToBeat()))
        return false;
    // Example: a length of 5 adds 125; a bomb or rocket adds 150 more on top of its length.
    humanScore_ += 25 * combo.length + (combo.type == DdzHandType::bomb || combo.type == DdzHandType::rocket ? 150 : 0);
    round_.play(human, combo);
    // Settling before the computer turns matters: once this play ends the deal, the phase is
    // finished and runAiTurnsUntilHuman returns at once.
    settle();
    runAiTurnsUntilHuman();
    return true;
}

bool DouDizhuEngine::passHuman()
{
    if (!humanMayPass())
        return false;
    round_.pass(human);
    runAiTurnsUntilHuman();
    return true;
}

std::optional<std::vector<DdzCard>> DouDizhuEngine::findHintForHuman() const
{
    if (phase_ != DdzPhase::playing || round_.currentSeat() != human)
        return std::nullopt;
    if (auto play = findLegalPlay(round_.hand(human), comboToBeat()))
        return play->cards;
    return std::nullopt;
}

void DouDizhuEngine::runAiTurnsUntilHuman()
{
    if (phase_ != DdzPhase::playing)
        return;
    // Each computer seat answers what is on the table with findLegalPlay, and no play from it
    // means a pass.
    round_.runComputerSeats(human, 20, [this](int seat) { return findLegalPlay(round_.hand(seat), comboToBeat()); });
    settle();
}

void DouDizhuEngine::settle()
{
    // The phase moves to finished here, so the 500 bonus is paid only once per deal.
    if (phase_ != DdzPhase::playing || !round_.isOver())
        return;
    phase_ = DdzPhase::finished;
    if (humanSideWon())
        humanScore_ += 500;
}

std::optional<DdzCombo> DouDizhuEngine::findLegalPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat)
{
    return findClimbingPlay(hand, toBeat, ClimbingLead::tripleFirst);
}

} // namespace tavlorin
