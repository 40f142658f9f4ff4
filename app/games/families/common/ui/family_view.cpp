// The family view life cycle.
#include "games/families/common/ui/family_view.h"

#include "core/session/game_session_controller.h"
#include "games/common/ui/frame_loop.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/families/common/logic/family_rules.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QMouseEvent>

#include <algorithm>

namespace tavlorin::families {

// The press callback runs before the view or a control reads the press: it records whether this
// press ends the round's wait and, if it does, begins play.
FamilyView::FamilyView(const GameBuildContext& context, GameSessionController& session)
    : QWidget(context.parent)
    , session_(session)
    , dark_(context.isDark)
    , texts_(viewTexts(context))
    , controlPresses_(*this, [this] {
        pressStartsPlay_ = isPlaying() && session_.awaitsFirstInput();
        if (pressStartsPlay_)
            session_.beginPlay();
    })
{
    // Tracking lets mouseMoveEvent update the cursor without a button held.
    setMouseTracking(true);
}

FamilyView::~FamilyView()
{
    // The frame loop, built on this view, goes first and the timer stops, so neither steps a view
    // being destroyed; the listener is removed only if start registered one.
    frameLoop_.reset();
    ticker_.stop();
    if (listener_)
        session_.removeListener(listener_);
}

void FamilyView::start()
{
    // The counter is taken when the view starts rather than at the first notice: a restart that comes before
    // any other notice must still reset the board still shown.
    seenRestartNonce_ = session_.restartNonce();
    // Each session notice runs onSession.
    listener_ = session_.addListener([this] { onSession(); });
}

std::uint64_t FamilyView::seed() const { return engineSeedOf(session_.effectiveSeed()); }

bool FamilyView::isPlaying() const { return session_.status() == GameSessionStatus::playing; }

bool FamilyView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Ignored and unhandled, the event goes on to the parent frame.
        if (!isPlaying()) {
            event->ignore();
            return false;
        }
        break;
    default:
        break;
    }
    // A key the game takes starts a round that waits for the player, as a press does (`controlPresses_`).
    readingKey_ = event->type() == QEvent::KeyPress;
    const bool handled = QWidget::event(event);
    readingKey_ = false;
    // Play begins only after the handler accepted the key, so a key the game ignores leaves the
    // round waiting.
    if (event->type() == QEvent::KeyPress && event->isAccepted())
        session_.beginPlay();
    return handled;
}

// For a key, the wait is checked live; for a press, the answer the press callback recorded is
// used.
bool FamilyView::startsPlay() const { return readingKey_ ? isPlaying() && session_.awaitsFirstInput() : pressStartsPlay_; }

int FamilyView::sessionLevel() const { return session_.currentLevel(); }

bool FamilyView::sessionIsHardOrExpert() const
{
    return session_.difficulty() == GameDifficulty::hard || session_.difficulty() == GameDifficulty::expert;
}

void FamilyView::onSession()
{
    const int nonce = session_.restartNonce();
    // Only a new restart counter is acted on.
    if (nonce == seenRestartNonce_)
        return;
    // The counter is not recorded here, so a later notice that meets these conditions can still
    // reset the engine.
    if (session_.status() != GameSessionStatus::playing || session_.score() != 0 || !engineShowsProgress())
        return;
    seenRestartNonce_ = nonce;
    resetEngine();
    frameMs_ = 0; // a fresh game waits a whole period for its first tick
    update();
}

void FamilyView::report(qint64 score, Result result) { report(score, result, rect()); }

void FamilyView::report(qint64 score, Result result, const QRegion& changed)
{
    // Marks that this frame repainted, so the frame loop's repaint can skip the whole-view update.
    reported_ = true;
    session_.updateScore(score);
    switch (result) {
    case Result::won:
        session_.finish(score, GameSessionStatus::won);
        break;
    case Result::lost:
        session_.finish(score, GameSessionStatus::lost);
        break;
    case Result::draw:
        session_.finish(score, GameSessionStatus::draw);
        break;
    case Result::none:
        break;
    }
    update(changed);
}

void FamilyView::startTicker(int intervalMs, std::function<void()> step)
{
    step_ = std::move(step);
    ticker_.start(intervalMs, this);
}

void FamilyView::startFrameSteps(int periodMs, std::function<void()> tick)
{
    // At least one frame interval. For example, a 100 ms period takes 16 ms per frame: the tick
    // falls on the seventh frame (112) and 12 carries over.
    const int period = std::max(periodMs, FrameLoop::intervalMs);
    frameLoop_ = std::make_unique<FrameLoop>(
        *this, session_,
        [this, period, tick = std::move(tick)](double) {
            // Both flags describe the current frame only.
            ticked_ = reported_ = false;
            if (!isVisible())
                return;
            frameMs_ += FrameLoop::intervalMs;
            // Stops as soon as a tick ends the session.
            while (frameMs_ >= period && session_.status() == GameSessionStatus::playing) {
                frameMs_ -= period;
                tick();
                ticked_ = true;
            }
        },
        std::nullopt, FrameTiming { session_.scheduler(), nullptr }, FrameLoop::Start::onFirstInput);
    // Nothing moves between two ticks, so the frames in between leave the picture alone; a tick that reported
    // has repainted what it changed.
    frameLoop_->setRepaint([this] {
        if (ticked_ && !reported_)
            update();
    });
}

void FamilyView::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(tapTargetAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FamilyView::timerEvent(QTimerEvent* event)
{
    // Timers other than the ticker go to QWidget.
    if (event->timerId() != ticker_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (isVisible() && session_.status() == GameSessionStatus::playing && step_)
        step_();
}

} // namespace tavlorin::families
