// The configuration records of remote family games.
#include "games/families/remote/remote_family_configs.h"

#include "games/families/ball_rally/logic/ball_rally_engine.h"
#include "games/families/brain_grid/logic/brain_grid_engine.h"
#include "games/families/card_table/logic/card_table_engine.h"
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"
#include "games/families/dice_board/logic/dice_board_engine.h"
#include "games/families/drop_merge/logic/drop_merge_engine.h"
#include "games/families/lane_dodge/logic/lane_dodge_engine.h"
#include "games/families/launch_brick/logic/launch_brick_engine.h"
#include "games/families/lights_toggle/logic/lights_toggle_engine.h"
#include "games/families/logic_grid/logic/logic_grid_engine.h"
#include "games/families/maze_path/logic/maze_path_engine.h"
#include "games/families/party_duel/logic/party_duel_engine.h"
#include "games/families/quiz_trivia/logic/quiz_trivia_engine.h"
#include "games/families/remote/remote_readers.h"
#include "games/families/strategy_board/logic/strategy_board_engine.h"
#include "games/families/target_aim/logic/target_aim_engine.h"
#include "games/families/timing_tap/logic/timing_tap_engine.h"
#include "games/families/tower_defense/logic/tower_defense_engine.h"
#include "games/families/triple_tile/logic/triple_tile_engine.h"
#include "games/families/tube_sort/logic/tube_sort_engine.h"
#include "games/families/wave_shooter/logic/wave_shooter_engine.h"
#include "games/families/word_guess/logic/word_guess_engine.h"

#include <span>

namespace tavlorin::families {
namespace {

    // The enumerations' value names in declaration order; a name's position is the value.
    constexpr std::string_view toggleModes[] = { "lightsOut", "nQueens", "knightsTour" };
    // These arrays, like toggleModes above, are matched by choiceVal without regard to case, and
    // the casts in the config builders below turn the matched position straight into the family's
    // enumeration, so reordering or inserting a name changes which mode every existing record
    // selects.
    constexpr std::string_view logicGridModes[] = { "latinNumbers", "binaryClues" };
    constexpr std::string_view strategyModes[] = { "connectN", "territoryCapture" };
    constexpr std::string_view cardModes[] = { "blackjack21", "rankMatchClear" };
    constexpr std::string_view brainModes[] = { "schulteOrder", "oddOneOut" };
    constexpr std::string_view quizTopics[] = { "mentalMath", "binaryHex", "romanNumerals", "worldTrivia",
        "scienceSpace", "logicSequence", "stroopColor", "vocabSynonyms" };
    constexpr std::string_view partyModes[] = { "splitDuel2P", "partyWheel" };

    // Pairs a family id with the configuration key that names its mode and the names in
    // enumeration order, so that remoteFixedValues can read any family's choice with one loop.
    struct FamilyChoice {
        std::string_view family;
        std::string_view key;
        std::span<const std::string_view> names;
    };

    // Only families listed here get a choice read. Every other family keeps choice 0, which the
    // builders below never cast for them.
    constexpr FamilyChoice familyChoices[] = {
        { "lights_toggle", "mode", toggleModes },
        { "logic_grid", "mode", logicGridModes },
        { "strategy_board", "mode", strategyModes },
        { "card_table", "mode", cardModes },
        { "brain_grid", "mode", brainModes },
        { "quiz_trivia", "topic", quizTopics },
        { "party_duel", "mode", partyModes },
    };

} // namespace

// Collects what stays fixed for a game's life: colours, icon, mode position and maze size. Missing
// colours keep the struct's defaults.
RemoteFixedValues remoteFixedValues(const RemoteGameSpec& spec)
{
    RemoteFixedValues fixed;
    // The record stores colours as 64-bit integers. Only the low 32 bits are kept, so 0x1FF3B82F6
    // gives 0xFF3B82F6, and -1 gives 0xFFFFFFFF through the unsigned cast.
    if (!spec.accentColors.empty())
        fixed.primary = std::uint32_t(std::uint64_t(spec.accentColors[0]) & 0xFFFFFFFFu);
    // A single colour leaves the secondary at its default, so two-player families then pair the
    // record's colour with that default.
    if (spec.accentColors.size() >= 2)
        fixed.secondary = std::uint32_t(std::uint64_t(spec.accentColors[1]) & 0xFFFFFFFFu);
    // An unknown or blank icon keyword resolves to "star_rounded", so fixed.icon is never empty.
    fixed.icon = resolveRemoteIcon(spec.iconKey);
    const RemoteConfigReader read(spec.config);
    // The loop has no break, but each family id appears once in the table, so at most one
    // assignment happens. choiceVal answers 0 for a missing or unknown name, so the first name is
    // every family's default mode.
    for (const FamilyChoice& choice : familyChoices)
        if (choice.family == spec.family)
            fixed.choice = read.choiceVal(choice.key, choice.names);
    // The maze size is read here, not in remoteMazePathConfig, and clamped to 7..15 with 9 as
    // default. An even value is raised by one, so 8 gives 9 and 14 gives 15, and the result stays
    // odd and within 7..15.
    if (spec.family == "maze_path") {
        const int size = read.intVal("size", 9, 7, 15);
        fixed.mazeSize = size % 2 == 0 ? size + 1 : size;
    }
    return fixed;
}

// Every builder below follows one pattern. Each key is read with a default and clamped to a range,
// and a missing, unreadable or out-of-range value never reaches the engine. For example, "rows":
// 20 gives 12, "rows": "6" gives 6, "rows": 7.9 gives 7, and "rows": true gives the default 8.
ClusterPopConfig remoteClusterPopConfig(const RemoteJson& config, const RemoteFixedValues&)
{
    const RemoteConfigReader read(config);
    ClusterPopConfig c;
    c.rows = read.intVal("rows", 8, 5, 12);
    c.cols = read.intVal("cols", 7, 5, 10);
    c.colorCount = read.intVal("colorCount", 4, 3, 7);
    c.minCluster = read.intVal("minCluster", 2, 2, 4);
    c.targetScore = read.intVal("targetScore", 1200, 200, 20000);
    c.hexOffset = read.boolVal("hexOffset", false);
    return c;
}

// The fixed values are not used here, so this family takes neither the record's colours nor its
// icon.
TripleTileConfig remoteTripleTileConfig(const RemoteJson& config, const RemoteFixedValues&)
{
    const RemoteConfigReader read(config);
    TripleTileConfig c;
    c.symbolCount = read.intVal("symbolCount", 6, 4, 9);
    // The range 2..3 lets a record ask for pairs instead of the default triples, but never for
    // groups larger than three.
    c.matchGroupSize = read.intVal("matchGroupSize", 3, 2, 3);
    c.setsPerSymbol = read.intVal("setsPerSymbol", 2, 1, 4);
    return c;
}

// Only the icon comes from the fixed values; tube colours are left to the family config's own
// defaults.
TubeSortConfig remoteTubeSortConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    TubeSortConfig c;
    c.colorCount = read.intVal("colorCount", 4, 3, 8);
    c.capacity = read.intVal("capacity", 4, 3, 6);
    c.emptyTubes = read.intVal("emptyTubes", 2, 1, 3);
    c.isSquareSlot = read.boolVal("isSquareSlot", false);
    c.icon = fixed.icon;
    return c;
}

DropMergeConfig remoteDropMergeConfig(const RemoteJson& config, const RemoteFixedValues&)
{
    const RemoteConfigReader read(config);
    DropMergeConfig c;
    c.rows = read.intVal("rows", 6, 5, 9);
    c.cols = read.intVal("cols", 5, 4, 7);
    c.targetTier = read.intVal("targetTier", 7, 4, 10);
    // The family's own default labels serve as fallback whenever the key is missing, is not an
    // array, or holds only nulls and blank texts.
    c.labels = read.strListVal("labels", DropMergeConfig {}.labels);
    c.shootFromBottom = read.boolVal("shootFromBottom", false);
    return c;
}

// The accent colour and icon come from the fixed values, while the label is read anew at each
// opening.
LaunchBrickConfig remoteLaunchBrickConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    LaunchBrickConfig c;
    c.cols = read.intVal("cols", 6, 4, 8);
    c.rows = read.intVal("rows", 7, 5, 10);
    c.targetScore = read.intVal("targetScore", 800, 200, 10000);
    // strVal trims the text and falls back to "FIRE" when it is blank. A numeric value shows as
    // its JSON text, so 5 becomes "5".
    c.actionLabel = read.strVal("actionLabel", "FIRE");
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

MazePathConfig remoteMazePathConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    MazePathConfig c;
    // fixed.mazeSize is already odd and clamped, so a "size" key in config is never read again
    // here.
    c.size = fixed.mazeSize;
    // The default is the keyword "flag", not an icon name, and iconVal resolves both the read
    // value and the default to "flag_rounded" or another icon name.
    c.goalIcon = read.iconVal("goalIcon", "flag");
    c.iceSlide = read.boolVal("iceSlide", false);
    c.fogRadius = read.intVal("fogRadius", 0, 0, 4);
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// The mode is cast from fixed.choice, whose position order in toggleModes must match
// ToggleBoardMode.
LightsToggleConfig remoteLightsToggleConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    LightsToggleConfig c;
    c.size = read.intVal("size", 5, 4, 8);
    c.mode = ToggleBoardMode(fixed.choice);
    c.scrambleMoves = read.intVal("scrambleMoves", 6, 3, 14);
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

LogicGridConfig remoteLogicGridConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    LogicGridConfig c;
    c.size = read.intVal("size", 5, 4, 6);
    c.mode = LogicGridMode(fixed.choice);
    // For example, "clueRatio": "0.9" gives 0.75, and NaN or infinite input is settled by dblVal
    // before clamping.
    c.clueRatio = read.dblVal("clueRatio", 0.45, 0.2, 0.75);
    c.showDiagonalHighlight = read.boolVal("showDiagonalHighlight", false);
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// Here both icons are keywords resolved through the icon table, and an unknown hazard or bonus
// keyword gives the star icon.
LaneDodgeConfig remoteLaneDodgeConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    LaneDodgeConfig c;
    c.lanes = read.intVal("lanes", 4, 3, 6);
    c.targetScore = read.intVal("targetScore", 600, 150, 10000);
    c.tickMs = read.intVal("tickMs", 380, 180, 700);
    c.hazardIcon = read.iconVal("hazardIcon", "flame");
    c.bonusIcon = read.iconVal("bonusIcon", "star");
    c.collectMode = read.boolVal("collectMode", false);
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// Both speed and zone width are doubles clamped by dblVal; a text like "1.5" reads the same as the
// number 1.5.
TimingTapConfig remoteTimingTapConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    TimingTapConfig c;
    c.targetScore = read.intVal("targetScore", 500, 100, 5000);
    c.baseSpeed = read.dblVal("baseSpeed", 1.0, 0.5, 2.0);
    c.zoneWidth = read.dblVal("zoneWidth", 0.22, 0.12, 0.35);
    c.actionLabel = read.strVal("actionLabel", "TAP");
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// Scores, colours and speed come from config; accent and icon come from the fixed values.
BallRallyConfig remoteBallRallyConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    BallRallyConfig c;
    c.targetPoints = read.intVal("targetPoints", 7, 3, 21);
    // A multiplier of the family's own serve speed, which is in court units per second.
    c.ballSpeed = BallRallyConfig {}.ballSpeed * read.dblVal("ballSpeed", 1.0, 0.6, 2.0);
    // Without the key the court keeps 0xFF0F766E; a present value goes through parseColorOr with
    // that colour as its fallback.
    c.courtColor = read.colorVal("courtColor", 0xFF0F766E);
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// The shot count and target score are clamped on their own, so a record can ask for a score its
// shots cannot reach.
TargetAimConfig remoteTargetAimConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    TargetAimConfig c;
    c.shots = read.intVal("shots", 8, 4, 20);
    c.targetScore = read.intVal("targetScore", 450, 100, 5000);
    c.fieldColor = read.colorVal("fieldColor", 0xFF15803D);
    c.actionLabel = read.strVal("actionLabel", "SHOOT");
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// The dice count is clamped to 1..6, and the target to 20..300 points.
DiceBoardConfig remoteDiceBoardConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    DiceBoardConfig c;
    c.diceCount = read.intVal("diceCount", 3, 1, 6);
    c.targetPoints = read.intVal("targetPoints", 50, 20, 300);
    c.actionLabel = read.strVal("actionLabel", "ROLL");
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// Player one takes the primary colour and the game's icon, while player two takes the secondary
// colour and an icon read from config.
StrategyBoardConfig remoteStrategyBoardConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    StrategyBoardConfig c;
    c.size = read.intVal("size", 6, 4, 9);
    c.connectTarget = read.intVal("connectTarget", 4, 3, 6);
    c.mode = StrategyBoardMode(fixed.choice);
    c.boardColor = read.colorVal("boardColor", 0xFFD97706);
    c.p2Icon = read.iconVal("p2Icon", "diamond");
    c.p1Color = fixed.primary;
    c.p2Color = fixed.secondary;
    c.p1Icon = fixed.icon;
    return c;
}

// This family takes the primary colour but no icon from the fixed values.
CardTableConfig remoteCardTableConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    CardTableConfig c;
    c.mode = CardTableMode(fixed.choice);
    c.targetScore = read.intVal("targetScore", 400, 100, 5000);
    c.tableColor = read.colorVal("tableColor", 0xFF065F46);
    c.accentColor = fixed.primary;
    return c;
}

// The mode position comes from brainModes, cast to BrainGridMode.
BrainGridConfig remoteBrainGridConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    BrainGridConfig c;
    c.size = read.intVal("size", 4, 3, 5);
    c.mode = BrainGridMode(fixed.choice);
    c.rounds = read.intVal("rounds", 6, 3, 15);
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// The enemy icon defaults to the "flame" keyword and is resolved like every icon keyword.
WaveShooterConfig remoteWaveShooterConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    WaveShooterConfig c;
    c.lanes = read.intVal("lanes", 5, 3, 7);
    c.targetScore = read.intVal("targetScore", 600, 150, 10000);
    c.tickMs = read.intVal("tickMs", 420, 200, 800);
    c.enemyIcon = read.iconVal("enemyIcon", "flame");
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// These are the same keys as wave_shooter without tickMs, with their own ranges.
TowerDefenseConfig remoteTowerDefenseConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    TowerDefenseConfig c;
    c.lanes = read.intVal("lanes", 4, 3, 6);
    c.targetScore = read.intVal("targetScore", 700, 200, 10000);
    c.enemyIcon = read.iconVal("enemyIcon", "flame");
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// Player colours follow strategy_board: primary for player one, secondary for player two.
PartyDuelConfig remotePartyDuelConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    PartyDuelConfig c;
    c.mode = PartyMode(fixed.choice);
    c.targetPoints = read.intVal("targetPoints", 10, 3, 30);
    // An array of only nulls or blanks falls back to the three default prompts, so the list is
    // never empty.
    c.prompts = read.strListVal("prompts", { "GO!", "TAP!", "WIN!" });
    c.p1Color = fixed.primary;
    c.p2Color = fixed.secondary;
    c.icon = fixed.icon;
    return c;
}

// The topic comes from the fixed choice read under the key "topic", not under "mode".
RemoteQuizTriviaValues remoteQuizTriviaValues(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteConfigReader read(config);
    return { .topic = fixed.choice, .totalRounds = read.intVal("totalRounds", 8, 4, 20) };
}

// This takes no fixed values, since a word game has no mode. The word bank is returned unfiltered.
RemoteWordGuessValues remoteWordGuessValues(const RemoteJson& config)
{
    const RemoteConfigReader read(config);
    return {
        .wordBank = read.strListVal("wordBank", { "APPLE", "CLOUD", "SPARK", "MAGIC", "TIGER", "SOLAR", "QUEST" }),
        .maxAttempts = read.intVal("maxAttempts", 6, 4, 8),
    };
}

// This goes through remoteQuizTriviaValues, so the record here and the plain values share one set
// of keys and ranges.
QuizTriviaConfig remoteQuizTriviaConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteQuizTriviaValues values = remoteQuizTriviaValues(config, fixed);
    QuizTriviaConfig c;
    c.topic = QuizTopic(values.topic);
    c.totalRounds = values.totalRounds;
    c.accentColor = fixed.primary;
    c.icon = fixed.icon;
    return c;
}

// Picks one word length for the whole bank: each word is tested on its own with remoteWordBank at
// its own size and an empty built-in bank. The first word kept decides the length: 6 if it has six
// letters, otherwise 5, even for a kept word of four or seven. With {"ab1", "planet"}, "ab1" fails
// the letter test, and if "planet" is kept the length becomes 6. A bank with no kept word stays at
// 5.
WordGuessConfig remoteWordGuessConfig(const RemoteJson& config, const RemoteFixedValues& fixed)
{
    const RemoteWordGuessValues values = remoteWordGuessValues(config);
    int length = 5;
    for (const std::string& word : values.wordBank) {
        const std::vector<std::string> one = remoteWordBank({ word }, int(word.size()), {});
        if (!one.empty()) {
            length = word.size() == 6 ? 6 : 5;
            break;
        }
    }
    WordGuessConfig c;
    // The whole bank is then filtered at that length, and the family's built-in bank of the same
    // length replaces it when too few words remain.
    c.wordBank = length == 6 ? remoteWordBank(values.wordBank, 6, sixLetterWordBank())
                             : remoteWordBank(values.wordBank, 5, fiveLetterWordBank());
    c.maxAttempts = values.maxAttempts;
    c.accentColor = fixed.primary;
    return c;
}

} // namespace tavlorin::families
