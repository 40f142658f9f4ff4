// The card table.
#include "games/families/card_table/ui/card_table_view.h"

#include "games/common/ui/game_chips.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/playing_card.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/card_table.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <cmath>

namespace tavlorin::families {
namespace {
    // Sizes in the column's own units: a card's box is cardHeight plus cardShadow (78) tall, and
    // columnWidth is the widest the column is ever laid out, even on a wider felt.
    constexpr double cardWidth = 54, cardHeight = 74, cardShadow = 4, columnWidth = 460;
    // Indexed by PlayingCardItem::suit, so the symbols follow the suit order spades, hearts,
    // diamonds, clubs.
    const QStringList suitSymbols { QStringLiteral("♠"), QStringLiteral("♥"), QStringLiteral("♦"), QStringLiteral("♣") };

    // The suit is clamped to 0..3, so a card with a suit outside that range shows the nearest end
    // symbol instead of reading past the list; hearts (1) and diamonds (2) are the red suits.
    PlayingCardFace faceOf(const PlayingCardItem& card)
    {
        PlayingCardFace face;
        face.rankText = QString::fromStdString(rankLabel(card.rank));
        face.suitText = suitSymbols[std::clamp(card.suit, 0, 3)];
        face.isRed = card.suit == 1 || card.suit == 2;
        face.compact = true;
        return face;
    }

    // Each box holds the face plus the shadow below it, so wrapped rows leave room for the shadow;
    // targetBox trims that part off again for the cursor ring.
    std::vector<QSizeF> cardSizes(std::size_t count)
    {
        return std::vector<QSizeF>(count, QSizeF(cardWidth, cardHeight + cardShadow));
    }

    // With no boxes, such as an empty hand, the answer is the fallback, so the next row starts
    // where this one would have.
    double bottomOf(const std::vector<QRectF>& boxes, double fallback)
    {
        double bottom = fallback;
        for (const QRectF& box : boxes)
            bottom = std::max(bottom, box.bottom());
        return bottom;
    }

    // The chip look of each mode, in the order of chipTexts.
    struct ChipLook {
        std::uint32_t fill, ink;
    };
    // roundChip also styles the rank-match mode's single stock chip, since paintColumn takes only
    // the first look there.
    constexpr ChipLook roundChip { 0xFFFACC15, 0xFF0F172A }, goalChip { 0xFF38BDF8, 0xFF0F172A },
        dealerChip { 0xFF1E293B, 0xFFFFFFFF }, youChip { 0xFF22C55E, 0xFFFFFFFF };
}

CardTableView::CardTableView(const GameBuildContext& context, GameSessionController& session, CardTableConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine gets the level-scaled copy while config_ keeps the record's values; the colours
    // painted come from config_.
    engine_ = std::make_unique<CardTableEngine>(cardTableForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    // Called after start() because the design size depends on the dealt hands and tableau.
    refreshDesignSize();
}

// The column at its widest with all of its rows: the stage scales that up to the game area.
void CardTableView::refreshDesignSize()
{
    // A probe large enough that the column fits at scale 1 without scrolling; the design size is
    // then the 460-unit column plus whatever rim the felt puts around it, e.g. a 2000-wide probe
    // whose column room is 1980 gives 460 + 20 = 480.
    const QRectF probe(0, 0, 2000, 2000);
    const Layout l = layout(probe, 0);
    setViewDesignSize(this, QSizeF(std::ceil(columnWidth + probe.width() - l.column.width()),
        std::ceil(l.columnHeight + probe.height() - l.column.height())));
}

void CardTableView::resetEngine()
{
    // A new deal changes every row, so the old scroll and cursor slot no longer point at anything
    // meaningful and the design size is measured again.
    engine_->reset();
    scroll_ = 0;
    cursor_.reset();
    refreshDesignSize();
}

// The order here is relied on by arrangedAt (chips 0–1, 2, 3 in blackjack) and by the looks in
// paintColumn; the round shown is handsPlayed + 1, so the first hand reads 1.
QStringList CardTableView::chipTexts() const
{
    const CardTableEngine& e = *engine_;
    const QString sep = QStringLiteral(": ");
    if (!blackjack())
        return { QStringLiteral("🂠 ") + l10n::toQString(texts().gameDraw()) + sep + QString::number(e.stock().size()) };
    return { QStringLiteral("🃏 ") + l10n::toQString(texts().hudRound()) + sep + QString::number(e.handsPlayed() + 1),
        QStringLiteral("🎯 ") + l10n::toQString(texts().hudGoal()) + sep + QString::number(e.config().targetScore),
        QStringLiteral("🎩 ") + l10n::toQString(texts().hudDealer()) + QStringLiteral(" (")
            + QString::number(CardTableEngine::handTotal(e.dealerHand())) + QStringLiteral(")"),
        QStringLiteral("⭐ ") + l10n::toQString(texts().hudYou()) + QStringLiteral(" (")
            + QString::number(CardTableEngine::handTotal(e.playerHand())) + QStringLiteral(")") };
}

CardTableView::Layout CardTableView::layout() const { return layout(rect(), scroll_); }

CardTableView::Layout CardTableView::layout(const QRectF& area, double scroll) const
{
    // arranged lays everything out in the column's units; only the boxes are mapped, while column,
    // columnHeight and scrollRange are already in view terms.
    Layout l = arranged(area, scroll);
    const auto map = [&](QRectF& box) {
        // Empty boxes (a cleared slot, no open card, no Stand in rank-match) are skipped so they
        // stay empty for the isNull checks callers make.
        if (!box.isNull())
            box = l.toView.mapRect(box);
    };
    for (auto* boxes : { &l.chips, &l.dealer, &l.player, &l.tableau })
        for (QRectF& box : *boxes)
            map(box);
    for (QRectF* box : { &l.open, &l.first, &l.second })
        map(*box);
    return l;
}

CardTableView::Layout CardTableView::arranged(const QRectF& area, double scroll) const
{
    // A column a little taller than the felt is shown a little smaller (its rows then also hold more cards)
    // before it scrolls, so the Draw button stays in sight in the narrowest window.
    Layout l = arrangedAt(area, scroll, 1);
    // Tries each smaller scale only while the last one still scrolls. If a 600-pixel room holds a
    // 700-unit column and y stayed the same, 0.95 and 0.9 still scroll, and 0.85 (595 pixels) fits
    // and stops the loop. If even 0.8 does not fit, it stays at 0.8 and scrolls.
    for (const double scale : { 0.95, 0.9, 0.85, 0.8 }) {
        if (l.scrollRange <= 0)
            break;
        l = arrangedAt(area, scroll, scale);
    }
    return l;
}

CardTableView::Layout CardTableView::arrangedAt(const QRectF& area, double scroll, double scale) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const CardTableEngine& e = *engine_;
    Layout l;
    l.table = area.adjusted(4, 4, -4, -4);
    l.column = cardTableContent(l.table).adjusted(4, 6, -4, -4);
    l.scale = scale;
    // The column is laid out in its own units, from the felt's top left corner.
    const QRectF content(0, 0, l.column.width() / scale, l.column.height() / scale);
    const double width = std::min(columnWidth, content.width());
    const double centre = content.center().x();
    const QStringList chips = chipTexts();
    auto pillsOf = [&](int from, int to) {
        std::vector<FamilyPill> pills;
        for (int i = from; i < to; ++i)
            pills.push_back({ chips[i], {}, {} });
        return pills;
    };
    auto placeChips = [&](int from, int to, double top) {
        std::vector<QRectF> boxes = layoutFamilyPills(pillsOf(from, to), centre, top, width);
        for (QRectF& box : boxes) {
            // Mirrors each chip about the centre: with centre 230, a box spanning 240..300 moves
            // to 160..220.
            if (rtl)
                box.moveLeft(2 * centre - box.right());
            l.chips.push_back(box);
        }
        // Returns the chips' lowest edge, or top when the range holds no chips.
        return bottomOf(boxes, top);
    };
    double y = 0;
    if (blackjack()) {
        // Blackjack rows from the top: round and goal chips, the dealer chip, the dealer's cards,
        // the player chip, the player's cards, then Hit and Stand side by side.
        y = placeChips(0, 2, y) + 12;
        y = placeChips(2, 3, y) + 8;
        l.dealer = layoutWrappedRow(cardSizes(e.dealerHand().size()), centre, y, width, 8, 8, rtl);
        y = bottomOf(l.dealer, y) + 16;
        y = placeChips(3, 4, y) + 8;
        l.player = layoutWrappedRow(cardSizes(e.playerHand().size()), centre, y, width, 8, 8, rtl);
        y = bottomOf(l.player, y) + 18;
        const auto buttons = layoutWrappedRow({ familyButtonSize({ l10n::toQString(texts().hudHit()), "add_circle_outline_rounded", {} }),
                                                  familyButtonSize({ l10n::toQString(texts().hudStand()), "pan_tool_alt_rounded", {} }) },
            centre, y, width, 12, 8, rtl);
        // The row is given exactly two sizes, so buttons[0] is Hit and buttons[1] is Stand.
        l.first = buttons[0];
        l.second = buttons[1];
        y = std::max(l.first.bottom(), l.second.bottom());
    } else {
        y = placeChips(0, 1, y) + 12;
        // Cleared slots take no room: the cards still there close up.
        std::vector<int> present;
        // The indices of the slots still holding a card, in ascending order, so the boxes keep the
        // tableau's order.
        for (int i = 0; i < int(e.tableau().size()); ++i)
            if (e.tableau()[std::size_t(i)])
                present.push_back(i);
        const auto boxes = layoutWrappedRow(cardSizes(present.size()), centre, y, width, 6, 8, rtl);
        l.tableau.assign(e.tableau().size(), QRectF());
        for (std::size_t k = 0; k < present.size(); ++k)
            l.tableau[std::size_t(present[k])] = boxes[k];
        y = bottomOf(boxes, y) + 16;
        // Draw and the open card share one row; placed[1] exists only when there is an open card,
        // which is why both reads are guarded.
        std::vector<QSizeF> row { familyButtonSize({ l10n::toQString(texts().gameDraw()), "style_rounded", {} }) };
        if (e.openCard())
            row.push_back(QSizeF(cardWidth, cardHeight + cardShadow));
        const auto placed = layoutWrappedRow(row, centre, y, width, 14, 8, rtl);
        l.first = placed[0];
        if (e.openCard())
            l.open = placed[1];
        y = bottomOf(placed, y);
    }
    // The column stands in the middle of the felt when it fits; otherwise it starts at the felt's top and
    // scrolls.
    l.columnHeight = y;
    // In view pixels: a 700-unit column at scale 0.8 is 560 pixels, and in a 500-pixel room it
    // scrolls by 60.
    l.scrollRange = std::max(0.0, y * scale - l.column.height());
    // A column that fits is centred, so 600 units in an 800-unit room move down 100. One that
    // scrolls gets no centring (its first term is 0) and moves up by the clamped scroll converted
    // to units, so a stale scroll_ larger than a new range cannot push it past its end.
    const double shift = std::max(0.0, (content.height() - y) / 2) - std::clamp(scroll, 0.0, l.scrollRange) / scale;
    // The translation comes before the scale, so a point p in units lands at the column's top left
    // plus p times the scale.
    l.toView.translate(l.column.left(), l.column.top());
    l.toView.scale(scale, scale);
    for (auto* boxes : { &l.chips, &l.dealer, &l.player, &l.tableau })
        for (QRectF& box : *boxes)
            if (!box.isNull())
                box.translate(0, shift);
    for (QRectF* box : { &l.open, &l.first, &l.second })
        if (!box->isNull())
            box->translate(0, shift);
    return l;
}

std::vector<QPointF> CardTableView::playTargets() const
{
    // Centres in view coordinates of every card still on the tableau, whatever its rank, then Hit
    // or Draw and, in blackjack, Stand; an empty button box adds nothing.
    const Layout l = layout();
    std::vector<QPointF> targets;
    for (int i = 0; i < int(l.tableau.size()); ++i)
        if (engine_->tableau()[std::size_t(i)])
            targets.push_back(l.tableau[std::size_t(i)].center());
    for (const QRectF& button : { l.first, l.second })
        if (!button.isNull())
            targets.push_back(button.center());
    return targets;
}

std::string CardTableView::playState() const
{
    // One lambda serves both the plain piles and the tableau's optional slots, because each item
    // is taken as an optional; a cleared slot becomes nullopt and every card becomes its rank and
    // suit.
    const auto cards = [](const auto& items) {
        std::vector<std::optional<std::pair<int, int>>> told;
        for (const std::optional<PlayingCardItem> card : items)
            told.push_back(card ? std::optional(std::pair(card->rank, card->suit)) : std::nullopt);
        return told;
    };
    const CardTableEngine& e = *engine_;
    // The open card is passed as a one-item list, holding nullopt when there is none.
    return stateText(cards(e.stock()), cards(e.playerHand()), cards(e.dealerHand()), cards(e.tableau()),
        cards(std::vector { e.openCard() }), e.score(), e.handsPlayed());
}

bool CardTableView::tapTargetAt(QPointF point) const
{
    const Layout l = layout();
    // Buttons count anywhere in their box; a slot counts only while it still holds a card.
    if (l.first.contains(point) || l.second.contains(point))
        return true;
    for (int i = 0; i < int(l.tableau.size()); ++i)
        if (l.tableau[std::size_t(i)].contains(point) && engine_->tableau()[std::size_t(i)])
            return true;
    return false;
}

void CardTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // l is in view coordinates for hit areas, clipping and the ring, while own below stays in
    // column units for painting under toView.
    const Layout l = layout();
    // The table stays one picture per size; the chips and buttons are kept per text and look (their labels
    // hold emoji), so a move's repaint copies pictures.
    table_.paint(painter, size(), config_.tableColor, [&](QPainter& p) {
        const QColor table = argb(config_.tableColor);
        paintCardTable(p, l.table, shiftLightness(table, 0.08, 0.15, 0.65), shiftLightness(table, -0.14, 0.05, 0.45));
    });
    // The transform is combined with the painter's own, so paintColumn draws in the same units
    // arrangedAt used.
    const Layout own = arranged(rect(), scroll_);
    const auto paintOwn = [&] {
        painter.save();
        painter.setTransform(own.toView, true);
        paintColumn(painter, own);
        painter.restore();
    };
    if (l.scrollRange > 0) {
        // A scrolled column stays on the felt, and a bar at its side shows there is more of it.
        painter.setClipRect(columnClip(l));
        paintOwn();
        // The cue's box reaches 2 pixels past the column's right edge, and it is given the same
        // clamped scroll the layout used.
        paintScrollCue(painter, l.column.adjusted(0, 0, 2, 0), std::clamp(scroll_, 0.0, l.scrollRange), l.scrollRange, rtl);
    } else {
        paintOwn();
    }
    // The ring is painted last, over the cards, and only while the view has focus. A card's ring
    // uses an 8-unit corner scaled to the view, and a button's ring uses half its height, so it
    // follows the pill's round ends.
    const QRectF ring = ringBox(l);
    if (!ring.isNull() && hasFocus())
        paintCellCursor(painter, ring, *cursor_ >= 0 ? 8 * l.scale : ring.height() / 2);
}

void CardTableView::paintColumn(QPainter& painter, const Layout& l) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const CardTableEngine& e = *engine_;

    const QStringList chips = chipTexts();
    // The looks run parallel to chipTexts, and the loop stops at the shorter of the texts and the
    // boxes.
    const std::vector<ChipLook> looks = blackjack() ? std::vector<ChipLook> { roundChip, goalChip, dealerChip, youChip }
                                                    : std::vector<ChipLook> { roundChip };
    for (int i = 0; i < chips.size() && i < int(l.chips.size()); ++i)
        drawKeptFamilyPill(painter, l.chips[std::size_t(i)],
            { chips[i], argb(looks[std::size_t(i)].fill), argb(looks[std::size_t(i)].ink) });
    auto paintButton = [&](const QRectF& box, const FamilyButton& button) { drawKeptFamilyButton(painter, box, button, rtl); };
    auto paintCard = [&](const QRectF& box, const PlayingCardItem& card) {
        // Only the face (cardWidth by cardHeight) is given to the painter; the rest of the box's
        // height is the room left for its shadow.
        paintPlayingCard(painter, QRectF(box.topLeft(), QSizeF(cardWidth, cardHeight)), faceOf(card));
    };
    if (blackjack()) {
        for (std::size_t i = 0; i < l.dealer.size(); ++i)
            paintCard(l.dealer[i], e.dealerHand()[i]);
        for (std::size_t i = 0; i < l.player.size(); ++i)
            paintCard(l.player[i], e.playerHand()[i]);
        paintButton(l.first, { l10n::toQString(texts().hudHit()), "add_circle_outline_rounded", argb(config_.accentColor) });
        paintButton(l.second, { l10n::toQString(texts().hudStand()), "pan_tool_alt_rounded", argb(0xFFFACC15), argb(0xFF0F172A) });
        return;
    }
    for (std::size_t i = 0; i < l.tableau.size(); ++i)
        if (e.tableau()[i])
            paintCard(l.tableau[i], *e.tableau()[i]);
    paintButton(l.first, { l10n::toQString(texts().gameDraw()), "style_rounded", argb(config_.accentColor) });
    if (e.openCard())
        paintCard(l.open, *e.openCard());
}

// Undoes the insets that turned cardTableContent into the column, so clipping and hit tests use
// the felt's whole content room.
QRectF CardTableView::columnClip(const Layout& l) { return l.column.adjusted(-4, -6, 4, 4); }

std::map<QString, PartShown<QString>> CardTableView::parts(const Layout& l) const
{
    const CardTableEngine& e = *engine_;
    std::map<QString, PartShown<QString>> out;
    // The column is shown at most at its own size, so a painter's reach about a part's box in the view covers
    // what it draws there.
    const auto add = [&](const QString& name, const QRectF& box, QRect (*reach)(const QRectF&), const QString& look) {
        if (!box.isNull())
            out[name] = { reach(box), look };
    };
    // Cards compare by "rank/suit", so a card that turns or is replaced repaints even when its box
    // is unchanged.
    const auto cardLook = [](const PlayingCardItem& card) { return QStringLiteral("%1/%2").arg(card.rank).arg(card.suit); };
    const QStringList chips = chipTexts();
    for (int i = 0; i < int(l.chips.size()) && i < chips.size(); ++i)
        add(QStringLiteral("chip%1").arg(i), l.chips[std::size_t(i)], keptPartReach, chips[i]);
    for (std::size_t i = 0; i < l.dealer.size(); ++i)
        add(QStringLiteral("dealer%1").arg(i), l.dealer[i], playingCardReach, cardLook(e.dealerHand()[i]));
    for (std::size_t i = 0; i < l.player.size(); ++i)
        add(QStringLiteral("player%1").arg(i), l.player[i], playingCardReach, cardLook(e.playerHand()[i]));
    for (std::size_t i = 0; i < l.tableau.size(); ++i)
        if (e.tableau()[i])
            add(QStringLiteral("slot%1").arg(i), l.tableau[i], playingCardReach, cardLook(*e.tableau()[i]));
    if (e.openCard())
        add(QStringLiteral("open"), l.open, playingCardReach, cardLook(*e.openCard()));
    add(QStringLiteral("first"), l.first, keptPartReach, {});
    add(QStringLiteral("second"), l.second, keptPartReach, {});
    return out;
}

void CardTableView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button counts, and only while the game is being played.
    if (event->button() != Qt::LeftButton || !isPlaying())
        return;
    const QPointF at = event->position();
    const Layout l = layout();
    // A card scrolled under the rim is out of reach there.
    if (!columnClip(l).contains(at))
        return;
    // Buttons are tested before the slots, and a cleared slot's empty box never matches.
    if (l.first.contains(at)) {
        play(firstButton, false);
        return;
    }
    if (l.second.contains(at)) {
        play(secondButton, false);
        return;
    }
    for (int i = 0; i < int(l.tableau.size()); ++i)
        if (engine_->tableau()[std::size_t(i)] && l.tableau[std::size_t(i)].contains(at)) {
            play(i, false);
            return;
        }
}

bool CardTableView::play(int target, bool byKey)
{
    CardTableEngine& e = *engine_;
    const Layout l = layout();
    const std::map<QString, PartShown<QString>> before = parts(l);
    const QRect ringBefore = ringArea(l);
    bool taken = true;
    // secondButton is Stand; a non-negative target is a tableau slot; firstButton is Hit in
    // blackjack and Draw otherwise.
    if (target == secondButton)
        taken = e.stand();
    else if (target >= 0)
        taken = e.tapTableau(target);
    else if (blackjack())
        taken = e.hit();
    else
        e.drawStock(); // whatever it answers: an empty stock ends the game
    if (!taken)
        return false;
    // The cards still there close up over a taken one: the cursor stays where it stood, on the card that
    // moves into its place (or, with none after it, the one before, then Draw).
    if (cursor_ && *cursor_ >= 0 && !e.tableau()[std::size_t(*cursor_)]) {
        std::optional<int> next, previous;
        for (int i = 0; i < int(e.tableau().size()) && !next; ++i)
            if (e.tableau()[std::size_t(i)])
                (i > *cursor_ ? next : previous) = i;
        cursor_ = next ? *next : previous ? *previous : firstButton;
    }
    // Playing adds or removes cards, which changes the column's height and so the design size.
    refreshDesignSize();
    if (byKey)
        revealCursor();
    // The table stays; what changed is where the parts that moved, came, went or turned stood and stand.
    const Layout now = layout();
    // Repaints the old and new rings plus the parts whose reach or look changed between the two
    // layouts.
    QRegion changed = QRegion(ringBefore) + ringArea(now) + changedParts(before, parts(now));
    // While either layout scrolls, a change in height moves the clamped scroll and shifts
    // everything, so the whole column area is repainted.
    if (l.scrollRange > 0 || now.scrollRange > 0)
        changed += columnClip(l).toAlignedRect();
    reportMove(e.score(), e.won(), e.lost(), changed);
    return true;
}

std::vector<int> CardTableView::cursorTargets() const
{
    std::vector<int> targets;
    for (int i = 0; i < int(engine_->tableau().size()); ++i)
        if (engine_->tableau()[std::size_t(i)])
            targets.push_back(i);
    // The slots come in ascending index order, which is their order on screen, so arrow keys walk
    // the boxes as laid out; Stand is offered only in blackjack.
    targets.push_back(firstButton);
    if (blackjack())
        targets.push_back(secondButton);
    return targets;
}

QRectF CardTableView::targetBox(const Layout& l, int target) const
{
    if (target == firstButton)
        return l.first;
    if (target == secondButton)
        return l.second;
    // A slot index past the tableau or a cleared slot has no box, so ringBox draws no ring for it.
    if (target >= int(l.tableau.size()) || l.tableau[std::size_t(target)].isNull())
        return {};
    // The card's face, without the room its shadow takes below it.
    const QRectF box = l.tableau[std::size_t(target)];
    // The shadow is in column units, so it is scaled: at 0.8 the bottom 3.2 pixels are trimmed.
    return box.adjusted(0, 0, 0, -cardShadow * l.scale);
}

QRectF CardTableView::ringBox(const Layout& l) const
{
    // No ring without a cursor or while the cursor is on a slot with no card; a Stand cursor in
    // rank-match gets the empty second box and also shows none.
    if (!cursor_ || (*cursor_ >= 0 && (*cursor_ >= int(engine_->tableau().size()) || !engine_->tableau()[std::size_t(*cursor_)])))
        return {};
    return targetBox(l, *cursor_);
}

QRectF CardTableView::cursorBox() const { return ringBox(layout()); }

QRect CardTableView::ringArea(const Layout& l) const
{
    const QRectF ring = ringBox(l);
    // The pixels the ring's painting reaches, so a repaint of this area fully erases or draws it.
    return ring.isNull() ? QRect() : cellCursorReach(ring);
}

bool CardTableView::revealCursor()
{
    const Layout l = layout();
    const QRectF box = ringBox(l);
    // Works only when the column scrolls and a ring exists; the caller repaints the ring itself
    // when false comes back.
    if (l.scrollRange <= 0 || box.isNull())
        return false;
    constexpr double margin = 8;
    const double was = std::clamp(scroll_, 0.0, l.scrollRange);
    double scroll = was;
    // Scroll is in view pixels with an 8-pixel margin: a box ending at 510 under a room ending at
    // 500 scrolls down by 18.
    if (box.bottom() + margin > l.column.bottom())
        scroll += box.bottom() + margin - l.column.bottom();
    else if (box.top() - margin < l.column.top())
        scroll -= l.column.top() - (box.top() - margin);
    scroll = std::clamp(scroll, 0.0, l.scrollRange);
    // An unchanged scroll means the box was already in sight or the scroll was already at its end.
    if (scroll == was)
        return false;
    scroll_ = scroll;
    // Scrolling moves the whole column, so the whole view is repainted.
    update();
    return true;
}

void CardTableView::keyPressEvent(QKeyEvent* event)
{
    const Layout l = layout();
    const std::vector<int> targets = cursorTargets();
    std::vector<QRectF> boxes;
    // boxes runs parallel to targets, so an index into one names the same target in the other.
    for (const int target : targets)
        boxes.push_back(targetBox(l, target));
    const auto at = cursor_ ? std::find(targets.begin(), targets.end(), *cursor_) : targets.end();
    // current is nullopt when there is no cursor or its slot has since been cleared.
    const std::optional<int> current = at == targets.end() ? std::nullopt : std::optional<int>(int(at - targets.begin()));
    const auto show = [&](int target) {
        const QRect before = ringArea(l);
        cursor_ = target;
        if (!revealCursor())
            update(QRegion(before) + ringArea(l));
    };
    std::optional<int> next = current;
    switch (boxKeyAction(next, boxes, event->key(), event->isAutoRepeat())) {
    case CellKeyAction::moved:
        show(targets[std::size_t(*next)]);
        return;
    case CellKeyAction::open:
        // The first press brings the cursor without playing, as an arrow does.
        if (current)
            play(*cursor_, true);
        else
            show(targets.front());
        return;
    case CellKeyAction::flag:
    // Keys the box navigation does not use go on to FamilyView.
    case CellKeyAction::none:
        break;
    }
    FamilyView::keyPressEvent(event);
}

void CardTableView::wheelEvent(QWheelEvent* event)
{
    const double range = layout().scrollRange;
    if (range <= 0)
        return;
    // Each 120-unit wheel step moves 48 pixels, and turning the wheel away from the user scrolls
    // up. The old scroll is clamped first, so a value left beyond a range that shrank does not
    // swallow the turn.
    scroll_ = std::clamp(std::clamp(scroll_, 0.0, range) - event->angleDelta().y() / 120.0 * 48, 0.0, range);
    update();
}

} // namespace tavlorin::families
