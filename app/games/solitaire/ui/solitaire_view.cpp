// The klondike view and its catalogue entry.
#include "games/solitaire/ui/solitaire_view.h"

#include "games/common/ui/card_game_module.h"
#include "shared/rendering/playing_card.h"

#include <algorithm>

namespace tavlorin {

SolitaireView::SolitaireView(const GameBuildContext& context, GameSessionController& session)
    : PaintedCardView(context, session, 0xFF059669, 0xFF064E3B)
{
    start(false);
    // The table is laid out for a phone; on a desktop the stage scales it up rather than show a small patch
    // of cards on a large cloth. The height holds the opening deal with room for its columns to grow.
    setTableDesignSize({ maxBoardWidth, designHeight });
}

SolitaireView::~SolitaireView() = default;

void SolitaireView::initFresh()
{
    engine_ = std::make_unique<SolitaireEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
}

void SolitaireView::layoutScene(CardTapTargets& targets)
{
    const QRectF area = content();
    const double boardWidth = std::min(area.width(), maxBoardWidth);
    const QRectF board(area.center().x() - boardWidth / 2, area.top(), boardWidth, area.height());
    const double w = std::clamp((board.width() - 28) / 7, 36.0, 48.0), h = 1.38 * w;
    stock_ = place(QRectF(board.left(), board.top(), w, h));
    waste_ = place(QRectF(board.left() + w + 6, board.top(), w, h));
    for (int f = 0; f < 4; ++f)
        foundations_[std::size_t(f)] = place(QRectF(board.right() - (4 - f) * w - (3 - f) * 4, board.top(), w, h));
    targets.add(stock_, [this] { tapStock(); });
    targets.add(waste_, [this] { tapWaste(); }, !engine_->waste().empty());

    const double top = board.top() + h + 12, columnWidth = board.width() / 7;
    const double upHeight = faceUpHeight, downHeight = faceDownHeight;
    const double available = std::max(upHeight, board.bottom() - top);
    for (int c = 0; c < 7; ++c) {
        const auto& pile = engine_->tableau()[std::size_t(c)];
        const int n = int(pile.size());
        // A covered face-up card shows its rank and suit (the kit's corner index is two lines high); a covered
        // back keeps the plain step. A long column closes up to stay on the table rather than scroll.
        const double upStep = std::max(columnStep, faceUpStrip), downStep = columnStep;
        double total = 0;
        for (int i = 0; i + 1 < n; ++i)
            total += pile[std::size_t(i)].faceUp ? upStep : downStep;
        const double shrink = total > available - upHeight && total > 0 ? std::max(0.0, available - upHeight) / total : 1.0;
        const double x = board.left() + c * columnWidth + 2;
        columns_[std::size_t(c)] = place(QRectF(x, top, columnWidth - 4, upHeight));
        auto& rects = cards_[std::size_t(c)];
        rects.clear();
        double y = top;
        for (int i = 0; i < n; ++i) {
            const bool faceUp = pile[std::size_t(i)].faceUp;
            rects.push_back(place(QRectF(x, y, columnWidth - 4, faceUp ? upHeight : downHeight - 2)));
            y += (faceUp ? upStep : downStep) * shrink;
        }
        // The last target added wins a tap, so later (overlapping) cards are added after earlier ones; a
        // covered card answers on its visible strip.
        for (int i = 0; i < n; ++i)
            targets.add(rects[std::size_t(i)], [this, c, i] { tapTableau(c, i); }, pile[std::size_t(i)].faceUp);
    }
}

std::vector<QPointF> SolitaireView::playTargets() const
{
    // The boxes come from the table's layout, which is made on demand.
    auto& view = const_cast<SolitaireView&>(*this);
    std::vector<QPointF> targets { view.stockRect().center(), view.wasteRect().center() };
    for (int column = 0; column < int(engine_->tableau().size()); ++column)
        if (const int count = int(engine_->tableau()[std::size_t(column)].size()); count > 0)
            targets.push_back(view.tableauCardRect(column, count - 1).center());
    return targets;
}

QRectF SolitaireView::stockRect()
{
    relayout();
    return stock_;
}

QRectF SolitaireView::wasteRect()
{
    relayout();
    return waste_;
}

QRectF SolitaireView::foundationRect(int foundation)
{
    relayout();
    return foundations_[std::size_t(foundation)];
}

QRectF SolitaireView::tableauCardRect(int column, int index)
{
    relayout();
    const auto& rects = cards_[std::size_t(column)];
    if (index < 0 || index >= int(rects.size()))
        return {};
    const bool last = index == int(rects.size()) - 1;
    // The part of the card a tap can reach: its visible strip unless it is the column's top card.
    return last ? rects[std::size_t(index)] : rects[std::size_t(index)].intersected(
               QRectF(rects[std::size_t(index)].topLeft(), QPointF(rects[std::size_t(index)].right(), rects[std::size_t(index) + 1].top())));
}

bool SolitaireView::listScene(std::vector<ScenePart>& parts)
{
    // The places' own numbers, clear of the cards' keys.
    enum : int { stockPart = 1000, wastePlace, foundationPlace = 1010, columnPlace = 1020 };
    const auto cardPart = [](const PlayingCard& card, const QRectF& rect) {
        return ScenePart { card.index(), rect, quint64(card.faceUp), true,
            [card](QPainter& p, const QRectF& r) { paintTableCard(p, r, card); } };
    };
    const auto& stock = engine_->stock();
    const QString stockLabel = stock.empty() ? QStringLiteral("↻") : QString::number(stock.size());
    parts.push_back({ stockPart, stock_, quint64(stock.size()), false,
        [stockLabel](QPainter& p, const QRectF& r) { paintCardBack(p, r, QColor::fromRgba(0xFF2563EB), 10, stockLabel); } });

    const auto& waste = engine_->waste();
    if (waste.empty())
        parts.push_back({ wastePlace, waste_, 0, false, [](QPainter& p, const QRectF& r) { paintEmptyCardPlace(p, r, {}); } });
    else
        parts.push_back(cardPart(waste.back(), waste_));

    for (int f = 0; f < 4; ++f) {
        const auto& pile = engine_->foundations()[std::size_t(f)];
        parts.push_back({ foundationPlace + f, foundations_[std::size_t(f)], 0, false, [f](QPainter& p, const QRectF& place) {
                             paintEmptyCardPlace(p, place, {});
                             // The suit in the place's pale amber, as large as the place's letters.
                             const double sign = std::min(22.0, place.width() * 0.5) * 0.8;
                             paintSuitSign(p, QRectF(place.center() - QPointF(sign / 2, sign / 2), QSizeF(sign, sign)),
                                 CardSuit(f), emptyPlaceInk());
                         } });
        // The card below the top shows while the top travels in.
        if (pile.size() >= 2)
            parts.push_back(cardPart(pile[pile.size() - 2], foundations_[std::size_t(f)]));
        if (!pile.empty())
            parts.push_back(cardPart(pile.back(), foundations_[std::size_t(f)]));
    }

    for (int c = 0; c < 7; ++c) {
        const auto& pile = engine_->tableau()[std::size_t(c)];
        if (pile.empty())
            parts.push_back({ columnPlace + c, columns_[std::size_t(c)], 0, false,
                [](QPainter& p, const QRectF& r) { paintEmptyCardPlace(p, r, QStringLiteral("K")); } });
        for (std::size_t i = 0; i < pile.size(); ++i)
            parts.push_back(cardPart(pile[i], cards_[std::size_t(c)][i]));
    }
    return true;
}

bool SolitaireView::handleShortcut(int key)
{
    if (key != Qt::Key_D)
        return false;
    tapStock();
    return true;
}

void SolitaireView::tapStock()
{
    if (!isPlaying())
        return;
    relayout();
    motion().remember();
    const std::size_t before = engine_->waste().size();
    engine_->drawFromStock();
    for (std::size_t i = before; i < engine_->waste().size(); ++i)
        motion().launchFrom(engine_->waste()[i].index(), stock_);
    session().audio().playTap();
    updateScene();
}

void SolitaireView::tapWaste()
{
    if (!isPlaying())
        return;
    relayout();
    motion().remember();
    afterAction(engine_->tryAutoMoveWaste());
}

void SolitaireView::tapTableau(int column, int index)
{
    if (!isPlaying())
        return;
    relayout();
    motion().remember();
    afterAction(engine_->tryAutoMoveTableau(column, index));
}

void SolitaireView::afterAction(bool moved)
{
    if (!moved)
        return;
    session().audio().playTap();
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues);
}

GameModulePtr makeSolitaireModule(std::string_view gameId) { return makeCardGameModuleOf<SolitaireView>(gameId); }

} // namespace tavlorin
