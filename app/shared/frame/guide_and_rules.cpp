// The first-visit quick guide banner and the rules dialog of the game frame.
#include "shared/frame/guide_and_rules.h"

#include "core/kvstore/key_value_store.h"
#include "l10n/app_localizations.h"
#include "shared/icons/material_icon.h"
#include "shared/widgets/frame_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>

namespace tavlorin::frame {

QString guideSeenKey(const QString& gameId) { return QStringLiteral("guide_seen_") + gameId; }
bool guideSeen(const KeyValueStore& store, const QString& gameId) { return store.getBool(guideSeenKey(gameId)).value_or(false); }
void markGuideSeen(KeyValueStore& store, const QString& gameId)
{
    store.setBool(guideSeenKey(gameId), true);
    store.sync();
}

// The row leaves an empty start-side slot of the bulb's width plus a gap; the bulb itself is
// painted into that slot by paintEvent at bulbRect. The label takes all spare width, and the
// button sits at the end. Pressing the button only runs `onDismiss`; the banner does not hide or
// mark anything itself.
QuickGuideBanner::QuickGuideBanner(const QString& ruleText, std::function<void()> onDismiss, bool dark, QWidget* parent)
    : QWidget(parent)
    , dark_(dark)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 13);
    row->setSpacing(10);
    // Room for the bulb on the start side, which a right-to-left row puts on the right.
    row->addSpacing(22 + 10);
    text_ = new QLabel(ruleText, this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(withTextSuits(cartoonFont(13, QFont::DemiBold), ruleText));
    // The rule wraps into whatever width the pill leaves; it never widens the frame.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With an Ignored horizontal policy the label gets its width from the row. Height-for-width
    // lets it still report the height of the wrapped text.
    policy.setHeightForWidth(true);
    text_->setSizePolicy(policy);
    row->addWidget(text_, 1);
    PressSurfaceStyle style;
    style.color = argb(kOrange);
    style.insets = QMarginsF(16, 8, 16, 8);
    button_ = new CartoonPressSurface(PressContent::text(qtext(l10n::AppLocalizations::of().quickGuideGotIt()),
                                          cartoonFont(13, QFont::Black), Qt::white),
        style, std::move(onDismiss), this);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    setDark(dark);
}

QString QuickGuideBanner::ruleText() const { return text_->text(); }

void QuickGuideBanner::setDark(bool dark)
{
    dark_ = dark;
    // Only the label's text colour follows the theme through its palette; the banner's fill and
    // outline are painted in paintEvent, so update() repaints them.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, textColor(dark));
    text_->setPalette(palette);
    update();
}

void QuickGuideBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is inset 1 px on three sides and 4 px at the bottom. bulbRect uses the same box, so
    // the bulb stays centred on the painted shape.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -4);
    paintCartoonShape(p, { box, 16, dark_ ? argb(0xFF1E293B) : argb(0xFFFEF9C3), 2.2,
                             dark_ ? argb(0xFF64748B) : frameInk(), 3, frameInk() });
    paintMaterialIcon(p, bulbRect(), QStringLiteral("round/lightbulb"), argb(kOrange));
}

QRectF QuickGuideBanner::bulbRect() const
{
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -4);
    // The bulb sits 12 px in from the start edge, matching the row's 12 px margin. For example, a
    // 300 px wide right-to-left banner has box.right() 299, so left is 299 − 12 − 22 = 265.
    const double left = layoutDirection() == Qt::RightToLeft ? box.right() - 12 - 22 : box.left() + 12;
    return { left, box.center().y() - 11, 22, 22 };
}

namespace {
    constexpr double kDialogMaxWidth = 420;
    constexpr double kPad = 22;
    constexpr double kBadge = 24;
    constexpr double kWindowMargin = 16; // between the box and the window's top and bottom
    QFont ruleFont() { return cartoonFont(14, QFont::Medium); }
}

RulesDialog::RulesDialog(const QStringList& rules, bool dark, std::function<void()> onClosed, QWidget* parent)
    : QWidget(parent)
    , rules_(rules)
    , dark_(dark)
    , onClosed_(std::move(onClosed))
{
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(parent ? parent->rect() : QRect());
}

RulesDialog::Layout RulesDialog::layoutDialog() const
{
    Layout l;
    // The box is 48 px narrower than the widget, capped at 420 and never below 200. A 300 px
    // widget gives 252 wide with 208 inner; a 1000 px widget gives 420 wide with 376 inner.
    const double width = std::max(200.0, std::min(kDialogMaxWidth, this->width() - 48.0));
    const double inner = width - 2 * kPad;
    l.title = QRectF(kPad, kPad, inner, 30);
    const double rulesTop = l.title.bottom() + 14;
    double y = rulesTop;
    for (const QString& rule : rules_) {
        const QFontMetricsF metrics(withTextSuits(ruleFont(), rule));
        // The text wraps in what is left of the inner width after 12 px padding on each side, the
        // badge and a 10 px gap. The rule box is then the taller of badge and text, plus 12 px
        // above and below.
        const double textWidth = inner - 24 - kBadge - 10;
        const double textHeight = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, rule).height();
        const QRectF box(kPad, y, inner, std::max(kBadge, textHeight) + 24);
        l.rules.push_back(box);
        y = box.bottom() + 10;
    }
    // Subtracts the 10 px gap the loop added after the last rule.
    const double rulesHeight = rules_.isEmpty() ? 0 : y - 10 - rulesTop;
    // This is the gap under the rules (8 px when there are none), the 48 px button and the bottom
    // padding.
    const double belowRules = (rules_.isEmpty() ? 8 : 18) + 48 + kPad;
    // What the window leaves for the rules; a few lines at least, so a very short window still scrolls them.
    const double room = std::max(3 * kBadge, this->height() - 2 * kWindowMargin - rulesTop - belowRules);
    const double shown = std::min(rulesHeight, room);
    l.rulesArea = QRectF(kPad, rulesTop, inner, shown);
    l.scrollRange = rulesHeight - shown;
    // The stored offset is clamped here rather than rewritten, so a resize that shrinks the range
    // never leaves the rules scrolled past their end.
    l.scroll = std::clamp(scroll_, 0.0, l.scrollRange);
    l.resume = QRectF(kPad, l.rulesArea.bottom() + belowRules - 48 - kPad, inner, 48);
    const double height = l.resume.bottom() + kPad;
    // The box is centred, but its top never rises above the 16 px window margin.
    const QPointF topLeft((this->width() - width) / 2, std::max(kWindowMargin, (this->height() - height) / 2));
    l.box = QRectF(topLeft, QSizeF(width, height));
    l.title.translate(topLeft);
    l.rulesArea.translate(topLeft);
    l.resume.translate(topLeft);
    // Rules move up by the scroll offset and can leave rulesArea; paintEvent clips them and skips
    // those fully outside.
    for (QRectF& r : l.rules)
        r.translate(topLeft - QPointF(0, l.scroll));
    return l;
}

QRectF RulesDialog::boxRect() const { return layoutDialog().box; }
QRectF RulesDialog::resumeRect() const { return layoutDialog().resume; }
QRectF RulesDialog::rulesArea() const { return layoutDialog().rulesArea; }
// Each accessor recomputes the whole layout. `at` throws for an index outside the rules.
QRectF RulesDialog::ruleRect(int index) const { return layoutDialog().rules.at(std::size_t(index)); }

void RulesDialog::scrollBy(double dy)
{
    const Layout l = layoutDialog();
    // The offset is clamped from the layout's value, not scroll_, so scrolling works from what is
    // on screen.
    const double next = std::clamp(l.scroll + dy, 0.0, l.scrollRange);
    // Nothing is repainted when the offset is unchanged, as when scrolling past either end.
    if (next == scroll_)
        return;
    scroll_ = next;
    update();
}

void RulesDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted by hand, so right to left is mirrored here: within the box, and as the texts' own direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.setLayoutDirection(layoutDirection());
    const Layout l = layoutDialog();
    const auto mirrored = [&](const QRectF& r) {
        // Reflects a rect across the box's vertical centre line: its new left is box.left +
        // box.right − r.right.
        return rtl ? QRectF(l.box.left() + l.box.right() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    // AlignAbsolute keeps Left and Right from being flipped a second time by the painter's
    // direction.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.fillRect(rect(), withOpacity(frameInk(), 0.5));
    paintCartoonShape(p, { l.box, 24, surfaceColor(dark_), 3, frameInk(), 6, frameInk() });
    paintMaterialIcon(p, mirrored(QRectF(l.title.left(), l.title.center().y() - 13, 26, 26)), QStringLiteral("round/menu_book"), argb(kBlue));
    p.setPen(textColor(dark_));
    p.setFont(cartoonFont(20, QFont::Black));
    p.drawText(mirrored(l.title.adjusted(36, 0, 0, 0)), start | Qt::AlignVCenter, qtext(l10n::AppLocalizations::of().gameRules()));
    p.save();
    // The boxes' outlines stand half outside them.
    p.setClipRect(l.rulesArea.adjusted(-2, -2, 2, 2));
    for (std::size_t i = 0; i < l.rules.size(); ++i) {
        const QRectF box = l.rules[i];
        if (!box.intersects(l.rulesArea))
            continue;
        paintCartoonShape(p, { box, 14, dark_ ? argb(0xFF0F172A) : argb(0xFFFEF9C3), 2, dark_ ? argb(0xFF64748B) : frameInk(), 0, frameInk() });
        // The badge and text rects are laid out left to right inside the rule box and then
        // mirrored together.
        const QRectF badge(box.left() + 12, box.top() + 12, kBadge, kBadge);
        paintCartoonShape(p, { mirrored(badge), pillRadius, argb(kYellow), 1.6, frameInk(), 0, frameInk() });
        p.setPen(argb(0xFF0F172A));
        p.setFont(cartoonFont(12, QFont::Black));
        p.drawText(mirrored(badge), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(textColor(dark_));
        p.setFont(withTextSuits(ruleFont(), rules_[qsizetype(i)]));
        const QRectF text(badge.right() + 10, box.top() + 12, box.right() - 12 - badge.right() - 10, box.height() - 24);
        p.drawText(mirrored(text), start | Qt::AlignTop | Qt::TextWordWrap, rules_[qsizetype(i)]);
    }
    p.restore();
    if (l.scrollRange > 0) {
        // How far down the rules are, in the margin at the box's trailing side.
        const QRectF area = l.rulesArea;
        // The thumb is as long as the visible share of the rules, at least 24 px. For a 200 px
        // area with a 100 px range, that is 200·200/300 ≈ 133 px.
        const double thumb = std::max(24.0, area.height() * area.height() / (area.height() + l.scrollRange));
        const double top = area.top() + (area.height() - thumb) * l.scroll / l.scrollRange;
        // The thumb is 5 px wide and 8.5 px past the rules area, so it is centred in the 22 px
        // side padding.
        const QRectF bar(area.right() + (kPad - 5) / 2, top, 5, thumb);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(mutedTextColor(dark_), 0.7));
        p.drawRoundedRect(mirrored(bar), 2.5, 2.5);
    }
    // Resume spans the full inner width, so mirroring it would not move it.
    paintFrameButton(p, l.resume, ButtonKind::filled, qtext(l10n::AppLocalizations::of().gameResume()), pressedResume_, dark_);
}

void RulesDialog::mousePressEvent(QMouseEvent* event)
{
    // Every press is accepted, so none reaches the widgets under the full-parent overlay.
    event->accept();
    const Layout l = layoutDialog();
    // Where the press began is recorded; release only acts when it ends in the same region.
    pressedResume_ = l.resume.contains(event->position());
    pressOutside_ = !l.box.contains(event->position());
    dragged_ = false;
    dragY_.reset();
    // A drag can only start inside the rules, and only when there is something to scroll.
    if (l.scrollRange > 0 && l.rulesArea.contains(event->position()))
        dragY_ = event->position().y();
    update();
}

void RulesDialog::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!dragY_)
        return;
    constexpr double slop = 4;
    const double y = event->position().y();
    // Moves under 4 px are ignored until a drag begins; after that, every move scrolls.
    if (!dragged_ && std::abs(y - *dragY_) < slop)
        return;
    dragged_ = true;
    // Moving the pointer up (smaller y) scrolls the rules down.
    scrollBy(*dragY_ - y);
    dragY_ = y;
}

void RulesDialog::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const Layout l = layoutDialog();
    const bool resume = pressedResume_ && l.resume.contains(event->position());
    // A tap outside closes only when both press and release fall outside the box.
    const bool outside = pressOutside_ && !l.box.contains(event->position());
    pressedResume_ = pressOutside_ = false;
    dragY_.reset();
    dragged_ = false;
    update();
    if (resume || outside)
        close();
}

void RulesDialog::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const QPoint pixels = event->pixelDelta();
    // Pixel deltas are used as given. Otherwise one 120-unit wheel notch scrolls 48 px, and
    // turning the wheel up scrolls the rules up.
    scrollBy(pixels.isNull() ? -event->angleDelta().y() / 120.0 * 48 : -pixels.y());
}

void RulesDialog::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // A page is the visible height less 40 px of overlap, and never less than 40 px.
    const double page = std::max(40.0, layoutDialog().rulesArea.height() - 40);
    switch (event->key()) {
    // Its one button closes it, and so do Return and Enter.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        break;
    case Qt::Key_Up:
        scrollBy(-40);
        break;
    case Qt::Key_Down:
        scrollBy(40);
        break;
    case Qt::Key_PageUp:
        scrollBy(-page);
        break;
    case Qt::Key_PageDown:
        scrollBy(page);
        break;
    case Qt::Key_Home:
        // Scrolling by the full range lands on the end because scrollBy clamps.
        scrollBy(-layoutDialog().scrollRange);
        break;
    case Qt::Key_End:
        scrollBy(layoutDialog().scrollRange);
        break;
    default:
        break;
    }
}

void RulesDialog::close()
{
    // The guard makes `onClosed` run at most once, even if a key and a click both close the
    // dialog.
    if (closed_)
        return;
    closed_ = true;
    hide();
    // The callback is copied first, so the call does not rely on the member if the callback
    // destroys this dialog.
    auto onClosed = onClosed_;
    if (onClosed)
        onClosed();
}

} // namespace tavlorin::frame
