// The big two table and its catalogue entry.
#include "games/big_two/ui/big_two_view.h"

#include "games/common/ui/card_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"

namespace tavlorin {

BigTwoView::BigTwoView(const GameBuildContext& context, GameSessionController& session)
    : ClimbingCardView(context, session, 0xFF0F766E, 0xFF134E4A)
    , engine_(std::make_unique<BigTwoEngine>(engineLevelSeed(session)))
    , faceSeed_(int(session.effectiveSeed()))
{
    buildTable();
    start();
}

BigTwoView::~BigTwoView() = default;

void BigTwoView::resetGame()
{
    engine_->reset();
    // The engine deals before refresh(), so the redraw shows the new deal.
    clearMarks();
    refresh();
}

std::vector<PlayerSeat> BigTwoView::topSeats() const
{
    std::vector<PlayerSeat> seats;
    // Seats 1 to 3 fill the top row. A seat is marked active only while the game runs and it is
    // that seat's turn, and face seeds step by 3 per seat.
    for (int seat = 1; seat < BigTwoEngine::seats; ++seat)
        seats.push_back(computerSeat(QStringLiteral(" %1").arg(seat), int(engine_->hand(seat).size()),
            !engine_->isOver() && engine_->currentSeat() == seat, faceSeed_ + 3 * seat));
    return seats;
}

std::optional<std::vector<DdzCard>> BigTwoView::tableCards() const
{
    std::vector<DdzCard> cards = engine_->lastPlay();
    // A free lead leaves nothing on the table, shown as no cards rather than an empty set.
    if (cards.empty())
        return std::nullopt;
    return cards;
}

QString BigTwoView::instruction() const { return zhEn("👆 点选或横向拖拉出牌（2♠ 最大）", "👆 Tap or drag cards (2♠ highest)"); }

bool BigTwoView::selectionPlays(const std::vector<DdzCard>& selected) const
{
    // A selection plays only on the player's turn in a running game, and only when canBeat accepts
    // it.
    return !engine_->isOver() && engine_->currentSeat() == BigTwoEngine::human && engine_->canBeat(selected);
}

QString BigTwoView::refusal(const std::vector<DdzCard>&, const std::optional<std::vector<DdzCard>>& hint) const
{
    // With a hint the refusal offers it; without one, passing is the only move left.
    if (hint)
        return zhEn("❌ 牌型不合规则或管不上！\n💡 推荐路数：", "❌ Invalid play!\n💡 Try: ") + formatCardList(*hint, chinese());
    return zhEn("❌ 当前无可管牌型，请点「不出」", "❌ No beating play — tap Pass");
}

std::optional<QString> BigTwoView::hintMessage(const std::optional<std::vector<DdzCard>>& hint) const
{
    if (!hint)
        return std::nullopt;
    return zhEn("💡 推荐路数：", "💡 Try: ") + formatCardList(*hint, chinese());
}

std::optional<MoveOutcome> BigTwoView::outcome() const
{
    if (!engine_->isOver())
        return std::nullopt;
    // Any other seat emptying its hand first counts as a loss.
    return engine_->winnerSeat() == BigTwoEngine::human ? MoveOutcome::won : MoveOutcome::lost;
}

GameModulePtr makeBigTwoModule(std::string_view gameId) { return makeCardGameModuleOf<BigTwoView>(gameId); }

} // namespace tavlorin
