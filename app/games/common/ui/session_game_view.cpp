// The base of every game view bound to its session.
#include "games/common/ui/session_game_view.h"

#include <QtCore/QEvent>

namespace tavlorin {

SessionGameView::SessionGameView(const GameBuildContext& context, GameSessionController& session)
    : QWidget(context.parent)
    , session_(session)
    , dark_(context.isDark)
{
}

SessionGameView::~SessionGameView()
{
    // A listener id of 0 means listenToSession never ran, so nothing is removed.
    if (listener_)
        session_.removeListener(listener_);
    clearFocus();
}

void SessionGameView::listenToSession()
{
    // A second call keeps the first listener, so each notification reaches onSessionChanged once.
    if (!listener_)
        listener_ = session_.addListener([this] { onSessionChanged(); });
}

void SessionGameView::reportMove(qint64 score, MoveOutcome outcome, std::optional<nlohmann::ordered_json> save)
{
    repaintAfterMove();
    session_.updateScore(score);
    // A finished game skips the auto-save: the save of its last move is dropped, and reportEnd
    // repaints again, which Qt merges with the pending update.
    if (outcome != MoveOutcome::continues) {
        reportEnd(score, outcome);
        return;
    }
    if (save)
        scheduleAutoSave(std::move(*save));
}

void SessionGameView::reportEnd(qint64 score, MoveOutcome outcome)
{
    repaintAfterMove();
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
    // A continuing outcome finishes nothing; reportMove never sends it here.
    case MoveOutcome::continues:
        break;
    }
}

void SessionGameView::scheduleAutoSave(nlohmann::ordered_json save) { session_.scheduleAutoSave(std::move(save)); }

bool SessionGameView::event(QEvent* event)
{
    // Only a change of the dark property is handled here; it is consumed even when the value is
    // unchanged, and only a real change repaints.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kGameViewDarkProperty) {
        const bool dark = property(kGameViewDarkProperty).toBool();
        if (dark != dark_) {
            dark_ = dark;
            update();
        }
        return true;
    }
    return QWidget::event(event);
}

void SessionGameView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A view set to take no focus is not given it on show.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

} // namespace tavlorin
