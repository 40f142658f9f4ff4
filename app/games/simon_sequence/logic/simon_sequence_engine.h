// The rules of Simon sequence: a growing sequence of four pads, repeated by the player round by round until
// it reaches the level's target length; one wrong pad loses.
#pragma once

#include "core/random/seeded_random.h"

#include <cstdint>
#include <vector>

namespace tavlorin {

class SimonSequenceEngine {
public:
    static constexpr int padCount = 4;
    static constexpr int tapScore = 40;
    static constexpr int winBonus = 300;
    // 6 steps, one more every three levels, at most 15.
    static int targetLengthForLevel(int level);

    // What a tap did.
    enum class Tap { ignoredOrContinues = 0, wrong = -1, roundComplete = 1 };

    SimonSequenceEngine(int level, std::uint64_t seed);

    // A new sequence of two pads, the generator carrying on.
    void reset();
    Tap tapPad(int pad);

    int targetLength() const { return targetLength_; }
    const std::vector<int>& sequence() const { return sequence_; }
    int inputIndex() const { return inputIndex_; }
    int score() const { return score_; }
    bool isWon() const { return won_; }
    bool isLost() const { return lost_; }

private:
    SeededRandom random_;
    int targetLength_;
    std::vector<int> sequence_;
    int inputIndex_ = 0;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin
