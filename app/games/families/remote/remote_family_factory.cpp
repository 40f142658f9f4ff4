// Remote family games: the module and the builder that reads a new record for each opening.
#include "games/families/remote/remote_family_factory.h"

#include "games/families/ball_rally/ui/ball_rally_view.h"
#include "games/families/brain_grid/ui/brain_grid_view.h"
#include "games/families/card_table/ui/card_table_view.h"
#include "games/families/cluster_pop/ui/cluster_pop_view.h"
#include "games/families/dice_board/ui/dice_board_view.h"
#include "games/families/drop_merge/ui/drop_merge_view.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/launch_brick/ui/launch_brick_view.h"
#include "games/families/lights_toggle/ui/lights_toggle_view.h"
#include "games/families/logic_grid/ui/logic_grid_view.h"
#include "games/families/maze_path/ui/maze_path_view.h"
#include "games/families/party_duel/ui/party_duel_view.h"
#include "games/families/quiz_trivia/ui/quiz_trivia_view.h"
#include "games/families/remote/remote_family_configs.h"
#include "games/families/remote/remote_readers.h"
#include "games/families/strategy_board/ui/strategy_board_view.h"
#include "games/families/target_aim/ui/target_aim_view.h"
#include "games/families/timing_tap/ui/timing_tap_view.h"
#include "games/families/tower_defense/ui/tower_defense_view.h"
#include "games/families/triple_tile/ui/triple_tile_view.h"
#include "games/families/tube_sort/ui/tube_sort_view.h"
#include "games/families/wave_shooter/ui/wave_shooter_view.h"
#include "games/families/word_guess/ui/word_guess_view.h"

#include <string_view>

namespace tavlorin::families {
namespace {

    using BuilderMaker = FamilyViewBuilder (*)(const RemoteGameSpec&);

    // The builder keeps its own copies of the configuration and the fixed values: nothing it reads
    // belongs to the catalogue snapshot, which a newer catalogue replaces while the game is open.
    template <class View, auto read>
    FamilyViewBuilder builderOf(const RemoteGameSpec& spec)
    {
        // read runs each time the builder is called, so every opening builds a fresh config from
        // the copied JSON. The fixed values are computed once, when the builder is made.
        return [config = spec.config, fixed = remoteFixedValues(spec)](const GameBuildContext& context,
                   GameSessionController& session) -> QWidget* { return new View(context, session, read(config, fixed)); };
    }

    // id is compared with the record's family string; make turns the record into a builder.
    struct RemoteFamily {
        std::string_view id;
        BuilderMaker make;
    };

    // A family missing from this table yields an empty builder, and buildModule then answers null.
    // Ids here must match the family names used in the choice table of remoteFixedValues.
    const RemoteFamily remoteFamilies[] = {
        { "cluster_pop", builderOf<ClusterPopView, remoteClusterPopConfig> },
        { "triple_tile", builderOf<TripleTileView, remoteTripleTileConfig> },
        { "tube_sort", builderOf<TubeSortView, remoteTubeSortConfig> },
        { "drop_merge", builderOf<DropMergeView, remoteDropMergeConfig> },
        { "launch_brick", builderOf<LaunchBrickView, remoteLaunchBrickConfig> },
        { "maze_path", builderOf<MazePathView, remoteMazePathConfig> },
        { "lights_toggle", builderOf<LightsToggleView, remoteLightsToggleConfig> },
        { "logic_grid", builderOf<LogicGridView, remoteLogicGridConfig> },
        { "lane_dodge", builderOf<LaneDodgeView, remoteLaneDodgeConfig> },
        { "timing_tap", builderOf<TimingTapView, remoteTimingTapConfig> },
        { "ball_rally", builderOf<BallRallyView, remoteBallRallyConfig> },
        { "target_aim", builderOf<TargetAimView, remoteTargetAimConfig> },
        { "dice_board", builderOf<DiceBoardView, remoteDiceBoardConfig> },
        { "strategy_board", builderOf<StrategyBoardView, remoteStrategyBoardConfig> },
        { "card_table", builderOf<CardTableView, remoteCardTableConfig> },
        { "brain_grid", builderOf<BrainGridView, remoteBrainGridConfig> },
        { "quiz_trivia", builderOf<QuizTriviaView, remoteQuizTriviaConfig> },
        { "word_guess", builderOf<WordGuessView, remoteWordGuessConfig> },
        { "wave_shooter", builderOf<WaveShooterView, remoteWaveShooterConfig> },
        { "tower_defense", builderOf<TowerDefenseView, remoteTowerDefenseConfig> },
        { "party_duel", builderOf<PartyDuelView, remotePartyDuelConfig> },
    };

    QString text(const std::string& value) { return QString::fromStdString(value); }

} // namespace

// Linear search by family id. An unknown family, or an entry whose maker is null, gives an empty
// builder.
FamilyViewBuilder RemoteFamilyFactory::buildViewBuilder(const RemoteGameSpec& spec)
{
    for (const RemoteFamily& family : remoteFamilies)
        if (family.id == spec.family)
            return family.make ? family.make(spec) : FamilyViewBuilder {};
    return {};
}

GameModulePtr RemoteFamilyFactory::buildModule(const RemoteGameSpec& spec)
{
    FamilyViewBuilder builder = buildViewBuilder(spec);
    // An empty builder means this build cannot play the family, so no module is made and the game
    // is not listed.
    if (!builder)
        return nullptr;
    QStringList tags;
    for (const std::string& tag : spec.tags)
        tags << text(tag);
    // "remote" is appended after the record's own tags, even when the record already lists it.
    tags << QStringLiteral("remote");
    // Every remote game is declared single-player on the canvas tier with all four difficulties,
    // whatever the record says; only id, texts, category, featured flag and tags come from it.
    GameMetadata metadata {
        .id = text(spec.id),
        .titleKey = text(spec.titleKey()),
        .descriptionKey = text(spec.descriptionKey()),
        .category = spec.category,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = { GameDifficulty::easy, GameDifficulty::normal, GameDifficulty::hard, GameDifficulty::expert },
        .isDailyEligible = true,
        .supportsSaveState = true,
        .isFeatured = spec.isFeatured,
        .tags = tags,
    };
    QStringList ruleKeys;
    for (const std::string& key : spec.ruleKeys())
        ruleKeys << text(key);
    std::vector<QColor> gradient;
    // With two or more colours, every one joins the gradient, masked to 32 bits as in
    // remoteFixedValues. With one or none, a fixed two-colour gradient is used, so a single record
    // colour shows only through the game's primary colour.
    if (spec.accentColors.size() >= 2) {
        for (std::int64_t color : spec.accentColors)
            gradient.push_back(QColor::fromRgba(QRgb(std::uint64_t(color) & 0xFFFFFFFFu)));
    } else {
        gradient = { QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFF6366F1) };
    }
    // The badge stays empty unless the record has badge text.
    std::optional<QString> badge;
    if (spec.badgeText)
        badge = text(*spec.badgeText);
    // The icon is resolved again from the raw keyword; it matches fixed.icon because both use
    // resolveRemoteIcon.
    return std::make_shared<const FamilyGameModule>(std::move(metadata), std::move(ruleKeys), std::move(gradient),
        text(resolveRemoteIcon(spec.iconKey)), std::move(badge), std::move(builder));
}

// Converts to and from QString around resolveRemoteIcon, so unknown keywords here also give
// "star_rounded".
QString RemoteFamilyFactory::resolveIcon(const QString& keyword)
{
    return QString::fromStdString(resolveRemoteIcon(keyword.toStdString()));
}

} // namespace tavlorin::families
