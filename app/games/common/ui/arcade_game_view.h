// What the arcade and sports game views share: a fresh engine per restart, the frame loop or a timer as the
// driver, the logical field scaled onto the space given, and the table of keys the game reads.
#pragma once

#include "games/common/ui/control_presses.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/frame_loop.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/moving_area.h"

#include <QtGui/QColor>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tavlorin {

// The engine's fixed logical field laid onto the screen: centred in the space given at the field's aspect
// ratio, on whole pixels so its edges stay sharp, with one scale per axis (equal up to rounding).
struct ArcadeField {
    QRectF board;
    QSizeF logical;

    static ArcadeField fit(const QRectF& space, QSizeF logical, double maxWidth = std::numeric_limits<double>::infinity());
    double sx() const { return logical.width() > 0 ? board.width() / logical.width() : 0; }
    double sy() const { return logical.height() > 0 ? board.height() / logical.height() : 0; }
    // A logical position on the screen, and a screen position in logical units (not clamped: the engines do).
    QPointF toScreen(double x, double y) const { return { board.left() + x * sx(), board.top() + y * sy() }; }
    QPointF toField(QPointF screen) const;
};

// One key a game reads: matched by its logical key, or `act` for the act key (GameInputAdapter::isActKey);
// `repeats` lets held keys act on every auto-repeat.
struct ArcadeKey {
    static constexpr int act = -1;

    int key;
    bool repeats;
    int action;
};

// Paints a field's still backdrop (sky, road, ground) at `size` from the origin, drawn by `draw` only when no
// picture of it at this size and pixel ratio is cached yet under `key`: the moving things go over it.
void paintCachedBackdrop(QPainter& painter, const QString& key, QSizeF size, const std::function<void(QPainter&)>& draw);

class ArcadeGameView : public FreshEngineGameView {
public:
    ~ArcadeGameView() override;

protected:
    ArcadeGameView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing = {});

    // Drives the engine once per frame from now on; `range` is the engine's own step clamp. A game whose
    // world moves on its own starts `onFirstInput`: frozen and drawn until the player presses on the view or
    // a control inside it that plays (`ControlPresses::markPlays`), or a key of its table (or the frame's
    // guide starts it), with the clock held as long.
    void startFrameLoop(FrameLoop::StepRange range, FrameLoop::Start start);
    // For a game that comes to rest (a ball at rest, a shooter waiting to aim): the loop sleeps while
    // `moving` answers false and wakes at the next input to the view.
    void restWhenStill(std::function<bool()> moving);
    // One frame while the session is playing: step, report, and the view repaints after it.
    virtual void onFrame(double) { }
    // Where the things that move are drawn now, in the view's coordinates, for a game whose still layers are
    // cached: a frame then repaints only there and wherever they were last drawn. None (the default) makes
    // every frame repaint the whole view; a game calls `update()` itself when more than they changed.
    virtual std::optional<QRegion> movingArea() const { return std::nullopt; }
    // Repaints what moved since the last paint (the whole view without a moving area): for input that moves
    // something while the frame loop is not running.
    void repaintMoved();

    // The timer drivers. The callback runs whatever the session's status (a game re-arms while paused or
    // tests the status itself); it never runs once the view is gone or the timer is replaced or stopped.
    // After `holdForFirstInput` a driver asked for waits, with the clock, until the player acts.
    void drivePeriodic(std::chrono::milliseconds period, std::function<void()> tick);
    void driveOnce(std::chrono::milliseconds delay, std::function<void()> fire);
    void stopTimerDriver();
    // A timer-driven game that moves on its own calls this for every new round, before its driver starts.
    void holdForFirstInput();
    // Input that reaches the game other than a press on the view or a control inside it that plays, or a key
    // of its table (a key the view reads itself): a waiting game starts, and a resting loop looks again.
    void playerActed();

    // The keys the game reads. A key not in the table goes to the frame.
    void setKeyTable(std::vector<ArcadeKey> keys) { keys_ = std::move(keys); }
    virtual void onKeyAction(int) { }

    // Paints the framed board around `field` and the field itself, clipped to the board's rounded corners,
    // with the painter's origin at the field's top-left.
    void paintBoard(QPainter& painter, const ArcadeField& field, const std::function<void(QPainter&)>& paintField) const;
    // The same board in the game's own frame colour.
    void paintBoard(QPainter& painter, const ArcadeField& field, const QColor& frame,
        const std::function<void(QPainter&)>& paintField) const;
    // The field centred in the whole view, for the games with no heads-up line of their own.
    ArcadeField fieldInView(QSizeF logical, double maxWidth = std::numeric_limits<double>::infinity()) const;
    // The view's size at which `fieldInView` shows the field at `maxWidth`: the size the view is made for.
    static QSizeF viewSizeForField(QSizeF logical, double maxWidth);
    // The same in two layers: what does not move (`still`) is kept in a picture made again only when the
    // field, theme, pixel ratio or `stillKey` change; `moving` is painted over it every frame.
    void paintBoardLayers(QPainter& painter, const ArcadeField& field, int stillKey,
        const std::function<void(QPainter&)>& still, const std::function<void(QPainter&)>& moving) const;
    // The same in the game's own frame colour.
    void paintBoardLayers(QPainter& painter, const ArcadeField& field, int stillKey, const QColor& frame,
        const std::function<void(QPainter&)>& still, const std::function<void(QPainter&)>& moving) const;

    // The report of a match against the computer after a step: a point is heard and scored, then the end
    // (if it came) finishes the game, in that order within the frame.
    void reportMatchStep(bool scored, int score, bool over, int finalScore, bool won);
    // The report of an endless run after a step: the distance so far every frame (the session chimes when it
    // rises), and the end, always lost, in the same frame.
    void reportRunStep(int score, bool over);
    // Whether input that starts an action (a jump, a flap, a tap) counts now.
    bool isPlaying() const;

    // The heads-up pill centred at the top, and the field centred in the space below it.
    QRectF hudPillRect(const QString& text) const;
    // The pixels the pill with `text` and its shadow cover.
    QRect hudPillArea(const QString& text) const;
    void paintHudPill(QPainter& painter, const QString& text, std::optional<QColor> fill = std::nullopt) const;
    // The same for a paint of `exposed` only: a frame that repaints only what moved leaves the pill alone.
    void paintHudPill(QPainter& painter, const QString& text, const QRegion& exposed,
        std::optional<QColor> fill = std::nullopt) const;
    ArcadeField fieldBelowHud(const QString& text, QSizeF logical,
        double maxWidth = std::numeric_limits<double>::infinity()) const;
    // The view's size at which `fieldBelowHud` shows the field at `maxWidth`.
    static QSizeF viewSizeBelowHud(QSizeF logical, double maxWidth);
    // The field centred across the view between `top` and `bottom` pixels kept free at either end, inside the
    // board's frame; a game without a heads-up pill keeps 0 at the top.
    ArcadeField fieldInBand(double top, double bottom, QSizeF logical) const;
    // The board's frame and surface colours behind the field, for a game whose board is not the default.
    void setBoardColors(QColor frame, QColor surface);
    // The field is drawn without the board panel around it, only clipped to its rounded corners, for a game
    // whose scene is its own frame. The field keeps the place it has inside a panel.
    void setFramelessBoard() { framed_ = false; }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    FrameLoop* frameLoop() const { return loop_.get(); }

private:
    void startDriver(bool periodic, std::chrono::milliseconds interval, std::function<void()> callback);
    void startHeldDriver();

    FrameTiming timing_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<SessionTimer> timer_;
    // A driver asked for while the game waits for the player: started by the first input.
    struct HeldDriver {
        bool periodic;
        std::chrono::milliseconds interval;
        std::function<void()> callback;
    };
    std::optional<HeldDriver> heldDriver_;
    ListenerList::ListenerId startListener_ = 0;
    // A press on the field, or on a control of the game's own that plays (a pad's key), is the player acting:
    // a waiting game starts before the field or the control reads it.
    ControlPresses controlPresses_;
    std::vector<ArcadeKey> keys_;
    std::optional<std::pair<QColor, QColor>> boardColors_;
    bool framed_ = true;
    MovingArea moved_;
    mutable StillPicture still_;
    mutable std::tuple<QRectF, bool, int> stillKey_;
    mutable quint64 stillVersion_ = 0;
};

} // namespace tavlorin
