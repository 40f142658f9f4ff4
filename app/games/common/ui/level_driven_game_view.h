// The life cycle shared by the game views whose engine is built once from the session's level and seed and
// reset in place on a restart, rather than rebuilt.
#pragma once

#include "games/common/ui/fresh_engine_game_view.h"

#include <cstdint>
#include <optional>

namespace tavlorin {

class LevelDrivenGameView : public QWidget {
public:
    ~LevelDrivenGameView() override;

    GameSessionController& session() const { return session_; }
    bool isDark() const { return dark_; }
    // The session's level and effective seed when the view was made; the frame makes a new view for every
    // other level, so these never change while the view lives.
    int level() const { return level_; }
    std::uint64_t seed() const { return seed_; }
    // The restart count the view last acted on; none until the session has first notified it.
    std::optional<int> seenRestartNonce() const { return seenRestartNonce_; }

protected:
    LevelDrivenGameView(const GameBuildContext& context, GameSessionController& session);

    // Starts listening to the session. Called at the end of the derived constructor, once the engine exists.
    void start();

    // Whether the player has changed the engine since it was built or last reset.
    virtual bool isTouched() const = 0;
    // Puts the same engine back to its start (same generator, same level-derived settings) and clears the
    // view's own input state.
    virtual void resetInPlace() = 0;

    // Input counts only while the session is playing.
    bool isPlaying() const { return session_.status() == GameSessionStatus::playing; }
    // After an accepted move: redraw, report the score, and end the game when the move ended it.
    void reportMove(qint64 score, MoveOutcome outcome);

    void showEvent(QShowEvent* event) override;

private:
    void onSession();

    GameSessionController& session_;
    bool dark_;
    int level_;
    std::uint64_t seed_;
    // Taken lazily from the first notification: a restart the frame ran before this view ever heard from
    // the session is already reflected in the engine it was built with.
    std::optional<int> seenRestartNonce_;
    ListenerList::ListenerId listener_ = 0;
};

} // namespace tavlorin
