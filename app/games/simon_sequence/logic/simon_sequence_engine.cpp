// The rules of Simon sequence.
#include "games/simon_sequence/logic/simon_sequence_engine.h"

#include <algorithm>

namespace tavlorin {

// Level 0 gives 6, level 9 gives 9, level 27 and above 15; negative levels clamp to 6.
int SimonSequenceEngine::targetLengthForLevel(int level) { return std::clamp(level / 3 + 6, 6, 15); }

SimonSequenceEngine::SimonSequenceEngine(int level, std::uint64_t seed)
    : random_(seed)
    , targetLength_(targetLengthForLevel(level))
{
    reset();
}

void SimonSequenceEngine::reset()
{
    sequence_.clear();
    // Each game starts with two random pads, drawn from the generator without reseeding, so a
    // later game differs from the first.
    sequence_.push_back(random_.nextInt(padCount));
    sequence_.push_back(random_.nextInt(padCount));
    // Input restarts at the sequence's first pad with no score.
    inputIndex_ = score_ = 0;
    won_ = lost_ = false;
}

SimonSequenceEngine::Tap SimonSequenceEngine::tapPad(int pad)
{
    // Once won or lost, every tap is ignored and changes nothing.
    if (won_ || lost_)
        return Tap::ignoredOrContinues;
    // A wrong pad ends the game at once, with the score kept.
    if (pad != sequence_[std::size_t(inputIndex_)]) {
        lost_ = true;
        return Tap::wrong;
    }
    ++inputIndex_;
    score_ += tapScore;
    // Mid-round, a right tap just moves on to the next pad.
    if (inputIndex_ < int(sequence_.size()))
        return Tap::ignoredOrContinues;
    // A round shorter than the target grows by one pad and input restarts from its start. With
    // target 6, rounds run 2 to 6 pads long, 20 taps in all.
    if (int(sequence_.size()) < targetLength_) {
        sequence_.push_back(random_.nextInt(padCount));
        inputIndex_ = 0;
        return Tap::roundComplete;
    }
    // Winning adds the bonus: a target of 6 ends at 20 × 40 + 300 = 1100.
    score_ += winBonus;
    won_ = true;
    return Tap::roundComplete;
}

} // namespace tavlorin
