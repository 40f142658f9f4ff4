// Dice board: a push-your-luck race against the computer. Rolls add their faces and bonuses to the points
// at stake, a bank keeps them and hands the turn over, all ones lose them; the computer rolls once a turn.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct DiceBoardConfig {
    int diceCount = 2;
    int targetPoints = 80;
    std::uint32_t accentColor = 0xFF10B981;
    std::string icon = "casino_rounded";
    std::string actionLabel; // never shown
};

// The copy the view plays: the target scaled by level with the factor 0.05.
DiceBoardConfig diceBoardForLevel(const DiceBoardConfig& config, int level);

class DiceBoardEngine {
public:
    DiceBoardEngine(DiceBoardConfig config, std::uint64_t seed);

    void reset();
    // The player's two actions; both do nothing once the game has ended, and a bank with nothing at stake
    // does nothing either. Each answers whether it was taken.
    bool roll();
    bool bank();

    // The points a throw of `faces` puts at stake, or -1 for a bust (every die of two or more showing 1).
    static int throwPoints(const std::vector<int>& faces);

    const DiceBoardConfig& config() const { return config_; }
    const std::vector<int>& dice() const { return dice_; }
    int turnPoints() const { return turnPoints_; }
    int bankedPoints() const { return bankedPoints_; }
    int aiPoints() const { return aiPoints_; }
    int score() const { return score_; }
    int rolls() const { return rolls_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    // For crafted tests: the points at stake and the totals.
    void setPoints(int turn, int banked, int ai) { turnPoints_ = turn, bankedPoints_ = banked, aiPoints_ = ai; }

private:
    std::vector<int> throwDice();
    void aiTurn();

    DiceBoardConfig config_;
    SeededRandom random_;
    std::vector<int> dice_;
    int turnPoints_ = 0;
    int bankedPoints_ = 0;
    int aiPoints_ = 0;
    int score_ = 0;
    int rolls_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
