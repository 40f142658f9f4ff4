// The families played against the clock can be won on every level's deal and every daily seed checked, by
// seeded players who move no faster than a hand: one lane or one tap on a lane a tick, a paddle at a mouse's
// pace placed for a winning return, a tap when the marker stands in the zone's middle, and turrets bought
// where enemies come. A rally player with a hand's reaction and aim wins most matches of every level.
#include "games/families/ball_rally/logic/ball_rally_engine.h"
#include "games/families/lane_dodge/logic/lane_dodge_engine.h"
#include "games/families/remote/remote_family_configs.h"
#include "games/families/timing_tap/logic/timing_tap_engine.h"
#include "games/families/tower_defense/logic/tower_defense_engine.h"
#include "games/families/wave_shooter/logic/wave_shooter_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <span>
#include <vector>

using namespace tavlorin::families;
using namespace tavlorin::winnability;

namespace {

// Far more ticks than any target needs; a game still running after them counts as not won.
constexpr int tickLimit = 20'000;

// ---- lane dodge -----------------------------------------------------------------------------------------

// Items come every other tick, so at most one reaches the player's row per tick: a step aside from a hazard
// about to arrive always saves the life, and a step towards a bonus about to arrive scores it.
void dodgeOneTick(LaneDodgeEngine& engine)
{
    const int lane = engine.playerLane();
    for (const LaneObstacle& item : engine.obstacles()) {
        if (item.row != LaneDodgeEngine::playerRow - 1)
            continue;
        if (!item.isBonus && item.lane == lane)
            engine.setLane(lane == 0 ? 1 : lane - 1);
        else if (item.isBonus && std::abs(item.lane - lane) == 1)
            engine.setLane(item.lane);
    }
    engine.step();
}

TEST(Winnability, EveryLaneDodgeEntryAndLevelFallsToAPlayerWhoStepsAside)
{
    for (const FamilyEntry& entry : familyEntries("lane_dodge")) {
        const LaneDodgeConfig config { .lanes = entry.intField("lanes"), .targetScore = entry.intField("targetScore"),
            .collectMode = entry.boolField("collectMode") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            LaneDodgeEngine engine(laneDodgeForLevel(config, deal.level), deal.seed);
            while (!engine.won() && !engine.lost() && engine.ticks() < tickLimit)
                dodgeOneTick(engine);
            EXPECT_TRUE(engine.won()) << engine.score() << " of " << engine.config().targetScore;
            EXPECT_EQ(engine.lives(), 3) << "a hazard was caught";
        }
    }
}

// ---- wave shooter ---------------------------------------------------------------------------------------

TEST(Winnability, EveryWaveShooterEntryAndLevelFallsToAPlayerWhoFollowsTheNearestEnemy)
{
    for (const FamilyEntry& entry : familyEntries("wave_shooter")) {
        const WaveShooterConfig config { .lanes = entry.intField("lanes"), .targetScore = entry.intField("targetScore") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            WaveShooterEngine engine(waveShooterForLevel(config, deal.level), deal.seed);
            while (!engine.won() && !engine.lost() && engine.ticks() < tickLimit) {
                // At most one tap a tick, on the lane of the enemy nearest the hero.
                const auto nearest = std::max_element(engine.enemies().begin(), engine.enemies().end(),
                    [](const WaveEnemy& a, const WaveEnemy& b) { return a.row < b.row; });
                if (nearest != engine.enemies().end())
                    engine.setLane(nearest->lane);
                engine.step();
            }
            EXPECT_TRUE(engine.won()) << engine.score() << " of " << engine.config().targetScore;
        }
    }
}

// ---- timing tap -----------------------------------------------------------------------------------------

TEST(Winnability, EveryTimingTapEntryAndLevelFallsToTapsInTheZonesMiddle)
{
    for (const FamilyEntry& entry : familyEntries("timing_tap")) {
        const TimingTapConfig config { .targetScore = entry.intField("targetScore"),
            .baseSpeed = std::stod(entry.fields.at("baseSpeed")), .zoneWidth = std::stod(entry.fields.at("zoneWidth")) };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            TimingTapEngine engine(timingTapForLevel(config, deal.level), deal.seed);
            for (int tick = 0; !engine.won() && !engine.lost() && tick < tickLimit; ++tick) {
                // Taps on the last step before the marker would move away from the zone's centre.
                const double gap = std::abs(engine.markerPos() - engine.zoneCenter());
                TimingTapEngine ahead = engine;
                ahead.tick();
                if (gap < std::abs(ahead.markerPos() - engine.zoneCenter()) && engine.inZone()) {
                    ASSERT_TRUE(engine.tap()) << "a tap in the zone missed";
                }
                engine.tick();
            }
            EXPECT_TRUE(engine.won()) << engine.score() << " of " << engine.config().targetScore;
            EXPECT_EQ(engine.lives(), 3);
        }
    }
}

// ---- ball rally -----------------------------------------------------------------------------------------

// A player who, as the ball comes down, picks the spot for the paddle whose return wins the point, tried on
// copies with the paddle held still there, among the spots a mouse's pace can reach in time (else one that
// returns the ball at all), and moves there.
class RallyPlayer {
public:
    void play(BallRallyEngine& engine)
    {
        if (engine.ballVy() <= 0) {
            planned_ = false;
            aim_ = BallRallyEngine::width / 2;
        } else if (!planned_) {
            planned_ = true;
            aim_ = bestSpot(engine).value_or(BallRallyEngine::width / 2);
        }
        const double move = std::clamp(aim_ - engine.playerX(), -pace * fixedStepSeconds, pace * fixedStepSeconds);
        engine.movePlayer(engine.playerX() + move);
        engine.step();
    }

private:
    static constexpr double pace = 900; // units a second

    enum class Outcome { missed, returned, won };

    static Outcome tryFrom(BallRallyEngine trial, double x)
    {
        trial.movePlayer(x);
        const int points = trial.playerPoints(), conceded = trial.aiPoints();
        bool hit = false;
        for (int step = 0; step < 2000; ++step) {
            const bool falling = trial.ballVy() > 0;
            trial.step();
            if (trial.playerPoints() > points)
                return Outcome::won;
            if (trial.aiPoints() > conceded)
                return Outcome::missed;
            hit = hit || (falling && trial.ballVy() < 0);
            if (hit && trial.ballVy() > 0)
                return Outcome::returned; // the computer sent it back
        }
        return Outcome::missed;
    }

    static std::optional<double> bestSpot(const BallRallyEngine& engine)
    {
        // Steps until the ball reaches the paddle's line, for how far the paddle can go meanwhile.
        BallRallyEngine ahead = engine;
        int steps = 0;
        while (ahead.ballVy() > 0 && ahead.ballY() < 386 && steps < 2000)
            ahead.step(), ++steps;
        const double reach = pace * fixedStepSeconds * steps;
        std::optional<double> returning;
        std::vector<double> spots;
        for (double x = 38; x <= 282; x += 4)
            spots.push_back(x);
        // Against a fast computer only a hit near the paddle's ends angles the ball past it, and that band
        // is narrower than the coarse spots' spacing.
        for (double offset = 40; offset <= 48; offset += 0.5)
            spots.insert(spots.end(), { ahead.ballX() - offset, ahead.ballX() + offset });
        for (const double x : spots) {
            if (x < 38 || x > 282 || std::abs(x - engine.playerX()) > reach)
                continue;
            const Outcome outcome = tryFrom(engine, x);
            if (outcome == Outcome::won)
                return x;
            if (outcome == Outcome::returned && !returning)
                returning = x;
        }
        return returning;
    }

    bool planned_ = false;
    double aim_ = BallRallyEngine::width / 2;
};

TEST(Winnability, EveryBallRallyEntryAndLevelFallsToAPlayerWhoPlacesTheReturn)
{
    for (const FamilyEntry& entry : familyEntries("ball_rally")) {
        const BallRallyConfig config { .targetPoints = entry.intField("targetPoints"),
            .ballSpeed = std::stod(entry.fields.at("ballSpeed")) };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            BallRallyEngine engine(ballRallyForLevel(config, deal.level), deal.seed);
            RallyPlayer player;
            for (int step = 0; !engine.won() && !engine.lost() && step < 20 * tickLimit; ++step)
                player.play(engine);
            EXPECT_TRUE(engine.won()) << engine.playerPoints() << "-" << engine.aiPoints();
        }
    }
}

// A player at a hand's pace: it sees the court a reaction late, picks for each ball coming down the spot
// where the paddle's end meets it, on the side that angles the return away from the computer's paddle (or,
// out of habit, across the court away from the nearer wall), misses that spot by up to 6 units either way (or
// a mishitting hand's 14), and drags the pointer there at a mouse's pace, the paddle jumping to the pointer as
// it does in the view; while the ball goes up it drifts back to the middle.
enum class RallyAim { awayFromComputer, acrossCourt };

class HandPacedRallyPlayer {
public:
    explicit HandPacedRallyPlayer(std::uint64_t seed, RallyAim aim = RallyAim::awayFromComputer, double aimError = 6)
        : random_(seed)
        , aim_(aim)
        , aimError_(aimError)
    {
    }

    void play(BallRallyEngine& engine)
    {
        seen_.push_back({ engine.ballX(), engine.ballY(), engine.ballVx(), engine.ballVy(), engine.aiX() });
        if (seen_.size() > reactionSteps) {
            const Sight sight = seen_.front();
            seen_.pop_front();
            if (sight.vy < 0) {
                planned_ = false;
                spot_ = BallRallyEngine::width / 2;
            } else if (!planned_ && sight.y < returnLine) {
                planned_ = true;
                const double meet = meetingX(sight);
                // The side of the ball the paddle's end takes: +1 angles the return to the right.
                const double away = aim_ == RallyAim::awayFromComputer ? (sight.aiX < meet ? 1 : -1)
                                                                        : (meet < BallRallyEngine::width / 2 ? 1 : -1);
                spot_ = meet - away * BallRallyEngine::paddleWidth / 2 + (2 * random_.nextDouble() - 1) * aimError_;
            }
        }
        const double reach = pace * fixedStepSeconds;
        pointer_ += std::clamp(spot_ - pointer_, -reach, reach);
        engine.movePlayer(pointer_);
        engine.step();
    }

private:
    static constexpr std::size_t reactionSteps = 10; // 160 ms of 16 ms steps
    static constexpr double pace = 600; // units a second
    static constexpr double returnLine = 386;

    struct Sight {
        double x, y, vx, vy, aiX;
    };

    // Where a ball running straight between the side walls crosses the line of returns.
    static double meetingX(const Sight& ball)
    {
        const double low = BallRallyEngine::ballRadius, span = BallRallyEngine::width - 2 * low;
        const double x = ball.x + ball.vx * (returnLine - ball.y) / ball.vy - low;
        const double folded = std::fmod(std::fmod(x, 2 * span) + 2 * span, 2 * span);
        return low + (folded <= span ? folded : 2 * span - folded);
    }

    tavlorin::SeededRandom random_;
    RallyAim aim_;
    double aimError_;
    std::deque<Sight> seen_;
    bool planned_ = false;
    double spot_ = BallRallyEngine::width / 2;
    double pointer_ = BallRallyEngine::width / 2;
};

TEST(Winnability, EveryBallRallyEntryAndLevelIsWonMostTimesByAHandPacedPlayer)
{
    constexpr int tries = 11;
    constexpr int stepsOfTwoMinutes = 7500; // a match still running after two minutes counts as not won
    for (const FamilyEntry& entry : familyEntries("ball_rally")) {
        const BallRallyConfig config { .targetPoints = entry.intField("targetPoints"),
            .ballSpeed = std::stod(entry.fields.at("ballSpeed")) };
        const std::vector<Deal> deals = dealsOf(entry.id);
        for (const Deal& deal : std::span(deals).first(30)) {
            // Each try after the first is a restart, which plays on from the same generator.
            BallRallyEngine engine(ballRallyForLevel(config, deal.level), deal.seed);
            int wins = 0;
            for (int t = 0; t < tries; ++t) {
                if (t > 0)
                    engine.reset();
                HandPacedRallyPlayer player(deal.seed + std::uint64_t(t));
                for (int step = 0; step < stepsOfTwoMinutes && !engine.won() && !engine.lost(); ++step)
                    player.play(engine);
                wins += engine.won() ? 1 : 0;
            }
            EXPECT_GT(2 * wins, tries) << entry.id << " " << deal.name << ": " << wins << " of " << tries << " won";
        }
    }
}

// Matches of the hand-paced player on the first thirty levels of ball rally games, pooled by runs of ten
// levels. The aiming hand never loses a point on a remote game, so there what a run of levels asks of it is how
// many returns each point it wins takes.
constexpr int rallyBands = 3, levelsPerRallyBand = 10;
constexpr int rallyStepsOfTwoMinutes = 7500; // a match still running after two minutes counts as not won

struct RallyGame {
    BallRallyConfig config;
    std::vector<Deal> deals;
};

struct RallyShare {
    int matches = 0, lost = 0, won = 0, returns = 0, points = 0;
    double percent(int count) const { return 100.0 * count / matches; }
    double returnsAPoint() const { return double(returns) / std::max(points, 1); }
};

using RallyBands = std::array<RallyShare, rallyBands>;

std::string rallyLevels(std::size_t band)
{
    return "levels " + std::to_string(band * levelsPerRallyBand + 1) + " to "
        + std::to_string((band + 1) * levelsPerRallyBand);
}

RallyBands playRallyBands(std::span<const RallyGame> games, RallyAim aim, double aimError, int tries)
{
    RallyBands bands {};
    for (const auto& [config, deals] : games) {
        for (const Deal& deal : std::span(deals).first(rallyBands * levelsPerRallyBand)) {
            RallyShare& share = bands[std::size_t((deal.level - 1) / levelsPerRallyBand)];
            for (int t = 0; t < tries; ++t) {
                BallRallyEngine engine(ballRallyForLevel(config, deal.level), deal.seed + std::uint64_t(t));
                HandPacedRallyPlayer player(deal.seed * 31 + std::uint64_t(t), aim, aimError);
                for (int step = 0; step < rallyStepsOfTwoMinutes && !engine.won() && !engine.lost(); ++step)
                    player.play(engine);
                ++share.matches;
                share.lost += engine.lost() ? 1 : 0;
                share.won += engine.won() ? 1 : 0;
                share.points += engine.playerPoints();
                share.returns += (engine.score() - 150 * engine.playerPoints()) / 25;
            }
        }
    }
    return bands;
}

std::vector<RallyGame> builtInRallyGames()
{
    std::vector<RallyGame> games;
    for (const FamilyEntry& entry : familyEntries("ball_rally"))
        games.push_back({ { .targetPoints = entry.intField("targetPoints"),
                              .ballSpeed = std::stod(entry.fields.at("ballSpeed")) },
            dealsOf(entry.id) });
    return games;
}

// A remote game of the default 7 points serving at `multiplier` times the family's serve, read the way a remote
// game reads it (so within the remote catalogue's limits).
std::vector<RallyGame> remoteRallyGame(double multiplier)
{
    return { { remoteBallRallyConfig({ { "ballSpeed", multiplier } }, {}), dealsOf("pc_rally_r1") } };
}

// Each level asks at least as much as the one before, and none asks too much: a mishitting hand (14 units
// either way) loses no smaller a share of matches over each run of ten levels than over the run before,
// whichever side it angles its returns to, and the same hand aiming within 6 units wins most matches of every
// run of ten levels within two minutes; on the built-in entries, and on remote games of the default 7 points
// at the slowest, a middle and the fastest serve the remote catalogue allows. On the remote games each point
// the aiming hand wins takes no fewer returns over a run of ten levels than over the run before. The fastest
// remote serve outruns the computer's own paddle more often with every level and gives its points away, so
// there the mishitting hand's losses are not compared.
TEST(Winnability, BallRallyLevelsAskNoLessOfAHandPacedPlayerThanTheLevelsBefore)
{
    constexpr int tries = 16;
    constexpr double noise = 3; // percentage points, about two standard errors of a band's share
    constexpr double returnsNoise = 0.1; // a share of a band's returns a point
    struct Court {
        std::string name;
        std::vector<RallyGame> games;
        bool levelsAskMore;
        bool pointsTakeMore = true;
    };
    const std::vector<Court> courts { { "built-in entries", builtInRallyGames(), true, false },
        { "remote, slowest serve", remoteRallyGame(0), true }, { "remote, middle serve", remoteRallyGame(0.8), true },
        { "remote, fastest serve", remoteRallyGame(99), false } };
    for (const Court& court : courts) {
        for (const RallyAim aim : { RallyAim::awayFromComputer, RallyAim::acrossCourt }) {
            SCOPED_TRACE(court.name
                + (aim == RallyAim::awayFromComputer ? ", away from the computer" : ", across the court"));
            const RallyBands mishitting = playRallyBands(court.games, aim, 14, tries);
            const RallyBands steady = playRallyBands(court.games, aim, 6, tries);
            for (std::size_t band = 0; band < rallyBands; ++band) {
                const std::string levels = rallyLevels(band);
                EXPECT_GT(steady[band].percent(steady[band].won), 50)
                    << levels << ": " << steady[band].won << " of " << steady[band].matches << " won";
                if (band > 0 && court.levelsAskMore) {
                    EXPECT_GE(mishitting[band].percent(mishitting[band].lost),
                        mishitting[band - 1].percent(mishitting[band - 1].lost) - noise)
                        << levels << " lose " << mishitting[band].lost << " of " << mishitting[band].matches
                        << ", the ten before " << mishitting[band - 1].lost << " of "
                        << mishitting[band - 1].matches;
                }
                if (band > 0 && court.pointsTakeMore) {
                    EXPECT_GE(steady[band].returnsAPoint(), steady[band - 1].returnsAPoint() * (1 - returnsNoise))
                        << levels << " take " << steady[band].returnsAPoint() << " returns a point won, the ten before "
                        << steady[band - 1].returnsAPoint();
                }
            }
        }
    }
}

// A player takes the easier way: what a run of levels asks of the aiming hand is what the aim that needs fewer
// returns a point won needs there, and that is no less than over the run of ten levels before, on the built-in
// entries and on every serve the remote catalogue allows, from its slowest to its fastest in steps of 0.05.
TEST(Winnability, BallRallyLevelsAskNoLessOfAPlayerTakingTheEasierAimOnEveryServe)
{
    constexpr int tries = 48; // fewer leave the noise of a band as large as the margin
    constexpr double returnsNoise = 0.1; // a share of a band's returns a point
    constexpr double slowest = 0.6, fastest = 2.0, stride = 0.05;
    std::vector<std::pair<std::string, std::vector<RallyGame>>> courts { { "built-in entries", builtInRallyGames() } };
    for (int i = 0; slowest + i * stride <= fastest + 1e-9; ++i) {
        const double multiplier = slowest + i * stride;
        courts.emplace_back("remote, serve " + std::to_string(multiplier), remoteRallyGame(multiplier));
    }
    ASSERT_DOUBLE_EQ(courts[1].second.front().config.ballSpeed, remoteRallyGame(0).front().config.ballSpeed)
        << "the sweep starts at the slowest serve a remote game reads";
    ASSERT_DOUBLE_EQ(courts.back().second.front().config.ballSpeed, remoteRallyGame(99).front().config.ballSpeed)
        << "the sweep ends at the fastest";
    for (const auto& [name, games] : courts) {
        SCOPED_TRACE(name);
        const RallyBands away = playRallyBands(games, RallyAim::awayFromComputer, 6, tries);
        const RallyBands across = playRallyBands(games, RallyAim::acrossCourt, 6, tries);
        const auto easier = [&](std::size_t band) {
            return std::min(away[band].returnsAPoint(), across[band].returnsAPoint());
        };
        for (std::size_t band = 1; band < rallyBands; ++band) {
            EXPECT_GE(easier(band), easier(band - 1) * (1 - returnsNoise))
                << rallyLevels(band) << " take " << easier(band) << " returns a point won on the easier aim (away "
                << away[band].returnsAPoint() << ", across " << across[band].returnsAPoint() << "), the ten before "
                << easier(band - 1) << " (away " << away[band - 1].returnsAPoint() << ", across "
                << across[band - 1].returnsAPoint() << ")";
        }
    }
}

// ---- tower defense --------------------------------------------------------------------------------------

// Each tick, first the turret level of the lane whose enemies hold the most hit points for what its turret
// can take before they arrive, then, with 30 gold kept back, a level for the weakest turret.
void defendOneTick(TowerDefenseEngine& engine)
{
    const auto affordable = [&](int lane, int keep) {
        const int level = engine.turretLevels()[std::size_t(lane)];
        return level < TowerDefenseEngine::maxTurretLevel && engine.gold() >= TowerDefenseEngine::priceOf(level) + keep;
    };
    for (;;) {
        int lane = -1;
        double worst = 0.5;
        for (int l = 0; l < engine.config().lanes; ++l) {
            int hp = 0, nearest = TowerDefenseEngine::cells;
            for (const TdEnemy& enemy : engine.enemies())
                if (enemy.lane == l)
                    hp += enemy.hp, nearest = std::min(nearest, enemy.distance);
            const double shortfall = hp / (engine.turretLevels()[std::size_t(l)] * 2 * nearest + 0.5);
            if (affordable(l, 0) && shortfall >= worst)
                worst = shortfall, lane = l;
        }
        if (lane < 0)
            for (int l = 0; l < engine.config().lanes; ++l)
                if (affordable(l, 30) && (lane < 0 || engine.turretLevels()[std::size_t(l)] < engine.turretLevels()[std::size_t(lane)]))
                    lane = l;
        if (lane < 0 || !engine.upgradeLane(lane))
            break;
    }
    engine.step();
}

// Whether the player above wins when allowed `deviations` ticks of its first forty on which it does
// something else instead: waits, or buys one other turret level.
bool defendFrom(TowerDefenseEngine engine, int deviations)
{
    constexpr int openingTicks = 40;
    while (!engine.won() && !engine.lost() && engine.ticks() < tickLimit) {
        if (deviations > 0 && engine.ticks() < openingTicks)
            for (int lane = -1; lane < engine.config().lanes; ++lane) {
                TowerDefenseEngine other = engine;
                if (lane >= 0 && !other.upgradeLane(lane))
                    continue;
                other.step();
                if (defendFrom(other, deviations - 1))
                    return true;
            }
        defendOneTick(engine);
    }
    return engine.won();
}

TEST(Winnability, EveryTowerDefenseEntryAndLevelFallsToTurretsBoughtWhereEnemiesCome)
{
    for (const FamilyEntry& entry : familyEntries("tower_defense")) {
        const TowerDefenseConfig config { .lanes = entry.intField("lanes"), .targetScore = entry.intField("targetScore") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            const TowerDefenseEngine engine(towerDefenseForLevel(config, deal.level), deal.seed);
            // A few deals flood an unbuilt lane before the first kills pay for it; those need another opening.
            EXPECT_TRUE(defendFrom(engine, 0) || defendFrom(engine, 1) || defendFrom(engine, 2));
        }
    }
}

} // namespace
