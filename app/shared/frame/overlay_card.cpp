// The card laid over the game area while a game is paused or has ended.
#include "shared/frame/overlay_card.h"

#include "shared/icons/material_icon.h"
#include "shared/rendering/plane_transform.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMatrix4x4>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <vector>

namespace tavlorin::frame {

namespace {
    constexpr double kMaxWidth = 330;
    constexpr double kMargin = 16;
    constexpr double kPadding = 24;
    constexpr double kButtonHeight = 50;
    constexpr double kStarSize = 38;
    constexpr double kCardDepth = 7;

    QFont titleFont() { return cartoonFont(24, QFont::Black); }
    QFont subtitleFont() { return cartoonFont(13, QFont::Medium); }

    // Where `text`, wrapped at `width`, draws centred on a line from (0, 0) that wide: a word longer than
    // the line reaches past either end.
    QRectF textBounds(const QFont& font, const QString& text, double width)
    {
        const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignCenter | Qt::TextWordWrap, text);
        return { bounds.left(), 0, bounds.width(), bounds.height() };
    }
}

OverlayCard::OverlayCard(OverlayCardConfig config, bool dark, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , config_(std::move(config))
    , dark_(dark)
    , driver_(this, [this] { return started_ && driver_.now() - startMs_ < starMs(3); }, [this] { shownMs_ = driver_.now(); })
{
    driver_.setClock(clock);
    driver_.setArea([this] { return entranceArea(); });
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

void OverlayCard::prepare(OverlayCardConfig config, qreal devicePixelRatio)
{
    OverlayCard card(std::move(config), false);
    card.resize(800, 600);
    const QRect area = card.restingArea();
    QImage picture(area.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-area.topLeft());
    card.paintFace(p);
    card.started_ = true;
    card.paintStars(p, card.startMs_ + starMs(3));
}

void OverlayCard::setConfig(OverlayCardConfig config)
{
    config_ = std::move(config);
    if (focused_ == Button::share && !hasShareButton())
        focused_ = Button::primary;
    layout_.reset();
    forgetPicture();
    update();
}

void OverlayCard::setDark(bool dark)
{
    dark_ = dark;
    forgetPicture();
    update();
}

void OverlayCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        startMs_ = shownMs_ = driver_.now();
        driver_.kick();
    }
}

double OverlayCard::cardProgress() const { return cardProgressAt(driver_.now()); }

double OverlayCard::starProgress(int index) const { return starProgressAt(index, driver_.now()); }

QTransform OverlayCard::cardTransform() const { return cardTransformAt(driver_.now()); }

QTransform OverlayCard::starTransform(int index, QPointF center) const { return starTransformAt(index, center, driver_.now()); }

double OverlayCard::cardProgressAt(qint64 ms) const
{
    if (!started_)
        return 0;
    return curves::easeOutBack(double(ms - startMs_) / kCardMs);
}

double OverlayCard::starProgressAt(int index, qint64 ms) const
{
    if (!started_)
        return 0;
    return curves::easeOutBack(double(ms - startMs_) / starMs(index));
}

QTransform OverlayCard::cardTransformAt(qint64 ms) const
{
    const double t = cardProgressAt(ms);
    const double scale = std::clamp(0.78 + 0.22 * t, 0.5, 1.15);
    const QMatrix4x4 m = matrix3d::perspective(0.0014) * matrix3d::rotationX((1 - t) * 0.35) * matrix3d::scaleXY(scale);
    return planeTransformAbout(m, cardRect().center());
}

QTransform OverlayCard::starTransformAt(int index, QPointF center, qint64 ms) const
{
    const double t = starProgressAt(index, ms);
    const double scale = std::clamp(0.3 + 0.7 * t, 0.2, 1.25);
    const QMatrix4x4 m = matrix3d::perspective(0.002) * matrix3d::rotationY((1 - t) * 2.4) * matrix3d::scaleXY(scale);
    return planeTransformAbout(m, center);
}

QPointF OverlayCard::starCenter(int index) const
{
    const QRectF& stars = *layoutCard().stars;
    return { stars.center().x() + (index - 2) * (kStarSize + 8), stars.center().y() };
}

// The layout measures the wrapped texts: it is kept until the size or the texts change.
const OverlayCard::Layout& OverlayCard::layoutCard() const
{
    if (layout_ && layout_->first == size())
        return layout_->second;
    Layout l;
    const double width = std::max(120.0, std::min(kMaxWidth, this->width() - 2 * kMargin));
    const double inner = width - 2 * kPadding;
    double y = kPadding;
    const QRectF titleInk = textBounds(titleFont(), config_.title, inner).translated(kPadding, y);
    l.title = QRectF(kPadding, y, inner, titleInk.height());
    l.ink = titleInk;
    y = l.title.bottom();
    if (config_.stars > 0) {
        l.stars = QRectF(kPadding, y + 10, inner, kStarSize);
        y = l.stars->bottom();
    }
    if (config_.subtitle) {
        const QRectF subtitleInk = textBounds(subtitleFont(), *config_.subtitle, inner).translated(kPadding, y + 8);
        l.subtitle = QRectF(kPadding, y + 8, inner, subtitleInk.height());
        l.ink |= subtitleInk;
        y = l.subtitle->bottom();
    }
    l.primary = QRectF(kPadding, y + 20, inner, kButtonHeight);
    l.secondary = QRectF(kPadding, l.primary.bottom() + 10, inner, kButtonHeight);
    y = l.secondary.bottom();
    if (hasShareButton()) {
        l.share = QRectF(kPadding, y + 10, inner, kButtonHeight);
        y = l.share->bottom();
    }
    const double height = y + kPadding;
    const QPointF topLeft((this->width() - width) / 2, std::max(kMargin, (this->height() - height) / 2));
    auto move = [&](QRectF& r) { r.translate(topLeft); };
    l.card = QRectF(0, 0, width, height);
    // The shadow hangs below the card.
    l.ink |= l.card.adjusted(0, 0, 0, kCardDepth);
    move(l.card);
    move(l.ink);
    move(l.title);
    move(l.primary);
    move(l.secondary);
    if (l.stars)
        move(*l.stars);
    if (l.subtitle)
        move(*l.subtitle);
    if (l.share)
        move(*l.share);
    layout_.emplace(size(), l);
    return layout_->second;
}

QRectF OverlayCard::cardRect() const { return layoutCard().card; }

std::optional<QRectF> OverlayCard::buttonRect(Button button) const
{
    const Layout l = layoutCard();
    switch (button) {
    case Button::primary:
        return l.primary;
    case Button::secondary:
        return l.secondary;
    case Button::share:
        return l.share;
    }
    return std::nullopt;
}

std::optional<OverlayCard::Button> OverlayCard::buttonAt(QPointF position) const
{
    bool invertible = false;
    const QPointF p = cardTransform().inverted(&invertible).map(position);
    if (!invertible)
        return std::nullopt;
    for (Button b : { Button::primary, Button::secondary, Button::share })
        if (auto r = buttonRect(b); r && r->contains(p))
            return b;
    return std::nullopt;
}

QRect OverlayCard::cardArea(qint64 ms) const
{
    const Layout& l = layoutCard();
    const QTransform card = cardTransformAt(ms);
    // Two pixels around for the picture's edge, which is filtered and may fall between pixels.
    QRectF area = card.mapRect(QRectF(restingArea())).adjusted(-2, -2, 2, 2);
    if (l.stars)
        for (int i = 1; i <= 3; ++i) {
            const QPointF center = starCenter(i);
            const QRectF box(center - QPointF(kStarSize / 2, kStarSize / 2), QSizeF(kStarSize, kStarSize));
            area |= (starTransformAt(i, center, ms) * card).mapRect(box).adjusted(-1, -1, 1, 1);
        }
    return area.toAlignedRect();
}

// An entrance frame repaints the card where the last frame drew it and where it stands now; the shade
// stays as it is.
QRegion OverlayCard::entranceArea()
{
    const QRect now = cardArea(shownMs_);
    const QRegion area = QRegion(shownArea_) + now;
    shownArea_ = now;
    return area;
}

QRect OverlayCard::restingArea() const { return layoutCard().ink.adjusted(-1, -1, 1, 1).toAlignedRect(); }

// The card as it rests, without its stars.
void OverlayCard::paintFace(QPainter& p) const
{
    const Layout& l = layoutCard();
    paintCartoonShape(p, { l.card, 26, surfaceColor(dark_), 3, frameInk(), kCardDepth, frameInk() });
    p.setPen(textColor(dark_));
    p.setFont(titleFont());
    p.drawText(l.title, Qt::AlignCenter | Qt::TextWordWrap, config_.title);
    if (l.subtitle) {
        p.setPen(mutedTextColor(dark_));
        p.setFont(subtitleFont());
        p.drawText(*l.subtitle, Qt::AlignCenter | Qt::TextWordWrap, *config_.subtitle);
    }
    paintFrameButton(p, l.primary, ButtonKind::filled, config_.primaryLabel, pressed_ == Button::primary, dark_);
    paintFrameButton(p, l.secondary, ButtonKind::outlined, config_.secondaryLabel, pressed_ == Button::secondary, dark_);
    if (l.share)
        paintFrameButton(p, *l.share, ButtonKind::tonal, *config_.shareLabel, pressed_ == Button::share, dark_);
    if (focusShown_)
        if (const auto focused = buttonRect(focused_)) {
            p.setPen(QPen(argb(dark_ ? kYellow : kBlue), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(focused->adjusted(-4.5, -4.5, 4.5, 4.5), 20, 20);
        }
}

void OverlayCard::paintStars(QPainter& p, qint64 ms) const
{
    if (!layoutCard().stars)
        return;
    for (int i = 1; i <= 3; ++i) {
        const QPointF center = starCenter(i);
        const QRectF box(center - QPointF(kStarSize / 2, kStarSize / 2), QSizeF(kStarSize, kStarSize));
        p.save();
        p.setTransform(starTransformAt(i, center, ms), true);
        const bool filled = i <= config_.stars;
        paintMaterialIcon(p, box, filled ? QStringLiteral("round/star") : QStringLiteral("round/star_border"),
            filled ? argb(kOrange) : withOpacity(mutedTextColor(dark_), 0.6));
        p.restore();
    }
}

// The card's face is drawn once into a picture, which every frame of the entrance draws through the
// card's tilt and scale and every repaint of what lies under the settled card copies: drawn through a
// perspective every frame, its texts and outlines would weigh on each frame of the entrance.
void OverlayCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), withOpacity(frameInk(), dark_ ? 0.72 : 0.55));
    // The entrance starts from nothing: its first frame has only the shade to show, and leaves the card's
    // face to the next, so the frame the game ends in does not draw it as well.
    const double opacity = std::clamp(cardProgressAt(shownMs_), 0.0, 1.0);
    if (!started_ || opacity <= 0)
        return;
    p.setOpacity(opacity);
    p.setTransform(cardTransformAt(shownMs_), true);
    const qreal ratio = devicePixelRatioF();
    // At a fractional pixel ratio the settled picture could not land on whole pixels.
    if (ratio != std::round(ratio)) {
        paintFace(p);
    } else {
        const QRect area = restingArea();
        if (picture_.isNull() || picture_.devicePixelRatio() != ratio || picture_.size() != area.size() * ratio) {
            picture_ = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(Qt::transparent);
            QPainter layer(&picture_);
            layer.setRenderHint(QPainter::Antialiasing);
            layer.translate(-area.topLeft());
            paintFace(layer);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(area.topLeft(), picture_);
    }
    paintStars(p, shownMs_);
}

// The shade swallows every press; only a press and release on the same button runs its action.
void OverlayCard::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = buttonAt(event->position());
    forgetPicture();
    update();
}

void OverlayCard::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (pressed_ && buttonAt(event->position()) != pressed_) {
        pressed_.reset();
        forgetPicture();
        update();
    }
}

void OverlayCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const std::optional<Button> pressed = pressed_;
    pressed_.reset();
    forgetPicture();
    update();
    if (event->button() == Qt::LeftButton && pressed && buttonAt(event->position()) == pressed)
        run(*pressed);
}

// Keys never reach the game under the card. Return and Enter wait for the card to stand: a key that was
// meant for the game as it ended must not dismiss the result unseen.
void OverlayCard::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat() && started_ && driver_.now() - startMs_ >= kCardMs)
            run(focused_);
        break;
    case Qt::Key_Up:
        moveFocus(false);
        break;
    case Qt::Key_Down:
        moveFocus(true);
        break;
    default:
        break;
    }
}

// Tab goes round the card's buttons and never leaves the card.
bool OverlayCard::focusNextPrevChild(bool next)
{
    moveFocus(next);
    return true;
}

void OverlayCard::moveFocus(bool next)
{
    std::vector<Button> buttons { Button::primary, Button::secondary };
    if (hasShareButton())
        buttons.push_back(Button::share);
    const auto at = std::find(buttons.begin(), buttons.end(), focused_) - buttons.begin();
    const auto count = std::ptrdiff_t(buttons.size());
    const Button target = buttons[std::size_t(((at + (next ? 1 : -1)) % count + count) % count)];
    if (target == focused_ && focusShown_)
        return;
    focused_ = target;
    focusShown_ = true;
    forgetPicture();
    update(cardArea(shownMs_));
}

void OverlayCard::run(Button button)
{
    // The action may remove this card; run a copy, and run it last.
    std::function<void()> action;
    switch (button) {
    case Button::primary:
        action = config_.onPrimary;
        break;
    case Button::secondary:
        action = config_.onSecondary;
        break;
    case Button::share:
        action = config_.onShare;
        break;
    }
    if (action)
        action();
}

} // namespace tavlorin::frame
