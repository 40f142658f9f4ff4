// The endless vertical jumper.
#include "games/platform_jump/logic/platform_jump_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    constexpr double gravity = 980;
    constexpr double bounceSpeed = -490, springSpeed = -710.5;
    constexpr double slideSpeed = 65, slideMin = 6, slideMax = 354;
    // The character scrolls the field instead of rising above this line.
    constexpr double scrollLine = 218.4;
    constexpr double feetReach = 8.4, landingTolerance = 8;
    constexpr double removeBelow = 540, fallOutBelow = 530;

    bool slides(games::Difficulty d) { return d == games::Difficulty::hard || d == games::Difficulty::expert; }

} // namespace

PlatformJumpEngine::PlatformJumpEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty(difficulty)
    , random_(seed)
{
    initPlatforms();
}

double PlatformJumpEngine::platformWidth(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 84.0, 72.0, 62.0, 54.0 }, difficulty);
}

void PlatformJumpEngine::initPlatforms()
{
    platforms.clear();
    platforms.push_back({ 132, 490, 96, false, 0 });
    for (double y = 425; y > -20; y -= 66)
        platforms.push_back(makePlatform(y));
}

// Draws in a fixed order (position, spring, then sliding and its direction on the harder levels), so a
// daily seed lays out the same climb everywhere.
JumpPlatform PlatformJumpEngine::makePlatform(double y)
{
    JumpPlatform platform { 0, y, platformWidth(difficulty), false, 0 };
    platform.x = random_.nextDouble() * (width - platform.width - 24) + 12;
    platform.spring = random_.nextDouble() < 0.18;
    if (slides(difficulty) && random_.nextDouble() < 0.3)
        platform.vx = random_.nextDouble() < 0.5 ? slideSpeed : -slideSpeed;
    return platform;
}

// Off one side, the character comes in at the other as far in as the pointer may take it: at the very edge no
// platform could ever catch it, since platforms keep clear of the walls.
void PlatformJumpEngine::movePlayer(double dx)
{
    playerX += dx;
    if (playerX < 0)
        playerX = width - playerRadius;
    else if (playerX > width)
        playerX = playerRadius;
}

void PlatformJumpEngine::setPlayerX(double x) { playerX = std::clamp(x, playerRadius, width - playerRadius); }

bool PlatformJumpEngine::step(double seconds)
{
    if (gameOver)
        return false;
    const double dt = std::clamp(seconds, minStep, maxStep);
    for (JumpPlatform& p : platforms) {
        if (p.vx == 0)
            continue;
        p.x += p.vx * dt;
        if (p.x < slideMin) {
            p.x = slideMin;
            p.vx = std::abs(p.vx);
        } else if (p.x + p.width > slideMax) {
            p.x = slideMax - p.width;
            p.vx = -std::abs(p.vx);
        }
    }

    const double feetBefore = playerY + playerRadius;
    vy += gravity * dt;
    playerY += vy * dt;
    bool bounced = false;
    // Only a falling character lands; one rising passes up through platforms.
    if (vy > 0) {
        const double feet = playerY + playerRadius;
        for (const JumpPlatform& p : platforms) {
            if (feetBefore <= p.y + landingTolerance && feet >= p.y && playerX + feetReach >= p.x && playerX - feetReach <= p.x + p.width) {
                vy = p.spring ? springSpeed : bounceSpeed;
                bounced = true;
                break;
            }
        }
    }

    if (playerY < scrollLine) {
        const double d = scrollLine - playerY;
        heightClimbed += d;
        for (JumpPlatform& p : platforms)
            p.y += d;
        playerY = scrollLine;
    }
    std::erase_if(platforms, [](const JumpPlatform& p) { return p.y > removeBelow; });
    double top = height;
    for (const JumpPlatform& p : platforms)
        top = std::min(top, p.y);
    while (top > 0) {
        top -= 62 + 14 * random_.nextDouble();
        platforms.push_back(makePlatform(top));
    }

    if (playerY - playerRadius > fallOutBelow)
        gameOver = true;
    return bounced;
}

} // namespace tavlorin
