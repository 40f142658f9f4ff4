// Remote family games: the readers over every kind of JSON value, the factory's choices, a bounded fuzz of
// the readers, and a served catalogue whose games open, play and survive a re-assembly.
#include "core/providers/app_container.h"
#include "core/providers/catalog_assembly.h"
#include "core/remote/remote_l10n_registry.h"
#include "games/common/ui/frame_loop.h"
#include "games/families/ball_rally/logic/ball_rally_engine.h"
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"
#include "games/families/drop_merge/logic/drop_merge_engine.h"
#include "games/families/lane_dodge/logic/lane_dodge_engine.h"
#include "games/families/logic_grid/logic/logic_grid_engine.h"
#include "games/families/maze_path/ui/maze_path_view.h"
#include "games/families/party_duel/logic/party_duel_engine.h"
#include "games/families/quiz_trivia/logic/quiz_trivia_engine.h"
#include "games/families/remote/remote_family_configs.h"
#include "games/families/remote/remote_family_factory.h"
#include "games/families/remote/remote_readers.h"
#include "games/families/strategy_board/logic/strategy_board_engine.h"
#include "games/families/target_aim/logic/target_aim_engine.h"
#include "games/families/timing_tap/logic/timing_tap_engine.h"
#include "games/families/tube_sort/ui/tube_sort_view.h"
#include "games/families/word_guess/logic/word_guess_engine.h"
#include "fake_game_module.h"
// Both support headers define this helper; the network one is not needed under the Qt application.
#define ensureApplication ensureNetworkApplication
#include "http_plugin_client.h"
#include "test_http_server.h"
#undef ensureApplication
#include "view_test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <cmath>
#include <limits>
#include <random>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace {

// Numbers that JSON text cannot carry, used as direct values to test how the readers settle them.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The families the factory must build. The same 21 names drive the factory test, the fuzz and both
// served catalogues.
const char* const builtRemoteFamilies[] = { "cluster_pop", "triple_tile", "tube_sort", "drop_merge", "launch_brick",
    "maze_path", "lights_toggle", "logic_grid", "lane_dodge", "timing_tap", "ball_rally", "target_aim", "dice_board",
    "strategy_board", "card_table", "brain_grid", "quiz_trivia", "word_guess", "wave_shooter", "tower_defense",
    "party_duel" };

// Puts the value under the key "k" of an object, since every reader call below reads "k".
RemoteJson withValue(const RemoteJson& value) { return RemoteJson { { "k", value } }; }

// The returned spec carries only id, family and config; every other field keeps its default.
RemoteGameSpec specOf(const std::string& id, const std::string& family, RemoteJson config = RemoteJson::object())
{
    RemoteGameSpec spec;
    spec.id = id;
    spec.family = family;
    spec.config = std::move(config);
    return spec;
}

} // namespace

TEST(RemoteReaders, IntegersTruncateSaturateAndReadSignedAndHexTexts)
{
    struct Case {
        RemoteJson value;
        int expected;
    };
    // Each case reads with default 5 and limits −12..12. Numbers truncate toward zero (9.7 gives
    // 9, −9.7 gives −9) and saturate at the limits (40 gives 12). Signed, spaced and hex texts are
    // read, but a text such as "9.5" or "1 2" that is not a whole integer gives the default.
    // Texts, 64-bit values and doubles too large for the range saturate. NaN, booleans, null,
    // arrays and objects give the default.
    const Case cases[] = {
        { "9", 9 }, { 9.7, 9 }, { -9.7, -9 }, { "9.5", 5 }, { 40, 12 }, { -40, -12 }, { " +7 ", 7 }, { "\t-3\n", -3 },
        { "0x0A", 10 }, { "0XB", 11 }, { "-0x2", -2 }, { "0x", 5 }, { "0xZZ", 5 }, { "", 5 }, { "  ", 5 }, { "+", 5 },
        { "--1", 5 }, { "1 2", 5 }, { "99999999999999999999999", 12 }, { "-99999999999999999999999", -12 },
        { std::numeric_limits<std::uint64_t>::max(), 12 }, { std::numeric_limits<std::int64_t>::min(), -12 },
        { 1e300, 12 }, { -1e300, -12 }, { infinity, 12 }, { -infinity, -12 }, { notANumber, 5 }, { true, 5 }, { nullptr, 5 },
        { RemoteJson::array({ 3 }), 5 }, { RemoteJson::object(), 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(RemoteConfigReader(withValue(c.value)).intVal("k", 5, -12, 12), c.expected);
    }
    // A missing key and a config that is not an object both give the default.
    EXPECT_EQ(RemoteConfigReader(RemoteJson::object()).intVal("missing", 5, 1, 12), 5);
    // A default of 50 is still limited by the maximum, so it returns 12.
    EXPECT_EQ(RemoteConfigReader(RemoteJson::object()).intVal("missing", 50, 1, 12), 12) << "the default is limited too";
    EXPECT_EQ(RemoteConfigReader(RemoteJson("not an object")).intVal("k", 5, 1, 12), 5);
}

TEST(RemoteReaders, DoublesClampWithNotANumberAndInfinitiesSettledFirst)
{
    struct Case {
        RemoteJson value;
        double expected;
    };
    // Each case reads with default 0.45 and limits 0.2..0.75. NaN, whether as a number or as
    // "nan", lands on the upper limit. Infinities and texts too large to hold land on the limit of
    // their sign. "1e-999" lands on the lower limit. A malformed text or a non-number gives the
    // default.
    const Case cases[] = {
        { 0.3, 0.3 }, { 3, 0.75 }, { -3, 0.2 }, { "0.5", 0.5 }, { " +0.25 ", 0.25 }, { "-1", 0.2 }, { "abc", 0.45 },
        { "", 0.45 }, { "0.5x", 0.45 }, { "nan", 0.75 }, { "NaN", 0.75 }, { "inf", 0.75 }, { "-inf", 0.2 },
        { "Infinity", 0.75 }, { "1e999", 0.75 }, { "-1e999", 0.2 }, { "1e-999", 0.2 }, { "+-1", 0.45 }, { notANumber, 0.75 },
        { infinity, 0.75 }, { -infinity, 0.2 }, { true, 0.45 }, { nullptr, 0.45 }, { RemoteJson::array(), 0.45 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_DOUBLE_EQ(RemoteConfigReader(withValue(c.value)).dblVal("k", 0.45, 0.2, 0.75), c.expected);
    }
}

TEST(RemoteReaders, BooleansTextsListsColoursAndChoices)
{
    // The reader refers to its object, which lives as long as the returned holder.
    struct OneValue {
        // config is declared before reader, so it is built first and reader is built over this
        // holder's own copy.
        explicit OneValue(const RemoteJson& value) : config(withValue(value)), reader(config) { }
        const RemoteConfigReader* operator->() const { return &reader; }
        RemoteJson config;
        RemoteConfigReader reader;
    };
    // The holder is returned as a prvalue, so no copy is made and the reader keeps referring to
    // the config inside it.
    const auto read = [](const RemoteJson& value) { return OneValue(value); };
    // Only a JSON boolean counts as a boolean; neither the text "true" nor the number 1 does.
    EXPECT_TRUE(read(true)->boolVal("k", false));
    EXPECT_FALSE(read("true")->boolVal("k", false)) << "a text is no boolean";
    EXPECT_FALSE(read(1)->boolVal("k", false));

    // Texts are trimmed; a blank text or null gives the fallback, and a number is rendered as
    // text.
    EXPECT_EQ(read("  FIRE AWAY  ")->strVal("k", "TAP"), "FIRE AWAY");
    EXPECT_EQ(read("   ")->strVal("k", "TAP"), "TAP");
    EXPECT_EQ(read(nullptr)->strVal("k", "TAP"), "TAP");
    EXPECT_EQ(read(12)->strVal("k", "TAP"), "12");

    const std::vector<std::string> fallback { "A", "B" };
    // An empty list or a list of only blanks gives the fallback. Numbers become texts, null and
    // blank items are dropped, and a value that is not a list gives the fallback.
    EXPECT_EQ(read(RemoteJson::array())->strListVal("k", fallback), fallback);
    EXPECT_EQ(read(RemoteJson::array({ " ", "" }))->strListVal("k", fallback), fallback);
    EXPECT_EQ(read(RemoteJson::array({ 1, 2.5 }))->strListVal("k", fallback), (std::vector<std::string> { "1", "2.5" }));
    EXPECT_EQ(read(RemoteJson::array({ " go ", nullptr, "" }))->strListVal("k", fallback), (std::vector<std::string> { "go" }));
    EXPECT_EQ(read("GO")->strListVal("k", fallback), fallback);

    // "#RRGGBB" gains an opaque alpha of FF. Five hex digits are rejected. A number is taken as
    // ARGB as it stands, and a boolean gives the fallback.
    EXPECT_EQ(read("#D97706")->colorVal("k", 1), 0xFFD97706u);
    EXPECT_EQ(read("D9770")->colorVal("k", 1), 1u);
    EXPECT_EQ(read(0x80112233)->colorVal("k", 1), 0x80112233u);
    EXPECT_EQ(read(true)->colorVal("k", 1), 1u);

    constexpr std::string_view modes[] = { "connectN", "territoryCapture" };
    // Choices match trimmed and without regard to case, and the index of the match is returned. No
    // match, an empty text or a number gives 0, the first choice.
    EXPECT_EQ(read(" TERRITORYcapture ")->choiceVal("k", modes), 1);
    EXPECT_EQ(read("capture")->choiceVal("k", modes), 0);
    EXPECT_EQ(read("")->choiceVal("k", modes), 0);
    EXPECT_EQ(read(7)->choiceVal("k", modes), 0);

    // Icon keys are trimmed and matched without regard to case. An unknown or empty key gives
    // star_rounded. The factory offers the same lookup over QString.
    EXPECT_EQ(resolveRemoteIcon("  Fire "), "local_fire_department_rounded");
    EXPECT_EQ(resolveRemoteIcon("gem"), "diamond_rounded");
    EXPECT_EQ(resolveRemoteIcon(""), "star_rounded");
    EXPECT_EQ(resolveRemoteIcon("unicorn"), "star_rounded");
    EXPECT_EQ(RemoteFamilyFactory::resolveIcon(QStringLiteral("HEART")), QStringLiteral("favorite_rounded"));

    const std::vector<std::string> builtIn { "APPLE" };
    // Only words of the given length made of plain letters are kept, in upper case. "OK", "ab1de"
    // and "ÄPFEL" are dropped. When no word is left, the built-in bank is used.
    EXPECT_EQ(remoteWordBank({ "tiger", "OK", "ab1de", "ÄPFEL", "solar" }, 5, builtIn), (std::vector<std::string> { "TIGER", "SOLAR" }));
    EXPECT_EQ(remoteWordBank({ "toolong", "<b>x" }, 5, builtIn), builtIn);
}

TEST(RemoteFamilyConfigs, KeysDefaultsAndLimits)
{
    const RemoteGameSpec bare = specOf("m", "maze_path");
    // The config's own size wins over the maze size in the fixed values. A bare maze plays 9, and
    // given sizes become odd within 7..15: 8 gives 9, 20 gives 15 and 3 gives 7.
    EXPECT_EQ(remoteMazePathConfig(bare.config, remoteFixedValues(bare)).size, 9);
    for (const auto& [given, played] : { std::pair { 8, 9 }, { 10, 11 }, { 14, 15 }, { 20, 15 }, { 3, 7 } }) {
        const RemoteGameSpec spec = specOf("m", "maze_path", { { "size", given } });
        EXPECT_EQ(remoteMazePathConfig(spec.config, remoteFixedValues(spec)).size, played) << given;
    }

    RemoteGameSpec strategy = specOf("s", "strategy_board");
    strategy.accentColors = { 0xFF010203, 0xFF040506, 0xFF070809 };
    strategy.iconKey = "crown";
    // An empty config gives connectN to 4 on a board of 6. The first player's icon follows the
    // spec's icon key ("crown" maps to the trophy icon). The players take the first two accent
    // colours, but the board colour keeps its own default rather than the third accent.
    StrategyBoardConfig board = remoteStrategyBoardConfig(strategy.config, remoteFixedValues(strategy));
    EXPECT_EQ(board.mode, StrategyBoardMode::connectN);
    EXPECT_EQ(board.connectTarget, 4);
    EXPECT_EQ(board.size, 6);
    EXPECT_EQ(board.p1Icon, "emoji_events_rounded");
    EXPECT_EQ(board.p2Icon, "diamond_rounded");
    EXPECT_EQ(board.p1Color, 0xFF010203u);
    EXPECT_EQ(board.p2Color, 0xFF040506u);
    EXPECT_EQ(board.boardColor, 0xFFD97706u);
    // The mode matches without regard to case. A five-digit colour text is rejected, so the board
    // keeps its default colour.
    strategy.config = { { "mode", "territorycapture" }, { "boardColor", "12345" } };
    board = remoteStrategyBoardConfig(strategy.config, remoteFixedValues(strategy));
    EXPECT_EQ(board.mode, StrategyBoardMode::territoryCapture);
    EXPECT_EQ(board.boardColor, 0xFFD97706u);

    RemoteGameSpec oneColour = specOf("p", "party_duel", { { "prompts", "not a list" }, { "mode", "PARTYWHEEL" } });
    oneColour.accentColors = { 0xFF111111 };
    // Prompts that are not a list give the family's three defaults. With a single accent colour,
    // the first player takes it and the second keeps the default.
    const PartyDuelConfig party = remotePartyDuelConfig(oneColour.config, remoteFixedValues(oneColour));
    EXPECT_EQ(party.prompts, (std::vector<std::string> { "GO!", "TAP!", "WIN!" }));
    EXPECT_EQ(party.mode, PartyMode::partyWheel);
    EXPECT_EQ(party.p1Color, 0xFF111111u);
    EXPECT_EQ(party.p2Color, 0xFFEF4444u);

    const RemoteFixedValues fixed;
    // A tickMs of 100 is raised to 180.
    EXPECT_EQ(remoteLaneDodgeConfig({ { "tickMs", 100 } }, fixed).tickMs, 180);
    EXPECT_EQ(remoteLaneDodgeConfig({}, fixed).hazardIcon, "local_fire_department_rounded");
    const double base = BallRallyConfig {}.ballSpeed;
    EXPECT_DOUBLE_EQ(remoteBallRallyConfig({}, fixed).ballSpeed, base);
    // ballSpeed scales the family's base speed. 9 is held to ×2.0 and "0.1" is raised to ×0.6.
    EXPECT_DOUBLE_EQ(remoteBallRallyConfig({ { "ballSpeed", 9 } }, fixed).ballSpeed, base * 2.0) << "a multiplier";
    EXPECT_DOUBLE_EQ(remoteBallRallyConfig({ { "ballSpeed", "0.1" } }, fixed).ballSpeed, base * 0.6);
    EXPECT_EQ(remoteBallRallyConfig({}, fixed).targetPoints, 7);
    EXPECT_EQ(remoteTargetAimConfig({ { "actionLabel", "   " } }, fixed).actionLabel, "SHOOT");
    EXPECT_DOUBLE_EQ(remoteTimingTapConfig({ { "zoneWidth", notANumber } }, fixed).zoneWidth, 0.35);
    EXPECT_DOUBLE_EQ(remoteLogicGridConfig({}, fixed).clueRatio, 0.45);
    EXPECT_EQ(remoteDropMergeConfig({ { "labels", RemoteJson::array({ "a", " b " }) } }, fixed).labels,
        (std::vector<std::string> { "a", "b" }));
    // A hex text far beyond 64 bits saturates rows at 12. The text "true" does not turn hexOffset
    // on.
    EXPECT_EQ(remoteClusterPopConfig({ { "rows", "0x7fffffffffffffffff" }, { "hexOffset", "true" } }, fixed).rows, 12);
    EXPECT_FALSE(remoteClusterPopConfig({ { "hexOffset", "true" } }, fixed).hexOffset);

    const RemoteWordGuessValues words = remoteWordGuessValues({ { "wordBank", RemoteJson::array({ " ", "" }) } });
    // A bank of only blanks gives 7 default words, with 6 attempts.
    EXPECT_EQ(words.wordBank.size(), 7u);
    EXPECT_EQ(words.maxAttempts, 6);
    const RemoteGameSpec quiz = specOf("q", "quiz_trivia", { { "topic", " RomanNumerals" }, { "totalRounds", 99 } });
    const RemoteQuizTriviaValues quizValues = remoteQuizTriviaValues(quiz.config, remoteFixedValues(quiz));
    // " RomanNumerals" is found as choice 2, which maps to QuizTopic::romanNumerals. totalRounds
    // of 99 is held to 20.
    EXPECT_EQ(quizValues.topic, 2);
    EXPECT_EQ(quizValues.totalRounds, 20);
    EXPECT_EQ(remoteQuizTriviaConfig(quiz.config, remoteFixedValues(quiz)).topic, QuizTopic::romanNumerals);

    // Only the words the game can play stay; a bank with none of them gives the family's own.
    const WordGuessConfig mixed = remoteWordGuessConfig(
        { { "wordBank", RemoteJson::array({ "crane", "sl8te", "GRAPE", "toolong", "élan", "plum" }) } }, fixed);
    // Words with digits, accents or the wrong length are dropped, so "sl8te", "toolong", "élan"
    // and "plum" go.
    EXPECT_EQ(mixed.wordBank, (std::vector<std::string> { "CRANE", "GRAPE" }));
    const WordGuessConfig six = remoteWordGuessConfig({ { "wordBank", RemoteJson::array({ "planet", "orange", "crane" }) } }, fixed);
    // In a bank of six-letter words, the five-letter "crane" is the one dropped.
    EXPECT_EQ(six.wordBank, (std::vector<std::string> { "PLANET", "ORANGE" }));
    const WordGuessConfig none = remoteWordGuessConfig({ { "wordBank", RemoteJson::array({ "12345", "a b c" }) } }, fixed);
    EXPECT_EQ(none.wordBank, fiveLetterWordBank());
}

TEST(RemoteFamilyFactory, FamiliesMatchExactlyAndTheModuleCarriesTheLook)
{
    // Family names must match exactly. Case, spaces, an empty name or an unknown family all give
    // null.
    for (const char* family : { "Cluster_pop", "cluster pop", " cluster_pop", "", "chess", "Word_guess" })
        EXPECT_EQ(RemoteFamilyFactory::buildModule(specOf("x", family)), nullptr) << family;
    for (const char* family : builtRemoteFamilies)
        EXPECT_NE(RemoteFamilyFactory::buildModule(specOf("x", family)), nullptr) << family;

    RemoteGameSpec spec = specOf("neon_pop", "cluster_pop");
    spec.category = GameCategory::puzzle;
    spec.accentColors = { 0xFF010203, 0xFF040506, 0xFF070809 };
    spec.iconKey = " Fire ";
    spec.badgeText = "NEW";
    spec.isFeatured = true;
    spec.tags = { "pop" };
    const auto module = std::dynamic_pointer_cast<const FamilyGameModule>(RemoteFamilyFactory::buildModule(spec));
    ASSERT_NE(module, nullptr);
    const GameMetadata meta = module->metadata();
    // Title and description keys are "remote_" + id + "_title" and "_desc". The tags gain
    // "remote", three rule keys follow the same pattern, and the icon key is trimmed before
    // lookup.
    EXPECT_EQ(meta.id, QStringLiteral("neon_pop"));
    EXPECT_EQ(meta.titleKey, QStringLiteral("remote_neon_pop_title"));
    EXPECT_EQ(meta.descriptionKey, QStringLiteral("remote_neon_pop_desc"));
    EXPECT_EQ(meta.category, GameCategory::puzzle);
    EXPECT_EQ(meta.supportedModes, std::vector<GameMode> { GameMode::singlePlayer });
    EXPECT_TRUE(meta.isDailyEligible && meta.supportsSaveState && meta.isFeatured);
    EXPECT_EQ(meta.tags, (QStringList { "pop", "remote" }));
    EXPECT_EQ(module->ruleKeys(), (QStringList { "remote_neon_pop_r1", "remote_neon_pop_r2", "remote_neon_pop_r3" }));
    EXPECT_EQ(module->gradientColors().size(), 3u);
    EXPECT_EQ(module->gradientColors()[2], QColor::fromRgba(0xFF070809));
    EXPECT_EQ(module->icon(), QStringLiteral("local_fire_department_rounded"));
    EXPECT_EQ(module->badgeText(), std::optional<QString>(QStringLiteral("NEW")));

    spec.accentColors = { 0xFF010203 };
    const auto single = std::dynamic_pointer_cast<const FamilyGameModule>(RemoteFamilyFactory::buildModule(spec));
    // With fewer than the three accents given above, the gradient falls back to a fixed pair of
    // colours.
    EXPECT_EQ(single->gradientColors(), (std::vector<QColor> { QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFF6366F1) }));
}

// Random values of every JSON kind under every key the families read, for a bounded time: nothing throws,
// crashes or leaves a limit.
TEST(RemoteReaders, FuzzedConfigurationsStayInTheirLimits)
{
    const char* const keys[] = { "rows", "cols", "colorCount", "minCluster", "targetScore", "hexOffset", "symbolCount",
        "matchGroupSize", "setsPerSymbol", "capacity", "emptyTubes", "isSquareSlot", "targetTier", "labels",
        "shootFromBottom", "actionLabel", "size", "goalIcon", "iceSlide", "fogRadius", "mode", "scrambleMoves",
        "clueRatio", "showDiagonalHighlight", "lanes", "tickMs", "hazardIcon", "bonusIcon", "collectMode", "baseSpeed",
        "zoneWidth", "targetPoints", "courtColor", "ballSpeed", "shots", "fieldColor", "diceCount", "connectTarget",
        "boardColor", "p2Icon", "tableColor", "rounds", "topic", "totalRounds", "wordBank", "maxAttempts", "enemyIcon",
        "prompts" };
    const char* const texts[] = { "", " ", "0x", "0x1F", "-0x", "+", "-", "nan", "-inf", "inf", "1e999", "-1e-999",
        "9.5", " 12 ", "#FFF", "#FF00AA", "0xFF00FF00", "territoryCapture", "PARTYWHEEL", "\xff\xfe", "99999999999999999999" };
    // A fixed seed makes every run draw the same sequence; only the time limit can change how many
    // rounds run.
    std::mt19937_64 random(37);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    // Below depth 3, ten kinds can be drawn; deeper down only the eight leaf kinds, which keeps
    // recursion bounded. The kinds are null, bool, signed and unsigned 64-bit numbers, special
    // doubles, random doubles scaled by 2^-60..2^59, listed edge texts, up to 11 random bytes
    // (possibly invalid UTF-8), lists of up to 4 values and one-key objects.
    std::function<RemoteJson(int)> value = [&](int depth) -> RemoteJson {
        switch (pick(depth > 2 ? 8 : 10)) {
        case 0: return nullptr;
        case 1: return random() % 2 == 0;
        case 2: return std::int64_t(random());
        case 3: return random();
        case 4: {
            const double specials[] = { notANumber, infinity, -infinity, 1e308, -1e308, 0.5, -0.0, 2.0 };
            return specials[pick(8)];
        }
        case 5: return std::ldexp(double(std::int64_t(random())), int(pick(120)) - 60);
        case 6: return texts[pick(std::size(texts))];
        case 7: {
            std::string bytes(pick(12), ' ');
            for (char& c : bytes)
                c = char(random());
            return bytes;
        }
        case 8: {
            RemoteJson list = RemoteJson::array();
            for (std::size_t i = pick(5); i > 0; --i)
                list.push_back(value(depth + 1));
            return list;
        }
        // Both picks 8 and 9 above fall through to a one-key object, so objects are drawn twice as
        // often as lists.
        default: return RemoteJson { { keys[pick(std::size(keys))], value(depth + 1) } };
        }
    };
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    // Stops after 4000 rounds or 1.5 seconds, whichever comes first.
    while (rounds < 4000 && clock.elapsed() < 1500) {
        RemoteGameSpec spec = specOf("f", builtRemoteFamilies[pick(std::size(builtRemoteFamilies))]);
        for (std::size_t i = pick(8); i > 0; --i)
            spec.config[keys[pick(std::size(keys))]] = value(0);
        const RemoteFixedValues fixed = remoteFixedValues(spec);
        // Each assertion checks a limit stated elsewhere in this file: an odd maze size within
        // 7..15, the clue ratio within 0.2..0.75, and lists that are never empty.
        ASSERT_TRUE(fixed.mazeSize >= 7 && fixed.mazeSize <= 15 && fixed.mazeSize % 2 == 1);
        const ClusterPopConfig pop = remoteClusterPopConfig(spec.config, fixed);
        ASSERT_TRUE(pop.rows >= 5 && pop.rows <= 12 && pop.targetScore >= 200 && pop.targetScore <= 20000);
        const LogicGridConfig grid = remoteLogicGridConfig(spec.config, fixed);
        ASSERT_TRUE(grid.clueRatio >= 0.2 && grid.clueRatio <= 0.75) << spec.config.dump();
        const TimingTapConfig tap = remoteTimingTapConfig(spec.config, fixed);
        ASSERT_TRUE(tap.baseSpeed >= 0.5 && tap.baseSpeed <= 2.0 && !tap.actionLabel.empty());
        const DropMergeConfig merge = remoteDropMergeConfig(spec.config, fixed);
        ASSERT_FALSE(merge.labels.empty());
        const PartyDuelConfig party = remotePartyDuelConfig(spec.config, fixed);
        ASSERT_FALSE(party.prompts.empty());
        // A known family is built whatever its config holds.
        ASSERT_NE(RemoteFamilyFactory::buildModule(spec), nullptr);
        // These results are not checked; the calls must only return without throwing or crashing.
        remoteLaneDodgeConfig(spec.config, fixed);
        remoteBallRallyConfig(spec.config, fixed);
        remoteStrategyBoardConfig(spec.config, fixed);
        remoteWordGuessValues(spec.config);
        ++rounds;
    }
    // At least 50 rounds must run, so a slow machine cannot pass after trying almost nothing.
    EXPECT_GT(rounds, 50);
}

namespace {

// One game of each built family with real values, and the same families again with values of every wrong
// kind, beside games no build can play.
RemoteJson fixtureCatalogue(std::int64_t version, bool wrongValues)
{
    RemoteJson games = RemoteJson::array();
    for (const char* family : builtRemoteFamilies) {
        RemoteJson config = RemoteJson::object();
        // Wrong values of every kind under keys the families read: texts for numbers, infinities,
        // NaN, an empty label, short colours, a boolean colour and an object for an icon.
        if (wrongValues) {
            config = { { "rows", "huge" }, { "cols", -1e300 }, { "size", notANumber }, { "mode", "nonsense" }, { "lanes", infinity },
                { "targetScore", "-0x7fffffffffffffff" }, { "tickMs", 0 }, { "labels", RemoteJson::array({ "", " " }) },
                { "prompts", 42 }, { "clueRatio", "nan" }, { "baseSpeed", -infinity }, { "ballSpeed", "1e999" },
                { "actionLabel", "" }, { "courtColor", "#12" }, { "boardColor", true }, { "p2Icon", "" },
                { "enemyIcon", RemoteJson::object() }, { "diceCount", 1e19 }, { "hexOffset", "true" } };
        } else if (std::string_view(family) == "maze_path") {
            // Size 10 and the "trophy" icon, which the catalogue test expects to play as 11 and as
            // the trophy icon.
            config = { { "size", 10 }, { "goalIcon", "trophy" } };
        } else if (std::string_view(family) == "strategy_board") {
            // A mixed-case territoryCapture mode checks that the choice is read without regard to
            // case through the whole path.
            config = { { "mode", "TerritoryCapture" }, { "size", 5 } };
        } else if (std::string_view(family) == "lights_toggle") {
            config = { { "mode", "nqueens" } };
        }
        // The prefix keeps the two catalogues' games apart: remote_ for real values and junk_ for
        // wrong ones.
        const std::string id = std::string(wrongValues ? "junk_" : "remote_") + family;
        // Wrong catalogues get a malformed accent and an unknown icon. Each title carries markup
        // so the stored title can be checked as written.
        games.push_back({ { "id", id }, { "family", family }, { "category", "arcade" }, { "config", config },
            { "accent_colors", wrongValues ? RemoteJson::array({ "#zz" }) : RemoteJson::array({ "#D97706", "0xFF2563EB" }) },
            { "icon", wrongValues ? "no such icon" : "fire" },
            { "i18n", { { "en", { { "title", "<b>Remote</b> " + id }, { "description", "A remote game" } } } } } });
    }
    games.push_back({ { "id", "unknown_family" }, { "family", "space_opera" } });
    // This duplicate id must be dropped while the first remote_cluster_pop is kept.
    games.push_back({ { "id", "remote_cluster_pop" }, { "family", "tube_sort" } }); // an id already taken
    games.push_back({ { "id", "sudoku" }, { "family", "cluster_pop" } }); // a built-in id
    // Refreshes serve version 2 and then version 3, so the second catalogue is newer.
    return { { "version", version }, { "games", games } };
}

class RemoteCatalogueTest : public FakeSessionTest {
protected:
    void SetUp() override
    {
        // The container talks to the local test server, keeps its database and preferences in a
        // temporary folder, and assembles its catalogue from two fake hand-built modules plus
        // whatever the factory builds from served specs.
        ContainerOptions options;
        options.serviceBaseUrl = server.baseUrl();
        options.httpClient = std::make_shared<tavlorin::testing::PluginHttpClient>();
        options.databasePath = dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
        options.catalogSources = [] {
            CatalogSources sources;
            sources.handBuilt = [] { return fixtures::fakeModules({ "block_puzzle", "sudoku" }); };
            sources.remoteModule = RemoteFamilyFactory::buildModule;
            return sources;
        };
        container = std::make_unique<AppContainer>(&store, nullptr, options);
    }
    void TearDown() override
    {
        FakeSessionTest::TearDown();
        container.reset();
    }

    void serve(const RemoteJson& catalogue)
    {
        const std::string body = catalogue.dump();
        // Every request gets the same catalogue with status 200.
        server.answer([body](const tavlorin::testing::SeenRequest&) { return tavlorin::testing::Reply { 200, body, "application/json", 0 }; });
        std::optional<bool> taken;
        container->remoteCatalog().refreshInBackground([&](bool t) { taken = t; });
        // Waits for the background refresh to report, then requires that it took the catalogue.
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return taken.has_value(); }));
        ASSERT_EQ(taken, true);
    }
    QStringList registryIds()
    {
        QStringList ids;
        // Ids come in registry order, which the catalogue test compares as a list.
        for (const auto& module : container->gameRegistry()->all())
            ids << module->metadata().id;
        return ids;
    }

    // Taps over the whole view, arrow and action keys and a second of frames: the picture must change.
    // A view that animates on a clock of its own gets one that moves a second after each tap and is looked at
    // after each tap: its taps may leave the game as they found it (a tube picked and put back), and only the
    // animation that a tap started would otherwise tell, for as long as the run is quick enough to catch it.
    bool takesInput(QWidget* view)
    {
        // The manual clock exists only for the tube view and is handed back to the system clock
        // before the function returns, because it is destroyed then.
        ManualClock clock;
        auto* tubes = dynamic_cast<TubeSortView*>(view);
        if (tubes)
            tubes->setClock(clock);
        const QImage before = view->grab().toImage();
        bool changed = false;
        // Taps at fractions i/15 across and j/15 down cover a 14 × 14 grid. Only the tube view is
        // looked at after each tap; other views are compared once after the keys and frames.
        for (int i = 1; i <= 14 && !changed; ++i) {
            for (int j = 1; j <= 14 && !changed; ++j) {
                click(view, QPointF(view->width() * i / 15.0, view->height() * j / 15.0));
                if (tubes) {
                    clock.advance(1000);
                    changed = view->grab().toImage() != before;
                }
            }
        }
        for (Qt::Key key : { Qt::Key_Left, Qt::Key_Up, Qt::Key_Space, Qt::Key_Return, Qt::Key_Right, Qt::Key_Down })
            pressKey(view, key);
        // Sixty frame intervals are stepped on the scheduler before the final comparison.
        scheduler->advance(60 * FrameLoop::intervalMs);
        settle();
        changed = changed || view->grab().toImage() != before;
        if (tubes)
            tubes->setClock(systemClock());
        return changed;
    }

    tavlorin::testing::TestHttpServer server;
    QTemporaryDir dir;
    // Declared after dir so the folder exists before the store file is named inside it.
    KeyValueStore store { dir.filePath(QStringLiteral("prefs.ini")) };
    std::unique_ptr<AppContainer> container;
};

} // namespace

TEST_F(RemoteCatalogueTest, ServedGamesAppearAfterRefreshAndEachOpensAndTakesInput)
{
    // Before any refresh only the hand-built modules are listed.
    EXPECT_EQ(registryIds(), (QStringList { "block_puzzle", "sudoku" }));
    serve(fixtureCatalogue(2, false));
    QStringList expected { "block_puzzle", "sudoku" };
    for (const char* family : builtRemoteFamilies)
        expected << QStringLiteral("remote_") + family;
    // Hand-built games come first, then the catalogue's games in served order. The unknown family,
    // the duplicate id and the game reusing the built-in sudoku id are all left out.
    ASSERT_EQ(registryIds(), expected) << "unknown families and taken ids are left out";
    // The text key adds its own "remote_" prefix to the game id, so it reads
    // remote_remote_maze_path_title.
    EXPECT_EQ(RemoteL10nRegistry::resolve("remote_remote_maze_path_title", "en"),
        std::optional<std::string>("<b>Remote</b> remote_maze_path"))
        << "the catalogue's own title, kept as written for plain-text labels";

    for (const char* family : builtRemoteFamilies) {
        SCOPED_TRACE(family);
        const QString id = QStringLiteral("remote_") + family;
        const GameModulePtr module = container->gameRegistry()->byId(id);
        ASSERT_NE(module, nullptr);
        auto session = openSession(id);
        QWidget* view = openView<QWidget>(*module, *session);
        ASSERT_NE(view, nullptr);
        saveShot(view, QStringLiteral("remote_") + family);
        if (auto* maze = dynamic_cast<MazePathView*>(view)) {
            // The served maze gets size 10 raised to 11, "trophy" resolved to its icon, and the
            // first accent colour.
            EXPECT_EQ(maze->config().size, 11) << "the size 10 raised to odd";
            EXPECT_EQ(maze->config().goalIcon, "emoji_events_rounded");
            EXPECT_EQ(maze->config().accentColor, 0xFFD97706u);
        }
        EXPECT_TRUE(takesInput(view));
    }
}

TEST_F(RemoteCatalogueTest, ReassemblyWhileAGameIsOpenLeavesItPlayableAndWrongValuesPlayTheirDefaults)
{
    serve(fixtureCatalogue(2, false));
    GameModulePtr module = container->gameRegistry()->byId(QStringLiteral("remote_maze_path"));
    ASSERT_NE(module, nullptr);
    auto session = openSession(QStringLiteral("remote_maze_path"));
    QWidget* view = openView<QWidget>(*module, *session);
    // The weak pointer watches whether the old module outlives every holder.
    const std::weak_ptr<const GameModule> watch = module;

    // The newer catalogue no longer lists the open game; the screen's hold on the module keeps it alive.
    serve(fixtureCatalogue(3, true));
    EXPECT_FALSE(registryIds().contains(QStringLiteral("remote_maze_path")));
    EXPECT_TRUE(registryIds().contains(QStringLiteral("junk_maze_path")));
    EXPECT_TRUE(takesInput(view));
    // A restart must leave the kept view playable after the catalogue has changed.
    session->restart();
    settle();
    EXPECT_TRUE(takesInput(view));
    auto again = openSession(QStringLiteral("remote_maze_path"));
    EXPECT_NE(openView<QWidget>(*module, *again), nullptr) << "a view is still built from the kept module";
    // Once the test's pointer and views are dropped, the module must be released; anything else
    // still holding it would fail the expired check.
    module.reset();
    views.clear();
    EXPECT_TRUE(watch.expired()) << "nothing else holds the replaced module";

    for (const char* family : builtRemoteFamilies) {
        SCOPED_TRACE(family);
        const QString id = QStringLiteral("junk_") + family;
        // Every junk game must still be registered and playable, taking each family's defaults in
        // place of the wrong values.
        const GameModulePtr junk = container->gameRegistry()->byId(id);
        ASSERT_NE(junk, nullptr);
        auto junkSession = openSession(id);
        QWidget* junkView = openView<QWidget>(*junk, *junkSession);
        ASSERT_NE(junkView, nullptr);
        EXPECT_TRUE(takesInput(junkView));
    }
}
