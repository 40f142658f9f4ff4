// The game contract's text forms and the registry's order, look-up, filter, search and duplicate check.
#include "core/registry/game_registry.h"

#include <QtCore/QMap>
#include <gtest/gtest.h>

using namespace tavlorin;

namespace {

// Stands in for a real game. metadata() hands back the metadata given at construction, and the
// other overrides return empty lists or null widgets, which these tests never use.
class TestModule : public GameModule {
public:
    explicit TestModule(GameMetadata meta)
        : meta_(std::move(meta))
    {
    }
    GameMetadata metadata() const override { return meta_; }
    QStringList ruleKeys() const override { return {}; }
    QWidget* buildIcon(QWidget*) const override { return nullptr; }
    QWidget* buildGame(const GameBuildContext&, GameSessionController&) const override { return nullptr; }

private:
    GameMetadata meta_;
};

// Builds a module whose title and description keys are its id with "title_" or "desc_" in front.
// This lets resolve() below give readable texts to the sample games, while any other id's keys
// stay unresolved.
GameModulePtr module(const QString& id, GameCategory category, QStringList tags = {})
{
    GameMetadata meta;
    meta.id = id;
    meta.titleKey = QStringLiteral("title_") + id;
    meta.descriptionKey = QStringLiteral("desc_") + id;
    meta.category = category;
    meta.tags = std::move(tags);
    return std::make_shared<TestModule>(meta);
}

// Reduces a module list to its ids in the same order, so expectations can compare plain string
// lists.
QStringList ids(const std::vector<GameModulePtr>& modules)
{
    QStringList result;
    for (const auto& m : modules)
        result << m->metadata().id;
    return result;
}

// Title and description texts of a pretend locale; unknown keys resolve to themselves.
QString resolve(const QString& key)
{
    static const QMap<QString, QString> texts {
        { QStringLiteral("title_block_puzzle"), QStringLiteral("Block Puzzle") },
        { QStringLiteral("desc_block_puzzle"), QStringLiteral("Fit the pieces") },
        { QStringLiteral("title_snake"), QStringLiteral("Snake") },
        { QStringLiteral("desc_snake"), QStringLiteral("Eat and Grow longer") },
    };
    // Passing the key as value()'s default is what makes an unknown key resolve to itself, which
    // the "title_chess" search case depends on.
    return texts.value(key, key);
}

// Four games in a fixed order. Two of them are puzzles, so a category filter has more than one hit
// whose order can be checked. Only snake and sudoku carry tags, so a tag match can be told apart
// from a title match.
GameRegistry sampleRegistry()
{
    return GameRegistry({
        module(QStringLiteral("block_puzzle"), GameCategory::puzzle),
        module(QStringLiteral("snake"), GameCategory::arcade, { QStringLiteral("贪吃蛇") }),
        module(QStringLiteral("sudoku"), GameCategory::puzzle, { QStringLiteral("Numbers") }),
        module(QStringLiteral("chess"), GameCategory::board),
    });
}

} // namespace

TEST(GameTypes, TextFormsAreDeclaredNames)
{
    EXPECT_EQ(enumName(GameMode::singlePlayer), "singlePlayer");
    EXPECT_EQ(enumName(GameSessionStatus::won), "won");
    EXPECT_EQ(enumName(GameDifficulty::normal), "normal");
    EXPECT_EQ(enumName(GameCategory::party), "party");
    EXPECT_EQ(enumName(GameEngineTier::physicsEngineTier), "physicsEngineTier");
    EXPECT_EQ(enumDiagnostic(GameDifficulty::normal), "GameDifficulty.normal");
    EXPECT_EQ(enumFromName<GameCategory>("word"), GameCategory::word);
    // Names are matched case-sensitively: "Word" finds nothing, although "word" does.
    EXPECT_EQ(enumFromName<GameCategory>("Word"), std::nullopt);
    // Saved directions are indexes in declaration order.
    EXPECT_EQ(enumFromIndex<GameDirection>(0), GameDirection::up);
    EXPECT_EQ(enumFromIndex<GameDirection>(3), GameDirection::right);
    // Index 4 is one past the last of the four directions and -1 is below the first; both give
    // nullopt rather than a wrapped value.
    EXPECT_EQ(enumFromIndex<GameDirection>(4), std::nullopt);
    EXPECT_EQ(enumFromIndex<GameDirection>(-1), std::nullopt);
    // These counts tie the test to the declarations: adding a category or changing the default
    // difficulty list fails here.
    EXPECT_EQ(allValues<GameCategory>().size(), 10u);
    EXPECT_EQ(GameMetadata().supportedDifficulties.size(), 4u);
}

TEST(GameRegistry, KeepsOrderAndLooksUpById)
{
    const GameRegistry registry = sampleRegistry();
    EXPECT_EQ(registry.count(), 4);
    EXPECT_EQ(ids(registry.all()), QStringList({ "block_puzzle", "snake", "sudoku", "chess" }));
    // byCategory keeps registration order, so snake, registered in between, is skipped while
    // block_puzzle stays ahead of sudoku.
    EXPECT_EQ(ids(registry.byCategory(GameCategory::puzzle)), QStringList({ "block_puzzle", "sudoku" }));
    EXPECT_TRUE(registry.byCategory(GameCategory::card).empty());
    ASSERT_NE(registry.byId(QStringLiteral("chess")), nullptr);
    EXPECT_EQ(registry.byId(QStringLiteral("chess"))->metadata().category, GameCategory::board);
    // An unknown id gives null rather than throwing, so callers must check the result before using
    // it.
    EXPECT_EQ(registry.byId(QStringLiteral("go")), nullptr);

    // Lists handed out are copies: changing one leaves the registry as it was.
    auto puzzles = registry.byCategory(GameCategory::puzzle);
    puzzles.clear();
    EXPECT_EQ(registry.byCategory(GameCategory::puzzle).size(), 2u);

    const GameRegistry empty({});
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.all().empty());
    // An empty query on an empty registry yields an empty list, not an error.
    EXPECT_TRUE(empty.search(QString(), resolve).empty());
}

TEST(GameRegistry, DuplicateIdIsAStateError)
{
    // std::invalid_argument also derives from std::logic_error, so the exact text is what shows
    // this is the duplicate case; the message quotes the repeated id.
    try {
        GameRegistry({ module(QStringLiteral("game_2048"), GameCategory::puzzle),
            module(QStringLiteral("snake"), GameCategory::arcade),
            module(QStringLiteral("game_2048"), GameCategory::casual) });
        // Reached only when construction returns normally, so a registry that silently keeps or
        // drops the second game_2048 fails here.
        FAIL() << "a duplicate id was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Duplicate GameModule registration for id \"game_2048\".");
    }
    // A null module is refused with the narrower invalid_argument.
    EXPECT_THROW(GameRegistry({ nullptr }), std::invalid_argument);
}

TEST(GameRegistry, Search)
{
    const GameRegistry registry = sampleRegistry();
    struct Case {
        const char* query;
        std::optional<GameCategory> category;
        QStringList expected;
    };
    // Each case gives a query, an optional category filter and the expected ids in registration
    // order. Matching ignores case and surrounding spaces, and it looks at the id, the resolved
    // title and description, and the tags. A blank query matches everything, and the category
    // filter applies on top of the query.
    const Case cases[] = {
        { "PUZZ", std::nullopt, { "block_puzzle" } }, // the id, whatever the texts say
        { "  fit the  ", std::nullopt, { "block_puzzle" } }, // trimmed, resolved description
        { "grow", std::nullopt, { "snake" } },
        { "贪吃", std::nullopt, { "snake" } }, // a Chinese tag
        { "numbers", std::nullopt, { "sudoku" } }, // a tag, lower-cased
        { "title_chess", std::nullopt, { "chess" } }, // an unresolved key takes part as itself
        { "   ", GameCategory::puzzle, { "block_puzzle", "sudoku" } },
        { "", std::nullopt, { "block_puzzle", "snake", "sudoku", "chess" } },
        { "s", GameCategory::board, { "chess" } },
        { "snake", GameCategory::puzzle, {} },
        { "zzz", std::nullopt, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(registry.search(QString::fromUtf8(c.query), resolve, c.category)), c.expected)
            << "query \"" << c.query << '"';
    // Texts are resolved on every search, so another language changes what matches.
    const auto german = [](const QString& key) {
        // This resolver translates only snake's title; every other key comes back as itself.
        return key == QLatin1String("title_snake") ? QStringLiteral("Schlange") : key;
    };
    EXPECT_EQ(ids(registry.search(QStringLiteral("schlange"), german)), QStringList({ "snake" }));
    // With the sample resolver, snake's title is "Snake", so the German word no longer matches
    // anything.
    EXPECT_TRUE(registry.search(QStringLiteral("schlange"), resolve).empty());
}
