// The space shooter.
#include "games/space_shooter/logic/space_shooter_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    // Together with the one-shot-per-step rule below, this fires about 4.5 bullets a second.
    constexpr double fireInterval = 0.22;
    constexpr double bulletStartY = 428;
    constexpr double bulletSpeed = 520;
    constexpr double bulletGoneY = -12;
    constexpr double enemyStartY = -18;
    constexpr double enemyHit = 20;
    constexpr double shipHit = 24;
    constexpr double escapedY = 510;
    // On hard and expert, about 35% of enemies take two hits.
    constexpr double toughShare = 0.35;
    constexpr int enemyPoints = 30;

    bool toughEnemies(games::Difficulty d) { return d == games::Difficulty::hard || d == games::Difficulty::expert; }

} // namespace

SpaceShooterEngine::SpaceShooterEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , rng_(seed)
{
}

double SpaceShooterEngine::spawnInterval(games::Difficulty difficulty)
{
    // One of the four values is picked by difficulty; the same happens for the base speed below.
    return games::forDifficulty(std::array { 1.05, 0.8, 0.62, 0.46 }, difficulty);
}

double SpaceShooterEngine::enemyBaseSpeed(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 95.0, 130.0, 165.0, 205.0 }, difficulty);
}

// The clamp keeps the ship within [22, 338] of the 360-wide field.
void SpaceShooterEngine::setShipX(double x)
{
    // The wreck stays where it was hit.
    if (!isGameOver_)
        shipX_ = std::clamp(x, shipLow, shipHigh);
}

void SpaceShooterEngine::setTimers(double fireCooldown, double spawnTimer)
{
    fireCooldown_ = fireCooldown;
    spawnTimer_ = spawnTimer;
}

// The draws come in a fixed order (place, speed, then toughness where it applies), so a daily seed sends the
// same waves on every machine.
void SpaceShooterEngine::spawn()
{
    // For example, place 0.5 puts the enemy at x = 26 + 154 = 180; speed adds up to 55 to the
    // difficulty's base speed.
    const double place = rng_.nextDouble();
    const double speed = rng_.nextDouble();
    int hp = 1;
    if (toughEnemies(difficulty_) && rng_.nextDouble() < toughShare)
        hp = 2;
    enemies_.push_back({ 26 + 308 * place, enemyStartY, enemyBaseSpeed(difficulty_) + 55 * speed, hp });
}

// Each bullet hits at most one enemy, the first in list order within 20 on both axes. An enemy
// already destroyed this step is skipped, so a second bullet on it flies on. A two-hit enemy can
// lose both hits in one step.
bool SpaceShooterEngine::resolveShots()
{
    bool destroyed = false;
    std::vector<bool> gone(enemies_.size(), false);
    std::vector<Bullet> flying;
    for (const Bullet& bullet : bullets_) {
        bool used = false;
        for (std::size_t e = 0; e < enemies_.size() && !used; ++e) {
            EnemyShip& enemy = enemies_[e];
            if (gone[e] || std::abs(bullet.x - enemy.x) >= enemyHit || std::abs(bullet.y - enemy.y) >= enemyHit)
                continue;
            used = true;
            if (--enemy.hp <= 0) {
                gone[e] = true;
                score_ += enemyPoints;
                destroyed = true;
            }
        }
        if (!used)
            flying.push_back(bullet);
    }
    bullets_ = std::move(flying);
    std::size_t e = 0;
    std::erase_if(enemies_, [&](const EnemyShip&) { return gone[e++]; });
    return destroyed;
}

// Once the last life goes, the enemies further down the list are left as they are.
void SpaceShooterEngine::resolveShipAndEscapes()
{
    // An enemy that rams the ship (within 24 on both axes) or passes y 510, below the 500-high
    // field, is removed and costs a life.
    for (auto it = enemies_.begin(); it != enemies_.end();) {
        const bool rams = std::abs(it->x - shipX_) < shipHit && std::abs(it->y - shipY) < shipHit;
        if (!rams && it->y <= escapedY) {
            ++it;
            continue;
        }
        it = enemies_.erase(it);
        if (--lives_ <= 0) {
            lives_ = 0;
            isGameOver_ = true;
            return;
        }
    }
}

bool SpaceShooterEngine::step(double seconds)
{
    if (isGameOver_)
        return false;
    // Long frames are slowed: a 0.1 s gap runs as 0.03 s.
    const double dt = std::clamp(seconds, minStep, maxStep);
    fireCooldown_ -= dt;
    // At most one bullet is fired per step, and the cooldown is reset rather than carried over.
    if (fireCooldown_ <= 0) {
        bullets_.push_back({ shipX_, bulletStartY });
        fireCooldown_ = fireInterval;
    }
    spawnTimer_ -= dt;
    if (spawnTimer_ <= 0) {
        spawn();
        spawnTimer_ = spawnInterval(difficulty_);
    }
    for (Bullet& bullet : bullets_)
        bullet.y -= bulletSpeed * dt;
    std::erase_if(bullets_, [](const Bullet& b) { return b.y < bulletGoneY; });
    for (EnemyShip& enemy : enemies_)
        enemy.y += enemy.speed * dt;
    // Shots are resolved first, so an enemy shot down in this step can no longer ram the ship or
    // escape.
    const bool destroyed = resolveShots();
    resolveShipAndEscapes();
    return destroyed;
}

} // namespace tavlorin
