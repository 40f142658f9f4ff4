// The catalogue entries of the board games.
#include "games/common/ui/board_game_module.h"

#include "games/common/ui/board_icons.h"
#include "games/common/ui/view_game_module.h"

#include <stdexcept>
#include <string>

namespace tavlorin {
namespace {

    // One row per board game, taken from an included table; rowOf searches it in order.
    constexpr CatalogGameRow boardGameRows[] = {
#include "board_games.inc"
    };

    const CatalogGameRow& rowOf(std::string_view id)
    {
        for (const CatalogGameRow& row : boardGameRows)
            if (id == row.id)
                return row;
        // An id with no row throws instead of producing a module.
        throw std::invalid_argument("not a board game: " + std::string(id));
    }

    class CatalogRowModule : public GameModule {
    public:
        CatalogRowModule(const CatalogGameRow& row, GameCategory category, GameIconMaker makeIcon, GameViewFactory makeView)
            : row_(row)
            , makeIcon_(makeIcon)
            , makeView_(std::move(makeView))
        {
            const QString name = QString::fromLatin1(row.name);
            metadata_.id = QString::fromLatin1(row.id);
            // A row named Chess yields the keys gameChessTitle and gameChessDesc.
            metadata_.titleKey = QStringLiteral("game%1Title").arg(name);
            metadata_.descriptionKey = QStringLiteral("game%1Desc").arg(name);
            metadata_.category = category;
            metadata_.engineTier = GameEngineTier::canvasTier;
            metadata_.supportedModes.clear();
            // Each comma-separated name must be the name of a GameMode.
            for (const QString& mode : QString::fromLatin1(row.modes).split(','))
                metadata_.supportedModes.push_back(*enumFromName<GameMode>(mode.toStdString()));
            metadata_.supportedDifficulties = allDifficulties();
            metadata_.isDailyEligible = row.daily;
            metadata_.supportsSaveState = false;
            metadata_.isFeatured = row.featured;
            // Tags are read as UTF-8 and split on '|', while id, name and modes are read as
            // Latin-1.
            metadata_.tags = QString::fromUtf8(row.tags).split('|');
            metadata_.playsByKeys = row.keys;
        }

        // Returns a copy of the metadata built once in the constructor.
        GameMetadata metadata() const override { return metadata_; }
        QStringList ruleKeys() const override { return ruleKeysOf(metadata_.titleKey); }
        // Always asks the maker for a 44-pixel tile.
        QWidget* buildIcon(QWidget* parent) const override { return makeIcon_(row_.id, parent, 44); }
        QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const override
        {
            return makeView_(context, session);
        }

    private:
        // A reference, not a copy, so the row must outlive the module, as the static table does
        // for makeBoardGameModule.
        const CatalogGameRow& row_;
        GameIconMaker makeIcon_;
        GameViewFactory makeView_;
        GameMetadata metadata_;
    };

} // namespace

GameModulePtr makeCatalogRowModule(const CatalogGameRow& row, GameCategory category, GameIconMaker makeIcon,
    GameViewFactory makeView)
{
    // Shared as const, so the metadata built in the constructor cannot change after the module is
    // handed out.
    return std::make_shared<const CatalogRowModule>(row, category, makeIcon, std::move(makeView));
}

GameModulePtr makeBoardGameModule(std::string_view gameId, GameViewFactory makeView)
{
    return makeCatalogRowModule(rowOf(gameId), GameCategory::board, &makeBoardGameIcon, std::move(makeView));
}

} // namespace tavlorin
