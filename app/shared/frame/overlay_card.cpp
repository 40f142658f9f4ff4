// The card laid over the game area while a game is paused or has ended.
#include "shared/frame/overlay_card.h"

#include "shared/icons/material_icon.h"
#include "shared/rendering/stage_fx.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMatrix4x4>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::frame {

namespace {
    constexpr double kMaxWidth = 330;
    constexpr double kMargin = 16;
    constexpr double kPadding = 24;
    constexpr double kButtonHeight = 50;
    constexpr double kStarSize = 38;

    QFont titleFont() { return cartoonFont(24, QFont::Black); }
    QFont subtitleFont() { return cartoonFont(13, QFont::Medium); }

    double textHeight(const QFont& font, const QString& text, double width)
    {
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignCenter | Qt::TextWordWrap, text).height();
    }
}

OverlayCard::OverlayCard(OverlayCardConfig config, bool dark, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , config_(std::move(config))
    , dark_(dark)
    , driver_(this, [this] { return started_ && driver_.now() - startMs_ < starMs(3); })
{
    driver_.setClock(clock);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
}

void OverlayCard::setConfig(OverlayCardConfig config)
{
    config_ = std::move(config);
    update();
}

void OverlayCard::setDark(bool dark)
{
    dark_ = dark;
    update();
}

void OverlayCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        startMs_ = driver_.now();
        driver_.kick();
    }
}

double OverlayCard::cardProgress() const
{
    if (!started_)
        return 0;
    return curves::easeOutBack(double(driver_.now() - startMs_) / kCardMs);
}

double OverlayCard::starProgress(int index) const
{
    if (!started_)
        return 0;
    return curves::easeOutBack(double(driver_.now() - startMs_) / starMs(index));
}

QTransform OverlayCard::cardTransform() const
{
    const double t = cardProgress();
    const double scale = std::clamp(0.78 + 0.22 * t, 0.5, 1.15);
    const QMatrix4x4 m = matrix3d::perspective(0.0014) * matrix3d::rotationX((1 - t) * 0.35) * matrix3d::scaleXY(scale);
    return planeTransformAbout(m, cardRect().center());
}

QTransform OverlayCard::starTransform(int index, QPointF center) const
{
    const double t = starProgress(index);
    const double scale = std::clamp(0.3 + 0.7 * t, 0.2, 1.25);
    const QMatrix4x4 m = matrix3d::perspective(0.002) * matrix3d::rotationY((1 - t) * 2.4) * matrix3d::scaleXY(scale);
    return planeTransformAbout(m, center);
}

OverlayCard::Layout OverlayCard::layoutCard() const
{
    Layout l;
    const double width = std::max(120.0, std::min(kMaxWidth, this->width() - 2 * kMargin));
    const double inner = width - 2 * kPadding;
    double y = kPadding;
    l.title = QRectF(kPadding, y, inner, textHeight(titleFont(), config_.title, inner));
    y = l.title.bottom();
    if (config_.stars > 0) {
        l.stars = QRectF(kPadding, y + 10, inner, kStarSize);
        y = l.stars->bottom();
    }
    if (config_.subtitle) {
        l.subtitle = QRectF(kPadding, y + 8, inner, textHeight(subtitleFont(), *config_.subtitle, inner));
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
    move(l.card);
    move(l.title);
    move(l.primary);
    move(l.secondary);
    if (l.stars)
        move(*l.stars);
    if (l.subtitle)
        move(*l.subtitle);
    if (l.share)
        move(*l.share);
    return l;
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

void OverlayCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), withOpacity(frameInk(), dark_ ? 0.72 : 0.55));
    if (!started_)
        return;
    const Layout l = layoutCard();
    p.save();
    p.setOpacity(std::clamp(cardProgress(), 0.0, 1.0));
    p.setTransform(cardTransform(), true);
    paintCartoonShape(p, { l.card, 26, surfaceColor(dark_), 3, frameInk(), 7, frameInk() });
    p.setPen(textColor(dark_));
    p.setFont(titleFont());
    p.drawText(l.title, Qt::AlignCenter | Qt::TextWordWrap, config_.title);
    if (l.stars) {
        for (int i = 1; i <= 3; ++i) {
            const QPointF center(l.stars->center().x() + (i - 2) * (kStarSize + 8), l.stars->center().y());
            const QRectF box(center - QPointF(kStarSize / 2, kStarSize / 2), QSizeF(kStarSize, kStarSize));
            p.save();
            p.setTransform(starTransform(i, center), true);
            const bool filled = i <= config_.stars;
            paintMaterialIcon(p, box, filled ? QStringLiteral("round/star") : QStringLiteral("round/star_border"),
                filled ? argb(kOrange) : withOpacity(mutedTextColor(dark_), 0.6));
            p.restore();
        }
    }
    if (l.subtitle) {
        p.setPen(mutedTextColor(dark_));
        p.setFont(subtitleFont());
        p.drawText(*l.subtitle, Qt::AlignCenter | Qt::TextWordWrap, *config_.subtitle);
    }
    paintFrameButton(p, l.primary, ButtonKind::filled, config_.primaryLabel, pressed_ == Button::primary, dark_);
    paintFrameButton(p, l.secondary, ButtonKind::outlined, config_.secondaryLabel, pressed_ == Button::secondary, dark_);
    if (l.share)
        paintFrameButton(p, *l.share, ButtonKind::tonal, *config_.shareLabel, pressed_ == Button::share, dark_);
    p.restore();
}

// The shade swallows every press; only a press and release on the same button runs its action.
void OverlayCard::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = buttonAt(event->position());
    update();
}

void OverlayCard::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (pressed_ && buttonAt(event->position()) != pressed_) {
        pressed_.reset();
        update();
    }
}

void OverlayCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const std::optional<Button> pressed = pressed_;
    pressed_.reset();
    update();
    if (event->button() == Qt::LeftButton && pressed && buttonAt(event->position()) == pressed)
        run(*pressed);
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
