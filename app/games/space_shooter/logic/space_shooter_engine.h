// A vertical space shooter: the ship slides along the bottom and fires on its own; seeded waves of enemies
// come down from the top. Endless; lost when the third life is gone.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct Bullet {
    double x;
    double y;
};

struct EnemyShip {
    double x;
    double y;
    double speed;
    int hp;
};

class SpaceShooterEngine {
public:
    static constexpr double width = 360;
    static constexpr double height = 500;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr double shipY = 446;
    static constexpr double shipLow = 22;
    static constexpr double shipHigh = 338;
    static constexpr int startLives = 3;

    SpaceShooterEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed = std::nullopt);

    // Moves the ship within its lane; nothing moves once the game is over.
    void setShipX(double x);
    void moveShip(double dx) { setShipX(shipX_ + dx); }
    // One frame (clamped); true when an enemy was destroyed in it.
    bool step(double seconds);

    static double spawnInterval(games::Difficulty difficulty);
    static double enemyBaseSpeed(games::Difficulty difficulty);

    double shipX() const { return shipX_; }
    const std::vector<Bullet>& bullets() const { return bullets_; }
    const std::vector<EnemyShip>& enemies() const { return enemies_; }
    double fireCooldown() const { return fireCooldown_; }
    double spawnTimer() const { return spawnTimer_; }
    int score() const { return score_; }
    int lives() const { return lives_; }
    bool isGameOver() const { return isGameOver_; }

    // Sets up a position (tests): the enemies and bullets in flight, the timers and the lives.
    std::vector<EnemyShip>& enemiesForSetup() { return enemies_; }
    std::vector<Bullet>& bulletsForSetup() { return bullets_; }
    void setTimers(double fireCooldown, double spawnTimer);
    void setLives(int lives) { lives_ = lives; }

private:
    void spawn();
    bool resolveShots();
    void resolveShipAndEscapes();

    games::Difficulty difficulty_;
    SeededRandom rng_;
    double shipX_ = 180;
    std::vector<Bullet> bullets_;
    std::vector<EnemyShip> enemies_;
    double fireCooldown_ = 0;
    double spawnTimer_ = 0.6;
    int score_ = 0;
    int lives_ = startLives;
    bool isGameOver_ = false;
};

} // namespace tavlorin
