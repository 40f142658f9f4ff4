// The share sheet over a window: chips choose the poster format, the poster is captured and handed
// to the share plug-in, and any failure falls back to copying the link.
#include "shared/share/share_sheet.h"

#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/share/share_icons.h"
#include "shared/share/share_poster_widget.h"

#include "channels.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {

// Card fill for dark mode; the light card is plain white.
const QColor kDarkCard(0xFF1E293B);
// Fill of the filled action button; while busy it is painted 30% lighter.
const QColor kFilled(0xFF6366F1);
// Depth of the hard shadow below the card. The card body is drawn this much shorter than the
// widget, and the layout's bottom margin adds the same amount, so no content lands on the shadow
// strip.
constexpr int kShadow = 8;

using l10n::toQString;

// Sizes are set in pixels rather than points, so the text matches the pixel-based layout numbers
// used throughout this file.
QFont pixelFont(int px, QFont::Weight weight)
{
    QFont f;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

// White on the dark card, the shared ink color on the light one.
QColor textColor(bool dark)
{
    return dark ? QColor(Qt::white) : inkQColor;
}

// The sheet's own card: fill, ink border, corner radius 24 and a hard shadow below.
class SheetCard : public QWidget {
public:
    SheetCard(bool dark, QWidget* parent)
        : QWidget(parent)
        , dark_(dark)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The widget's full rect holds the card plus the shadow strip, so the card itself ends
        // kShadow above the bottom.
        const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -kShadow);
        p.setPen(Qt::NoPen);
        // The shadow is drawn first as an ink-filled copy of the card, shifted down, so the card
        // painted next covers all of it except the bottom strip.
        p.setBrush(inkQColor);
        p.drawRoundedRect(card.translated(0, kShadow), 24, 24);
        p.setBrush(dark_ ? kDarkCard : QColor(Qt::white));
        p.setPen(QPen(inkQColor, 3));
        // Insetting by half the 3 px pen keeps the stroke inside the widget; radius 22.5 = 24 −
        // 1.5 keeps the stroke's outer edge on the shadow's curve.
        p.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), 22.5, 22.5);
    }

private:
    bool dark_;
};

class ChipButton : public QAbstractButton {
public:
    ChipButton(bool dark, QWidget* parent)
        : QAbstractButton(parent)
        , dark_(dark)
    {
        setCheckable(true);
        // Chips are not auto-exclusive; selectPreset checks exactly one chip itself, which also
        // re-checks a chip whose second click toggled it off.
        setAutoExclusive(false);
        setFont(pixelFont(12, QFont::ExtraBold));
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics m(font());
        // 14 px of padding on each side and 7 px above and below. For example, text 40 px wide
        // with a 16 px line gives a 68 × 30 chip.
        return { m.horizontalAdvance(text()) + 28, m.height() + 14 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 1.5 px pen so the outline is not clipped at the widget edge.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        // A checked chip inverts the card's colors: ink fill on light, white fill on dark.
        const QColor fill = isChecked() ? (dark_ ? QColor(Qt::white) : inkQColor)
                                        : (dark_ ? QColor(0xFF334155) : QColor(Qt::white));
        const QColor ink = isChecked() ? (dark_ ? inkQColor : QColor(Qt::white)) : textColor(dark_);
        p.setBrush(fill);
        p.setPen(QPen(dark_ ? QColor(0xFF94A3B8) : inkQColor, 1.5));
        // A radius of half the height makes the ends fully round, whatever the text width.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(ink);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    bool dark_;
};

// Filled or outlined button with a leading icon; while busy a turning ring takes the icon's place.
class ActionButton : public QAbstractButton {
public:
    ActionButton(ShareIcon icon, bool filled, bool dark, QWidget* parent)
        : QAbstractButton(parent)
        , icon_(icon)
        , filled_(filled)
        , dark_(dark)
    {
        setFont(pixelFont(14, QFont::Bold));
        setCursor(Qt::PointingHandCursor);
        // One turn from 0 to 360 degrees every 900 ms; loop count −1 repeats until stop().
        spin_.setStartValue(0.0);
        spin_.setEndValue(360.0);
        spin_.setDuration(900);
        spin_.setLoopCount(-1);
        // Each animation step only schedules a repaint; paintEvent reads the current angle itself.
        QObject::connect(&spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void setBusy(bool busy)
    {
        busy_ = busy;
        // Disabling the button while busy stops further clicks until the share reply clears it.
        setEnabled(!busy);
        if (busy)
            spin_.start();
        else
            spin_.stop();
        update();
    }

    QSize sizeHint() const override { return { labelRoom() + 14, 46 }; }
    // Narrower than this the label is cut short.
    QSize minimumSizeHint() const override { return { labelRoom(), 46 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor fg = filled_ ? QColor(Qt::white) : textColor(dark_);
        if (filled_) {
            p.setPen(QPen(inkQColor, 2));
            p.setBrush(busy_ ? kFilled.lighter(130) : kFilled);
        } else {
            p.setPen(QPen(dark_ ? QColor(0xFF94A3B8) : inkQColor, 2));
            p.setBrush(Qt::NoBrush);
        }
        p.drawRoundedRect(r, 14, 14);
        const QFontMetricsF m(font());
        const qreal iconSide = busy_ ? 16 : 20;
        // The label gets at most what is left after the icon and 24 px. With the button at
        // labelRoom() width and no spinner, this exactly fits the text: r is w − 2, so w − 2 − 20
        // − 24 = text width.
        const qreal labelWidth = std::min(m.horizontalAdvance(text()), r.width() - iconSide - 24);
        // Centers the icon, the 8 px gap and the label as one group. For example, r 198 wide
        // centered at 100, icon 20 and label 100: x = 100 − 128 / 2 = 36.
        const qreal x = r.center().x() - (iconSide + 8 + labelWidth) / 2;
        const QRectF iconBox(x, r.center().y() - iconSide / 2, iconSide, iconSide);
        if (busy_) {
            p.setPen(QPen(fg, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree. The negated start turns the arc
            // clockwise as the angle grows, and the 270° sweep leaves a gap that shows the motion.
            p.drawArc(iconBox.adjusted(1, 1, -1, -1), int(-spin_.currentValue().toReal() * 16), 270 * 16);
        } else {
            paintShareIcon(p, icon_, iconBox, fg);
        }
        p.setPen(fg);
        p.drawText(QRectF(iconBox.right() + 8, r.y(), labelWidth, r.height()),
            Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
            m.elidedText(text(), Qt::ElideRight, labelWidth));
    }

private:
    // The border, the icon, the gap after it and the padding, beside the label's own width.
    int labelRoom() const { return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 46; }

    ShareIcon icon_;
    bool filled_;
    bool dark_;
    bool busy_ = false;
    QVariantAnimation spin_;
};

class CloseButton : public QAbstractButton {
public:
    CloseButton(bool dark, QWidget* parent)
        : QAbstractButton(parent)
        , dark_(dark)
    {
        // The 24 px close icon sits in a 36 px square with a 6 px margin on every side, giving a
        // larger hit area.
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintShareIcon(p, ShareIcon::close, QRectF(6, 6, 24, 24), textColor(dark_));
    }

private:
    bool dark_;
};

// Holds the poster at the largest size of its aspect ratio within the card's width and the
// format's height limit.
class PosterBox : public QWidget {
public:
    explicit PosterBox(QWidget* parent)
        : QWidget(parent)
    {
        // The height is fixed by heightForWidth rather than stretched, so the box takes exactly
        // the poster's height for the card's width.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setPreset(SharePlatformPreset preset)
    {
        preset_ = preset;
        // A new preset changes the aspect ratio and so the height for a width; the parent layout
        // must ask again.
        updateGeometry();
        placePoster();
    }

    void setPoster(QWidget* poster)
    {
        poster_ = poster;
        placePoster();
    }

    QSize posterSize(int width) const
    {
        const double ratio = aspectRatio(preset_);
        // Height is the smaller of the width-limited height and the cap (210 for landscape, 320
        // otherwise). For example, ratio 0.75 and width 400: 400 / 0.75 = 533 is capped at 320,
        // giving 240 × 320.
        const double height = std::min(isLandscape(preset_) ? 210.0 : 320.0, width / ratio);
        return { int(std::lround(height * ratio)), int(std::lround(height)) };
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return posterSize(width).height(); }
    // The preferred size assumes a 480 px wide box.
    QSize sizeHint() const override { return posterSize(480); }

protected:
    void resizeEvent(QResizeEvent*) override { placePoster(); }

private:
    void placePoster()
    {
        if (!poster_)
            return;
        const QSize s = posterSize(width());
        // The poster is centered in the box; when the box is wider than the poster's width at the
        // cap, the rest is left empty on both sides.
        poster_->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    }

    SharePlatformPreset preset_ = SharePlatformPreset::wechatMoments;
    // A guarded pointer, so a deleted poster reads as null and placePoster skips it.
    QPointer<QWidget> poster_;
};

// A layout that keeps its items in a list and places them itself.
class ItemListLayout : public QLayout {
public:
    ~ItemListLayout() override
    {
        // The layout owns its items; takeAt answers null once the list is empty, which ends the
        // loop.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override
    {
        // Out-of-range indexes answer null, as QLayout expects from its iteration.
        return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem* item = items_[std::size_t(index)];
        items_.erase(items_.begin() + index);
        return item;
    }

protected:
    std::vector<QLayoutItem*> items_;
};

// Lays the format chips out in lines, each chip at its own width, so every chip is seen whole however narrow
// the card: a row that scrolls sideways shows the chip at its edge cut in half.
class ChipFlowLayout : public ItemListLayout {
public:
    static constexpr int kSpacing = 8, kLineSpacing = 8;

    // Chips keep their hinted sizes and never stretch.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A height of 0 is passed because only the width decides where lines break.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        int width = 0;
        for (QLayoutItem* item : items_)
            width += item->sizeHint().width() + (width ? kSpacing : 0);
        return { width, heightForWidth(width) };
    }
    // No narrower than the widest chip.
    QSize minimumSize() const override
    {
        int width = 0;
        for (QLayoutItem* item : items_)
            width = std::max(width, item->sizeHint().width());
        // At this width every chip still fits, since a too-wide chip starts its own line.
        return { width, heightForWidth(width) };
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // The height the lines take in `rect`'s width; places the chips when `place` is set, from the start side.
    int arrange(const QRect& rect, bool place) const
    {
        // Reads the direction from the parent widget, which follows the sheet's
        // setLayoutDirection.
        const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
        int x = 0, y = 0, lineHeight = 0;
        for (QLayoutItem* item : items_) {
            const QSize size = item->sizeHint();
            // Wraps only when the line already has a chip, so a chip wider than the rect sits
            // alone on its line rather than leaving an empty one. For example, at width 300 with
            // chips of 100, 120 and 90, the third starts at x 236, needs 326, and moves to the
            // next line.
            if (x > 0 && x + size.width() > rect.width()) {
                x = 0;
                y += lineHeight + kLineSpacing;
                lineHeight = 0;
            }
            if (place) {
                // Mirrors the offset from the right edge; rect.right() is inclusive, hence the +
                // 1.
                const int left = rtl ? rect.right() + 1 - x - size.width() : rect.left() + x;
                item->setGeometry(QRect(QPoint(left, rect.top() + y), size));
            }
            x += size.width() + kSpacing;
            lineHeight = std::max(lineHeight, size.height());
        }
        // The last line's height is added without trailing spacing.
        return y + lineHeight;
    }
};

// The share-image and copy-link buttons side by side at 3 : 2, or one above the other when either label
// would be cut short at that share of the width (long labels in a narrow window).
class ActionRowLayout : public ItemListLayout {
public:
    static constexpr int kSpacing = 10;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        int height = 0;
        for (QLayoutItem* item : items_)
            height = stacked(width) ? height + item->sizeHint().height() + (height ? kSpacing : 0)
                                    : std::max(height, item->sizeHint().height());
        return height;
    }
    QSize sizeHint() const override
    {
        int width = 0;
        for (QLayoutItem* item : items_)
            width += item->sizeHint().width() + (width ? kSpacing : 0);
        return { width, heightForWidth(width) };
    }
    // A label too long for the whole width is cut rather than pushing the card out of the window.
    QSize minimumSize() const override { return { 120, heightForWidth(120) }; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        // Only the share and copy pair is placed; any other item count is left unpositioned.
        if (items_.size() != 2)
            return;
        if (stacked(rect.width())) {
            int y = rect.top();
            for (QLayoutItem* item : items_) {
                // When stacked, each button takes the full width at its own hinted height.
                item->setGeometry(QRect(rect.left(), y, rect.width(), item->sizeHint().height()));
                y += item->sizeHint().height() + kSpacing;
            }
            return;
        }
        const int first = shares(rect.width()).first;
        const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
        QRect a(rect.left(), rect.top(), first, rect.height());
        QRect b(rect.left() + first + kSpacing, rect.top(), rect.width() - first - kSpacing, rect.height());
        if (rtl) {
            // In right-to-left the larger share moves to the right edge and the smaller to the
            // left, each keeping its width.
            a.moveRight(rect.right());
            b.moveLeft(rect.left());
        }
        items_[0]->setGeometry(a);
        items_[1]->setGeometry(b);
    }

private:
    std::pair<int, int> shares(int width) const
    {
        // Three fifths of what is left after the gap, rounded down. For example, width 310: first
        // 300 × 3 / 5 = 180, second 120.
        const int first = (width - kSpacing) * 3 / 5;
        return { first, width - kSpacing - first };
    }
    bool stacked(int width) const
    {
        if (items_.size() != 2)
            return false;
        const auto [first, second] = shares(width);
        // The buttons' own least widths: a layout item would give a button its comfortable width.
        const auto least = [](QLayoutItem* item) { return item->widget() ? item->widget()->minimumSizeHint().width() : 0; };
        // Stacks when either button's minimumSizeHint width, the width at which its label is still
        // whole, exceeds its share.
        return least(items_[0]) > first || least(items_[1]) > second;
    }
};

} // namespace

ShareSheet::ShareSheet(SharePayload payload, ShareSheetOptions options, QWidget* window)
    : QWidget(window)
    , payload_(std::move(payload))
    , options_(std::move(options))
    , selectedPreset_(orderedFor(options_.locale).front())
{
    // The sheet deletes itself once closed, so the pointer returned by showSharePosterSheet does
    // not outlive close().
    setAttribute(Qt::WA_DeleteOnClose);
    // Strong focus lets the sheet receive Escape in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The card width is set by placeCard, so horizontal scrolling is never needed.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and its viewport stay transparent, so the dimming painted by the sheet shows
    // around the card.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll_ = scroll;

    const bool dark = options_.dark;
    // Created without a parent; setWidget below makes the scroll area hold it.
    card_ = new SheetCard(dark, nullptr);
    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(20, 20, 20, 20 + kShadow);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* headings = new QVBoxLayout;
    headings->setSpacing(2);
    title_ = new QLabel(card_);
    title_->setFont(pixelFont(18, QFont::Black));
    title_->setWordWrap(true);
    subtitle_ = new QLabel(card_);
    subtitle_->setFont(pixelFont(12, QFont::Normal));
    subtitle_->setWordWrap(true);
    QColor text = textColor(dark);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(text.name(QColor::HexArgb)));
    // The subtitle uses the title's color at 72% opacity.
    text.setAlphaF(0.72f);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(text.name(QColor::HexArgb)));
    headings->addWidget(title_);
    headings->addWidget(subtitle_);
    header->addLayout(headings, 1);
    auto* close = new CloseButton(dark, card_);
    close->setObjectName(QStringLiteral("shareCloseButton"));
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto* chipLayout = new ChipFlowLayout;
    for (SharePlatformPreset preset : orderedFor(options_.locale)) {
        auto* chip = new ChipButton(dark, card_);
        chip->setObjectName(QStringLiteral("sharePresetChip"));
        // The preset is kept as a property and read back on click, not captured, because
        // retranslate reassigns which preset each chip position stands for.
        chip->setProperty("preset", int(preset));
        connect(chip, &QAbstractButton::clicked, this,
            [this, chip] { selectPreset(SharePlatformPreset(chip->property("preset").toInt())); });
        chipLayout->addWidget(chip);
        chips_.push_back(chip);
    }
    layout->addLayout(chipLayout);

    auto* box = new PosterBox(card_);
    posterBox_ = box;
    layout->addWidget(box);

    auto* buttons = new ActionRowLayout;
    auto* share = new ActionButton(ShareIcon::share, true, dark, card_);
    share->setObjectName(QStringLiteral("shareImageButton"));
    connect(share, &QAbstractButton::clicked, this, &ShareSheet::shareImage);
    auto* copy = new ActionButton(ShareIcon::link, false, dark, card_);
    copy->setObjectName(QStringLiteral("copyLinkButton"));
    connect(copy, &QAbstractButton::clicked, this, &ShareSheet::copyLink);
    buttons->addWidget(share);
    buttons->addWidget(copy);
    shareButton_ = share;
    copyButton_ = copy;
    layout->addLayout(buttons);

    scroll->setWidget(card_);

    snackBar_ = new QLabel(this);
    snackBar_->setObjectName(QStringLiteral("shareSnackBar"));
    snackBar_->setStyleSheet(
        QStringLiteral("background: #323232; color: white; border-radius: 8px; padding: 12px 18px;"));
    snackBar_->setFont(pixelFont(14, QFont::Normal));
    snackBar_->hide();
    snackTimer_.setSingleShot(true);
    // Single-shot: each linkCopied restarts it, so the snack bar stays up for kSnackBarMs after
    // the latest message.
    snackTimer_.setInterval(kSnackBarMs);
    connect(&snackTimer_, &QTimer::timeout, snackBar_, &QWidget::hide);

    // Texts come before the poster, because buildPoster ends in placeCard, which measures the card
    // with its labels set.
    retranslate();
    buildPoster();
    if (window) {
        // The sheet covers the whole window and follows its resizes through eventFilter.
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
}

void ShareSheet::retranslate()
{
    const ShareCopy& copy = ShareCopy::of(options_.locale);
    title_->setText(toQString(copy.sheetTitle));
    subtitle_->setText(toQString(copy.sheetSubtitle));
    // The chips stand in the new language's order; each place takes the preset of that order, and the
    // chosen one stays chosen wherever it now stands.
    const auto order = orderedFor(options_.locale);
    // Bounded by both counts, so a differing order length leaves the extra chips untouched rather
    // than reading past either list.
    for (std::size_t i = 0; i < chips_.size() && i < order.size(); ++i) {
        auto* chip = chips_[i];
        const SharePlatformPreset preset = order[i];
        chip->setProperty("preset", int(preset));
        chip->setText(QString::fromStdString(presetChipText(preset, options_.locale)));
        chip->setChecked(preset == selectedPreset_);
        // The new text changes the chip's size hint, so the flow layout must lay the chips out
        // again.
        chip->updateGeometry();
    }
    shareButton_->setText(toQString(copy.shareImageLabel));
    copyButton_->setText(toQString(copy.copyLinkLabel));
    // Setting the direction here reaches the child widgets, which both custom layouts read through
    // parentWidget().
    setLayoutDirection(SharePayload::isRtl(options_.locale) ? Qt::RightToLeft : Qt::LeftToRight);
}

void ShareSheet::buildPoster()
{
    // The poster is a fixed description, so a new format or locale means a new poster.
    delete poster_;
    // Parented to the box so it is clipped to it and deleted with the sheet.
    poster_ = new SharePosterWidget(payload_, selectedPreset_, options_.locale, posterBox_);
    poster_->setObjectName(QStringLiteral("sharePoster"));
    auto* box = static_cast<PosterBox*>(posterBox_);
    // The preset is set before the poster, so the box's size and the poster's placement use the
    // new aspect ratio.
    box->setPreset(selectedPreset_);
    box->setPoster(poster_);
    poster_->show();
    // The poster's height changes with the format, so the card is measured and placed again.
    placeCard();
}

void ShareSheet::selectPreset(SharePlatformPreset preset)
{
    for (auto* chip : chips_)
        chip->setChecked(SharePlatformPreset(chip->property("preset").toInt()) == preset);
    // Clicking the chosen chip only restores its check; the poster is rebuilt only for a new
    // preset or when none exists yet.
    if (preset == selectedPreset_ && poster_)
        return;
    selectedPreset_ = preset;
    buildPoster();
}

void ShareSheet::setShareLocale(const l10n::Locale& locale)
{
    options_.locale = locale;
    // Chips and labels are updated first, then a poster is built in the new locale's language and
    // direction.
    retranslate();
    buildPoster();
}

QString ShareSheet::snackBarMessage() const
{
    // Empty while the snack bar is hidden, even if it still holds an earlier text.
    return snackBar_->isVisible() ? snackBar_->text() : QString();
}

void ShareSheet::setBusy(bool busy)
{
    // The flag guards shareImage against a second request while a reply is pending.
    busy_ = busy;
    static_cast<ActionButton*>(shareButton_)->setBusy(busy);
}

void ShareSheet::linkCopied()
{
    snackBar_->setText(toQString(ShareCopy::of(options_.locale).linkCopiedMessage));
    snackBar_->adjustSize();
    // Centered horizontally, 16 px above the sheet's bottom edge.
    snackBar_->move((width() - snackBar_->width()) / 2, height() - snackBar_->height() - 16);
    // Raised above the scroll area so it is drawn over the card.
    snackBar_->raise();
    snackBar_->show();
    snackTimer_.start();
}

void ShareSheet::copyLink()
{
    // The clipboard may be absent, but the message is still shown.
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(payload_.link));
    linkCopied();
}

void ShareSheet::shareImage()
{
    if (busy_)
        return;
    setBusy(true);

    // The scroll area's rect in window coordinates tells the plug-in where the share came from.
    QRect origin(scroll_->mapTo(window(), QPoint(0, 0)), scroll_->size());
    if (origin.isEmpty())
        origin = QRect(0, 0, 100, 100);
    const auto png = captureRepaintBoundaryPng(poster_, kSharePixelRatio);
    const QString title = QString::fromStdString(payload_.title);
    const QString link = QString::fromStdString(payload_.link);
    // The text reads as the title, an em dash, the subtitle, then the link on its own line.
    const QString message = title + QStringLiteral(" \u2014 ") + QString::fromStdString(payload_.subtitle)
        + QLatin1Char('\n') + link;

    QVariantMap arguments { { QStringLiteral("text"), message }, { QStringLiteral("subject"), title },
        { QStringLiteral("origin"), origin } };
    QString method = QStringLiteral("shareText");
    // Without PNG bytes the share falls back to text only through the shareText method.
    if (png) {
        method = QStringLiteral("shareImage");
        arguments.insert(QStringLiteral("bytes"), *png);
        arguments.insert(QStringLiteral("mimeType"), QStringLiteral("image/png"));
        arguments.insert(
            QStringLiteral("name"), QString::fromStdString(shareImageFileName(payload_, selectedPreset_)));
    }
    // The reply may arrive after the sheet has closed and deleted itself; the guarded pointer is
    // then null and only the clipboard is touched.
    QPointer<ShareSheet> self(this);
    engine::MethodChannel(options_.messenger, QString::fromLatin1(plugins::kShareChannel))
        .invokeMethod(method, arguments, [self, link](const QVariant& result, const QString& error) {
            // Anything but an empty error together with the result string "success" counts as
            // failure.
            if (!error.isEmpty() || result.toString() != QLatin1String("success")) {
                // The player can still paste the link anywhere.
                if (auto* clipboard = QGuiApplication::clipboard())
                    clipboard->setText(link);
                if (self)
                    self->linkCopied();
            }
            // Busy is cleared on success and on failure alike, re-enabling the share button.
            if (self)
                self->setBusy(false);
        });
}

void ShareSheet::placeCard()
{
    if (!scroll_)
        return;
    // Leaves 8 px on each side and never goes below zero. For example, a 400 px wide sheet gives
    // at most 384.
    const int cardWidth = std::max(0, std::min(kMaxCardWidth, width() - 16));
    // Takes the larger of the layout's height at that width and the card's minimum, so wrapped
    // chips and stacked buttons are counted.
    const int cardHeight
        = std::max(card_->layout()->totalHeightForWidth(cardWidth), card_->minimumSizeHint().height());
    const int visible = std::max(0, std::min(cardHeight, height() - 16));
    // The card sits centered, 8 px above the sheet's bottom. For example, a 700 px card in a 600
    // px sheet shows 584 px, starting at y 8.
    scroll_->setGeometry((width() - cardWidth) / 2, height() - visible - 8, cardWidth, visible);
    // Only a window too low for the card scrolls it.
    static_cast<QScrollArea*>(scroll_)->setVerticalScrollBarPolicy(
        cardHeight <= visible ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A visible snack bar is moved again so it stays centered at the bottom after a resize.
    if (snackBar_->isVisible())
        snackBar_->move((width() - snackBar_->width()) / 2, height() - snackBar_->height() - 16);
}

void ShareSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Black at alpha 138 of 255 dims the window behind the sheet.
    p.fillRect(rect(), QColor(0, 0, 0, 138));
}

void ShareSheet::resizeEvent(QResizeEvent*)
{
    placeCard();
}

void ShareSheet::mousePressEvent(QMouseEvent* event)
{
    // A press on the dimmed area outside the card dismisses the sheet.
    if (!scroll_->geometry().contains(event->position().toPoint()))
        close();
}

void ShareSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void ShareSheet::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Stops following the window's resizes once the sheet is closed.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    emit closed();
}

bool ShareSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The base class filters nothing, so the window still handles its own events.
    return QWidget::eventFilter(watched, event);
}

ShareSheet* showSharePosterSheet(QWidget* context, SharePayload payload, ShareSheetOptions options)
{
    // The sheet is laid over the context's top-level window; with no context it has no parent and
    // keeps its default geometry.
    QWidget* window = context ? context->window() : nullptr;
    auto* sheet = new ShareSheet(std::move(payload), std::move(options), window);
    sheet->show();
    sheet->raise();
    // Focus lets Escape close the sheet right away.
    sheet->setFocus();
    return sheet;
}

} // namespace tavlorin
