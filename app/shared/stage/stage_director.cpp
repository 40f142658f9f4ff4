// The stage's rules: what each notification and pointer event does to the entrance, tilt, punch and effects.
#include "shared/stage/stage_director.h"

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {
    // The largest lean in radians, reached with the pointer at a stage edge: at the right edge the
    // view turns by -0.042 about its vertical axis.
    constexpr double tiltRange = 0.042;
}

// A given seed fixes the effects' random sequence; without one the effects take their default.
StageDirector::StageDirector(const Clock& clock, std::optional<unsigned> seed)
    : clock_(&clock), effects_(seed ? StageEffects(*seed) : StageEffects())
{
}

// Records the session as it stands, so the first notification only reacts to later changes: a
// score the game already had does not count as a gain.
void StageDirector::start(const StageSessionState& state)
{
    lastScore_ = state.score;
    lastRestartNonce_ = state.restartNonce;
    lastLevel_ = state.currentLevel;
    lastWon_ = state.won;
    playEntrance();
}

void StageDirector::setStageKey(const QString& key)
{
    // The first key is only recorded; only a later, different key replays the entrance.
    if (hasKey_ && key != stageKey_)
        playEntrance();
    stageKey_ = key;
    hasKey_ = true;
}

void StageDirector::setStageSize(QSizeF size) { effects_.setStageSize(size); }

void StageDirector::playEntrance()
{
    entrance_.start(clock_->nowMs());
    ++entrances_;
}

void StageDirector::punch()
{
    punch_.start(clock_->nowMs());
    ++punches_;
}

void StageDirector::onSessionChanged(const StageSessionState& state)
{
    if (detached_)
        return;
    const qint64 now = clock_->nowMs();
    if (state.restartNonce != lastRestartNonce_ || state.currentLevel != lastLevel_) {
        // A new round: its score change is no gain, and its sparks and pills belong to the old round.
        lastRestartNonce_ = state.restartNonce;
        lastLevel_ = state.currentLevel;
        lastScore_ = state.score;
        combo_ = 0;
        effects_.clearSparksAndPops();
        playEntrance();
    }
    // For example, a 3-point gain 500 ms after the last burst is dropped; a 10-point gain at 300
    // ms raises the combo but draws no burst and keeps the last burst's time; at 1800 ms or more
    // the combo falls back to 1, and it never passes 9.
    if (state.score > lastScore_) {
        const int gain = state.score - lastScore_;
        lastScore_ = state.score;
        const qint64 ms = now - lastBurstAt_;
        // A small gain soon after a burst passes silently and does not feed the combo.
        if (!(gain < 5 && ms < 900)) {
            combo_ = ms < 1800 ? std::min(combo_ + 1, 9) : 1;
            if (ms >= 420 || gain >= 30) {
                lastBurstAt_ = now;
                const QSizeF size = effects_.stageSize();
                // With no stage size yet, a 180 by 160 stage is assumed, which puts the fallback
                // origin at (90, 56).
                const double w = size.width() > 0 ? size.width() : 180;
                const double h = size.height() > 0 ? size.height() : 160;
                // The origin is the point the view names first, then the last pointer position,
                // then the upper middle of the stage.
                const std::optional<QPointF> named = burstOrigin_ ? burstOrigin_() : std::nullopt;
                const QPointF origin = named ? *named : lastPointer_.value_or(QPointF(w * 0.5, h * 0.35));
                effects_.spawnScoreBurst(origin, gain, combo_);
                ensureFxRunning();
                if (gain >= 30 || combo_ >= 2)
                    punch();
            }
        }
    } else if (state.score < lastScore_) {
        lastScore_ = state.score;
    }
    // Fireworks play only on the change from not won to won, not at every notification while won.
    if (state.won && !lastWon_) {
        effects_.spawnVictoryFireworks();
        ensureFxRunning();
        punch();
    }
    lastWon_ = state.won;
}

void StageDirector::pointerDown(QPointF position)
{
    lastPointer_ = position;
    updateTilt(position);
    const qint64 now = clock_->nowMs();
    // A second press within 64 ms still leans the view, but spawns no second tap effect.
    if (now - lastTapAt_ <= 64)
        return;
    lastTapAt_ = now;
    effects_.spawnTapFx(position);
    ensureFxRunning();
}

void StageDirector::pointerMove(QPointF position)
{
    lastPointer_ = position;
    updateTilt(position);
}

void StageDirector::updateTilt(QPointF p)
{
    const QSizeF size = effects_.stageSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // A new pointer position cancels any spring-back in progress.
    tiltResetting_ = false;
    // For example, with the pointer at x = 0 on a 200-wide stage, nx = -1 and tiltY_ = 0.042;
    // positions past the edges are clamped to the edge.
    const double nx = 2 * std::clamp(p.x() / size.width() - 0.5, -0.5, 0.5);
    const double ny = 2 * std::clamp(p.y() / size.height() - 0.5, -0.5, 0.5);
    tiltY_ = -tiltRange * nx;
    tiltX_ = tiltRange * ny;
}

void StageDirector::releaseTilt()
{
    // Reads the current lean, so a release during a spring-back starts from where the view stands
    // now.
    const double x = tiltX(), y = tiltY();
    if (std::abs(x) < 0.0005 && std::abs(y) < 0.0005) {
        // Too small to spring back, yet a lean left standing would keep every frame on the tilted path.
        tiltX_ = tiltY_ = 0;
        tiltResetting_ = false;
        return;
    }
    tiltFromX_ = x;
    tiltFromY_ = y;
    tiltResetting_ = true;
    tiltReset_.start(clock_->nowMs());
}

double StageDirector::tiltX() const
{
    if (!tiltResetting_)
        return tiltX_;
    return tiltFromX_ * (1 - curves::easeOutBack(tiltReset_.value(clock_->nowMs())));
}

double StageDirector::tiltY() const
{
    if (!tiltResetting_)
        return tiltY_;
    return tiltFromY_ * (1 - curves::easeOutBack(tiltReset_.value(clock_->nowMs())));
}

void StageDirector::ensureFxRunning()
{
    if (fxRunning_)
        return;
    // Starts the effects' clock at now, so the first step after an idle spell does not count the
    // idle time.
    lastTickMs_ = clock_->nowMs();
    fxRunning_ = true;
}

void StageDirector::tick()
{
    const qint64 now = clock_->nowMs();
    // A finished spring-back is settled to exactly zero here.
    if (tiltResetting_ && !tiltReset_.isRunning(now)) {
        tiltResetting_ = false;
        tiltX_ = tiltY_ = 0;
    }
    if (!fxRunning_)
        return;
    // A stalled frame must not fling the sparks far: the step is held to 8 .. 50 ms.
    const double dt = std::clamp((now - lastTickMs_) / 1000.0, 0.008, 0.05);
    lastTickMs_ = now;
    effects_.step(dt);
    if (!effects_.isAlive())
        fxRunning_ = false;
}

bool StageDirector::needsFrames() const
{
    const qint64 now = clock_->nowMs();
    return fxRunning_ || tiltResetting_ || entrance_.isRunning(now) || punch_.isRunning(now);
}

QTransform StageDirector::viewTransform(QSizeF viewSize) const
{
    const qint64 now = clock_->nowMs();
    return stageTransform(viewSize, entrance_.value(now), punch_.value(now), tiltX(), tiltY());
}

} // namespace tavlorin
