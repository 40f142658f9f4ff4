// The base of every game view bound to its session.
#include "games/common/ui/session_game_view.h"

namespace tavlorin {

SessionGameView::SessionGameView(const GameBuildContext& context, GameSessionController& session)
    : QWidget(context.parent)
    , session_(session)
    , dark_(context.isDark)
{
}

SessionGameView::~SessionGameView()
{
    if (listener_)
        session_.removeListener(listener_);
    clearFocus();
}

void SessionGameView::listenToSession()
{
    if (!listener_)
        listener_ = session_.addListener([this] { onSessionChanged(); });
}

void SessionGameView::reportMove(qint64 score, MoveOutcome outcome, std::optional<nlohmann::json> save)
{
    update();
    session_.updateScore(score);
    if (outcome != MoveOutcome::continues) {
        reportEnd(score, outcome);
        return;
    }
    if (save)
        scheduleAutoSave(std::move(*save));
}

void SessionGameView::reportEnd(qint64 score, MoveOutcome outcome)
{
    update();
    switch (outcome) {
    case MoveOutcome::won:
        session_.finish(score, GameSessionStatus::won);
        return;
    case MoveOutcome::lost:
        session_.finish(score, GameSessionStatus::lost);
        return;
    case MoveOutcome::draw:
        session_.finish(score, GameSessionStatus::draw);
        return;
    case MoveOutcome::continues:
        break;
    }
}

void SessionGameView::scheduleAutoSave(nlohmann::json save) { session_.scheduleAutoSave(std::move(save)); }

void SessionGameView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

} // namespace tavlorin
