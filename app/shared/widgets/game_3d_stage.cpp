// The animated stage around every game view: entrance, pointer tilt, punches, score bursts, combos,
// press ripples and victory fireworks, drawn over a game view that keeps receiving its input.
#include "shared/widgets/game_3d_stage.h"

#include "shared/widgets/cover_layer.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsProxyWidget>

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {
    constexpr double tiltRange = 0.042;
}

StageDirector::StageDirector(const Clock& clock, std::optional<unsigned> seed)
    : clock_(&clock), effects_(seed ? StageEffects(*seed) : StageEffects())
{
}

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
                const double w = size.width() > 0 ? size.width() : 180;
                const double h = size.height() > 0 ? size.height() : 160;
                const QPointF origin = lastPointer_.value_or(QPointF(w * 0.5, h * 0.35));
                effects_.spawnScoreBurst(origin, gain, combo_);
                ensureFxRunning();
                if (gain >= 30 || combo_ >= 2)
                    punch();
            }
        }
    } else if (state.score < lastScore_) {
        lastScore_ = state.score;
    }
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
    tiltResetting_ = false;
    const double nx = 2 * std::clamp(p.x() / size.width() - 0.5, -0.5, 0.5);
    const double ny = 2 * std::clamp(p.y() / size.height() - 0.5, -0.5, 0.5);
    tiltY_ = -tiltRange * nx;
    tiltX_ = tiltRange * ny;
}

void StageDirector::releaseTilt()
{
    const double x = tiltX(), y = tiltY();
    if (std::abs(x) < 0.0005 && std::abs(y) < 0.0005)
        return;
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
    lastTickMs_ = clock_->nowMs();
    fxRunning_ = true;
}

void StageDirector::tick()
{
    const qint64 now = clock_->nowMs();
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

// ---- widget ------------------------------------------------------------------------------------------

namespace {

    // The effects over the stage's host: it takes no input and fills nothing, so everything under it shows
    // and is hit as if it were not there.
    class StageEffectsLayer : public CoverLayer {
    public:
        StageEffectsLayer(QWidget* host, Game3DStage* stage, std::function<QRegion()> covered)
            : CoverLayer(host)
            , stage_(stage)
            , covered_(std::move(covered))
        {
            setObjectName(QStringLiteral("stageEffects"));
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setAttribute(Qt::WA_NoSystemBackground);
            setFocusPolicy(Qt::NoFocus);
            showOnTop();
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            if (covered_) {
                const QRegion hidden = covered_();
                if (!hidden.isEmpty())
                    painter.setClipRegion(QRegion(rect()).subtracted(hidden));
            }
            painter.translate(stage_->viewport()->mapTo(parentWidget(), QPoint(0, 0)));
            stage_->paintEffects(painter);
        }

    private:
        Game3DStage* stage_;
        std::function<QRegion()> covered_;
    };

} // namespace

Game3DStage::Game3DStage(QWidget* parent)
    : QGraphicsView(parent), proxy_(new QGraphicsProxyWidget)
{
    setScene(&scene_);
    scene_.addItem(proxy_);

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The effects move everywhere at once; redrawing the whole view is cheaper than tracking regions.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setBackgroundBrush(Qt::NoBrush);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(16);
    connect(&ticker_, &QTimer::timeout, this, [this] { advanceFrame(); });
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
    if (view) {
        view->setParent(nullptr);
        proxy_->setWidget(view);
        proxy_->setGeometry(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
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

void Game3DStage::onSessionChanged(const StageSessionState& state)
{
    director_.onSessionChanged(state);
    kick();
}

void Game3DStage::setEffectsHost(QWidget* host, std::function<QRegion()> covered)
{
    delete effectsLayer_.data();
    effectsLayer_ = host ? new StageEffectsLayer(host, this, std::move(covered)) : nullptr;
}

void Game3DStage::paintEffects(QPainter& painter)
{
    StageEffects& effects = director_.effects();
    if (!effects.isAlive())
        return;
    effects.paintEffects(painter);
    effects.paintScorePops(painter);
}

void Game3DStage::advanceFrame()
{
    director_.tick();
    applyTransform();
    viewport()->update();
    if (effectsLayer_)
        effectsLayer_->update();
    if (!director_.needsFrames())
        ticker_.stop();
}

void Game3DStage::kick()
{
    applyTransform();
    viewport()->update();
    if (effectsLayer_)
        effectsLayer_->update();
    if (!ticker_.isActive() && director_.needsFrames())
        ticker_.start();
}

QTransform Game3DStage::childTransform() const { return proxy_->sceneTransform(); }

void Game3DStage::applyTransform()
{
    const QSizeF size = viewport()->size();
    proxy_->setTransform(director_.viewTransform(size));
    // A fully transparent item drops out of hit testing; the view must take clicks from its first frame.
    proxy_->setOpacity(std::max(director_.viewOpacity(), 1.0 / 255));
}

void Game3DStage::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QSizeF size = viewport()->size();
    scene_.setSceneRect(QRectF(QPointF(0, 0), size));
    proxy_->setGeometry(QRectF(QPointF(0, 0), size));
    // The game view is kept as a picture that its own repaints refresh, so a frame that only moves the
    // stage or its effects draws that picture instead of repainting the view. A picture in the view's own
    // coordinates also serves the tilted frames, but it holds logical pixels, which would blur a
    // high-density screen; there the picture is kept in device pixels and redrawn when the stage moves.
    proxy_->setCacheMode(devicePixelRatioF() > 1 ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::ItemCoordinateCache);
    director_.setStageSize(size);
    applyTransform();
}

// Each handler lets the view beneath have the event first, exactly as it came, and only then looks at it.
void Game3DStage::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    director_.pointerDown(event->position());
    kick();
}

void Game3DStage::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton)
        return;
    director_.pointerMove(event->position());
    kick();
}

void Game3DStage::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    director_.pointerUp();
    kick();
}

void Game3DStage::drawForeground(QPainter* painter, const QRectF&)
{
    if (!effectsLayer_)
        paintEffects(*painter);
}

} // namespace tavlorin
