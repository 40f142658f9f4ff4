// The card table of the card games: the wooden table with its felt, single cards, the fanned hand with
// tap and sweep selection, the pile played last, the rule banner and the seat avatars.
#include "shared/widgets/card_table.h"

#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/plane_transform.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QMatrix4x4>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <QtGui/QStyleHints>
#include <QtWidgets/QBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavlorin {

namespace {


    // A one-line text box: its width and its height at the font's natural line height.
    QSizeF textSize(const QString& text, const QFont& font)
    {
        // Height is the font's line height rather than the ink of this text, so any two texts in
        // one font measure equally tall and an empty text still gets a line's height.
        const QFontMetricsF metrics(font);
        return { metrics.horizontalAdvance(text), metrics.height() };
    }

    // From a picture kept per text, font, ink and box: the seats' faces and badges are colour emoji, which Qt
    // 6.4 decodes again at every draw, and a seat repaints each frame of its turn's glow.
    void drawCentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color)
    {
        const QFontMetricsF metrics(font);
        // Room for what glyphs reach beyond their line box, and for a text wider than its box.
        const double pad = std::ceil(0.2 * metrics.height()) + 1;
        // Example: a line height of 20 gives pad = ceil(4) + 1 = 5; a text 120 wide in a box 100
        // wide gives across = 5 + (120 - 100) / 2 = 15, so the picture reaches 15 past each side
        // and 5 above and below. The excess is halved because centred text overflows its box
        // equally on both sides.
        const double across = pad + std::max(0.0, (metrics.horizontalAdvance(text) - box.width()) / 2);
        // The key names the font, the ink, the text and the box's size, but not the box's
        // position; pad and across are not in it because they follow from the font, the text and
        // the box.
        drawKeptPicture(p,
            QStringLiteral("centred-text|%1|%2|%3|%4x%5").arg(font.key(), color.name(QColor::HexArgb), text).arg(box.width()).arg(box.height()),
            box.adjusted(-across, -pad, across, pad), [&](QPainter& q) {
                q.setFont(font);
                q.setPen(color);
                q.drawText(box, Qt::AlignCenter, text);
            });
    }

    // Table insets: 8 around the wood, its 3 outline and 6 inside, the felt's 2 outline and 10 inside.
    constexpr double tableMargin = 8, woodBorder = 3, woodPadding = 6, feltBorder = 2, feltPadding = 10;
}

// Ranks 16 and 17 get their own labels in both languages; every other rank takes the card's own
// label, whatever `useChineseLabels` says.
QString cardRankText(const DdzCard& card, bool useChineseLabels)
{
    if (card.rank == 16)
        return useChineseLabels ? QStringLiteral("小王") : QStringLiteral("SJ");
    if (card.rank == 17)
        return useChineseLabels ? QStringLiteral("大王") : QStringLiteral("BJ");
    return QString::fromStdString(card.rankLabel());
}

// Only the card's own look is set here: callers then turn on the state flags they need (selected,
// previewed, compact and so on) on the copy they get back.
PlayingCardFace cardFace(const DdzCard& card, bool useChineseLabels)
{
    PlayingCardFace face;
    face.rankText = cardRankText(card, useChineseLabels);
    face.suitText = QString::fromStdString(card.suitSymbol());
    face.isRed = card.isRed();
    face.isJoker = card.isJoker();
    return face;
}

// ---- table -------------------------------------------------------------------------------------------

QRectF paintCardTable(QPainter& p, const QRectF& box, const QColor& feltColor, const QColor& feltEdgeColor)
{
    // The wood sits 8 in from the box; the felt then sits 3 + 6 = 9 inside the wood, and the
    // content a further 2 + 10 = 12 inside the felt, 29 in all, which is the inset
    // cardTableContent and CardTable3D's layout use.
    const QRectF wood = box.adjusted(tableMargin, tableMargin, -tableMargin, -tableMargin);
    QLinearGradient grain(QPointF(wood.center().x(), wood.top()), QPointF(wood.center().x(), wood.bottom()));
    grain.setColorAt(0, QColor::fromRgba(0xFF92400E));
    grain.setColorAt(0.5, QColor::fromRgba(0xFF78350F));
    grain.setColorAt(1, QColor::fromRgba(0xFF451A03));
    paintCartoonShape(p, { wood, 26, grain, woodBorder, inkQColor, 6, inkQColor });

    const double inset = woodBorder + woodPadding;
    const QRectF felt = wood.adjusted(inset, inset, -inset, -inset);
    // The felt's light centre is raised by 7.5% of its height: a felt 400 tall has its gradient's
    // centre 30 above the middle.
    const QPointF centre(felt.center().x(), felt.center().y() - 0.15 * felt.height() / 2);
    // The radius follows the felt's shorter side, so on a wide felt the edge colour is reached
    // near the top and bottom before the far left and right.
    QRadialGradient cloth(centre, 0.95 * std::min(felt.width(), felt.height()));
    cloth.setColorAt(0, feltColor);
    cloth.setColorAt(1, feltEdgeColor);
    paintCartoonShape(p, { felt, 20, cloth, feltBorder, withOpacity(QColor::fromRgba(0xFFFDE68A), 0.35), 0, {} });
    const double content = feltBorder + feltPadding;
    // Returns the content area, so a caller gets the room for the cards from the same call that
    // draws the table.
    return felt.adjusted(content, content, -content, -content);
}

// Has to stay equal to what paintCardTable returns for the same box; both add the same five
// insets.
QRectF cardTableContent(const QRectF& box)
{
    const double inset = tableMargin + woodBorder + woodPadding + feltBorder + feltPadding;
    return box.adjusted(inset, inset, -inset, -inset);
}

void paintScrollCue(QPainter& painter, const QRectF& box, double offset, double range, bool rightToLeft)
{
    // Nothing to scroll, or no room to show it: no cue at all.
    if (range <= 0 || box.height() <= 0)
        return;
    constexpr double width = 5;
    // A 5-wide track on the right edge, or on the left for right-to-left layouts, kept 4 clear of
    // the box's top and bottom.
    const QRectF track(rightToLeft ? box.left() : box.right() - width, box.top() + 4, width, box.height() - 8);
    // The thumb is the visible share of the track, never under 24. Example: a box 300 tall with a
    // range of 600 gives a track of 292 and a thumb of max(24, 292 × 300 / 900) ≈ 97.3.
    const double thumb = std::max(24.0, track.height() * box.height() / (box.height() + range));
    // Offset 0 puts the thumb at the track's top and offset == range at its bottom; continuing the
    // example, offset 300 moves it down by (292 - 97.3) / 2 ≈ 97.35.
    const QRectF bar(track.left(), track.top() + (track.height() - thumb) * offset / range, width, thumb);
    // Saved and restored, so the caller's pen, brush and hints come back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(15, 23, 42, 50));
    painter.drawRoundedRect(track, width / 2, width / 2);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(bar, width / 2, width / 2);
    painter.restore();
}

CardTable3D::CardTable3D(QWidget* child, QColor feltColor, QColor feltEdgeColor, QWidget* parent)
    : QWidget(parent), felt_(feltColor), feltEdge_(feltEdgeColor)
{
    auto* layout = new QVBoxLayout(this);
    // The same 29 as cardTableContent, so the child is laid out exactly on the felt's content
    // area.
    const int inset = int(tableMargin + woodBorder + woodPadding + feltBorder + feltPadding);
    layout->setContentsMargins(inset, inset, inset, inset);
    if (child)
        layout->addWidget(child);
}

// Drops the table's picture; the next paint draws it again at the new size.
void CardTable3D::resizeEvent(QResizeEvent*) { cache_ = QPixmap(); }

void CardTable3D::paintEvent(QPaintEvent*)
{
    // The table never changes under the cards: one picture per size and pixel ratio.
    const qreal ratio = devicePixelRatioF();
    // The pixel ratio is checked as well as the size, so moving the window to a screen of another
    // density draws the table again rather than scaling an old picture.
    if (cache_.size() != size() * ratio || cache_.devicePixelRatio() != ratio) {
        cache_ = QPixmap(size() * ratio);
        cache_.setDevicePixelRatio(ratio);
        // Transparent first: the wood has rounded corners, and whatever lies behind the widget
        // must show through them.
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        p.setRenderHint(QPainter::Antialiasing);
        paintCardTable(p, rect(), felt_, feltEdge_);
    }
    QPainter(this).drawPixmap(0, 0, cache_);
}

// ---- single card -------------------------------------------------------------------------------------

CartoonPlayingCard3D::CartoonPlayingCard3D(PlayingCardFace face, QSizeF size, QWidget* parent)
    : QWidget(parent), face_(std::move(face)), size_(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CartoonPlayingCard3D::setFace(const PlayingCardFace& face)
{
    // An unchanged face costs no repaint.
    if (face == face_)
        return;
    face_ = face;
    update();
}

// Rounded up so a fractional card size is never clipped: 62.3 × 92.5 asks for 63 × 93.
QSize CartoonPlayingCard3D::sizeHint() const { return QSize(int(std::ceil(size_.width())), int(std::ceil(size_.height()))); }

void CartoonPlayingCard3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPlayingCard(p, QRectF(QPointF(0, 0), size_), face_);
}

// ---- played pile -------------------------------------------------------------------------------------

namespace {
    // The pile's cards are 46 × 66 and each one starts 24 to the right of the last, so they
    // overlap; the caption sits 6 above the row.
    constexpr double pileCardWidth = 46, pileCardHeight = 66, pileStep = 24, captionGap = 6;

    QFont captionFont() { return cartoonFont(12.5, QFont::Black); }
}

PlayedCards3DStack::PlayedCards3DStack(std::vector<DdzCard> cards, bool useChineseLabels, QString caption, QWidget* parent)
    : QWidget(parent), cards_(std::move(cards)), chinese_(useChineseLabels), caption_(std::move(caption))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PlayedCards3DStack::setCards(std::vector<DdzCard> cards, QString caption)
{
    cards_ = std::move(cards);
    caption_ = std::move(caption);
    updateGeometry();
    update();
}

QSizeF PlayedCards3DStack::captionSize() const
{
    // No caption takes no room: rowRect then starts the row at the top.
    if (caption_.isEmpty())
        return {};
    const QSizeF text = textSize(caption_, captionFont());
    // The pill is the text plus 24 across and 8 down, and another 4 each way.
    return { text.width() + 24 + 4, text.height() + 8 + 4 };
}

QRectF PlayedCards3DStack::rowRect() const
{
    // Example: 5 cards span 4 × 24 + 46 = 142. With no cards the row is still one card wide, so
    // the widget keeps a size.
    const double rowWidth = std::max(pileCardWidth, (double(cards_.size()) - 1) * pileStep + pileCardWidth);
    const QSizeF caption = captionSize();
    const double top = caption.isEmpty() ? 0 : caption.height() + captionGap;
    const double width = std::max(rowWidth, caption.width());
    // The row is centred under a caption wider than it and pushed down below the caption and its
    // gap.
    return QRectF((width - rowWidth) / 2, top, rowWidth, pileCardHeight);
}

QSize PlayedCards3DStack::sizeHint() const
{
    const QRectF row = rowRect();
    // As wide as the wider of row and caption, and as tall as the row's bottom, which already
    // includes the caption above it.
    return QSize(int(std::ceil(std::max(row.width(), captionSize().width()))), int(std::ceil(row.bottom())));
}

void PlayedCards3DStack::paintEvent(QPaintEvent*)
{
    // The cards lean back through a perspective, which the painter draws pixel by pixel: the pile is kept as
    // one picture per set, so a repaint around it (a message shown beside it, a seat's turn) copies it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The key lists the label language, the caption and each card's id, rank and suit in order, so
    // any change to the set or its order makes a new picture.
    QString look = QStringLiteral("played-pile|%1|%2|").arg(int(chinese_)).arg(caption_);
    for (const DdzCard& card : cards_)
        look += QStringLiteral("%1.%2.%3,").arg(card.id).arg(card.rank).arg(card.suit);
    drawKeptPicture(p, look, rect(), [this](QPainter& q) { paintPile(q); });
}

void PlayedCards3DStack::paintPile(QPainter& p) const
{
    // Centres the content when the layout gives the widget more width than it asked for.
    const double offsetX = (width() - sizeHint().width()) / 2.0;
    const QSizeF caption = captionSize();
    if (!caption.isEmpty()) {
        // The pill is centred across the content's width, at the widget's top.
        const QRectF pill(offsetX + (sizeHint().width() - caption.width()) / 2, 0, caption.width(), caption.height());
        QLinearGradient fill(pill.topLeft(), pill.topRight());
        fill.setColorAt(0, QColor::fromRgba(0xFFFACC15));
        fill.setColorAt(1, QColor::fromRgba(0xFFF97316));
        paintCartoonShape(p, { pill, pillRadius, fill, 2, inkQColor, 3, inkQColor });
        drawCentredText(p, pill, caption_, captionFont(), inkQColor);
    }
    const QRectF row = rowRect().translated(offsetX, 0);
    QMatrix4x4 tilt;
    // This entry makes the projection depend on depth, so parts of the tilted row that move away
    // from the viewer come out smaller.
    tilt(3, 2) = 0.0014f;
    const float c = float(std::cos(-0.14)), s = float(std::sin(-0.14));
    // A rotation about the x axis by -0.14 radians, applied after the perspective term: the row
    // leans back.
    tilt = tilt * QMatrix4x4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
    // Combined with the painter's current transform, with the row's centre given as the pivot, so
    // every card is drawn through the same lean.
    p.setTransform(planeTransformAbout(tilt, row.center()), true);
    for (size_t i = 0; i < cards_.size(); ++i) {
        PlayingCardFace face = cardFace(cards_[i], chinese_);
        // The pile's cards are small, so they take the compact face.
        face.compact = true;
        paintPlayingCard(p, QRectF(row.left() + pileStep * double(i), row.top(), pileCardWidth, pileCardHeight), face);
    }
}

// ---- hand --------------------------------------------------------------------------------------------

HandLayout handLayout(double width, int count)
{
    HandLayout layout;
    layout.count = count;
    // Two card sizes only: 62 × 92 from a width of 420 up, 54 × 80 below it.
    layout.cardSize = width >= 420 ? QSizeF(62, 92) : QSizeF(54, 80);
    const double w = layout.cardSize.width();
    // A card's visible strip is at most 56% of its width; with more cards it shrinks so the fan
    // fits. Example: width 500 and 17 cards give min(34.72, (500 - 62) / 16 = 27.375) = 27.375.
    double step = 0.56 * w;
    if (count > 1)
        step = std::min(step, (width - w) / (count - 1));
    // Never under 18, even if the fan then runs past the width: 20 cards at width 300 want 246 /
    // 19 ≈ 12.9, get 18, and span 19 × 18 + 54 = 396.
    layout.step = std::max(step, 18.0);
    // The margin centres a fan that fits and is 0 for one that overruns, so an overrunning fan
    // starts at the left edge and runs past the right one.
    layout.margin = std::max(0.0, (width - ((count - 1) * layout.step + w)) / 2);
    return layout;
}

int HandLayout::hitIndex(double x) const
{
    // An empty hand has nothing to hit.
    if (count <= 0)
        return -1;
    const double d = x - margin;
    // Outside the fan's horizontal span, from the first card's left edge to the last card's right
    // edge, no card is hit; the height of x's point is not looked at.
    if (d < 0 || d > (count - 1) * step + cardSize.width())
        return -1;
    // Each card owns the strip from its left edge to the next card's; the last card also owns the
    // rest of its face, which floor() would put past the end, hence the clamp. Example: step
    // 27.375 and x - margin = 60 give card 2.
    return std::clamp(int(std::floor(d / step)), 0, count - 1);
}

OverlappingCardHand::OverlappingCardHand(QWidget* parent)
    : QWidget(parent), driver_(this, [this] {
        const qint64 now = driver_.now();
        return std::any_of(places_.begin(), places_.end(),
            [now](const auto& entry) { return entry.second.left.isRunning(now) || entry.second.top.isRunning(now); });
    })
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Each frame then repaints only the cards that moved or changed look, not the whole hand.
    driver_.setArea([this] { return takeChangedArea(); });
    prepareTimer_.setSingleShot(true);
    // One look is made per tick, 30 ms apart, so that the work is spread over many frames.
    prepareTimer_.setInterval(30);
    connect(&prepareTimer_, &QTimer::timeout, this, [this] { prepareNextLook(); });
}

// The looks a card takes at once under the player's hand: lifted (a tap), previewed (a sweep), and resting or
// lifted under the cursor once the keys are in use; made ahead, so no frame waits while one is first drawn,
// nor while several are in a sweep.
std::optional<std::pair<int, int>> OverlappingCardHand::nextToPrepare() const
{
    // Looks are bit sets as prepareNextLook reads them: 1 selected, 2 previewed, 4 under the
    // cursor; 6 and 7 are the previewed cursor card, resting and lifted. They come last, so the
    // first one that needs the keys ends the search.
    for (const int look : { 1, 2, 6, 7 }) {
        if (look & 4 && !keysUsed_)
            break;
        // Every card is made in one look before any card is made in the next, so the commonest
        // looks are ready first.
        for (const DdzCard& card : cards_)
            if (!prepared_.contains({ look, card.id }))
                return std::pair { look, card.id };
    }
    return std::nullopt;
}

void OverlappingCardHand::prepareNextLook()
{
    const auto next = nextToPrepare();
    if (!next)
        return;
    // Marked before it is drawn, so the same look is never asked for twice unless prepared_ is
    // cleared.
    prepared_.insert(*next);
    const auto card = std::find_if(cards_.begin(), cards_.end(), [&](const DdzCard& c) { return c.id == next->second; });
    PlayingCardFace face = cardFace(*card, chinese_);
    face.selected = next->first & 1;
    face.previewed = next->first & 2;
    face.cursor = next->first & 4;
    // At the size and scale paintEvent saw last, so the made look matches what the next paint asks
    // for.
    preparePlayingCard(preparedSize_, face, preparedScale_);
    // Each tick starts the next one; the chain ends once nextToPrepare finds nothing left.
    prepareTimer_.start();
}

void OverlappingCardHand::setCards(std::vector<DdzCard> cards)
{
    cards_ = std::move(cards);
    // Cards that stay slide to their new places; cards that are new appear at theirs without a
    // slide.
    placeCards(true);
    updateGeometry();
}

void OverlappingCardHand::setSelectedIds(std::set<int> ids)
{
    selectedIds_ = std::move(ids);
    placeCards(true);
}

void OverlappingCardHand::setHintIds(std::set<int> ids)
{
    hintIds_ = std::move(ids);
    placeCards(true);
}

void OverlappingCardHand::setUseChineseLabels(bool chinese)
{
    chinese_ = chinese;
    // The labels are part of every face, so every made look is out of date and the whole hand
    // repaints.
    prepared_.clear();
    update();
}

void OverlappingCardHand::setCursorIndex(int index)
{
    cursorIndex_ = index;
    // Once set, keysUsed_ stays set, even when the cursor later leaves the hand with -1.
    keysUsed_ = keysUsed_ || index >= 0;
    updateChanged();
}

int OverlappingCardHand::heightForWidth(int width) const
{
    // An empty hand keeps a fixed height, so the row does not collapse between deals.
    if (cards_.empty())
        return 98;
    // A resting card sits 18 down, so 22 over the card's height leaves 4 below it: at width 420
    // that is 92 + 22 = 114.
    return int(handLayout(width, int(cards_.size())).cardSize.height()) + 22;
}

QSize OverlappingCardHand::sizeHint() const { return QSize(420, heightForWidth(420)); }

double OverlappingCardHand::restingTop(const DdzCard& card) const
{
    // A selected card is lifted all the way and a hinted one part of the way; a card that is both
    // selected and hinted is lifted all the way.
    if (selectedIds_.contains(card.id))
        return 0;
    if (hintIds_.contains(card.id))
        return 10;
    return 18;
}

void OverlappingCardHand::placeCards(bool animate)
{
    const HandLayout fan = layout();
    const qint64 now = driver_.now();
    // Rebuilt from the cards, so the places of cards that left the hand are dropped; should two
    // cards share an id, emplace keeps the first card's place.
    std::map<int, Place> kept;
    for (int i = 0; i < int(cards_.size()); ++i) {
        const DdzCard& card = cards_[i];
        const double left = fan.cardLeft(i), top = restingTop(card);
        auto found = places_.find(card.id);
        // A new card, or any card when animate is false, gets a fresh place at its target, so it
        // shows there without a slide.
        if (found == places_.end() || !animate) {
            // A card that just arrived starts where it belongs.
            Place place;
            place.left = AnimatedDouble(left, 110, curves::easeOutCubic);
            place.top = AnimatedDouble(top, 110, curves::easeOutCubic);
            kept.emplace(card.id, place);
        } else {
            // The slide starts from where the card is at this moment, so a change in mid-slide
            // turns it smoothly.
            found->second.left.setTarget(left, now);
            found->second.top.setTarget(top, now);
            kept.emplace(card.id, found->second);
        }
    }
    places_ = std::move(kept);
    // Repaints at once and starts the tick if a slide is now running.
    driver_.kick();
}

QRectF OverlappingCardHand::cardRect(int index) const
{
    const HandLayout fan = layout();
    const DdzCard& card = cards_.at(index);
    const auto found = places_.find(card.id);
    const qint64 now = driver_.now();
    // A card without a place yet is drawn where it will rest.
    const double left = found != places_.end() ? found->second.left.value(now) : fan.cardLeft(index);
    const double top = found != places_.end() ? found->second.top.value(now) : restingTop(card);
    return QRectF(QPointF(left, top), fan.cardSize);
}

void OverlappingCardHand::resizeEvent(QResizeEvent* event)
{
    // The parent repaints the area the hand took before, then the cards snap to the new size
    // without a slide.
    repaintUnder(QRect(pos(), event->oldSize()));
    placeCards(false);
}

void OverlappingCardHand::moveEvent(QMoveEvent* event) { repaintUnder(QRect(event->oldPos(), size())); }

void OverlappingCardHand::repaintUnder(const QRect& oldGeometry)
{
    // An invalid rectangle, such as the one with a negative size that Qt reports for a widget's
    // first resize, asks for no repaint.
    if (parentWidget() && oldGeometry.isValid())
        parentWidget()->update(oldGeometry);
}

int OverlappingCardHand::lookOf(int index) const
{
    const int id = cards_[std::size_t(index)].id;
    // Bit 0 selected, bit 1 previewed or under the cursor, bit 2 hinted, bit 3 under the cursor.
    // Example: a selected card under the cursor gives 1 | 2 | 8 = 11. The number only serves to
    // tell when a card's look has changed.
    return int(selectedIds_.contains(id)) | int(previewIndexes_.contains(index) || index == cursorIndex_) << 1
        | int(hintIds_.contains(id)) << 2 | int(index == cursorIndex_) << 3;
}

QRegion OverlappingCardHand::takeChangedArea()
{
    const QSizeF size = layout().cardSize;
    QRegion area;
    std::map<int, Asked> now;
    for (int i = 0; i < int(cards_.size()); ++i) {
        const int id = cards_[std::size_t(i)].id;
        // Where the card stands now and where it is heading: the ease never overshoots, so the paint that
        // follows (a little later on the clock) draws it within the two.
        QRectF span = cardRect(i);
        // A card with a place also covers where it is heading.
        if (const auto place = places_.find(id); place != places_.end())
            span |= QRectF(QPointF(place->second.left.target(), place->second.top.target()), size);
        now[id] = { span, lookOf(i) };
    }
    // Both maps are walked, so a card that left the hand (only in asked_) and one that arrived
    // (only in now) are both repainted; a changed card adds both its old and its new span.
    for (const auto* side : { &asked_, &now })
        for (const auto& [id, card] : *side) {
            const auto was = asked_.find(id), is = now.find(id);
            if (was == asked_.end() || is == now.end() || was->second.span != is->second.span || was->second.look != is->second.look)
                area += playingCardReach(card.span);
        }
    // What was asked this time becomes the base of the next comparison.
    asked_ = std::move(now);
    return area;
}

void OverlappingCardHand::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The made looks fit only one painter scale and one card size; when either changes they are
    // all dropped and made again.
    if (const qreal scale = playingCardScale(p); scale != preparedScale_ || layout().cardSize != preparedSize_) {
        preparedScale_ = scale;
        preparedSize_ = layout().cardSize;
        prepared_.clear();
    }
    // Preparing starts again after any paint that finds a look still missing.
    if (!prepareTimer_.isActive() && nextToPrepare())
        prepareTimer_.start();
    for (int i = 0; i < int(cards_.size()); ++i) {
        const QRectF rect = cardRect(i);
        // Cards outside the repainted region are skipped; they are drawn in order, so each card
        // covers the one to its left.
        if (!event->region().intersects(playingCardReach(rect)))
            continue;
        PlayingCardFace face = cardFace(cards_[i], chinese_);
        face.selected = selectedIds_.contains(cards_[i].id);
        face.previewed = previewIndexes_.contains(i) || i == cursorIndex_;
        face.cursor = i == cursorIndex_;
        face.hinted = hintIds_.contains(cards_[i].id);
        paintPlayingCard(p, rect, face);
    }
}

void OverlappingCardHand::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press alone changes nothing: the release decides whether it was a tap, or a move turns it
    // into a sweep.
    pressing_ = true;
    sweeping_ = false;
    pressAt_ = event->position();
}

void OverlappingCardHand::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressing_)
        return;
    const QPointF at = event->position();
    if (!sweeping_) {
        // A sideways drag past the platform's drag distance is a sweep; anything less is still a tap.
        const double dx = std::abs(at.x() - pressAt_.x()), dy = std::abs(at.y() - pressAt_.y());
        // The drag must reach the platform's drag distance sideways and be more sideways than
        // upright; a mostly upright drag keeps waiting and can still become a sweep later in the
        // same press.
        if (dx < QGuiApplication::styleHints()->startDragDistance() || dx < dy)
            return;
        sweeping_ = true;
        // The sweep starts where the press was, so the card first pressed is part of it.
        startSweep(pressAt_.x());
    }
    sweepTo(at.x());
}

void OverlappingCardHand::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressing_)
        return;
    pressing_ = false;
    if (sweeping_) {
        sweeping_ = false;
        // A sweep's release is never also a tap.
        commitSweep();
    } else if (rect().contains(event->position().toPoint())) {
        // Only the hand's box takes taps, even where the fan runs past it.
        tapAt(event->position().x());
    }
}

bool OverlappingCardHand::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchCancel:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // A sweep cut off this way clears its preview and leaves the selection as it was.
        cancelSweep();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void OverlappingCardHand::tapAt(double x)
{
    const int index = layout().hitIndex(x);
    if (index < 0)
        return;
    // The hand's own selection only changes through setSelectedIds; this reports the wished set,
    // with the tapped card toggled, to whoever listens.
    std::set<int> next = selectedIds_;
    const int id = cards_[index].id;
    // erase() removes nothing when the card was not selected, so it is added instead.
    if (!next.erase(id))
        next.insert(id);
    if (onSelectionChanged_)
        onSelectionChanged_(std::move(next));
}

void OverlappingCardHand::startSweep(double x)
{
    const int index = layout().hitIndex(x);
    if (index < 0)
        return;
    // The first card decides for the whole sweep: starting on an unselected card selects every
    // swept card, starting on a selected one unselects them.
    dragSelects_ = !selectedIds_.contains(cards_[index].id);
    previewIndexes_ = { index };
    updateChanged();
}

void OverlappingCardHand::sweepTo(double x)
{
    const int index = layout().hitIndex(x);
    // A sweep only grows: moving back over cards keeps them in it, and only a card new to it
    // causes a repaint.
    if (index >= 0 && previewIndexes_.insert(index).second)
        updateChanged();
}

void OverlappingCardHand::commitSweep()
{
    // A sweep that began off every card changes and reports nothing.
    if (previewIndexes_.empty())
        return;
    std::set<int> next = selectedIds_;
    // The sweep holds positions rather than ids, which is why the hand can hold other cards by
    // now.
    for (int index : previewIndexes_) {
        // The cards may have changed under the sweep; positions past the end are skipped.
        if (index >= int(cards_.size()))
            continue;
        if (dragSelects_)
            next.insert(cards_[index].id);
        else
            next.erase(cards_[index].id);
    }
    previewIndexes_.clear();
    updateChanged();
    if (onSelectionChanged_)
        onSelectionChanged_(std::move(next));
}

void OverlappingCardHand::cancelSweep()
{
    pressing_ = false;
    sweeping_ = false;
    if (previewIndexes_.empty())
        return;
    previewIndexes_.clear();
    updateChanged();
}

// ---- banner ------------------------------------------------------------------------------------------

namespace {
    QFont bannerFont() { return cartoonFont(12, QFont::Black); }
}

CardRuleHintBanner::CardRuleHintBanner(const QString& message, bool isError, QWidget* parent)
    : QWidget(parent), message_(message), isError_(isError)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The banner's height follows its width, since the message wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardRuleHintBanner::setMessage(const QString& message, bool isError)
{
    message_ = message;
    isError_ = isError;
    updateGeometry();
    update();
}

namespace {
    constexpr double bannerPadX = 12, bannerPadY = 6;

    // The message's lines as drawn: its own line breaks, and wrapped at `width` when that is given. The
    // lines are measured in the fonts that draw them, so a Chinese line is as tall as its glyphs.
    QSizeF bannerTextSize(const QString& message, std::optional<double> width)
    {
        const QFontMetricsF metrics(withTextSuits(bannerFont(), message));
        const int flags = Qt::AlignCenter | (width ? Qt::TextWordWrap : 0);
        // Unwrapped, the box is 1e6 wide, so only the message's own breaks start new lines;
        // wrapped, the width is kept at 1 or more.
        return metrics.boundingRect(QRectF(0, 0, width ? std::max(1.0, *width) : 1e6, 1e6), flags, message).size();
    }
}

QRectF CardRuleHintBanner::boxRect() const
{
    const QSizeF text = bannerTextSize(message_, width() - 2 * bannerPadX);
    // The box starts 4 down and is the wrapped text's height plus 6 above and below, plus 4.
    return QRectF(0, 4, width(), text.height() + 2 * bannerPadY + 4);
}

QSize CardRuleHintBanner::sizeHint() const
{
    const QSizeF text = bannerTextSize(message_, std::nullopt);
    // 4 above, the box, then the 3 of shadow inside the 4 below.
    return QSize(int(std::ceil(text.width() + 2 * bannerPadX + 4)), int(std::ceil(4 + text.height() + 2 * bannerPadY + 4 + 4)));
}

int CardRuleHintBanner::heightForWidth(int width) const
{
    // The same sum as sizeHint's height, with the text wrapped at the width less its padding: text
    // 17 tall gives 4 + 17 + 12 + 4 + 4 = 41.
    return int(std::ceil(4 + bannerTextSize(message_, width - 2 * bannerPadX).height() + 2 * bannerPadY + 4 + 4));
}

void CardRuleHintBanner::paintEvent(QPaintEvent*)
{
    // From a kept picture: the message's emoji are decoded again at every draw, and the banner is repainted
    // whenever the pile or the buttons beside it change.
    QPainter p(this);
    const QRectF box = boxRect();
    // The key holds the error flag, the message and the box's size, so a width that wraps the text
    // differently makes a new picture.
    drawKeptPicture(p, QStringLiteral("rule-banner|%1|%2|%3x%4").arg(int(isError_)).arg(message_).arg(box.width()).arg(box.height()),
        rect(), [&](QPainter& q) {
            const QColor fill = QColor::fromRgba(isError_ ? 0xFFFEF2F2 : 0xFFFEF9C3);
            const QColor border = isError_ ? QColor::fromRgba(0xFFEF4444) : inkQColor;
            paintCartoonShape(q, { box, 14, fill, 2, border, 3, inkQColor });
            // A hint lists cards by rank and suit; the suits take the text's ink rather than an emoji's colours.
            q.setFont(withTextSuits(bannerFont(), message_));
            q.setPen(isError_ ? QColor::fromRgba(0xFFB91C1C) : inkQColor);
            // Padded 12 across only; the text is centred top to bottom in the whole box.
            q.drawText(box.adjusted(bannerPadX, 0, -bannerPadX, 0), Qt::AlignCenter | Qt::TextWordWrap, message_);
        });
}

// ---- seat avatar -------------------------------------------------------------------------------------

QString seatFaceEmoji(int faceSeed, bool isLandlord)
{
    static const QString landlords[] = { QStringLiteral("🤴"), QStringLiteral("🎩"), QStringLiteral("🧔"), QStringLiteral("😎") };
    static const QString others[] = { QStringLiteral("\U0001F468\u200D\U0001F33E"), QStringLiteral("\U0001F469\u200D\U0001F33E"),
        QStringLiteral("🦊"), QStringLiteral("🐼"), QStringLiteral("🐯"), QStringLiteral("🐸") };
    // Through 64 bits, so the lowest int still has an absolute value.
    const long long seed = std::llabs(static_cast<long long>(faceSeed));
    // Example: seed -7 gives 7, picking landlord face 7 % 4 = 3 or other face 7 % 6 = 1.
    return isLandlord ? landlords[seed % 4] : others[seed % 6];
}

QString cardsLeftText(int cardsLeft)
{
    QString text = QStringLiteral("🂠 %1").arg(cardsLeft);
    // One or two cards left adds a warning sign to the count.
    if (cardsLeft == 1 || cardsLeft == 2)
        text += QStringLiteral(" ⚠️");
    return text;
}

namespace {
    // The face is 46 across, 8 from the edges, with the plate and chip column 8 to its right and 3
    // between plate and chip.
    constexpr double avatarMargin = 8, faceSize = 46, faceGap = 8, columnGap = 3;

    QFont plateFont() { return cartoonFont(11.5, QFont::Black); }
    QFont chipFont() { return cartoonFont(11, QFont::Black); }

    QString plateText(const PlayerSeat& seat) { return seat.name + QStringLiteral(" · ") + seat.roleLabel; }
}

CartoonPlayerAvatar::CartoonPlayerAvatar(PlayerSeat seat, QWidget* parent)
    : QWidget(parent)
    , seat_(std::move(seat))
    , active_(seat_.isActive ? 1 : 0, 180)
    , landlord_(seat_.isLandlord ? 1 : 0, 180)
    , driver_(this, [this] { return active_.isRunning(driver_.now()) || landlord_.isRunning(driver_.now()); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    measure();
}

void CartoonPlayerAvatar::setSeat(PlayerSeat seat)
{
    // Only the fields that change the plate's or the chip's text need a new measure and layout; a
    // change of turn or of landlord only moves the animations.
    const bool remeasure = seat.name != seat_.name || seat.roleLabel != seat_.roleLabel || seat.cardsLeft != seat_.cardsLeft;
    seat_ = std::move(seat);
    active_.setTarget(seat_.isActive ? 1 : 0, driver_.now());
    landlord_.setTarget(seat_.isLandlord ? 1 : 0, driver_.now());
    if (remeasure) {
        measure();
        updateGeometry();
    }
    driver_.kick();
}

void CartoonPlayerAvatar::measure()
{
    // Example: plate text 80 × 17 gives a plate of 98.8 × 25.8, chip text 30 × 16 a chip of 46.4 ×
    // 22.4, a column of 25.8 + 3 + 22.4 = 51.2.
    const QSizeF plateText = textSize(tavlorin::plateText(seat_), plateFont());
    const QSizeF plate(plateText.width() + 16 + 2.8, plateText.height() + 6 + 2.8);
    const QSizeF chipText = textSize(cardsLeftText(seat_.cardsLeft), chipFont());
    const QSizeF chip(chipText.width() + 14 + 2.4, chipText.height() + 4 + 2.4);
    const double column = plate.height() + columnGap + chip.height();
    const double rowHeight = std::max(faceSize, column);
    // The shorter of face and column is centred on the taller: with that column of 51.2 the plate
    // starts at 8 and the face at 8 + (51.2 - 46) / 2 = 10.6, 62 from the left.
    const double top = avatarMargin + (rowHeight - column) / 2;
    plateRect_ = QRectF(QPointF(avatarMargin + faceSize + faceGap, top), plate);
    chipRect_ = QRectF(QPointF(avatarMargin + faceSize + faceGap, top + plate.height() + columnGap), chip);
    faceRect_ = QRectF(avatarMargin, avatarMargin + (rowHeight - faceSize) / 2, faceSize, faceSize);
}

QRectF CartoonPlayerAvatar::namePlateRect() const { return plateRect_; }

QRectF CartoonPlayerAvatar::cardsChipRect() const { return chipRect_; }

QRectF CartoonPlayerAvatar::faceRect() const { return faceRect_; }

QSize CartoonPlayerAvatar::sizeHint() const
{
    const QRectF plate = namePlateRect(), chip = cardsChipRect();
    // Continuing the example: 62 + 98.8 + 8 = 168.8, rounded up to 169.
    const double right = std::max(plate.right(), chip.right()) + avatarMargin;
    const double bottom = std::max(faceRect().bottom(), chip.bottom()) + avatarMargin;
    return QSize(int(std::ceil(right)), int(std::ceil(bottom)));
}

void CartoonPlayerAvatar::paintFace(QPainter& p, double active, double landlord) const
{
    const QRectF face = faceRect();
    const QColor gold = QColor::fromRgba(0xFFFACC15);
    // The look of the inactive seat (ink outline, hard shadow) fades into the glow of the active one.
    if (active < 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(inkQColor, 1 - active));
        p.drawEllipse(face.translated(0, 3));
    }
    if (active > 0) {
        const SoftShadow glow = softShadow(face.size(), faceSize / 2, 10, withOpacity(gold, 0.7), painterPixelRatio(p));
        // Opacity is set back to 1, so the shapes drawn after the glow are not faded.
        p.setOpacity(active);
        p.drawPixmap(face.topLeft() + glow.offset, glow.pixmap);
        p.setOpacity(1);
    }
    QLinearGradient fill(face.topLeft(), face.bottomRight());
    fill.setColorAt(0, lerpColor(QColor::fromRgba(0xFFBAE6FD), QColor::fromRgba(0xFFFDE047), landlord));
    fill.setColorAt(1, lerpColor(QColor::fromRgba(0xFF38BDF8), QColor::fromRgba(0xFFF97316), landlord));
    // The outline widens from 2.2 to 3.2 and turns from ink to gold as the seat becomes active;
    // the fill blends toward the landlord's colours.
    paintCartoonShape(p, { face, faceSize / 2, fill, 2.2 + (3.2 - 2.2) * active, lerpColor(inkQColor, gold, active), 0, {} });
    // The emoji follows the landlord flag, not the animated value, so the face changes at once
    // while its colours blend.
    drawCentredText(p, face, seatFaceEmoji(seat_.faceSeed, seat_.isLandlord), cartoonFont(24, QFont::Normal), inkQColor);

    // The badge sits over the face's top-right corner: 6 above it and 4 beyond it.
    const QFont badgeFont = cartoonFont(10, QFont::Normal);
    const double badgeSize = QFontMetricsF(badgeFont).height() + 4 + 3;
    // Example: a badge font 14 high gives a badge of 21, its right edge 4 past the face's and its
    // top 6 above it.
    const QRectF badge(face.right() + 4 - badgeSize, face.top() - 6, badgeSize, badgeSize);
    paintCartoonShape(p, { badge, badgeSize / 2, QColor::fromRgba(seat_.isLandlord ? 0xFFFACC15 : 0xFF22C55E), 1.5, inkQColor, 0, {} });
    drawCentredText(p, badge, seat_.isLandlord ? QStringLiteral("👑") : QStringLiteral("🌾"), badgeFont, inkQColor);
}

void CartoonPlayerAvatar::drawFace(QPainter& p, double active, double landlord) const
{
    // Room for the glow's blur beyond the face, and for the badge over its corner.
    const QRectF reach = faceRect().adjusted(-20, -20, 20, 20);
    // The animated values are part of the key; paintEvent only calls this with active and landlord
    // at 0 or 1, so each seat needs a handful of pictures.
    drawKeptPicture(p,
        QStringLiteral("seat-face|%1|%2|%3|%4").arg(seatFaceEmoji(seat_.faceSeed, seat_.isLandlord)).arg(int(seat_.isLandlord)).arg(active).arg(landlord),
        reach, [&](QPainter& q) { paintFace(q, active, landlord); });
}

void CartoonPlayerAvatar::paintEvent(QPaintEvent*)
{
    // Every part comes from a kept picture, so a seat repaints each frame of a change of turn with a few copies:
    // drawn afresh, its glow, shapes and emoji would weigh on every frame while the turn goes round the table.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qint64 now = driver_.now();
    const double active = active_.value(now), landlord = landlord_.value(now);
    const auto atRest = [](double value) { return value == 0 || value == 1; };
    // While the landlord look blends, every frame would be a new picture, so the face is painted
    // directly instead.
    if (!atRest(landlord)) {
        paintFace(p, active, landlord);
    } else if (atRest(active)) {
        drawFace(p, active, landlord);
    } else {
        // A change of turn fades the glow of the active look in over the inactive one.
        drawFace(p, 0, landlord);
        p.setOpacity(active);
        drawFace(p, 1, landlord);
        p.setOpacity(1);
    }

    const QRectF plate = namePlateRect(), chip = cardsChipRect();
    const QColor gold = QColor::fromRgba(0xFFFACC15);
    // Plate and chip share one picture, keyed by everything their shapes and texts use; the box
    // reaches 3 past both for their outlines.
    drawKeptPicture(p,
        QStringLiteral("seat-plate|%1|%2|%3|%4").arg(tavlorin::plateText(seat_)).arg(int(seat_.isHuman)).arg(int(seat_.isLandlord)).arg(seat_.cardsLeft),
        plate.united(chip).adjusted(-3, -3, 3, 3), [&](QPainter& q) {
            const QColor plateFill = seat_.isHuman ? gold : withOpacity(Qt::black, 0.42);
            const QColor plateBorder = seat_.isLandlord ? gold : withOpacity(Qt::white, 0.38);
            paintCartoonShape(q, { plate, pillRadius, plateFill, 1.4, plateBorder, 0, {} });
            drawCentredText(q, plate, tavlorin::plateText(seat_), plateFont(), seat_.isHuman ? inkQColor : QColor(Qt::white));
            // The same one-or-two rule as cardsLeftText's warning turns the chip red.
            const bool low = seat_.cardsLeft == 1 || seat_.cardsLeft == 2;
            paintCartoonShape(q, { chip, 8, QColor::fromRgba(low ? 0xFFEF4444 : 0xFF1E293B), 1.2, withOpacity(Qt::white, 0.54), 0, {} });
            drawCentredText(q, chip, cardsLeftText(seat_.cardsLeft), chipFont(), Qt::white);
        });
}

} // namespace tavlorin
