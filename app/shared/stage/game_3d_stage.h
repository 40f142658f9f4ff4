// The animated stage around every game view: entrance, pointer tilt, punches, score bursts, combos,
// press ripples and victory fireworks, drawn over a game view that keeps receiving its input.
#pragma once

#include "shared/rendering/animation.h"
#include "shared/rendering/stage_fx.h"
#include "shared/stage/stage_director.h"
#include "shared/stage/view_hints.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QRegion>
#include <QtWidgets/QGraphicsView>

#include <functional>

#include <optional>

class QGraphicsProxyWidget;
class QStyleOptionGraphicsItem;

namespace tavlorin {

// Starts the threads that share the stage's projection with the UI thread, so that the first frame that
// needs them does not wait for them to be made, and draws the effects' spark pictures at the screen's pixel
// `ratio`. Call once the first screen is shown.
void prepareStageWorkers(qreal ratio);

// The stage widget. It owns the game view it shows; the view is drawn under the stage transform and is
// hit-tested through it, so a tilted view still receives clicks where the player sees it. The stage
// watches pointer events on their way to the view without taking or changing them.
class Game3DStage : public QGraphicsView {
public:
    explicit Game3DStage(QWidget* parent = nullptr);
    ~Game3DStage() override;

    // Replaces the game view (the old one is deleted).
    void setChild(QWidget* view);
    QWidget* child() const;
    // The size the game view's layout is made for (its capped width and the height its content takes
    // there); empty for a view that fills any size itself. A view with a design size smaller than the stage
    // is laid out at the stage's size divided by one uniform scale and shown at that scale, so it fills the
    // stage at least one way, drawn sharp at the scaled size and hit-tested through the same scale. A view
    // that `shrinks` (one with no room of its own to give) is also scaled down to fit a stage lower than
    // its design height (to half size at most); a narrower stage is left to the view's own layout, unless
    // the view cannot be laid out that narrow: then it is scaled down to fit (to half size at most).
    void setDesignSize(QSizeF size, bool shrinks = false);
    // The scale the game view is shown at (1 without a design size; below 1 only for a view that shrinks).
    double viewScale() const { return viewScale_; }
    void setClock(const Clock& clock);

    void start(const StageSessionState& state);
    void setStageKey(const QString& key);
    void onSessionChanged(const StageSessionState& state);
    // The press now held no longer plays the game (a card came up over it): the view springs back level,
    // and the rest of that press leans it no more.
    void cancelPointer();

    StageDirector& director() { return director_; }
    // One display frame by hand (tests and benchmarks); the stage's own timer calls the same.
    void advanceFrame();
    // Where the game view's own coordinates land in the stage.
    QTransform childTransform() const;
    // Paints the effects on a layer over `host` (a widget that holds the stage), so sparks and fireworks
    // may spill past the stage's box; `covered` gives the part of the host (in its coordinates) that lies
    // above the stage and hides them. Without a host they are painted inside the stage.
    void setEffectsHost(QWidget* host, std::function<QRegion()> covered = {});
    QWidget* effectsLayer() const { return effectsLayer_; }
    // Paints the live effects with the stage's viewport origin at (0, 0) of `painter`; with `area` (in the
    // viewport's coordinates), only those that reach into it.
    void paintEffects(QPainter& painter, const QRectF& area = {});
    // The opaque colour the stage stands on. With one, the stage fills its own box with it, in the same pass
    // that draws the game view's picture, and what holds the stage need not paint under it; without one
    // (the default) the stage is transparent where the view does not cover it.
    void setBackdrop(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void drawItems(QPainter* painter, int count, QGraphicsItem* items[], const QStyleOptionGraphicsItem options[]) override;

private:
    class ViewProxy;
    void applyTransform();
    void applyViewSize();
    void kick();
    void frame();
    bool viewDrawingFrames(qint64 now) const;
    void requestFrame();
    void pointerPressed(QPointF position);
    void scheduleFrame();
    void refreshEffects();
    void watchWindow();
    void fillPendingBackdrop(QPainter* painter);
    // The start the game view names for its score bursts, where the stage shows it at rest.
    std::optional<QPointF> viewBurstOrigin() const;

    StageDirector director_;
    QGraphicsScene scene_;
    ViewProxy* proxy_;
    QTimer ticker_;
    QTimer keepPicture_; // how long the view's picture outlives the stage's last move
    bool pictureExpired_ = false; // the view rested long enough to draw straight into the stage again
    QPointer<QWidget> effectsLayer_;
    QPointer<QWidget> watchedWindow_; // the window the stage is painted in, watched for its repaints
    QSizeF designSize_;
    bool designShrinks_ = false;
    double viewScale_ = 1;
    QSize cacheSize_; // the game view's item cache, when it has one of its own size
    QRegion effectsArea_; // what the effects covered when last drawn, in the viewport's coordinates
    int effectsVersion_ = -1; // the effects' version when last drawn
    std::optional<qint64> lastFrameAt_; // on the director's clock
    std::optional<qint64> lastViewRepaintAt_; // when the game view last asked to be repainted
    qint64 frameDueAt_ = 0; // when the ticker draws the next frame
    bool framePending_ = false; // a pointer event changed what the next frame shows
    bool pointerHeld_ = false;
    bool pointerCancelled_ = false;
    QColor backdrop_;
    bool backdropPending_ = false; // drawBackground left the fill to the pass that draws the view
};

} // namespace tavlorin
