// The life cycle every family view keeps with its session: the engine is made once from the session's
// effective seed, a restart counter that changes while the engine shows progress resets it in place, each
// accepted move reports the score and the end, and a timer family's ticks count only while playing.
#pragma once

#include "core/registry/game_module.h"
#include "core/notify/listener_list.h"
#include "games/common/ui/control_presses.h"
#include "l10n/app_localizations.h"

#include <QtCore/QBasicTimer>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tavlorin {
class FrameLoop;
class GameSessionController;
}

namespace tavlorin::families {

class FamilyView : public QWidget {
public:
    ~FamilyView() override;

    GameSessionController& session() const { return session_; }
    bool isDark() const { return dark_; }
    // Input counts only while the session plays: keys still reach a paused view under its card.
    bool isPlaying() const;
    const l10n::AppLocalizations& texts() const { return texts_; }

protected:
    FamilyView(const GameBuildContext& context, GameSessionController& session);

    // Registers the session listener; the derived constructor calls it once its engine exists.
    void start();
    std::uint64_t seed() const;
    // What the families that scale read of the session when they start.
    int sessionLevel() const;
    bool sessionIsHardOrExpert() const;

    // The family's own progress test, and a reset of the engine in place (the generator runs on).
    virtual bool engineShowsProgress() const = 0;
    virtual void resetEngine() = 0;

    // After an accepted move or a timer step: the running score, then the end if there is one, then a redraw.
    enum class Result { none, won, lost, draw };
    void report(qint64 score, Result result);
    // The same, repainting only the part of the view the move changed.
    void report(qint64 score, Result result, const QRegion& changed);
    // The same for the families that end only in a win or a loss.
    void reportMove(qint64 score, bool won, bool lost) { report(score, won ? Result::won : lost ? Result::lost : Result::none); }
    void reportMove(qint64 score, bool won, bool lost, const QRegion& changed)
    {
        report(score, won ? Result::won : lost ? Result::lost : Result::none, changed);
    }

    // Timer families: `step` runs every `intervalMs` while the view lives, but only while the session plays.
    void startTicker(int intervalMs, std::function<void()> step);
    // Timer families on the shared frame loop and the session's timers: `tick` runs once for every
    // `periodMs` of frames (16 ms each, whatever time really passed), only while the session plays, so a
    // pause freezes the game mid-period and paused time never counts. A frame that ticked repaints the
    // view unless the tick reported (and so repainted what it changed); the frames between ticks paint nothing.
    // Each round waits, frozen and drawn, for the player's first press or key (or the guide's start).
    void startFrameSteps(int periodMs, std::function<void()> tick);

public:
    // One frame of the frame loop, as its timer runs it; none before startFrameSteps.
    FrameLoop* frameLoop() const { return frameLoop_.get(); }

protected:

    // Whether the press or key the view reads now is the one that ends the round's wait: play began just
    // before a press reached the view, and begins once the view takes a key.
    bool startsPlay() const;

    // Whether a press at `point` would reach something that takes taps; the pointer shows a hand there.
    virtual bool tapTargetAt(QPointF) const { return false; }

    // Keys and presses reach the game only while it plays: a paused game keeps the focus under its card, and
    // an ended one under the result. They go on to the frame instead, which has its own keys.
    bool event(QEvent* event) override;
    // Qt repaints the whole of a widget whose focus changes. A family view shows the focus by nothing but its
    // cursor, and a view that hides the cursor without the focus repaints the ring itself.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void onSession();

    GameSessionController& session_;
    bool dark_;
    const l10n::AppLocalizations& texts_;
    int seenRestartNonce_ = 0;
    ListenerList::ListenerId listener_ = 0;
    QBasicTimer ticker_;
    std::function<void()> step_;
    std::unique_ptr<FrameLoop> frameLoop_;
    int frameMs_ = 0;
    bool ticked_ = false; // in the current frame
    bool reported_ = false;
    // A press on the view, or on a control of the family's own that plays (a lane's buttons), starts a
    // waiting round before the view or the control reads it.
    ControlPresses controlPresses_;
    bool pressStartsPlay_ = false; // the last press on the view or a control that plays
    bool readingKey_ = false;
};

} // namespace tavlorin::families
