// The life cycle shared by the level-driven game views.
#include "games/common/ui/level_driven_game_view.h"

namespace tavlorin {

LevelDrivenGameView::LevelDrivenGameView(const GameBuildContext& context, GameSessionController& session)
    : QWidget(context.parent)
    , session_(session)
    , dark_(context.isDark)
    , level_(session.currentLevel())
    , seed_(static_cast<std::uint64_t>(session.effectiveSeed()))
{
}

LevelDrivenGameView::~LevelDrivenGameView()
{
    if (listener_)
        session_.removeListener(listener_);
    clearFocus();
}

void LevelDrivenGameView::start() { listener_ = session_.addListener([this] { onSession(); }); }

void LevelDrivenGameView::onSession()
{
    const int nonce = session_.restartNonce();
    if (!seenRestartNonce_)
        seenRestartNonce_ = nonce;
    if (nonce == *seenRestartNonce_)
        return;
    // An untouched board is already a fresh game; a session that has moved on (scored, paused, ended) keeps
    // the board it shows. The nonce stays unseen so a later notification can still act on it.
    if (!isPlaying() || session_.score() != 0 || !isTouched())
        return;
    seenRestartNonce_ = nonce;
    resetInPlace();
    update();
}

void LevelDrivenGameView::reportMove(qint64 score, MoveOutcome outcome)
{
    update();
    reportOutcome(session_, score, outcome);
}

void LevelDrivenGameView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

} // namespace tavlorin
