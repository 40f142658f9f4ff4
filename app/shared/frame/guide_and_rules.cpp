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

namespace tavlorin::frame {

QString guideSeenKey(const QString& gameId) { return QStringLiteral("guide_seen_") + gameId; }
bool guideSeen(const KeyValueStore& store, const QString& gameId) { return store.getBool(guideSeenKey(gameId)).value_or(false); }
void markGuideSeen(KeyValueStore& store, const QString& gameId)
{
    store.setBool(guideSeenKey(gameId), true);
    store.sync();
}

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
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, textColor(dark));
    text_->setPalette(palette);
    update();
}

void QuickGuideBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -4);
    paintCartoonShape(p, { box, 16, dark_ ? argb(0xFF1E293B) : argb(0xFFFEF9C3), 2.2,
                             dark_ ? argb(0xFF64748B) : frameInk(), 3, frameInk() });
    paintMaterialIcon(p, bulbRect(), QStringLiteral("round/lightbulb"), argb(kOrange));
}

QRectF QuickGuideBanner::bulbRect() const
{
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -4);
    const double left = layoutDirection() == Qt::RightToLeft ? box.right() - 12 - 22 : box.left() + 12;
    return { left, box.center().y() - 11, 22, 22 };
}

namespace {
    constexpr double kDialogMaxWidth = 420;
    constexpr double kPad = 22;
    constexpr double kBadge = 24;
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
    const double width = std::max(200.0, std::min(kDialogMaxWidth, this->width() - 48.0));
    const double inner = width - 2 * kPad;
    double y = kPad;
    l.title = QRectF(kPad, y, inner, 30);
    y = l.title.bottom() + 14;
    for (const QString& rule : rules_) {
        const QFontMetricsF metrics(withTextSuits(ruleFont(), rule));
        const double textWidth = inner - 24 - kBadge - 10;
        const double textHeight = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, rule).height();
        const QRectF box(kPad, y, inner, std::max(kBadge, textHeight) + 24);
        l.rules.push_back(box);
        y = box.bottom() + 10;
    }
    l.resume = QRectF(kPad, y + 8, inner, 48);
    const double height = l.resume.bottom() + kPad;
    const QPointF topLeft((this->width() - width) / 2, std::max(16.0, (this->height() - height) / 2));
    l.box = QRectF(topLeft, QSizeF(width, height));
    l.title.translate(topLeft);
    l.resume.translate(topLeft);
    for (QRectF& r : l.rules)
        r.translate(topLeft);
    return l;
}

QRectF RulesDialog::boxRect() const { return layoutDialog().box; }
QRectF RulesDialog::resumeRect() const { return layoutDialog().resume; }

void RulesDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), withOpacity(frameInk(), 0.5));
    const Layout l = layoutDialog();
    paintCartoonShape(p, { l.box, 24, surfaceColor(dark_), 3, frameInk(), 6, frameInk() });
    paintMaterialIcon(p, QRectF(l.title.left(), l.title.center().y() - 13, 26, 26), QStringLiteral("round/menu_book"), argb(kBlue));
    p.setPen(textColor(dark_));
    p.setFont(cartoonFont(20, QFont::Black));
    p.drawText(l.title.adjusted(36, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, qtext(l10n::AppLocalizations::of().gameRules()));
    for (std::size_t i = 0; i < l.rules.size(); ++i) {
        const QRectF box = l.rules[i];
        paintCartoonShape(p, { box, 14, dark_ ? argb(0xFF0F172A) : argb(0xFFFEF9C3), 2, dark_ ? argb(0xFF64748B) : frameInk(), 0, frameInk() });
        const QRectF badge(box.left() + 12, box.top() + 12, kBadge, kBadge);
        paintCartoonShape(p, { badge, pillRadius, argb(kYellow), 1.6, frameInk(), 0, frameInk() });
        p.setPen(argb(0xFF0F172A));
        p.setFont(cartoonFont(12, QFont::Black));
        p.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
        p.setPen(textColor(dark_));
        p.setFont(withTextSuits(ruleFont(), rules_[qsizetype(i)]));
        p.drawText(QRectF(badge.right() + 10, box.top() + 12, box.right() - 12 - badge.right() - 10, box.height() - 24),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, rules_[qsizetype(i)]);
    }
    paintFrameButton(p, l.resume, ButtonKind::filled, qtext(l10n::AppLocalizations::of().gameResume()), pressedResume_, dark_);
}

void RulesDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const Layout l = layoutDialog();
    pressedResume_ = l.resume.contains(event->position());
    pressOutside_ = !l.box.contains(event->position());
    update();
}

void RulesDialog::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const Layout l = layoutDialog();
    const bool resume = pressedResume_ && l.resume.contains(event->position());
    const bool outside = pressOutside_ && !l.box.contains(event->position());
    pressedResume_ = pressOutside_ = false;
    update();
    if (resume || outside)
        close();
}

void RulesDialog::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Its one button closes it, and so do Return and Enter.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        close();
}

void RulesDialog::close()
{
    if (closed_)
        return;
    closed_ = true;
    hide();
    auto onClosed = onClosed_;
    if (onClosed)
        onClosed();
}

} // namespace tavlorin::frame
