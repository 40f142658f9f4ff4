// The life cycle shared by the game views that build a fresh engine per restart: restart handling, resuming
// a save, reporting moves to the session, and the keyboard focus.
#pragma once

#include "core/registry/game_module.h"
#include "core/session/game_session_controller.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"
#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"

#include <nlohmann/json.hpp>

#include <QtWidgets/QWidget>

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

// How an accepted move left the game.
enum class MoveOutcome { continues, won, lost };

class FreshEngineGameView : public QWidget {
public:
    ~FreshEngineGameView() override;

    GameSessionController& session() const { return session_; }
    bool isDark() const { return dark_; }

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

    // Input counts only while the session is playing.
    bool isPlaying() const { return session_.status() == GameSessionStatus::playing; }
    // After an accepted move: redraw, report the score, then end the game or hand `save` to the auto-save.
    void reportMove(qint64 score, MoveOutcome outcome, std::optional<nlohmann::ordered_json> save);
    void scheduleAutoSave(nlohmann::ordered_json save);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onSessionChanged();
    void applyLoadedSave(const std::optional<nlohmann::json>& loaded, int nonceAtLoad);

    GameSessionController& session_;
    bool dark_;
    int lastRestartNonce_;
    ListenerList::ListenerId listener_ = 0;
    // Whether the game now shown has asked for an auto-save; a restore then has to replace that request.
    bool autoSaveRequested_ = false;
};

} // namespace tavlorin
