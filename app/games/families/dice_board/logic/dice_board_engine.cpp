// The dice board rules.
#include "games/families/dice_board/logic/dice_board_engine.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tavlorin::families {

// Only targetPoints changes. It goes to scaledTarget with the factor 0.05 and the level, and the
// other fields are kept.
DiceBoardConfig diceBoardForLevel(const DiceBoardConfig& config, int level)
{
    DiceBoardConfig scaled = config;
    scaled.targetPoints = scaledTarget(config.targetPoints, 0.05, level);
    return scaled;
}

DiceBoardEngine::DiceBoardEngine(DiceBoardConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void DiceBoardEngine::reset()
{
    // There is at least one die even for a diceCount of zero or less. The starting ones score
    // nothing, since only roll counts points.
    dice_.assign(std::size_t(std::max(1, config_.diceCount)), 1);
    turnPoints_ = bankedPoints_ = aiPoints_ = score_ = rolls_ = 0;
    won_ = lost_ = false;
}

std::vector<int> DiceBoardEngine::throwDice()
{
    std::vector<int> faces(std::size_t(std::max(1, config_.diceCount)));
    for (int& face : faces)
        face = 1 + random_.nextInt(6);
    return faces;
}

int DiceBoardEngine::throwPoints(const std::vector<int>& faces)
{
    // One die showing 1 scores 1; a bust needs two or more dice.
    if (faces.size() >= 2 && std::all_of(faces.begin(), faces.end(), [](int f) { return f == 1; }))
        return -1;
    std::array<int, 7> counts {};
    for (int face : faces)
        ++counts[std::size_t(std::clamp(face, 1, 6))];
    const int same = *std::max_element(counts.begin(), counts.end());
    // Three or more equal faces add 25, and a pair adds 10 only with exactly two dice: {4, 4}
    // gives 18, {3, 3, 5} gives 11, {6, 6, 6} gives 43.
    const int bonus = same >= 3 ? 25 : same == 2 && faces.size() == 2 ? 10 : 0;
    return std::accumulate(faces.begin(), faces.end(), 0) + bonus;
}

bool DiceBoardEngine::roll()
{
    if (won_ || lost_)
        return false;
    ++rolls_;
    dice_ = throwDice();
    const int points = throwPoints(dice_);
    // A bust drops only the points at stake and gives the computer its throw.
    if (points < 0) {
        turnPoints_ = 0;
        aiTurn();
    } else {
        turnPoints_ += points;
    }
    return true;
}

bool DiceBoardEngine::bank()
{
    if (won_ || lost_ || turnPoints_ == 0)
        return false;
    bankedPoints_ += turnPoints_;
    score_ = 10 * bankedPoints_;
    turnPoints_ = 0;
    if (bankedPoints_ >= config_.targetPoints) {
        // Each banked point is worth ten, plus 300 on a win, so banking 80 scores 1100.
        score_ = 10 * bankedPoints_ + 300;
        won_ = true;
    } else {
        // The win is checked before the computer's throw, so a winning bank ends the game first.
        aiTurn();
    }
    return true;
}

void DiceBoardEngine::aiTurn()
{
    const std::vector<int> faces = throwDice();
    // The computer's throw counts its plain face sum, with no bonus and no bust, so two ones still
    // give it 2.
    aiPoints_ += std::accumulate(faces.begin(), faces.end(), 0);
    if (aiPoints_ >= config_.targetPoints)
        lost_ = true;
}

} // namespace tavlorin::families
