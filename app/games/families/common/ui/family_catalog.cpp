// Modules of the built-in family entries.
#include "games/families/common/ui/family_catalog.h"

#include <map>
#include <set>

namespace tavlorin::families {
namespace {

    // The size is passed explicitly because a string_view need not end in a null character.
    QString text(std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); }

    const std::map<std::string_view, GameModulePtr>& modulesById()
    {
        // Made on first use and kept for the program's life, as the registry rereads the same lists.
        static const std::map<std::string_view, GameModulePtr> modules = [] {
            std::map<std::string_view, FamilyViewBuilder> builders;
            for (auto& [id, builder] : builtFamilyBuilders())
                builders.emplace(id, std::move(builder));
            std::map<std::string_view, GameModulePtr> made;
            for (const FamilyCatalogEntry& entry : familyCatalogEntries()) {
                const auto builder = builders.find(entry.id);
                // Entries whose family has no builder in this build get no module, so a lookup for
                // them comes back null.
                if (builder == builders.end())
                    continue;
                const QString stem = text(entry.ruleStem);
                // Each module gets three rule keys, stem_r1 to stem_r3, and a two-colour gradient
                // taken from the entry's ARGB values. It gets no badge, and it shares the entry's
                // builder.
                made.emplace(entry.id,
                    std::make_shared<const FamilyGameModule>(familyEntryMetadata(entry),
                        QStringList { stem + QStringLiteral("_r1"), stem + QStringLiteral("_r2"), stem + QStringLiteral("_r3") },
                        std::vector<QColor> { QColor::fromRgba(entry.color1), QColor::fromRgba(entry.color2) },
                        text(entry.icon), std::nullopt, builder->second));
            }
            return made;
        }();
        return modules;
    }

} // namespace

// Only the family decides; `mode` is ignored, so every mode of a listed family counts as played by
// keys.
bool familyPlaysByKeys(std::string_view family, [[maybe_unused]] std::string_view mode)
{
    // The families whose views play by keys.
    static const std::set<std::string_view> byKeys = {
        "wave_shooter",
        "lane_dodge",
        "timing_tap",
        "maze_path",
        "quiz_trivia",
        "word_guess",
        "logic_grid",
        "lights_toggle",
        "brain_grid",
        "cluster_pop",
        "triple_tile",
        "tube_sort",
        "drop_merge",
        "launch_brick",
        "card_table",
        "dice_board",
        "strategy_board",
        "target_aim",
        "ball_rally",
        "party_duel",
        "tower_defense",
    };
    return byKeys.contains(family);
}

GameMetadata familyEntryMetadata(const FamilyCatalogEntry& entry)
{
    // Text keys are prefix_id plus a suffix. For example, prefix "pb" and id "x" give "pb_x_t" and
    // "pb_x_d".
    const QString key = text(entry.prefix) + '_' + text(entry.id);
    std::vector<GameMode> modes;
    // Modes come out in this fixed order, keeping only those whose bit is set in supportedModes.
    for (GameMode mode : { GameMode::singlePlayer, GameMode::vsAi, GameMode::localMultiplayer })
        if (entry.supportedModes & modeBit(mode))
            modes.push_back(mode);
    return {
        .id = text(entry.id),
        .titleKey = key + QStringLiteral("_t"),
        .descriptionKey = key + QStringLiteral("_d"),
        .category = entry.category,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = modes,
        .supportedDifficulties = { GameDifficulty::easy, GameDifficulty::normal, GameDifficulty::hard, GameDifficulty::expert },
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = false,
        .tags = {},
        .playsByKeys = familyPlaysByKeys(entry.family, entry.mode),
    };
}

GameModulePtr builtFamilyModule(std::string_view id)
{
    const auto& modules = modulesById();
    const auto found = modules.find(id);
    // An id with no module, unknown or not built, gives null.
    return found == modules.end() ? nullptr : found->second;
}

std::vector<GameModulePtr> builtFamilyListModules(std::string_view list)
{
    std::vector<GameModulePtr> modules;
    // Walking the catalog rather than the map keeps list order. Entries without a built module are
    // left out, so positions may have gaps.
    for (const FamilyCatalogEntry& entry : familyCatalogEntries())
        if (entry.list == list)
            if (auto module = builtFamilyModule(entry.id))
                modules.push_back(std::move(module));
    return modules;
}

} // namespace tavlorin::families
