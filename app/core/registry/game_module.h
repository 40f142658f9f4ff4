// The contract every catalogue game fulfils: its description, its rules, its icon and its playing view.
#pragma once

#include "core/registry/game_types.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tavlorin {

class GameSessionController;

// The constant description of one game. Modules configured at run time may build a new, equal value on
// every read, so callers compare fields (operator==), never addresses.
struct GameMetadata {
    QString id; // snake_case; the key of the registry, the route, stored records and "guide_seen_<id>"
    QString titleKey;
    QString descriptionKey;
    GameCategory category = GameCategory::casual;
    GameEngineTier engineTier = GameEngineTier::canvasTier; // a catalogue label only
    std::vector<GameMode> supportedModes { GameMode::singlePlayer }; // a set: no value twice
    std::vector<GameDifficulty> supportedDifficulties { GameDifficulty::easy, GameDifficulty::normal,
        GameDifficulty::hard, GameDifficulty::expert };
    bool isDailyEligible = false;
    bool supportsSaveState = false;
    bool isFeatured = false;
    QStringList tags; // search words in any language
    // Whether the game plays by keys (arrows or WASD, Space or Enter, digits or letters where it has them); its
    // view then answers them once shown. A game whose guide names keys must say so.
    bool playsByKeys = false;

    friend bool operator==(const GameMetadata&, const GameMetadata&) = default;
};

// A view that is already built learns a later theme change through this dynamic property (a bool that
// is true for the dark theme), which the frame sets on it; the view redraws itself in the new theme.
inline constexpr char kGameViewDarkProperty[] = "tavlorinDarkTheme";

// What a module needs from the screen that asks it for a view.
struct GameBuildContext {
    QWidget* parent = nullptr; // becomes the view's parent and owner
    bool isDark = false; // whether the theme in force is dark
    QString localeCode; // the locale in force, e.g. "en" or "zh_Hant"
    // Turns a text key into the locale's display text (an unknown key gives itself).
    std::function<QString(const QString&)> resolveText;
};

// One game of the catalogue. Modules hold no per-run state and are shared immutably
// (std::shared_ptr<const GameModule>): a screen showing a game keeps its module while the registry is
// rebuilt, so every operation is const.
class GameModule {
public:
    virtual ~GameModule() = default;

    // Cheap; the same field values on every read.
    virtual GameMetadata metadata() const = 0;
    // Text keys of the rule lines, resolved at display time; empty means no quick guide.
    virtual QStringList ruleKeys() const = 0;
    // A new catalogue icon widget on each call, owned by `parent` (or by the caller when it is null).
    // Widgets rather than pixmaps, so an icon can animate or follow the theme like any other view.
    virtual QWidget* buildIcon(QWidget* parent) const = 0;
    // A new playing view bound to `session`, owned by `context.parent`. It only constructs the view: the
    // frame calls it whenever it needs a fresh view (new level, restart, difficulty), so it must have no
    // other effect.
    virtual QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const = 0;
};

using GameModulePtr = std::shared_ptr<const GameModule>;

} // namespace tavlorin
