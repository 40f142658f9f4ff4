// The table view of the climbing card games and the card row of the card games.
#include "games/common/ui/climbing_card_view.h"

#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tavlorin {
namespace {

    // The pill colours: pass is white, hint is amber, and play is green when the selection plays
    // or orange when it would be refused.
    constexpr QRgb white = 0xFFFFFFFF, amber = 0xFFFACC15, green = 0xFF22C55E, orange = 0xFFF97316;

    // A compact pill in the given colour that calls onTap when tapped. It has no parent until a
    // layout adds it.
    CartoonPillButton* pill(const QString& label, QRgb color, std::function<void()> onTap)
    {
        CartoonPillButton::Options options;
        options.color = QColor::fromRgba(color);
        options.compact = true;
        return new CartoonPillButton(label, std::move(onTap), options);
    }

    // A line of text on the felt: white, heavy, in a translucent dark pill so it reads on every felt colour.
    class FeltLabel : public QLabel {
    public:
        explicit FeltLabel(const QString& text)
        {
            setAlignment(Qt::AlignCenter);
            setWordWrap(false);
            setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,90); border-radius: 14px; padding: 6px 14px;"));
            setLine(text);
        }
        void setLine(const QString& text)
        {
            // An unchanged line returns at once, so the refresh after every tap does not pick its
            // font or measure its text again.
            if (text == this->text())
                return;
            // The font is chosen for this very text by withTextSuits before the text is set, so a
            // line with suit symbols gets a fitting font in the same step.
            setFont(withTextSuits(cartoonFont(14, QFont::Black), text));
            setText(text);
        }
    };

} // namespace

QWidget* makeFeltLabel(const QString& text) { return new FeltLabel(text); }

// A joker shows only its rank text; any other card shows its rank followed by its suit symbol. The
// cards are joined by single spaces, and an empty list gives an empty string.
QString formatCardList(const std::vector<DdzCard>& cards, bool chinese)
{
    QStringList parts;
    for (const DdzCard& card : cards)
        parts << (card.isJoker() ? cardRankText(card, chinese) : cardRankText(card, chinese) + QString::fromStdString(card.suitSymbol()));
    return parts.join(QLatin1Char(' '));
}

// ---- card row ----------------------------------------------------------------------------------------

CardRowWidget::CardRowWidget(QSizeF cardSize, double gap, bool chinese, QWidget* parent)
    : QWidget(parent), cardSize_(cardSize), gap_(gap), chinese_(chinese)
{
    // The height is fixed, but it depends on the width: the layout asks heightForWidth, so a hand
    // that wraps onto more lines gets the height it needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Mouse tracking sends move events with no button pressed, so the pointer shape follows the
    // cards as the mouse passes over them.
    setMouseTracking(true);
}

namespace {
    // What each card of a row shows: the card, and whether it takes taps and stands out.
    std::vector<std::tuple<decltype(DdzCard::id), bool, bool>> looksOf(const std::vector<CardRowWidget::Entry>& entries)
    {
        // changedParts compares these tuples index by index, so a card repaints when its id, its
        // enabled flag or its highlight changes.
        std::vector<std::tuple<decltype(DdzCard::id), bool, bool>> looks;
        for (const CardRowWidget::Entry& entry : entries)
            looks.emplace_back(entry.card.id, entry.enabled, entry.highlighted);
        return looks;
    }
}

void CardRowWidget::setEntries(std::vector<Entry> entries)
{
    // As many cards as before stand where they stood: only the ones that changed repaint.
    if (entries.size() == entries_.size()) {
        // The changed region is worked out before entries_ is replaced. This is sound because
        // cardRect depends only on the count and the width, and both are the same before and
        // after.
        const QRegion changed = changedParts(looksOf(entries_), looksOf(entries),
            [this](std::size_t i) { return playingCardReach(cardRect(int(i))); });
        entries_ = std::move(entries);
        update(changed);
        return;
    }
    // A different count can change the number of lines and where every card stands, so the layout
    // is asked for a new height and the whole row repaints.
    entries_ = std::move(entries);
    updateGeometry();
    update();
}

void CardRowWidget::setOnTap(std::function<void(int)> onTap) { onTap_ = std::move(onTap); }

// Only the card that loses the cursor and the card that gains it repaint. An index of -1, or one
// past the end, adds nothing to the region.
void CardRowWidget::setCursorIndex(int index)
{
    if (index == cursorIndex_)
        return;
    QRegion changed;
    for (const int at : { cursorIndex_, index })
        if (at >= 0 && at < count())
            changed += playingCardReach(cardRect(at));
    cursorIndex_ = index;
    update(changed);
}

int CardRowWidget::lineCount(double width) const
{
    // Example: a 300 wide row of 50 wide cards with a gap of 6 fits floor(306/56) = 5 cards per
    // line. At least one card fits even when the row is narrower than a card, and an empty row
    // counts as one card, so there is always at least one line.
    const int fits = std::max(1, int(std::floor((width + gap_) / (cardSize_.width() + gap_))));
    const int count = std::max<int>(1, int(entries_.size()));
    // Rounded-up division: 12 cards at 5 per line need 3 lines.
    return (count + fits - 1) / fits;
}

int CardRowWidget::heightForWidth(int width) const
{
    const int lines = lineCount(width);
    // The lines' heights plus the gaps between them plus 4 pixels. Example: 3 lines of 70-high
    // cards with a gap of 6 give 210 + 12 + 4 = 226.
    return int(std::ceil(lines * cardSize_.height() + (lines - 1) * gap_ + 4));
}

QSize CardRowWidget::sizeHint() const
{
    const int count = std::max<int>(1, int(entries_.size()));
    // The width that would hold every card on one line, so the row asks to be as wide as a single
    // line.
    const int width = int(std::ceil(count * cardSize_.width() + (count - 1) * gap_));
    return QSize(width, heightForWidth(width));
}

// The row can shrink down to one card.
QSize CardRowWidget::minimumSizeHint() const { return QSize(int(std::ceil(cardSize_.width())), int(std::ceil(cardSize_.height()))); }

QRectF CardRowWidget::cardRect(int index) const
{
    // As many lines as the width needs, filled evenly (the first ones hold a card more), so a wrapped
    // hand never leaves one card alone below.
    const int count = int(entries_.size()), lines = lineCount(width());
    const int base = count / lines, longer = count % lines;
    const int inLongLines = longer * (base + 1);
    // base is 0 only when the row is empty, which lineCount counts as one card. max(1, base) keeps
    // the division defined in that case.
    const int line = index < inLongLines ? index / (base + 1) : longer + (index - inLongLines) / std::max(1, base);
    const int column = index < inLongLines ? index % (base + 1) : (index - inLongLines) % std::max(1, base);
    const int inLine = line < longer ? base + 1 : base;
    const double lineWidth = inLine * cardSize_.width() + (inLine - 1) * gap_;
    // Each line is centred on its own. left goes negative when the widget is narrower than one
    // card.
    const double left = (width() - lineWidth) / 2 + column * (cardSize_.width() + gap_);
    // Lines are stacked from the top, one card height plus one gap apart.
    return { QPointF(left, line * (cardSize_.height() + gap_)), cardSize_ };
}

// Returns the first card whose box holds the point, or -1 when the point falls in a gap or outside
// every card.
int CardRowWidget::indexAt(const QPointF& point) const
{
    for (int i = 0; i < int(entries_.size()); ++i)
        if (cardRect(i).contains(point))
            return i;
    return -1;
}

void CardRowWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(entries_.size()); ++i) {
        // Cards outside the damaged region are skipped. The reach tested here is the same one that
        // setEntries and setCursorIndex pass to update().
        if (!event->region().intersects(playingCardReach(cardRect(i))))
            continue;
        PlayingCardFace face = cardFace(entries_[i].card, chinese_);
        face.compact = true;
        face.selected = entries_[i].highlighted;
        // The card under the keyboard cursor is drawn both previewed and as the cursor.
        face.previewed = face.cursor = i == cursorIndex_;
        // The opacity is set for every card because it stays on the painter: a disabled card at
        // 45% would otherwise dim every card drawn after it.
        p.setOpacity(entries_[i].enabled ? 1.0 : 0.45);
        paintPlayingCard(p, cardRect(i), face);
    }
}

void CardRowWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(isLive(indexAt(event->position())) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The index is checked for -1 before entries_ is read, and a row with no tap handler has no live
// card at all.
bool CardRowWidget::isLive(int index) const { return onTap_ && index >= 0 && entries_[std::size_t(index)].enabled; }

// The press must be taken: inside the stage a release reaches only the widget that accepted its press.
void CardRowWidget::mousePressEvent(QMouseEvent* event)
{
    if (isLive(indexAt(event->position())))
        event->accept();
    else
        event->ignore();
}

void CardRowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position());
    // The card is taken from where the release lands, not where the press was, and the handler
    // receives the card's id rather than its index.
    if (isLive(index))
        onTap_(entries_[std::size_t(index)].card.id);
}

// ---- the table view ----------------------------------------------------------------------------------

ClimbingCardView::ClimbingCardView(const GameBuildContext& context, GameSessionController& session, QRgb felt, QRgb feltEdge)
    : GuardedResetGameView(context, session)
    , chinese_(context.localeCode.startsWith(QLatin1String("zh")))
    , felt_(QColor::fromRgba(felt))
    , feltEdge_(QColor::fromRgba(feltEdge))
    , texts_(&viewTexts(context))
{
    // Strong focus lets the arrow, space and shortcut keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    feedbackTimer_.setSingleShot(true);
    // The single-shot timer drops the message and the hint marks once, when the feedback time runs
    // out, and then refreshes the view.
    connect(&feedbackTimer_, &QTimer::timeout, this, [this] {
        feedback_.reset();
        hintMarks_.clear();
        refresh();
    });
}

ClimbingCardView::~ClimbingCardView() = default;

QString ClimbingCardView::zhEn(const char* zh, const char* en) const { return QString::fromUtf8(chinese_ ? zh : en); }

QString ClimbingCardView::composeRefusal(const RefusalTexts& texts, const std::vector<DdzCard>& selected,
    const std::optional<std::vector<DdzCard>>& hint) const
{
    // The reason is picked in order: nothing selected gives empty, a selection that is no valid
    // combination gives invalid, and a valid one that may not be played gives weak. Each text pair
    // holds the Chinese text first and the English text second.
    const auto& reason = selected.empty() ? texts.empty : !evaluateCombo(selected).isValid() ? texts.invalid : texts.weak;
    // With a hint, the suggested cards follow on a new line. Without one, the noHint text is shown
    // instead.
    const QString advice = hint ? zhEn("\n💡 推荐路数：", "\n💡 Try: ") + formatCardList(*hint, chinese_) : zhEn(texts.noHint[0], texts.noHint[1]);
    return QStringLiteral("❌ ") + zhEn(reason[0], reason[1]) + advice;
}

PlayerSeat ClimbingCardView::computerSeat(const QString& suffix, int cardsLeft, bool active, int faceSeed) const
{
    PlayerSeat seat;
    seat.name = l10n::toQString(texts_->hudAi()) + suffix;
    seat.roleLabel = QStringLiteral("AI");
    seat.cardsLeft = cardsLeft;
    seat.isActive = active;
    seat.faceSeed = faceSeed;
    return seat;
}

void ClimbingCardView::buildTable()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(8);

    topRow_ = new QHBoxLayout;
    topRow_->setSpacing(6);
    // The seats given here at build time fix how many avatars exist. arrange and refresh later
    // index avatars_ assuming the same count.
    const std::vector<PlayerSeat> seats = topSeats();
    topMiddleHolder_ = new QWidget;
    auto* middleLayout = new QHBoxLayout(topMiddleHolder_);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        auto* avatar = new CartoonPlayerAvatar(seats[i]);
        avatars_.push_back(avatar);
        // The top seats fill avatars_ first, in order, and the player's avatar, if any, is
        // appended last. refresh relies on this order.
        topRow_->addWidget(avatar, 0, Qt::AlignTop);
        // Two seats stand at the ends with what lies between them in the middle; more sit side by side.
        if (seats.size() == 2 && i == 0) {
            topRow_->addStretch(1);
            topRow_->addLayout(topSlot_ = new QHBoxLayout);
            topRow_->addStretch(1);
        }
    }
    // A stretch at each end centres the seats as a group.
    if (seats.size() != 2) {
        topRow_->insertStretch(0, 1);
        topRow_->addStretch(1);
    }
    column->addLayout(topRow_);
    middleRow_ = new QHBoxLayout;
    middleRow_->setAlignment(Qt::AlignCenter);
    column->addLayout(middleRow_);

    // The centre's and the buttons' widgets stay for the whole deal and are shown, hidden or told their new
    // text: making them again would lay out and measure their text at every tap.
    auto* centre = new QWidget;
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(8);
    centreLayout->setAlignment(Qt::AlignCenter);
    centreHolder_ = new QWidget;
    auto* ownCentreLayout = new QVBoxLayout(centreHolder_);
    ownCentreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(centreHolder_, 0, Qt::AlignCenter);
    // The table cards, the instruction and the banner are made once, empty and hidden; refresh
    // only fills and shows them.
    tableStack_ = new PlayedCards3DStack({}, chinese_);
    instructionLabel_ = new FeltLabel({});
    banner_ = new CardRuleHintBanner({}, true);
    for (QWidget* part : std::initializer_list<QWidget*> { tableStack_, instructionLabel_, banner_ }) {
        part->hide();
        centreLayout->addWidget(part, 0, Qt::AlignCenter);
    }
    column->addWidget(centre, 1);

    buttonHolder_ = new QWidget;
    auto* buttonLayout = new QHBoxLayout(buttonHolder_);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(10);
    buttonLayout->setAlignment(Qt::AlignCenter);
    passButton_ = pill(l10n::toQString(texts_->hudPassTurn()), white, [this] { passTurn(); });
    hintButton_ = pill(QStringLiteral("💡 ") + l10n::toQString(texts_->gameHint()), amber, [this] { askHint(); });
    // The play button is green when the selection plays and orange when it would be refused.
    const QString play = QStringLiteral("▶ ") + l10n::toQString(texts_->hudPlayCards());
    // playButtons_[0] is the orange refusal look and playButtons_[1] the green one. refresh shows
    // exactly one of them, indexed by selectionPlays.
    playButtons_[0] = pill(play, orange, [this] { attemptPlay(); });
    playButtons_[1] = pill(play, green, [this] { attemptPlay(); });
    for (CartoonPillButton* button : { passButton_, hintButton_, playButtons_[0], playButtons_[1] }) {
        button->hide();
        buttonLayout->addWidget(button, 0, Qt::AlignCenter);
    }
    buttonHolder_->hide();
    column->addWidget(buttonHolder_);

    seatRow_ = new QHBoxLayout;
    column->addLayout(seatRow_);
    bottomRow_ = new QHBoxLayout;
    bottomRow_->setSpacing(6);
    // The player's avatar exists only when playerSeat gives a seat, and it is always the last
    // entry of avatars_.
    if (const auto seat = playerSeat()) {
        playerAvatar_ = new CartoonPlayerAvatar(*seat);
        avatars_.push_back(playerAvatar_);
    }
    handSlot_ = new QWidget;
    handSlot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The filter follows the slot's resizes and moves so the hand can be placed over it again.
    handSlot_->installEventFilter(this);
    bottomRow_->addWidget(handSlot_, 1, Qt::AlignBottom);
    column->addLayout(bottomRow_);

    // The hand is a child of the table and sits in no layout: placeHand alone sets its geometry.
    table_ = new CardTable3D(content, felt_, feltEdge_);
    // The hand lies over its slot and may reach past the felt onto the wood when the table is narrow.
    hand_ = new OverlappingCardHand(table_);
    hand_->setUseChineseLabels(chinese_);
    hand_->setOnSelectionChanged([this](std::set<int> ids) {
        // Selection changes coming from the hand are dropped unless the game is in play.
        if (isPlaying())
            setSelection(std::move(ids));
    });
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(table_);
    // arrangedWide_ is still empty here, so this first call always places the movable widgets.
    arrange(width());
    refresh();
}

void ClimbingCardView::arrange(int viewWidth)
{
    // Views at least 760 wide use the wide arrangement. A resize that stays on the same side
    // returns at once, so widgets are not moved on every resize event.
    const bool wide = viewWidth >= 760;
    if (arrangedWide_ && *arrangedWide_ == wide)
        return;
    arrangedWide_ = wide;
    // Wide: what lies between the top seats stays between them and the player's seat stands left of the hand;
    // narrow: each gets a row of its own.
    if (topSlot_)
        topSlot_->removeWidget(topMiddleHolder_);
    middleRow_->removeWidget(topMiddleHolder_);
    if (wide && topSlot_)
        topSlot_->addWidget(topMiddleHolder_, 0, Qt::AlignTop);
    else
        middleRow_->addWidget(topMiddleHolder_, 0, Qt::AlignCenter);
    // Three seats side by side need more than the narrowest table: the last one steps down a row.
    if (topSeats().size() == 3) {
        // Index 2 is the third top seat, because the top seats come first in avatars_.
        CartoonPlayerAvatar* last = avatars_[2];
        topRow_->removeWidget(last);
        middleRow_->removeWidget(last);
        if (wide)
            topRow_->insertWidget(topRow_->count() - 1, last, 0, Qt::AlignTop);
        else
            middleRow_->addWidget(last, 0, Qt::AlignCenter);
    }
    if (playerAvatar_) {
        seatRow_->removeWidget(playerAvatar_);
        bottomRow_->removeWidget(playerAvatar_);
        if (wide)
            bottomRow_->insertWidget(0, playerAvatar_, 0, Qt::AlignBottom);
        else
            seatRow_->addWidget(playerAvatar_, 0, Qt::AlignLeft);
    }
}

void ClimbingCardView::resizeEvent(QResizeEvent* event)
{
    arrange(width());
    GuardedResetGameView::resizeEvent(event);
    // fitHeight runs after the base class has handled the resize.
    fitHeight();
}

bool ClimbingCardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == handSlot_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeHand();
    return GuardedResetGameView::eventFilter(watched, event);
}

void ClimbingCardView::placeHand()
{
    if (!hand_ || !table_)
        return;
    // The slot's box in the table's coordinates, where the hand is placed.
    const QRect slot(handSlot_->mapTo(table_, QPoint(0, 0)), handSlot_->size());
    const int count = int(playerHand().size());
    // 18 pixels for each card after the first, plus 54 for the last. Example: 10 cards need 216
    // pixels. With 0 or 1 cards, the slot's width is used.
    const int needed = count > 1 ? int(std::ceil((count - 1) * 18.0 + 54)) : slot.width();
    const int width = std::min(table_->width(), std::max(slot.width(), needed));
    // The hand is at least as wide as the slot, at most as wide as the table, centred on the slot
    // and then moved back inside the table. Its bottom lines up with the slot's bottom.
    const int left = std::clamp(slot.center().x() - width / 2, 0, std::max(0, table_->width() - width));
    const int height = hand_->heightForWidth(width);
    hand_->setGeometry(left, slot.bottom() + 1 - height, width, height);
    hand_->raise();
}

void ClimbingCardView::rebuild(QWidget* holder, QBoxLayout* layout, const std::vector<QWidget*>& widgets)
{
    // The old widgets may be the very button whose tap is being handled: they go later, not now.
    for (QWidget* old : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    for (QWidget* widget : widgets) {
        layout->addWidget(widget, 0, Qt::AlignCenter);
        widget->show();
    }
}

namespace {
    bool sameSeat(const PlayerSeat& a, const PlayerSeat& b)
    {
        // Every field the seat shows is compared, so any change reaches the avatar.
        return a.name == b.name && a.roleLabel == b.roleLabel && a.cardsLeft == b.cardsLeft && a.isLandlord == b.isLandlord
            && a.isActive == b.isActive && a.faceSeed == b.faceSeed && a.isHuman == b.isHuman;
    }

    QString cardIds(const std::vector<DdzCard>& cards)
    {
        QString ids;
        for (const DdzCard& card : cards)
            ids += QString::number(card.id) + QLatin1Char(',');
        return ids;
    }
}

void ClimbingCardView::showSeat(std::size_t index, const PlayerSeat& seat)
{
    // A seat told again what it shows already would repaint its face for nothing.
    if (index < shownSeats_.size() && sameSeat(shownSeats_[index], seat))
        return;
    // The list grows to hold the index; it never shrinks.
    shownSeats_.resize(std::max(shownSeats_.size(), index + 1));
    shownSeats_[index] = seat;
    avatars_[index]->setSeat(seat);
}

void ClimbingCardView::refresh()
{
    // hand_ is null until buildTable has run, so an earlier refresh, such as one from the feedback
    // timer, does nothing.
    if (!hand_)
        return;
    // Each part is made again only when what it shows changed, and repaints itself then: a tap that only
    // selects a card repaints the hand, not the seats, the table and the buttons around it.
    const std::vector<PlayerSeat> seats = topSeats();
    for (std::size_t i = 0; i < seats.size(); ++i)
        showSeat(i, seats[i]);
    if (const auto seat = playerSeat())
        showSeat(avatars_.size() - 1, *seat);
    // A new ownPartsKey rebuilds the top middle and the centre. When makeTopMiddle gives nullptr,
    // the middle that was shown before stays.
    if (const QString own = ownPartsKey(); own != shownOwnKey_) {
        shownOwnKey_ = own;
        if (QWidget* middle = makeTopMiddle())
            rebuild(topMiddleHolder_, static_cast<QBoxLayout*>(topMiddleHolder_->layout()), { middle });
        QWidget* centre = makeCentre();
        // When the game gives a centre of its own, the table cards, the instruction and the
        // feedback banner all stay hidden.
        ownCentre_ = centre != nullptr;
        rebuild(centreHolder_, static_cast<QBoxLayout*>(centreHolder_->layout()), centre ? std::vector<QWidget*> { centre } : std::vector<QWidget*> {});
        centreHolder_->setVisible(ownCentre_);
    }
    const auto cards = ownCentre_ ? std::nullopt : tableCards();
    if (cards) {
        const QString caption = tableCaption();
        // The cards' ids together with the caption form the key, so the stack is told again only
        // when one of them changed.
        if (const QString key = cardIds(*cards) + caption; key != shownTableKey_) {
            shownTableKey_ = key;
            tableStack_->setCards(*cards, caption);
        }
    } else if (!ownCentre_) {
        static_cast<FeltLabel*>(instructionLabel_)->setLine(instruction());
    }
    tableStack_->setVisible(cards.has_value());
    instructionLabel_->setVisible(!ownCentre_ && !cards);
    const bool feedbackShown = feedback_ && !ownCentre_;
    // The banner is told its message only when it was hidden, or when the text or the error flag
    // differs from what it shows.
    if (feedbackShown && (banner_->isHidden() || *feedback_ != shownFeedback_ || feedbackIsError_ != shownFeedbackIsError_)) {
        shownFeedback_ = *feedback_;
        shownFeedbackIsError_ = feedbackIsError_;
        banner_->setMessage(*feedback_, feedbackIsError_);
    }
    banner_->setVisible(feedbackShown);

    // buttons_ is rebuilt in the order pass, hint, play, and buttons() hands out this list.
    buttons_.clear();
    if (buttonsShown()) {
        if (passShown())
            buttons_.push_back(passButton_);
        buttons_.push_back(hintButton_);
        buttons_.push_back(playButtons_[selectionPlays(selectedCards()) ? 1 : 0]);
    }
    for (CartoonPillButton* button : { passButton_, hintButton_, playButtons_[0], playButtons_[1] })
        button->setVisible(std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end());
    buttonHolder_->setVisible(!buttons_.empty());
    // A part told a new text or shown again is laid out now, as a newly shown widget would be, so the
    // next paint finds everything in place.
    for (QWidget* part : { banner_->parentWidget(), buttonHolder_ })
        for (QWidget* holder = part; holder; holder = holder->parentWidget()) {
            if (holder->layout())
                holder->layout()->activate();
            if (holder == this)
                break;
        }

    const std::vector<DdzCard> hand = playerHand();
    const QString handKey = cardIds(hand);
    if (handKey != shownHandKey_) {
        shownHandKey_ = handKey;
        hand_->setCards(hand);
        // The height is measured for a width of at least 420, so a narrow slot does not make the
        // hand's slot taller.
        handSlot_->setFixedHeight(hand_->heightForWidth(std::max(handSlot_->width(), 420)));
        placeHand();
    }
    hand_->setSelectedIds(selection_);
    hand_->setHintIds(hintMarks_);
    // After the hand has shrunk, the cursor moves to the last card, or to -1 when the hand is
    // empty.
    if (hand_->cursorIndex() >= int(hand.size()))
        hand_->setCursorIndex(hand.empty() ? -1 : int(hand.size()) - 1);
    fitHeight();
}

void ClimbingCardView::fitHeight()
{
    // The table takes any width, but the bottom cards, the last play and a message over a long hand may need
    // more height than a short game area gives: the stage then shows the table scaled down to that height
    // rather than cut through the hand (a design as wide as any stage is never scaled up).
    setViewDesignSize(this, QSizeF(QWIDGETSIZE_MAX, minimumSizeHint().height()), true);
}

std::vector<CartoonPillButton*> ClimbingCardView::buttons() const { return buttons_; }

std::vector<DdzCard> ClimbingCardView::selectedCards() const
{
    std::vector<DdzCard> picked;
    // The cards come in hand order, not in the order they were selected, and selected ids that are
    // not in the hand are ignored.
    for (const DdzCard& card : playerHand())
        if (selection_.count(card.id))
            picked.push_back(card);
    return picked;
}

std::vector<QPointF> ClimbingCardView::playTargets() const
{
    std::vector<QPointF> targets;
    const int count = int(playerHand().size());
    for (int i = 0; i < count; ++i) {
        const QRectF card = hand_->cardRect(i);
        // The target is the middle of the part of each card left uncovered by the next card. The
        // last card is shown whole, so its target is its own centre.
        const double shownRight = i + 1 < count ? std::min(card.right(), hand_->cardRect(i + 1).left()) : card.right();
        targets.push_back(hand_->mapTo(this, QPointF((card.left() + shownRight) / 2, card.center().y())));
    }
    return targets;
}

std::string ClimbingCardView::playState() const
{
    std::vector<int> hand;
    for (const DdzCard& card : playerHand())
        hand.push_back(card.id);
    std::vector<int> table;
    // With no cards on the table, the state lists an empty table.
    for (const DdzCard& card : tableCards().value_or(std::vector<DdzCard> {}))
        table.push_back(card.id);
    return stateText(hand, selection_, table);
}

void ClimbingCardView::setSelection(std::set<int> ids)
{
    selection_ = std::move(ids);
    refresh();
}

void ClimbingCardView::clearMarks()
{
    selection_.clear();
    hintMarks_.clear();
    feedback_.reset();
    feedbackTimer_.stop();
}

void ClimbingCardView::showFeedback(const QString& message, bool isError)
{
    feedbackTimer_.stop();
    feedback_ = message;
    feedbackIsError_ = isError;
    if (feedbackMs() > 0)
        feedbackTimer_.start(feedbackMs());
    refresh();
}

void ClimbingCardView::attemptPlay()
{
    const std::vector<DdzCard> selected = selectedCards();
    // Outside play, a paused game or a silently refused selection does nothing, and anything else
    // falls through to the refusal. In play, a failed commit keeps the selection and shows
    // nothing.
    if (!isPlaying()) {
        if (session().status() == GameSessionStatus::paused || refusedSilentlyAfterEnd(selected))
            return;
    } else if (selectionPlays(selected)) {
        if (commitPlay(selection_)) {
            clearMarks();
            syncEnd();
        }
        return;
    }
    const auto found = hint();
    hintMarks_.clear();
    // The hinted cards are marked on the hand next to the refusal that names them.
    if (found)
        for (const DdzCard& card : *found)
            hintMarks_.insert(card.id);
    showFeedback(refusal(selected, found));
}

void ClimbingCardView::askHint()
{
    if (!isPlaying())
        return;
    const auto found = hint();
    const auto message = hintMessage(found);
    // With no message, nothing changes at all.
    if (!message)
        return;
    // A found hint replaces the selection, and the same cards become the hint marks.
    if (found) {
        selection_.clear();
        for (const DdzCard& card : *found)
            selection_.insert(card.id);
        hintMarks_ = selection_;
    }
    showFeedback(*message, false);
}

void ClimbingCardView::passTurn()
{
    if (!isPlaying())
        return;
    // The marks go before the pass is committed, so a stale hint or message does not outlast the
    // turn.
    clearMarks();
    commitPass();
    syncEnd();
}

void ClimbingCardView::syncEnd()
{
    refresh();
    const auto end = outcome();
    // With no outcome yet, the move is reported as one after which the game continues.
    reportMove(score(), end.value_or(MoveOutcome::continues));
}

void ClimbingCardView::keyPressEvent(QKeyEvent* event)
{
    const int count = int(playerHand().size());
    int cursor = hand_ ? hand_->cursorIndex() : -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (count > 0) {
            const int step = event->key() == Qt::Key_Right ? 1 : -1;
            // With no cursor yet, right starts at the first card and left at the last. After that
            // the cursor stops at either end instead of wrapping.
            cursor = cursor < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(cursor + step, 0, count - 1);
            hand_->setCursorIndex(cursor);
        }
        return;
    case Qt::Key_Space:
        if (cursor >= 0 && cursor < count && isPlaying()) {
            const int id = playerHand()[std::size_t(cursor)].id;
            std::set<int> next = selection_;
            // erase returns 0 when the card was not selected, so the key toggles it.
            if (!next.erase(id))
                next.insert(id);
            setSelection(std::move(next));
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys act only while the buttons are shown, and P also needs the pass button.
        if (buttonsShown())
            attemptPlay();
        return;
    case Qt::Key_H:
        if (buttonsShown())
            askHint();
        return;
    case Qt::Key_P:
        if (buttonsShown() && passShown())
            passTurn();
        return;
    default:
        // Any other key goes to the base view.
        GuardedResetGameView::keyPressEvent(event);
    }
}

} // namespace tavlorin
