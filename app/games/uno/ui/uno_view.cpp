// The Uno view and its catalogue entry.
#include "games/uno/ui/uno_view.h"

#include "games/common/ui/card_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>

#include <algorithm>
#include <set>

namespace tavlorin {

namespace {
    // Pixel sizes of the table; colorSide is the side of each colour swatch.
    constexpr double counterHeight = 34, gap = 12, frameMargin = 10, colorSide = 42;
    // One colour for each UnoColor value, indexed by it, with the fifth used for wild cards.
    constexpr QRgb colorValues[5] = { 0xFFDC2626, 0xFF2563EB, 0xFF16A34A, 0xFFD97706, 0xFF1E293B };

    QColor unoColor(UnoColor color) { return QColor::fromRgba(colorValues[int(color)]); }

    // Disabled cards are drawn at 45% opacity on a shallower block. The face is the rect minus the
    // block's depth. The label is painted twice: first a dark copy offset by (1, 1.5) as a shadow,
    // then in white on top.
    void paintUnoCard(QPainter& painter, const QRectF& rect, const UnoCard& card, bool enabled)
    {
        painter.save();
        if (!enabled)
            painter.setOpacity(0.45);
        const BlockStyle block { unoColor(card.color), 13, enabled ? 4.0 : 2.0, 2.2 };
        const QRectF face = rect.adjusted(0, 0, 0, -block.depth);
        paintCartoonBlock(painter, face, block);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Qt::white, 0.85), 1.6));
        painter.drawPath(roundedRectPath(face.adjusted(5, 5, -5, -5), 9));
        const QString label = QString::fromStdString(card.label());
        paintFittedText(painter, face.translated(1, 1.5), label, 21, QFont::Black, withOpacity(QColor::fromRgba(ink::dark), 0.6), 6);
        paintFittedText(painter, face, label, 21, QFont::Black, Qt::white, 6);
        painter.restore();
    }
}

UnoView::UnoView(const GameBuildContext& context, GameSessionController& session)
    : PaintedCardView(context, session, 0xFF0D9488, 0xFF134E4A)
    , you_(l10n::toQString(viewTexts(context).hudYou()))
    , ai_(l10n::toQString(viewTexts(context).hudAi()))
    , draw_(l10n::toQString(viewTexts(context).gameDraw()))
    , engine_(std::make_unique<UnoEngine>(engineLevelSeed(session)))
{
    // start() comes last, once the engine exists.
    start();
}

UnoView::~UnoView() = default;

// The score only grows when the player plays a card, so a game where the player has only drawn
// still counts as untouched.
bool UnoView::isTouched() const { return engine_->score() > 0; }

void UnoView::resetGame()
{
    engine_->reset();
    update();
}

// Places the counters at the top and the hand at the bottom. The draw button and the top card go
// between them, with the colour swatches below while a colour is to be chosen. Each tappable box
// is added to targets.
void UnoView::layoutScene(CardTapTargets& targets)
{
    const QRectF area = content();
    const UnoEngine& e = *engine_;
    const QString counters[2] = { QStringLiteral("🤖 %1: %2").arg(ai_).arg(e.aiHand().size()),
        QStringLiteral("🃏 %1: %2").arg(you_).arg(e.playerHand().size()) };
    counters_ = place(wrapCentred({ tablePillWidth(counters[0]), tablePillWidth(counters[1]) }, counterHeight, 10, area.left(), area.width(), area.top()));

    // The hand from the bottom up, so the middle takes what is left.
    const int n = int(e.playerHand().size());
    // Cards per row, counting the 6 px gap after each card. For example, a width of 300 gives 306
    // / 62, so 4 cards per row, and 10 cards then take 3 rows.
    const int perRow = std::max(1, int((area.width() + 6) / (cardWidth + 6)));
    const int rows = std::max(1, (n + perRow - 1) / perRow);
    // The first row starts high enough that all rows end at the bottom of the area.
    hand_ = place(wrapCentred(std::vector<double>(std::size_t(n), cardWidth), cardHeight, 6, area.left(), area.width(),
        area.bottom() - rows * (cardHeight + 6) + 6));
    for (int i = 0; i < n; ++i) {
        const UnoCard card = e.playerHand()[std::size_t(i)];
        // A card is tappable only when the engine would accept it. The tap carries the card's id,
        // not its index.
        targets.add(hand_[std::size_t(i)], [this, id = card.id] { tapCard(id); }, e.canPlay(card));
    }

    const double drawWidth = tablePillWidth(QStringLiteral("🂠 ") + draw_, 15) + 10;
    // The middle block grows by a row of swatches while a colour is awaited.
    const double middleHeight = cardHeight + 2 * frameMargin + (e.awaitingColor() ? gap + colorSide : 0);
    const double top = counters_.back().bottom() + gap;
    const double bottom = (hand_.empty() ? area.bottom() : hand_.front().top()) - gap;
    // The middle block is centred in the space between the counters and the hand, but never placed
    // above that space.
    const double middleTop = top + std::max(0.0, (bottom - top - middleHeight) / 2);
    const auto row = place(wrapCentred({ drawWidth, cardWidth + 2 * frameMargin }, cardHeight + 2 * frameMargin, 18, area.left(), area.width(), middleTop));
    // The draw button is 48 px tall and centred vertically on its slot beside the top card's
    // frame.
    drawButton_ = QRectF(row[0].left(), row[0].center().y() - 24, drawWidth, 48);
    topFrame_ = row[1];
    topCard_ = row[1].adjusted(frameMargin, frameMargin, -frameMargin, -frameMargin);
    // Drawing is tappable only in the states where drawHuman accepts it.
    targets.add(drawButton_, [this] { tapDraw(); }, !e.awaitingColor() && !e.won() && !e.lost());
    const auto swatches = place(wrapCentred(std::vector<double>(4, colorSide), colorSide, 12, area.left(), area.width(), row.back().bottom() + gap));
    for (int c = 0; c < 4; ++c) {
        // Swatch boxes are set empty when no colour is awaited, and colorButtonRect hands them
        // back as they are.
        colors_[c] = e.awaitingColor() ? swatches[std::size_t(c)] : QRectF();
        if (e.awaitingColor())
            targets.add(colors_[c], [this, c] { tapColor(UnoColor(c)); });
    }
}

std::vector<QPointF> UnoView::playTargets() const
{
    // The boxes come from the table's layout, which is made on demand.
    auto& view = const_cast<UnoView&>(*this);
    std::vector<QPointF> cards;
    for (int index = 0; index < int(engine_->playerHand().size()); ++index)
        cards.push_back(view.handCardRect(index).center());
    return cards;
}

QRectF UnoView::handCardRect(int index)
{
    relayout();
    // An index outside the hand gives an empty box.
    return index >= 0 && index < int(hand_.size()) ? hand_[std::size_t(index)] : QRectF();
}

QRectF UnoView::drawButtonRect()
{
    relayout();
    return drawButton_;
}

QRectF UnoView::colorButtonRect(UnoColor color)
{
    relayout();
    // Wild has no swatch, and its value 4 would read past the four boxes.
    return color == UnoColor::wild ? QRectF() : colors_[int(color)];
}

// Lists the counters, the draw button, the active-colour frame, the top card, any swatches and the
// hand cards for painting. The top card and the hand cards are keyed by card id, so a card that
// moves from the hand to the top keeps its key. The other parts use the fixed negative keys.
bool UnoView::listScene(std::vector<ScenePart>& parts)
{
    // The places' own numbers, below the cards' ids (which grow with every deck dealt).
    enum : int { aiCounter = -10, yourCounter, drawPart, framePart, colorPart };
    const UnoEngine& e = *engine_;
    const bool dark = isDark();
    // Builds a painter for one pill, with its text moved into the closure.
    const auto pill = [dark](QString text, QRgb fill, bool enabled, int size) {
        return [text = std::move(text), fill, enabled, size, dark](QPainter& p, const QRectF& r) {
            paintTablePill(p, r, text, QColor::fromRgba(fill), enabled, size, dark);
        };
    };
    parts.push_back({ aiCounter, counters_[0], quint64(e.aiHand().size()), false,
        pill(QStringLiteral("🤖 %1: %2").arg(ai_).arg(e.aiHand().size()), 0xFFFEF3C7, true, 14) });
    parts.push_back({ yourCounter, counters_[1], quint64(e.playerHand().size()), false,
        pill(QStringLiteral("🃏 %1: %2").arg(you_).arg(e.playerHand().size()), 0xFFFACC15, true, 14) });
    parts.push_back({ drawPart, drawButton_, quint64(e.awaitingColor()), false,
        pill(QStringLiteral("🂠 ") + draw_, 0xFFFACC15, !e.awaitingColor(), 15) });

    const QColor active = unoColor(e.activeColor());
    // The frame shows the active colour, which after a wild differs from the top card's own
    // colour.
    parts.push_back({ framePart, topFrame_, quint64(e.activeColor()), false, [active](QPainter& p, const QRectF& r) {
                         const QPainterPath frame = roundedRectPath(r.adjusted(1.75, 1.75, -1.75, -1.75), 18);
                         p.fillPath(frame, withOpacity(active, 0.25));
                         p.setBrush(Qt::NoBrush);
                         p.setPen(QPen(active, 3.5));
                         p.drawPath(frame);
                     } });
    const UnoCard top = e.topCard();
    parts.push_back({ top.id, topCard_, 1, true, [top](QPainter& p, const QRectF& r) { paintUnoCard(p, r, top, true); } });

    // Swatch keys run from colorPart to colorPart + 3, in UnoColor order.
    if (e.awaitingColor())
        for (int c = 0; c < 4; ++c)
            parts.push_back({ colorPart + c, colors_[c], 0, false, [c](QPainter& p, const QRectF& r) {
                                 paintCartoonBlock(p, r.adjusted(0, 0, 0, -3.5), BlockStyle { unoColor(UnoColor(c)), colorSide / 2, 3.5, 2 });
                             } });

    for (std::size_t i = 0; i < e.playerHand().size(); ++i) {
        const UnoCard card = e.playerHand()[i];
        // Cards that cannot be played now are drawn faded.
        const bool enabled = e.canPlay(card);
        parts.push_back({ card.id, hand_[i], quint64(enabled), true,
            [card, enabled](QPainter& p, const QRectF& r) { paintUnoCard(p, r, card, enabled); } });
    }
    return true;
}

bool UnoView::handleShortcut(int key)
{
    // D always goes to tapDraw, which does nothing when the engine refuses the draw.
    if (key == Qt::Key_D) {
        tapDraw();
        return true;
    }
    // Keys 1 to 4 choose red, blue, green and yellow, but only while a colour is awaited;
    // otherwise they are left unhandled.
    if (key >= Qt::Key_1 && key <= Qt::Key_4 && engine_->awaitingColor()) {
        tapColor(UnoColor(key - Qt::Key_1));
        return true;
    }
    return false;
}

// Runs one engine move and animates its result. It does nothing when the game is not being played,
// and reports nothing when the engine refuses the move.
template <class Move> void UnoView::act(Move move)
{
    if (!isPlaying())
        return;
    // The layout must be current, because the draw button and counter boxes are used below as
    // launch points.
    relayout();
    motion().remember();
    // The hand's ids and the top card's id are recorded before the move, so the changes can be
    // found afterwards.
    std::set<int> before;
    for (const UnoCard& card : engine_->playerHand())
        before.insert(card.id);
    const int topBefore = engine_->topCard().id;
    if (!move())
        return;
    // Cards new to the hand were drawn; a new top card not from the hand was the computer's.
    for (const UnoCard& card : engine_->playerHand())
        if (!before.count(card.id))
            motion().launchFrom(card.id, drawButton_);
    // Only the final top card is launched, so when the computer plays several cards in one turn,
    // only the last one flies in.
    if (engine_->topCard().id != topBefore && !before.count(engine_->topCard().id))
        motion().launchFrom(engine_->topCard().id, counters_[0]);
    const UnoEngine& e = *engine_;
    reportMove(e.score(), e.won() ? MoveOutcome::won : e.lost() ? MoveOutcome::lost : MoveOutcome::continues);
}

void UnoView::tapCard(int id)
{
    // The lambda captures by reference, which holds because act calls it at once.
    act([&] { return engine_->playHumanCard(id); });
}

void UnoView::tapDraw()
{
    act([&] { return engine_->drawHuman(); });
}

void UnoView::tapColor(UnoColor color)
{
    act([&] { return engine_->chooseWildColor(color); });
}

GameModulePtr makeUnoModule(std::string_view gameId) { return makeCardGameModuleOf<UnoView>(gameId); }

} // namespace tavlorin
