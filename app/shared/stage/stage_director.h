// The stage's rules without a widget: the entrance, the pointer's tilt, punches, score bursts and combos.
#pragma once

#include "shared/rendering/animation.h"
#include "shared/rendering/stage_fx.h"
#include "shared/stage/stage_transform.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QTransform>

#include <functional>
#include <optional>

namespace tavlorin {

// What the stage reads of the running game's session at each of its change notifications.
struct StageSessionState {
    int score = 0;
    int restartNonce = 0;
    int currentLevel = 1;
    bool won = false;
};

// The stage's rules without a widget: what each notification and pointer event does, the effects'
// simulation and the view transform. Time comes only from the clock.
class StageDirector {
public:
    explicit StageDirector(const Clock& clock = systemClock(), std::optional<unsigned> seed = {});
    // Set before the stage starts; the running clocks read their start times from it.
    void setClock(const Clock& clock) { clock_ = &clock; }
    const Clock& clock() const { return *clock_; }

    // Takes the session's values as they stand and plays the entrance.
    void start(const StageSessionState& state);
    // A different key (game id and level) replays the entrance.
    void setStageKey(const QString& key);
    void onSessionChanged(const StageSessionState& state);
    // After this, notifications change nothing (the stage has left the screen).
    void detach() { detached_ = true; }
    // Where the game view wants its score bursts to start (in stage coordinates), asked at each burst; a
    // burst starts where the pointer last was when it names none.
    void setBurstOrigin(std::function<std::optional<QPointF>()> origin) { burstOrigin_ = std::move(origin); }

    void setStageSize(QSizeF size);
    QSizeF stageSize() const { return effects_.stageSize(); }

    // Pointer events in the stage's own, untransformed coordinates.
    void pointerDown(QPointF position);
    void pointerMove(QPointF position);
    void pointerUp() { releaseTilt(); }
    void pointerCancel() { releaseTilt(); }

    // One display frame: advances the effects by the wall-clock time since the last frame.
    void tick();
    // Whether anything still moves (entrance, punch, spring-back or effects).
    bool needsFrames() const;

    QTransform viewTransform(QSizeF viewSize) const;
    double viewOpacity() const { return stageOpacity(entrance_.value(clock_->nowMs())); }

    const StageEffects& effects() const { return effects_; }
    StageEffects& effects() { return effects_; }
    int combo() const { return combo_; }
    int punches() const { return punches_; }
    int entrances() const { return entrances_; }
    double entranceProgress() const { return entrance_.value(clock_->nowMs()); }
    double punchProgress() const { return punch_.value(clock_->nowMs()); }
    double tiltX() const;
    double tiltY() const;
    std::optional<QPointF> lastPointer() const { return lastPointer_; }

private:
    void playEntrance();
    void punch();
    void ensureFxRunning();
    void updateTilt(QPointF position);
    void releaseTilt();

    const Clock* clock_;
    std::function<std::optional<QPointF>()> burstOrigin_;
    StageEffects effects_;
    Tween entrance_ { 440 };
    Tween tiltReset_ { 260 };
    Tween punch_ { 260 };
    bool tiltResetting_ = false;
    bool fxRunning_ = false;
    bool detached_ = false;
    QString stageKey_;
    bool hasKey_ = false;
    double tiltX_ = 0, tiltY_ = 0, tiltFromX_ = 0, tiltFromY_ = 0;
    std::optional<QPointF> lastPointer_;
    int lastScore_ = 0;
    int lastRestartNonce_ = 0;
    int lastLevel_ = 1;
    bool lastWon_ = false;
    int combo_ = 0;
    qint64 lastBurstAt_ = 0; // the epoch: the first gain always counts as after a long pause
    qint64 lastTapAt_ = 0;
    qint64 lastTickMs_ = 0;
    int punches_ = 0;
    int entrances_ = 0;
};

} // namespace tavlorin
