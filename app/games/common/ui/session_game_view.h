// The base of every game view bound to its session: the listener it holds for its life, input gating,
// reports to the session, the theme it was built for and the keyboard focus.
#pragma once

#include "core/registry/game_module.h"
#include "core/session/game_session_controller.h"

#include <nlohmann/json.hpp>

#include <QtWidgets/QWidget>

#include <optional>

namespace tavlorin {

// How an accepted move left the game.
enum class MoveOutcome { continues, won, lost, draw };

class SessionGameView : public QWidget {
public:
    ~SessionGameView() override;

    GameSessionController& session() const { return session_; }
    bool isDark() const { return dark_; }

protected:
    SessionGameView(const GameBuildContext& context, GameSessionController& session);

    // Calls onSessionChanged on every notification of the session from now until the view goes.
    void listenToSession();
    virtual void onSessionChanged() = 0;

    // Input counts only while the session is playing.
    bool isPlaying() const { return session_.status() == GameSessionStatus::playing; }
    // After an accepted move: redraw, report the score, then end the game or hand `save` to the auto-save.
    void reportMove(qint64 score, MoveOutcome outcome, std::optional<nlohmann::ordered_json> save = std::nullopt);
    // The end of a game that reports no running score: the session takes the score with the result.
    void reportEnd(qint64 score, MoveOutcome outcome);
    // The repaint a report asks for: the whole view, unless the view knows the part a move changed.
    virtual void repaintAfterMove() { update(); }
    virtual void scheduleAutoSave(nlohmann::ordered_json save);
    // The frame marks a theme change on the view; the view repaints in the new theme at once.
    bool event(QEvent* event) override;

    void showEvent(QShowEvent* event) override;

private:
    GameSessionController& session_;
    bool dark_;
    ListenerList::ListenerId listener_ = 0;
};

} // namespace tavlorin
