// Whack-a-mole.
#include "games/whack_a_mole/logic/whack_a_mole_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {

WhackAMoleEngine::WhackAMoleEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
    , gridSize_(difficulty == games::Difficulty::easy || difficulty == games::Difficulty::normal ? 3 : 4)
    , holes_(std::size_t(gridSize_ * gridSize_), HoleContent::empty)
{
}

double WhackAMoleEngine::popInterval() const
{
    // Seconds between pops, with one value for each difficulty, shortest for the hardest.
    static constexpr std::array<double, 4> interval { 0.9, 0.7, 0.56, 0.44 };
    return games::forDifficulty(interval, difficulty_);
}

int WhackAMoleEngine::holesPerPop() const
{
    return difficulty_ == games::Difficulty::expert ? 3 : 2;
}

int WhackAMoleEngine::pointsOf(HoleContent content)
{
    switch (content) {
    case HoleContent::mole:
        return 20;
    case HoleContent::goldenMole:
        return 50;
    case HoleContent::bomb:
        return -30;
    case HoleContent::empty:
        break;
    }
    return 0;
}

void WhackAMoleEngine::step(double dt)
{
    // Once time is up, nothing changes: the holes and the score stay as they were.
    if (timeLeft_ <= 0)
        return;
    // A long stall counts as at most 0.05 s, so a 0.5 s pause moves the clock and the pop timer by
    // only 0.05.
    dt = std::clamp(dt, minStep, maxStep);
    timeLeft_ = std::max(0.0, timeLeft_ - dt);
    popTimer_ -= dt;
    if (popTimer_ > 0)
        return;
    popTimer_ = popInterval();
    // Every pop empties all holes and then fills holesPerPop of them; an index drawn twice is
    // overwritten, so fewer holes may be filled.
    std::fill(holes_.begin(), holes_.end(), HoleContent::empty);
    for (int i = 0; i < holesPerPop(); ++i) {
        const int index = random_.nextInt(int(holes_.size()));
        const double u = random_.nextDouble();
        // Each draw is a bomb 18% of the time, a golden mole 18% of the time and a plain mole 64%
        // of the time.
        holes_[std::size_t(index)] = u < 0.18 ? HoleContent::bomb
            : u < 0.36                        ? HoleContent::goldenMole
                                              : HoleContent::mole;
    }
}

int WhackAMoleEngine::whack(int index)
{
    if (timeLeft_ <= 0 || index < 0 || index >= int(holes_.size())
        || holes_[std::size_t(index)] == HoleContent::empty)
        return 0;
    const int points = pointsOf(holes_[std::size_t(index)]);
    holes_[std::size_t(index)] = HoleContent::empty;
    // The score never goes below 0, but the return value is the full amount, so a bomb whacked at
    // a score of 10 returns -30 and leaves the score at 0.
    score_ = std::max(0, score_ + points);
    return points;
}

} // namespace tavlorin
