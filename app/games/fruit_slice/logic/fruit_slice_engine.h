// Fruit slice: fruits and bombs are tossed up from below the field; slicing a fruit scores, a fruit that
// falls back unsliced costs a life, and touching a bomb ends the game.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct TossItem {
    double x;
    double y;
    double vx;
    double vy;
    bool isBomb;
    int kind; // 0..4, the fruit's colour
    bool sliced = false;
};

class FruitSliceEngine {
public:
    static constexpr double width = 380;
    static constexpr double height = 500;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr double itemRadius = 24;
    static constexpr int startLives = 3;
    static constexpr int fruitPoints = 20;

    FruitSliceEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    void step(double dt);
    // The fruits sliced at this logical point, or -1 when a bomb was touched (0 after the game is over).
    int sliceAt(double x, double y);

    double tossInterval() const;
    double bombChance() const;

    const std::vector<TossItem>& items() const { return items_; }
    double spawnTimer() const { return spawnTimer_; }
    int score() const { return score_; }
    int lives() const { return lives_; }
    bool isGameOver() const { return isGameOver_; }

    // Puts an item in the air (tests set up a scene with it).
    void addItem(TossItem item) { items_.push_back(item); }
    void setLives(int lives) { lives_ = lives; }

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    std::vector<TossItem> items_;
    double spawnTimer_ = 0.5;
    int score_ = 0;
    int lives_ = startLives;
    bool isGameOver_ = false;
};

} // namespace tavlorin
