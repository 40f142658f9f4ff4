// The guarded-reset binding.
#include "games/common/ui/guarded_reset_game_view.h"

namespace tavlorin {

GuardedResetGameView::GuardedResetGameView(const GameBuildContext& context, GameSessionController& session)
    : SessionGameView(context, session)
{
}

GuardedResetGameView::~GuardedResetGameView() = default;

void GuardedResetGameView::onSessionChanged()
{
    const int nonce = session().restartNonce();
    if (!seenRestartNonce_) {
        seenRestartNonce_ = nonce;
        return;
    }
    if (*seenRestartNonce_ == nonce)
        return;
    // A failed test leaves the counter unseen, so the next notification asks again; the frame replaces the view
    // on every restart anyway, so the player never sees a stale board.
    if (session().status() != GameSessionStatus::playing || session().score() != 0 || !isTouched())
        return;
    seenRestartNonce_ = nonce;
    resetGame();
    update();
}

} // namespace tavlorin
