// The Simon sequence playing view: the round pill over four pads that play the sequence back and then take
// the player's taps (or the keys 1 to 4, or Space and Enter on the pad under the keyboard cursor, which the
// first of them shows on the first pad). A level-driven view; the playback runs on the session's timers,
// waits while the first-visit guide covers the board, and is dropped on a restart, a pause or when the view
// goes. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "core/session/session_services.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/level_driven_game_view.h"
#include "games/common/ui/shown_parts.h"
#include "games/simon_sequence/logic/simon_sequence_engine.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace tavlorin {

class SimonSequenceIcon : public MaterialIconTile {
public:
    explicit SimonSequenceIcon(int size = 44, QWidget* parent = nullptr);
};

class SimonSequenceView : public LevelDrivenGameView, public GameTargets {
public:
    static constexpr std::chrono::milliseconds leadIn { 350 }, padLit { 420 }, padGap { 180 }, tapFlash { 180 };
    // How long a pad's centre disc takes to grow when it lights and to shrink when it goes out.
    static constexpr int discMs = 120;
    static constexpr double maxWidth = 380;

    SimonSequenceView(const GameBuildContext& context, GameSessionController& session);
    ~SimonSequenceView() override;

    const SimonSequenceEngine& engine() const { return engine_; }
    std::optional<int> litPad() const { return litPad_; }
    bool playingBack() const { return playingBack_; }
    QString roundText() const;
    // Where pad `pad`'s block is drawn, in view coordinates.
    QRectF padRect(int pad) const;
    // Tests drive the playback by hand; the playback under way moves to the new scheduler from its start.
    void setScheduler(std::shared_ptr<SessionScheduler> scheduler);
    // The discs' motion reads this clock; a test moves them a frame on by hand.
    void setClock(const Clock& clock) { discDriver_.setClock(clock); }
    void discFrame() { discDriver_.frame(); }
    // How far pad `pad`'s centre disc stands between out (0) and lit (1) at the clock's time.
    double discLight(int pad) const;

    // The four pads.
    std::vector<QPointF> playTargets() const override
    {
        return { padRect(0).center(), padRect(1).center(), padRect(2).center(), padRect(3).center() };
    }
    std::string playState() const override { return stateText(engine_.sequence(), engine_.inputIndex(), engine_.isLost()); }

protected:
    bool isTouched() const override { return engine_.score() > 0; }
    void resetInPlace() override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Layout {
        QSize size;
        int round = -1;
        QString text;
        QRectF pill, board;
        std::array<QRectF, SimonSequenceEngine::padCount> pads;
    };
    const Layout& layout() const;
    // Where pad `pad`'s face lies, lit or out, and what its disc at its largest touches.
    QRectF padFace(int pad, bool lit) const;
    QRectF discBounds(int pad, bool lit) const;
    // What the pill, each pad and each pad's disc would show if painted now, by key.
    using Parts = std::map<int, PartShown<QString>>;
    Parts partsNow() const;
    // The step of pad `pad`'s disc between out (0) and lit, as drawn.
    int discLevel(int pad) const;
    // The parts whose picture differs from the one last painted, where they were and are.
    QRegion changedArea() const;
    void playSequence();
    void showStep(std::size_t index);
    void stopPlayback();
    // Whether the playback must wait: the game is paused or over, or the guide covers the board.
    bool sequenceHeld();
    void onSessionStatus();
    void tapPad(int pad);
    // Starts the play of a first visit whose sequence the guide holds.
    void startHeldPlay();
    // What the cursor's ring around pad `pad` covers.
    QRect ringArea(int pad) const;
    // Lights `pad` (none: every pad goes out); the discs follow over `discMs`.
    void setLit(std::optional<int> pad);

    QString roundLabel_;
    SimonSequenceEngine engine_;
    std::shared_ptr<SessionScheduler> scheduler_;
    std::unique_ptr<SessionTimer> step_;
    std::unique_ptr<SessionTimer> flash_;
    std::optional<int> litPad_;
    // The keyboard cursor on the two-by-two pads; none until the first arrow.
    std::optional<games::GridCell> cursor_;
    std::array<AnimatedDouble, SimonSequenceEngine::padCount> discs_ { AnimatedDouble(0, discMs),
        AnimatedDouble(0, discMs), AnimatedDouble(0, discMs), AnimatedDouble(0, discMs) };
    AnimationDriver discDriver_;
    bool playingBack_ = false;
    // A playback a pause or the first-visit guide held back or cut short, shown from its start once the game
    // goes on.
    bool replayWhenFree_ = false;
    ListenerList::ListenerId statusListener_ = 0;
    mutable Layout layout_;
    // What the last paints left on the screen, for changedArea: each part as the last paint that reached it
    // drew it.
    Parts shown_;
};

} // namespace tavlorin
