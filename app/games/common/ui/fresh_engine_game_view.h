// The fresh-engine binding shared by the game views that build a new engine per restart: restart handling and
// resuming a save; plus the helpers that turn session values into engine values.
#pragma once

#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/session_game_view.h"
#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"

#include <cstdint>
#include <optional>

namespace tavlorin {

// The engines keep their own enumerations; the views translate the framework's.
games::Difficulty engineDifficulty(GameDifficulty difficulty);
games::Direction engineDirection(GameDirection direction);
// The session's daily seed as an engine seed: none outside the daily challenge, so ordinary games are unseeded.
std::optional<std::uint64_t> engineSeed(const GameSessionController& session);

// The rule-line keys of a game: its title key with "Title" replaced by "Rule1", "Rule2" and "Rule3".
QStringList ruleKeysOf(const QString& titleKey);

// The text table of the build context's locale (English for a locale without one). UI thread only.
const l10n::AppLocalizations& viewTexts(const GameBuildContext& context);

// The session's effective seed (the daily seed, or the level's seed) as an engine seed.
std::uint64_t engineLevelSeed(const GameSessionController& session);

// The fresh-engine binding: a new engine from the session's values whenever its restart count changes.
class FreshEngineGameView : public SessionGameView {
public:
    ~FreshEngineGameView() override;

protected:
    FreshEngineGameView(const GameBuildContext& context, GameSessionController& session);

    // Builds the first engine, listens to the session and, for a resumable game outside the daily challenge,
    // starts loading its save without waiting for it. Called at the end of the derived constructor, since a
    // base constructor cannot reach the derived engine.
    void start(bool resumable);

    // A new engine from the session's current values, with the view's own input state reset.
    virtual void initFresh() = 0;
    // Reads a loaded save. When it gives an engine that replaces the current one, answers that engine's state.
    virtual std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json&) { return std::nullopt; }

    void scheduleAutoSave(nlohmann::ordered_json save) override;
    // Every notification that did not restart the game (the clock, the score, a pause or its end).
    virtual void onSessionNotified() { }
    // A new engine without restarting the session, as the two-player switch asks; the view redraws.
    void startFreshInView();

private:
    void onSessionChanged() final;
    void applyLoadedSave(const std::optional<nlohmann::json>& loaded, int nonceAtLoad);

    int lastRestartNonce_;
    // Whether the game now shown has asked for an auto-save; a restore then has to replace that request.
    bool autoSaveRequested_ = false;
};

} // namespace tavlorin
