// The catalogue entries of the three Chinese word quizzes.
#include "games/chinese_idiom/ui/chinese_idiom_module.h"

#include "games/chinese_idiom/ui/chinese_idiom_view.h"
#include "games/common/ui/view_game_module.h"

namespace tavlorin {
namespace {

    // One row per quiz: its game id, the localisation key of its title, its engine mode, the two
    // ARGB gradient colours of its icon tile, the character drawn on the tile and whether the
    // catalogue features it.
    struct QuizEntry {
        const char* id;
        const char* titleKey;
        ChineseWordMode mode;
        QRgb from, to;
        const char* glyph;
        bool featured;
    };
    // Listed in ChineseWordMode's order (idiomChain, idiomGuess, poetryFill), because entryOf
    // indexes this array by the enum's value; reordering either one pairs a mode with the wrong
    // row.
    constexpr QuizEntry entries[] {
        { "idiom_chain", "gameIdiomChainTitle", ChineseWordMode::idiomChain, 0xFFDC2626, 0xFF991B1B, "龙", true },
        { "idiom_guess", "gameIdiomGuessTitle", ChineseWordMode::idiomGuess, 0xFFD97706, 0xFF92400E, "猜", false },
        { "poetry_fill_in", "gamePoetryFillTitle", ChineseWordMode::poetryFill, 0xFF0F766E, 0xFF115E59, "诗", true },
    };
    const QuizEntry& entryOf(ChineseWordMode mode) { return entries[static_cast<int>(mode)]; }

} // namespace

ChineseIdiomModule::ChineseIdiomModule(std::string_view gameId)
    : mode_(ChineseWordMode::idiomChain)
{
    // An id matching no row leaves the idiom chain set in the initialiser list; the ids are
    // distinct, so at most one row matches.
    for (const QuizEntry& entry : entries)
        if (gameId == entry.id)
            mode_ = entry.mode;
}

GameMetadata ChineseIdiomModule::metadata() const
{
    const QuizEntry& entry = entryOf(mode_);
    const QString titleKey = QString::fromLatin1(entry.titleKey);
    // The description key is the title key with its last five characters, "Title", replaced by
    // "Desc": "gameIdiomGuessTitle" gives "gameIdiomGuessDesc".
    return {
        .id = QString::fromLatin1(entry.id),
        .titleKey = titleKey,
        .descriptionKey = titleKey.chopped(5) + QStringLiteral("Desc"),
        .category = GameCategory::word,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = entry.featured,
        .tags = { QStringLiteral("idiom"), QStringLiteral("poetry"), QStringLiteral("chinese"), QStringLiteral("成语"),
            QStringLiteral("唐诗") },
        .playsByKeys = true,
    };
}

QStringList ChineseIdiomModule::ruleKeys() const { return ruleKeysOf(QString::fromLatin1(entryOf(mode_).titleKey)); }

QWidget* ChineseIdiomModule::buildIcon(QWidget* parent) const
{
    const QuizEntry& entry = entryOf(mode_);
    return new ChineseIdiomIcon(QColor::fromRgba(entry.from), QColor::fromRgba(entry.to), QString::fromUtf8(entry.glyph),
        ViewGameModule<ChineseIdiomView, ChineseIdiomIcon>::iconSize, parent);
}

QWidget* ChineseIdiomModule::buildGame(const GameBuildContext& context, GameSessionController& session) const
{
    // The view's accent is the first colour of the icon's gradient, so the hint line matches the
    // tile.
    return new ChineseIdiomView(context, session, mode_, QColor::fromRgba(entryOf(mode_).from));
}

GameModulePtr makeChineseIdiomModule(std::string_view gameId) { return std::make_shared<const ChineseIdiomModule>(gameId); }

} // namespace tavlorin
