// Three-seat run fast against two computer players.
#include "games/run_fast/logic/run_fast_engine.h"

namespace tavlorin {

// The generator is seeded before `reset`, so the first deal already comes from the seed.
RunFastEngine::RunFastEngine(std::uint64_t seed)
    : random_(seed)
{
    reset();
}

std::vector<DdzCard> RunFastEngine::deck()
{
    // Each added card takes the current deck size as its id, so ids keep counting on from those of
    // the base deck.
    std::vector<DdzCard> cards = buildClimbingDeck(3, 13, false);
    for (int suit = 0; suit < 3; ++suit)
        cards.push_back({ int(cards.size()), 14, suit });
    cards.push_back({ int(cards.size()), 15, 0 });
    return cards;
}

void RunFastEngine::reset()
{
    std::vector<DdzCard> cards = deck();
    random_.shuffle(cards);
    std::vector<std::vector<DdzCard>> hands;
    int first = 0;
    for (int seat = 0; seat < seats; ++seat) {
        // Each of the three seats takes a consecutive run of 16 cards from the shuffled deck.
        hands.emplace_back(cards.begin() + seat * 16, cards.begin() + (seat + 1) * 16);
        sortNatural(hands.back());
        // The seat holding rank 3 of suit 0 leads the round.
        for (const DdzCard& card : hands.back())
            if (card.rank == 3 && card.suit == 0)
                first = seat;
    }
    round_.deal(std::move(hands), first);
    humanScore_ = 0;
    settled_ = false;
    // When a computer seat leads, it plays here, before control returns to the player.
    runAiTurns();
}

bool RunFastEngine::playHuman(const std::set<int>& selectedIds)
{
    if (round_.isOver() || round_.currentSeat() != human)
        return false;
    const DdzCombo combo = evaluateCombo(round_.pick(human, selectedIds));
    if (!combo.canBeat(comboToBeat()))
        return false;
    // Each play the player makes scores 30 per card in the combination; for example, a pair adds
    // 60.
    humanScore_ += 30 * combo.length;
    round_.play(human, combo);
    // Settling before the computer seats act records the bonus as soon as the player's hand is
    // empty.
    settle();
    runAiTurns();
    return true;
}

bool RunFastEngine::humanCanPass() const { return round_.facesPlay(human) && !findHintForHuman(); }

bool RunFastEngine::passHuman()
{
    if (!humanCanPass())
        return false;
    round_.pass(human);
    runAiTurns();
    return true;
}

std::optional<std::vector<DdzCard>> RunFastEngine::findHintForHuman() const
{
    if (round_.isOver() || round_.currentSeat() != human)
        return std::nullopt;
    if (auto play = findPlay(round_.hand(human), comboToBeat()))
        return play->cards;
    return std::nullopt;
}

std::optional<DdzCombo> RunFastEngine::findPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat)
{
    // A three with a spare card on the table is answered as dou dizhu answers it, so no seat passes holding one.
    return findClimbingPlay(hand, toBeat, ClimbingLead::pairFirst);
}

void RunFastEngine::runAiTurns()
{
    // All computer turns up to the player's next turn use the same search as the player's hint.
    round_.runComputerSeats(human, 24, [this](int seat) { return findPlay(round_.hand(seat), comboToBeat()); });
    settle();
}

void RunFastEngine::settle()
{
    // `settled_` makes the end bonus count once, however many calls reach here after the round is
    // over.
    if (settled_ || !round_.isOver())
        return;
    settled_ = true;
    if (round_.winnerSeat() == human)
        humanScore_ += 40 * int(round_.hand(1).size() + round_.hand(2).size()) + 250;
}

} // namespace tavlorin
