// What the arcade and sports game views share.
#include "games/common/ui/arcade_game_view.h"

#include "core/input/game_input_adapter.h"
#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Style values shared by every arcade view.
    QFont arcadeHudFont() { return cartoonFont(16, QFont::ExtraBold); }
    // Free space between the view's edge and the board's frame.
    constexpr double arcadeMargin = 12;
    // Frame thickness on each side of the field. The field's clip radius is arcadeBoardRadius
    // minus this, so 12.
    constexpr double arcadeBoardFrame = 6;
    constexpr double arcadeBoardRadius = 18;

} // namespace

ArcadeField ArcadeField::fit(const QRectF& space, QSizeF logical, double maxWidth)
{
    const double aspect = logical.width() / logical.height();
    // The width is the smallest of the space's width, the width the space's height allows at the
    // aspect, and maxWidth, floored and never negative. For a 300x200 space and a 400x300 field:
    // min(300, 266.67) = 266, and the height is floor(199.5) = 199.
    const double width = std::floor(std::max(0.0, std::min({ space.width(), space.height() * aspect, maxWidth })));
    const double height = std::floor(width / aspect);
    // The corner is rounded too, so the edges land on whole pixels. Because width and height are
    // floored separately, sx (0.665) and sy (0.663) can differ slightly.
    const QPointF corner(std::round(space.center().x() - width / 2), std::round(space.center().y() - height / 2));
    return { QRectF(corner, QSizeF(width, height)), logical };
}

QPointF ArcadeField::toField(QPointF screen) const
{
    // An empty board has no scale; the origin is returned instead of dividing by zero.
    if (sx() <= 0 || sy() <= 0)
        return {};
    return { (screen.x() - board.left()) / sx(), (screen.y() - board.top()) / sy() };
}

void paintCachedBackdrop(QPainter& painter, const QString& key, QSizeF size, const std::function<void(QPainter&)>& draw)
{
    const double ratio = devicePixelsPerUnit(painter, 1.0);
    // The size in device pixels is part of the key, so a resize or a new pixel ratio makes a new
    // picture rather than stretching an old one. For example, "sky" at 400x300 and ratio 2 becomes
    // "arcade:sky:800x600".
    const QSize pixels = (size * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QString cacheKey = QStringLiteral("arcade:%1:%2x%3").arg(key).arg(pixels.width()).arg(pixels.height());
    QPixmap picture;
    // QPixmapCache can drop entries; a dropped picture is simply drawn again on the next paint.
    if (!QPixmapCache::find(cacheKey, &picture)) {
        picture = makeDevicePicture(pixels, ratio, draw);
        QPixmapCache::insert(cacheKey, picture);
    }
    drawDevicePicture(painter, picture);
}

ArcadeGameView::ArcadeGameView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : FreshEngineGameView(context, session)
    , timing_(std::move(timing))
    , controlPresses_(*this, [this] { playerActed(); })
{
    // The frames and timers follow the session's own timers, as its clock does.
    if (!timing_.scheduler)
        timing_.scheduler = session.scheduler();
    // Strong focus lets the view receive the keys of its table.
    setFocusPolicy(Qt::StrongFocus);
}

// The drivers go first, so no tick reaches a half-destroyed view.
ArcadeGameView::~ArcadeGameView()
{
    loop_.reset();
    timer_.reset();
    // The listener is removed so the session never calls back into a destroyed view. An id of 0
    // means none was added.
    if (startListener_)
        session().removeListener(startListener_);
}

void ArcadeGameView::startFrameLoop(FrameLoop::StepRange range, FrameLoop::Start start)
{
    // Assigning a new loop destroys any earlier one, so a restart never leaves two loops ticking.
    loop_ = std::make_unique<FrameLoop>(*this, session(), [this](double seconds) { onFrame(seconds); }, range, timing_, start);
    loop_->setRepaint([this] { repaintMoved(); });
}

void ArcadeGameView::repaintMoved()
{
    // With a moving area only the union of where things are and where they were last painted is
    // repainted; without one the whole view is.
    if (const std::optional<QRegion> now = movingArea())
        update(moved_.dirty(*now));
    else
        update();
}

void ArcadeGameView::restWhenStill(std::function<bool()> moving)
{
    // This does nothing before startFrameLoop, so it must be called after it.
    if (loop_)
        loop_->setMoving(std::move(moving));
}

void ArcadeGameView::drivePeriodic(std::chrono::milliseconds period, std::function<void()> tick)
{
    startDriver(true, period, std::move(tick));
}

void ArcadeGameView::driveOnce(std::chrono::milliseconds delay, std::function<void()> fire)
{
    startDriver(false, delay, std::move(fire));
}

void ArcadeGameView::startDriver(bool periodic, std::chrono::milliseconds interval, std::function<void()> callback)
{
    // The old timer and any held request are dropped first, so at most one driver exists at a
    // time.
    timer_.reset();
    heldDriver_.reset();
    // While the session waits for the first input, the request is only stored. startHeldDriver
    // starts it once the wait ends.
    if (session().awaitsFirstInput()) {
        heldDriver_ = HeldDriver { periodic, interval, std::move(callback) };
        return;
    }
    timer_ = periodic ? timing_.scheduler->startPeriodic(interval, std::move(callback))
                      : timing_.scheduler->startOneShot(interval, std::move(callback));
}

void ArcadeGameView::stopTimerDriver()
{
    timer_.reset();
    heldDriver_.reset();
}

void ArcadeGameView::holdForFirstInput()
{
    // Only a round in play is held. The listener is added once and kept until the view is
    // destroyed.
    if (session().status() != GameSessionStatus::playing)
        return;
    session().awaitFirstInput();
    // The guide's start button reaches the game through the session.
    if (!startListener_)
        startListener_ = session().addListener([this] { startHeldDriver(); });
}

void ArcadeGameView::startHeldDriver()
{
    // This runs on every session notification, so it ignores those that come while the session
    // still waits or when nothing is held.
    if (!heldDriver_ || session().awaitsFirstInput())
        return;
    // The request is taken out and cleared before restarting, because startDriver clears the held
    // slot itself.
    HeldDriver held = std::move(*heldDriver_);
    heldDriver_.reset();
    startDriver(held.periodic, held.interval, std::move(held.callback));
}

void ArcadeGameView::playerActed()
{
    // Play begins only while playing; a resting loop is woken whatever the status.
    if (isPlaying())
        session().beginPlay();
    if (loop_)
        loop_->wake();
}

void ArcadeGameView::paintBoard(
    QPainter& painter, const ArcadeField& field, const std::function<void(QPainter&)>& paintField) const
{
    paintBoard(painter, field, BoardStyle().frameColor, paintField);
}

void ArcadeGameView::paintBoard(QPainter& painter, const ArcadeField& field, const QColor& frame,
    const std::function<void(QPainter&)>& paintField) const
{
    BoardStyle style;
    style.frameColor = frame;
    style.padding = { arcadeBoardFrame, arcadeBoardFrame, arcadeBoardFrame, arcadeBoardFrame };
    style.radius = arcadeBoardRadius;
    if (boardColors_) {
        style.frameColor = boardColors_->first;
        style.surfaceColor = boardColors_->second;
    }
    // A frameless board skips the panel but keeps the same clip and origin, so the field stays
    // where a panel would put it.
    if (framed_)
        paintCartoonBoard(painter, field.board.marginsAdded(style.padding), style, isDark());
    painter.save();
    // The clip radius is the frame's radius minus its padding, 18 - 6 = 12, so the field's corners
    // follow the frame's inner edge.
    painter.setClipPath(roundedRectPath(field.board, std::max(0.0, style.radius - style.padding.left())));
    painter.translate(field.board.topLeft());
    paintField(painter);
    painter.restore();
}

void ArcadeGameView::paintBoardLayers(QPainter& painter, const ArcadeField& field, int stillKey,
    const std::function<void(QPainter&)>& still, const std::function<void(QPainter&)>& moving) const
{
    paintBoardLayers(painter, field, stillKey, BoardStyle().frameColor, still, moving);
}

void ArcadeGameView::paintBoardLayers(QPainter& painter, const ArcadeField& field, int stillKey, const QColor& frame,
    const std::function<void(QPainter&)>& still, const std::function<void(QPainter&)>& moving) const
{
    // A change of board rectangle, theme or stillKey bumps the version, which makes still_ draw
    // its picture again.
    if (const auto key = std::tuple(field.board, isDark(), stillKey); key != stillKey_) {
        stillKey_ = key;
        ++stillVersion_;
    }
    still_.paint(painter, size(), stillVersion_, [&](QPainter& p) { paintBoard(p, field, frame, still); });
    painter.save();
    // Moving things get the same inner clip as the still layer, so they never spill onto the
    // frame.
    painter.setClipPath(roundedRectPath(field.board, std::max(0.0, arcadeBoardRadius - arcadeBoardFrame)));
    painter.translate(field.board.topLeft());
    moving(painter);
    painter.restore();
}

void ArcadeGameView::reportMatchStep(bool scored, int score, bool over, int finalScore, bool won)
{
    // The sound and the score come before finish, so the last point is counted before the game
    // ends.
    if (scored) {
        session().audio().playMerge();
        session().updateScore(score);
    }
    if (over)
        session().finish(finalScore, won ? GameSessionStatus::won : GameSessionStatus::lost);
}

void ArcadeGameView::reportRunStep(int score, bool over)
{
    session().updateScore(score);
    if (over)
        session().finish(score, GameSessionStatus::lost);
}

bool ArcadeGameView::isPlaying() const { return session().status() == GameSessionStatus::playing; }

ArcadeField ArcadeGameView::fieldInView(QSizeF logical, double maxWidth) const
{
    const double inset = arcadeMargin + arcadeBoardFrame;
    // Margin plus frame, 18 px, is kept free on every side, and the bottom also keeps room for the
    // board's shadow.
    const QRectF space(inset, inset, width() - 2 * inset, height() - 2 * inset - boardShadow);
    return ArcadeField::fit(space, logical, maxWidth);
}

QSizeF ArcadeGameView::viewSizeForField(QSizeF logical, double maxWidth)
{
    const double inset = arcadeMargin + arcadeBoardFrame;
    // This is the inverse of fieldInView. For a 400x300 field at maxWidth 360 the view is 396 wide
    // and 270 + 36 + shadow tall, where fit yields exactly 360.
    return { maxWidth + 2 * inset, std::floor(maxWidth * logical.height() / logical.width()) + 2 * inset + boardShadow };
}

namespace {
    double hudPillHeight()
    {
        const SurfaceStyle style;
        // The height does not depend on the text: one line of the HUD font plus the surface's top
        // and bottom padding.
        return QFontMetricsF(arcadeHudFont()).height() + style.padding.top() + style.padding.bottom();
    }
}

QRectF ArcadeGameView::hudPillRect(const QString& text) const
{
    const SurfaceStyle style;
    const QSizeF size(textWidth(arcadeHudFont(), text) + style.padding.left() + style.padding.right(),
        hudPillHeight());
    // The pill is centred horizontally on a whole pixel, arcadeMargin below the top.
    return QRectF(QPointF(std::round((width() - size.width()) / 2), arcadeMargin), size);
}

void ArcadeGameView::paintHudPill(QPainter& painter, const QString& text, std::optional<QColor> fill) const
{
    SurfaceStyle style;
    style.color = fill;
    const QRectF pill = hudPillRect(text);
    paintCartoonSurface(painter, pill, style, isDark());
    painter.setFont(arcadeHudFont());
    // A pill in a colour of its own keeps dark text in both themes.
    painter.setPen(isDark() && !fill ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
    painter.drawText(pill.marginsRemoved(style.padding), Qt::AlignCenter, text);
}

void ArcadeGameView::paintHudPill(QPainter& painter, const QString& text, const QRegion& exposed, std::optional<QColor> fill) const
{
    // This skips the pill when the exposed region misses it and its shadow.
    if (exposed.intersects(hudPillArea(text)))
        paintHudPill(painter, text, fill);
}

QRect ArcadeGameView::hudPillArea(const QString& text) const { return paintedSurfaceReach(hudPillRect(text), SurfaceStyle()); }

ArcadeField ArcadeGameView::fieldBelowHud(const QString& text, QSizeF logical, double maxWidth) const
{
    // The field's space starts 3 px below the pill, plus the usual inset.
    const double inset = arcadeMargin + arcadeBoardFrame, top = hudPillRect(text).bottom() + 3 + inset;
    const QRectF space(inset, top, width() - 2 * inset, height() - top - inset - boardShadow);
    return ArcadeField::fit(space, logical, maxWidth);
}

QSizeF ArcadeGameView::viewSizeBelowHud(QSizeF logical, double maxWidth)
{
    const QSizeF below = viewSizeForField(logical, maxWidth);
    // This adds the pill band, margin + pill height + 3 rounded up, on top of the plain field's
    // view height, matching the top that fieldBelowHud uses.
    return { below.width(), std::ceil(arcadeMargin + hudPillHeight() + 3) + below.height() };
}

ArcadeField ArcadeGameView::fieldInBand(double top, double bottom, QSizeF logical) const
{
    const double inset = arcadeMargin + arcadeBoardFrame;
    const QRectF space(inset, top + inset, width() - 2 * inset, height() - top - bottom - 2 * inset - boardShadow);
    return ArcadeField::fit(space, logical);
}

void ArcadeGameView::setBoardColors(QColor frame, QColor surface) { boardColors_ = { frame, surface }; }

bool ArcadeGameView::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // This records what this paint covers together with where the moving things are now, so
        // the next frame's repaint also clears where they were.
        if (const std::optional<QRegion> now = movingArea())
            moved_.painted(static_cast<QPaintEvent*>(event)->region(), *now);
    }
    // The base handles the event first; input then wakes a resting loop.
    const bool handled = FreshEngineGameView::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Whatever the input changed (an aim, a paddle) is drawn by a frame of the loop, if it rests.
        if (loop_)
            loop_->wake();
        break;
    default:
        break;
    }
    return handled;
}

void ArcadeGameView::keyPressEvent(QKeyEvent* event)
{
    // The first matching entry wins, and an `act` entry matches any act key.
    const auto found = std::find_if(keys_.begin(), keys_.end(), [&](const ArcadeKey& k) {
        return k.key == event->key() || (k.key == ArcadeKey::act && GameInputAdapter::isActKey(event->key()));
    });
    if (found == keys_.end()) {
        FreshEngineGameView::keyPressEvent(event);
        return;
    }
    // Auto-repeats are ignored unless the entry repeats, but the event is still accepted so it
    // never reaches the frame.
    if (!event->isAutoRepeat() || found->repeats) {
        if (isPlaying())
            session().beginPlay();
        onKeyAction(found->action);
    }
    event->accept();
}

// The keys work as soon as the game is shown.
void ArcadeGameView::showEvent(QShowEvent* event)
{
    FreshEngineGameView::showEvent(event);
    // Focus is taken only when the game reads keys.
    if (!keys_.empty())
        setFocus(Qt::OtherFocusReason);
}

} // namespace tavlorin
