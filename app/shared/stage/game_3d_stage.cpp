// The animated stage around every game view: entrance, pointer tilt, punches, score bursts, combos,
// press ripples and victory fireworks, drawn over a game view that keeps receiving its input.
#include "shared/stage/game_3d_stage.h"

#include "shared/rendering/band_crew.h"
#include "shared/rendering/stage_projection.h"
#include "shared/stage/stage_effects_layer.h"
#include "shared/stage/view_proxy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEngine>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavlorin {

namespace {
    // The stage's frame, and how long after a frame that went out with the game view's repaint the next one
    // waits for the game's next repaint before it is drawn on its own.
    constexpr qint64 frameMs = 16;
    constexpr qint64 rideWaitMs = 20;
    // A view comes to rest between two presses, punches or bursts of a game in play: its picture is kept a
    // while, so that the next lean does not paint the whole view again first.
    constexpr int keepPictureMs = 2000;
}

void prepareStageWorkers(qreal ratio)
{
    prepareSparkSprites(ratio);
    BandCrew::instance();
}

Game3DStage::Game3DStage(QWidget* parent)
    : QGraphicsView(parent), proxy_(new ViewProxy)
{
    setScene(&scene_);
    scene_.addItem(proxy_);
    director_.setBurstOrigin([this] { return viewBurstOrigin(); });
    proxy_->onHintsChanged = [this] {
        const double scale = viewScale_;
        applyViewSize();
        if (viewScale_ != scale)
            applyTransform();
    };

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // A game that repaints only what moved reaches the screen as only that; a moved stage repaints its whole
    // box through the scene, and the effects name their own areas (refreshEffects).
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // Items are drawn through drawItems, where a tilted frame takes its own faster path.
    setOptimizationFlag(QGraphicsView::IndirectPainting);
    setBackgroundBrush(Qt::NoBrush);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    keepPicture_.setSingleShot(true);
    keepPicture_.setInterval(keepPictureMs);
    connect(&keepPicture_, &QTimer::timeout, this, [this] {
        pictureExpired_ = true;
        applyTransform();
    });
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setSingleShot(true);
    connect(&ticker_, &QTimer::timeout, this, [this] {
        // The frame is drawn when the stage's clock says it is due (a clock set back by more than a frame
        // counts as due).
        const qint64 wait = frameDueAt_ - director_.clock().nowMs();
        if (wait > 0 && wait <= rideWaitMs)
            ticker_.start(int(wait));
        else
            advanceFrame();
    });
}

Game3DStage::~Game3DStage()
{
    delete effectsLayer_.data();
    director_.detach();
    // The proxy deletes the embedded view; it must go before the scene it lives in.
    scene_.clear();
}

void Game3DStage::setChild(QWidget* view)
{
    QWidget* old = proxy_->widget();
    if (old == view)
        return;
    proxy_->setWidget(nullptr);
    delete old;
    lastViewRepaintAt_.reset();
    if (view) {
        view->setParent(nullptr);
        proxy_->setWidget(view);
        view->installEventFilter(this);
        applyViewSize();
        // The proxy copies the holder's focus policy (none), and a scene without a focusable item drops
        // every key: the stage would take the keyboard and the game view never see it.
        proxy_->setFocusPolicy(Qt::StrongFocus);
        proxy_->setFocus(Qt::OtherFocusReason);
    }
    applyTransform();
}

void Game3DStage::focusInEvent(QFocusEvent* event)
{
    // A stage shown inside a window that was already active never saw the window's activation, and an
    // inactive scene gives no item the focus.
    if (isActiveWindow() && !scene_.isActive()) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&scene_, &activate);
    }
    QGraphicsView::focusInEvent(event);
    // Whatever gave the stage the keyboard meant the game view inside it.
    if (proxy_->widget() && scene_.focusItem() != proxy_)
        proxy_->setFocus(event->reason());
}

QWidget* Game3DStage::child() const { return proxy_->widget(); }

void Game3DStage::setDesignSize(QSizeF size, bool shrinks)
{
    if (size == designSize_ && shrinks == designShrinks_)
        return;
    designSize_ = size;
    designShrinks_ = shrinks;
    applyViewSize();
    applyTransform();
}

void Game3DStage::applyViewSize()
{
    const QSizeF stage = viewport()->size();
    viewScale_ = 1;
    if (!designSize_.isEmpty() && !stage.isEmpty()) {
        const double byWidth = stage.width() / designSize_.width(), byHeight = stage.height() / designSize_.height();
        viewScale_ = std::max(1.0, std::min(byWidth, byHeight));
        // A narrow stage is the view's own to lay out; only a short one shrinks it.
        if (designShrinks_ && byHeight < 1)
            viewScale_ = std::max(0.5, byHeight);
    }
    // A view that cannot be laid out as narrow as the stage (a long label in some language), or as short (a
    // column of controls in a low window), is scaled down to fit, to half size at most, rather than cut at
    // the stage's edge.
    const QSizeF least = proxy_->widget() ? proxy_->effectiveSizeHint(Qt::MinimumSize) : QSizeF();
    if (!stage.isEmpty() && least.width() > std::floor(stage.width() / viewScale_))
        viewScale_ = std::max(0.5, stage.width() / least.width());
    if (!stage.isEmpty() && least.height() > std::floor(stage.height() / viewScale_))
        viewScale_ = std::max(0.5, stage.height() / least.height());
    // Whole logical pixels, so the view's own layout sees the size it is given.
    const QSizeF logical(std::floor(stage.width() / viewScale_), std::floor(stage.height() / viewScale_));
    proxy_->given = logical;
    proxy_->setGeometry(QRectF(QPointF(0, 0), logical));
    // A resize leaves the view's whole area to repaint in an update request of its own, and the scene's
    // next frame paints the resized view whole as well: taken now, the request is part of that frame, and
    // the view is not painted whole a second time a frame later.
    if (QWidget* view = proxy_->widget())
        QCoreApplication::sendPostedEvents(view, QEvent::UpdateRequest);
}

void Game3DStage::setClock(const Clock& clock)
{
    director_.setClock(clock);
    applyTransform();
}

void Game3DStage::start(const StageSessionState& state)
{
    director_.start(state);
    kick();
}

void Game3DStage::setStageKey(const QString& key)
{
    director_.setStageKey(key);
    kick();
}

// The session notifies at the game's own steps and at each second of its clock, apart from the stage's frames:
// what a notice starts (a punch, an entrance) and a lean the pointer changed meanwhile go out with the next
// frame, as a lean does from the pointer itself, rather than paint the whole view once more between two frames.
void Game3DStage::onSessionChanged(const StageSessionState& state)
{
    director_.onSessionChanged(state);
    refreshEffects();
    if (!ticker_.isActive())
        scheduleFrame();
}

void Game3DStage::cancelPointer()
{
    if (!pointerHeld_ || pointerCancelled_)
        return;
    pointerCancelled_ = true;
    director_.pointerUp();
    requestFrame();
}

void Game3DStage::setEffectsHost(QWidget* host, std::function<QRegion()> covered)
{
    delete effectsLayer_.data();
    effectsLayer_ = host ? new StageEffectsLayer(host, this, std::move(covered)) : nullptr;
}

void Game3DStage::paintEffects(QPainter& painter, const QRectF& area)
{
    StageEffects& effects = director_.effects();
    if (!effects.isAlive())
        return;
    effects.paintEffects(painter, area);
    effects.paintScorePops(painter, area);
}

void Game3DStage::advanceFrame() { frame(); }

void Game3DStage::frame()
{
    lastFrameAt_ = director_.clock().nowMs();
    framePending_ = false;
    director_.tick();
    applyTransform();
    refreshEffects();
    scheduleFrame();
}

bool Game3DStage::viewDrawingFrames(qint64 now) const { return lastViewRepaintAt_ && now - *lastViewRepaintAt_ < rideWaitMs; }

// The next frame, while something moves or a pointer event waits to be shown: one frame's time after the
// last, or, while the game view is drawing frames of its own, a little after the view's last repaint, so
// that its next repaint can take the frame along first.
void Game3DStage::scheduleFrame()
{
    if (!framePending_ && !director_.needsFrames()) {
        ticker_.stop();
        return;
    }
    const qint64 now = director_.clock().nowMs();
    frameDueAt_ = viewDrawingFrames(now) ? *lastViewRepaintAt_ + rideWaitMs : lastFrameAt_.value_or(now) + frameMs;
    ticker_.start(int(std::clamp<qint64>(frameDueAt_ - now, 1, rideWaitMs)));
}

void Game3DStage::kick()
{
    applyTransform();
    refreshEffects();
    framePending_ = false;
    if (!ticker_.isActive())
        scheduleFrame();
}

// Pointer events come at their own pace, apart from the game view's frames. A lean drawn at each of them
// would draw the whole stage once more between two of the view's frames; it waits for the next frame
// instead, unless the view is still and no frame was drawn for a frame's time.
void Game3DStage::requestFrame()
{
    const qint64 now = director_.clock().nowMs();
    if (!viewDrawingFrames(now) && (!lastFrameAt_ || now - *lastFrameAt_ >= frameMs)) {
        frame();
        return;
    }
    framePending_ = true;
    if (!ticker_.isActive())
        scheduleFrame();
}

// The game view is about to hand its repaint to the stage: a stage frame that is due soon is drawn now, so
// that both reach the screen in one repaint of the stage.
bool Game3DStage::eventFilter(QObject* watched, QEvent* event)
{
    // The window is about to paint. Whatever asked for it first (the sparks of a score the game's tick reported,
    // a pill), the game view's repaint of the same tick waits behind it, and the stage's frame and the scene's
    // update wait behind that: taken into this paint, the stage is projected once, not a part now and the whole
    // lean a moment later.
    if (event->type() == QEvent::UpdateRequest && watched == watchedWindow_ && watched != proxy_->widget()) {
        if (QWidget* view = proxy_->widget())
            QCoreApplication::sendPostedEvents(view, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(&scene_, QEvent::MetaCall);
    }
    if (event->type() == QEvent::UpdateRequest && watched == proxy_->widget()) {
        const qint64 now = director_.clock().nowMs();
        lastViewRepaintAt_ = now;
        if (ticker_.isActive() && (!lastFrameAt_ || now - *lastFrameAt_ >= frameMs / 2))
            frame();
    }
    return QGraphicsView::eventFilter(watched, event);
}

// The view's own moves reach the screen through the proxy, and a moved stage through the scene; here only
// the effects are drawn again, where they are and where they were, and only once they changed. Repainting the
// layer over the whole frame on every score or clock change would repaint the whole window with it; and
// whatever lies under the effects is drawn again with them, so each spark, ripple and pill names its own box
// rather than the box around all of them.
void Game3DStage::refreshEffects()
{
    const StageEffects& effects = director_.effects();
    if (effects.version() == effectsVersion_)
        return;
    effectsVersion_ = effects.version();
    const QRegion area = effects.paintedRegion();
    if (area.isEmpty() && effectsArea_.isEmpty())
        return;
    const QRegion dirty = area + effectsArea_;
    effectsArea_ = area;
    if (effectsLayer_)
        effectsLayer_->update(dirty.translated(viewport()->mapTo(effectsLayer_->parentWidget(), QPoint(0, 0))));
    else
        viewport()->update(dirty);
}

QTransform Game3DStage::childTransform() const { return proxy_->sceneTransform(); }

// Asked only when a score bursts: a search through the view's widgets is rare enough there. The point is
// taken through the stage at rest, as the burst stays where it began while a punch swells the view.
std::optional<QPointF> Game3DStage::viewBurstOrigin() const
{
    QWidget* holder = child();
    if (!holder)
        return std::nullopt;
    QList<QWidget*> widgets { holder };
    widgets += holder->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant at = widget->property(kViewScoreBurstProperty);
        if (at.isValid())
            return (QPointF(widget->mapTo(holder, QPoint(0, 0))) + at.toPointF()) * viewScale_;
    }
    return std::nullopt;
}

void Game3DStage::applyTransform()
{
    const QSizeF size = viewport()->size();
    const QTransform transform = director_.viewTransform(size);
    const QTransform wanted = QTransform::fromScale(viewScale_, viewScale_) * transform;
    // Every change of lean draws the whole stage again through its perspective, and a drag across the stage
    // changes the lean on each move by well under a pixel at the view's corners: such a change waits until
    // the lean has moved a whole screen pixel somewhere. The view comes to rest exactly level, however.
    if (transform.isIdentity() || !withinAPixel(proxy_->transform(), wanted, proxy_->boundingRect(), devicePixelRatioF()))
        proxy_->setTransform(wanted);
    // A fully transparent item drops out of hit testing; the view must take clicks from its first frame.
    proxy_->setOpacity(std::max(director_.viewOpacity(), 1.0 / 255));
    // While the stage moves, the view is kept as a picture in the screen's device pixels at the size it is
    // shown at, painted only where it changed and with a plain scale, and each frame draws that picture
    // through the stage's transform. Painted through the perspective itself, or again at each scale of the
    // entrance, a view would be painted whole on every frame, through Qt's own perspective path: more than a
    // frame has room for on a high-density screen. A view left at rest for a while draws straight into the
    // stage again: kept as a picture, every frame of a moving game would be copied twice more, into the
    // picture and out of it. Set again, even the same mode would empty the cache.
    const bool still = transform.isIdentity() && director_.viewOpacity() >= 1;
    if (!still) {
        keepPicture_.stop();
        pictureExpired_ = false;
    } else if (proxy_->cacheMode() == QGraphicsItem::ItemCoordinateCache && !keepPicture_.isActive() && !pictureExpired_)
        keepPicture_.start();
    const auto mode = !still || keepPicture_.isActive() ? QGraphicsItem::ItemCoordinateCache : QGraphicsItem::NoCache;
    const QSize cacheSize = mode == QGraphicsItem::ItemCoordinateCache
        ? (proxy_->boundingRect().size() * viewScale_).toSize() : QSize();
    const double ratio = devicePixelRatioF();
    // A view given its design size may come out the same size in pixels at another scale: its picture is
    // made again at the new one all the same.
    if (proxy_->cacheMode() != mode || cacheSize != cacheSize_ || ratio != proxy_->deviceRatio || viewScale_ != proxy_->pictureScale) {
        proxy_->pictureScale = viewScale_;
        proxy_->deviceRatio = ratio;
        // The item cache is never shown (see drawItems): it only names the parts of the view to paint again.
        // Qt still clears it whole before a whole repaint, and clears and copies each part through it, so it
        // is kept a quarter of the view's size each way: a sixteenth of that work, and parts still named to
        // within a few of the view's units.
        constexpr int cacheShrink = 4;
        proxy_->setCacheMode(mode, cacheSize.isValid() ? (cacheSize / cacheShrink).expandedTo(QSize(1, 1)) : cacheSize);
        cacheSize_ = cacheSize;
    }
}

void Game3DStage::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    watchWindow();
}

void Game3DStage::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchWindow();
}

void Game3DStage::watchWindow()
{
    QWidget* const shown = window();
    if (shown == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = shown;
    shown->installEventFilter(this);
}

void Game3DStage::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QSizeF size = viewport()->size();
    scene_.setSceneRect(QRectF(QPointF(0, 0), size));
    applyViewSize();
    director_.setStageSize(size);
    applyTransform();
}

// Each handler lets the view beneath have the event first, exactly as it came, and only then looks at it.
void Game3DStage::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    pointerPressed(event->position());
}

// The second press of a quick pair comes as a double click; to the stage it is a press like any other.
void Game3DStage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    pointerPressed(event->position());
}

void Game3DStage::pointerPressed(QPointF position)
{
    pointerHeld_ = true;
    pointerCancelled_ = false;
    director_.pointerDown(position);
    requestFrame();
}

void Game3DStage::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton || pointerCancelled_)
        return;
    director_.pointerMove(event->position());
    requestFrame();
}

void Game3DStage::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton)
        pointerHeld_ = false;
    if (pointerCancelled_) {
        // The lean was already let go when the press was cancelled.
        pointerCancelled_ = pointerHeld_;
        return;
    }
    director_.pointerUp();
    requestFrame();
}

void Game3DStage::setBackdrop(const QColor& color)
{
    // Taken opaque: the viewport says it paints every pixel it covers.
    const QColor opaque = color.isValid() ? QColor(color.rgb()) : QColor();
    if (opaque == backdrop_)
        return;
    backdrop_ = opaque;
    // An opaque viewport is not painted under: the stage's own fill is the only one its pixels get.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, backdrop_.isValid());
    viewport()->update();
}

void Game3DStage::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!backdrop_.isValid()) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    // Filled in the pass that draws the view (drawItems), or by whichever comes first after this.
    backdropPending_ = true;
}

void Game3DStage::fillPendingBackdrop(QPainter* painter)
{
    if (!backdropPending_)
        return;
    backdropPending_ = false;
    painter->save();
    painter->resetTransform();
    painter->setClipping(false);
    painter->setOpacity(1);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(viewport()->rect(), backdrop_);
    painter->restore();
}

void Game3DStage::drawItems(QPainter* painter, int count, QGraphicsItem* items[], const QStyleOptionGraphicsItem options[])
{
    if (count != 1 || items[0] != proxy_ || proxy_->cacheMode() != QGraphicsItem::ItemCoordinateCache) {
        fillPendingBackdrop(painter);
        QGraphicsView::drawItems(painter, count, items, options);
        return;
    }
    // The scene brings the item cache (and with it the picture) up to date while it draws the item; drawn
    // onto a single pixel, that drawing itself costs nothing.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter probe(&pixel);
        probe.setWorldTransform(painter->worldTransform());
        QGraphicsView::drawItems(&probe, count, items, options);
    }
    const QImage& picture = proxy_->picture;
    if (picture.isNull()) {
        fillPendingBackdrop(painter);
        return;
    }
    const double opacity = proxy_->effectiveOpacity() * painter->opacity();
    // The picture's pixels to the target's: through the stage's transform to the screen's device pixels.
    const double pictureScale = proxy_->pictureScale * picture.devicePixelRatio();
    const QTransform fromPicture = QTransform::fromScale(1 / pictureScale, 1 / pictureScale) * proxy_->sceneTransform();
    const QTransform device = fromPicture * painter->deviceTransform();
    auto* image = dynamic_cast<QImage*>(painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr);
    if (!image || (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)) {
        // Onto a device of another kind (a grab), through the painter's own path.
        fillPendingBackdrop(painter);
        painter->save();
        painter->setOpacity(opacity);
        painter->setWorldTransform(QTransform::fromScale(picture.devicePixelRatio(), picture.devicePixelRatio()) * fromPicture
            * painter->worldTransform());
        painter->drawImage(QPointF(0, 0), picture);
        painter->restore();
        return;
    }
    QRegion clip = painter->paintEngine()->systemClip();
    if (clip.isEmpty())
        clip = QRegion(image->rect());
    if (painter->hasClipping())
        clip &= painter->deviceTransform().map(painter->clipRegion());
    // The backdrop fills the part of the window the paint is for: the system clip, not the item's clip.
    std::optional<quint32> backdrop;
    QRegion fillClip = clip;
    if (backdropPending_) {
        backdropPending_ = false;
        backdrop = backdrop_.rgba(); // opaque, so premultiplied as it is
        fillClip = painter->paintEngine()->systemClip();
        if (fillClip.isEmpty())
            fillClip = QRegion(image->rect());
    }
    painter->beginNativePainting();
    if (backdrop && fillClip != clip) {
        fillRegion(*image, fillClip, *backdrop);
        backdrop.reset();
    }
    if (const std::optional<QPoint> shift = wholePixelShift(device))
        drawPlain(*image, clip, picture, proxy_->drawn, *shift, opacity, backdrop);
    else
        drawProjected(*image, clip, picture, proxy_->drawn, device, opacity, backdrop);
    painter->endNativePainting();
}

void Game3DStage::drawForeground(QPainter* painter, const QRectF& rect)
{
    // No view was drawn in this paint.
    fillPendingBackdrop(painter);
    if (!effectsLayer_)
        paintEffects(*painter, rect);
}

} // namespace tavlorin
