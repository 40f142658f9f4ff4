// The guarded-reset binding: the engine is built once by the view, and a restart resets it in place only
// while the session plays at score 0 and the game has been touched.
#pragma once

#include "games/common/ui/session_game_view.h"

#include <optional>

namespace tavlorin {

class GuardedResetGameView : public SessionGameView {
public:
    ~GuardedResetGameView() override;
    // The restart count the view last acted on; none until the session has first notified it.
    std::optional<int> seenRestartNonce() const { return seenRestartNonce_; }

protected:
    GuardedResetGameView(const GameBuildContext& context, GameSessionController& session);

    // Starts listening. Called at the end of the derived constructor, once the engine exists.
    void start() { listenToSession(); }

    // Whether the game in hand has been played at all (a move made, a stone placed, a shot fired...).
    virtual bool isTouched() const = 0;
    // Resets the engine in place (its generator and construction settings stay) and the view's own state.
    virtual void resetGame() = 0;

private:
    void onSessionChanged() final;

    // Taken at the first notification, not at construction, so that notification never resets anything.
    std::optional<int> seenRestartNonce_;
};

} // namespace tavlorin
