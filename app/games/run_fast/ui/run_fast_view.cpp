// The run fast table and its catalogue entry.
#include "games/run_fast/ui/run_fast_view.h"

#include "games/common/ui/card_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"

namespace tavlorin {

// The engine and the computer faces get separate seeds: the level seed deals the cards, and
// `faceSeed_` picks the faces.
RunFastView::RunFastView(const GameBuildContext& context, GameSessionController& session)
    : ClimbingCardView(context, session, 0xFF2563EB, 0xFF1E3A8A)
    , engine_(std::make_unique<RunFastEngine>(engineLevelSeed(session)))
    , faceSeed_(int(session.effectiveSeed()))
{
    buildTable();
    start();
}

RunFastView::~RunFastView() = default;

void RunFastView::resetGame()
{
    // The engine deals again before marks are cleared and the table refreshed, so the refresh
    // shows the new hands.
    engine_->reset();
    clearMarks();
    refresh();
}

std::vector<PlayerSeat> RunFastView::topSeats() const
{
    // A seat is highlighted only while the game runs and that seat is to act.
    const auto seat = [this](int index, const char* suffix, int faceOffset) {
        return computerSeat(QString::fromLatin1(suffix), int(engine_->hand(index).size()),
            !engine_->isOver() && engine_->currentSeat() == index, faceSeed_ + faceOffset);
    };
    // Seat 2 ("A") is listed before seat 1 ("B"), and the offsets 2 and 5 give the two seats
    // different face seeds.
    return { seat(2, " A", 2), seat(1, " B", 5) };
}

std::optional<std::vector<DdzCard>> RunFastView::tableCards() const
{
    // With no play yet on the table, the view shows no cards there.
    if (!engine_->lastCombo())
        return std::nullopt;
    return engine_->lastCombo()->cards;
}

QString RunFastView::instruction() const { return zhEn("👆 点选或横向拖拉多选出牌", "👆 Tap or drag cards to play"); }

bool RunFastView::selectionPlays(const std::vector<DdzCard>& selected) const
{
    // Applies the same checks `playHuman` makes, so the view knows whether a selection would be
    // accepted before committing it.
    return !engine_->isOver() && engine_->currentSeat() == RunFastEngine::human && !selected.empty()
        && evaluateCombo(selected).canBeat(engine_->comboToBeat());
}

// After the end an empty or invalid selection, or one too weak for the table, is still explained; one that
// would beat the table is refused without a word, as there is no turn left to play it in.
bool RunFastView::refusedSilentlyAfterEnd(const std::vector<DdzCard>& selected) const
{
    return !selected.empty() && evaluateCombo(selected).canBeat(engine_->comboToBeat());
}

QString RunFastView::refusal(const std::vector<DdzCard>& selected, const std::optional<std::vector<DdzCard>>& hint) const
{
    static constexpr RefusalTexts texts {
        { "请先点选或横向拖拉选牌", "Tap or drag cards to select" },
        { "牌型不合法（单张/对子/三带/顺子/连对/炸弹）", "Invalid card combo" },
        { "管不上上家牌型，请出更大的同类牌或炸弹", "Must beat the previous play" },
        { "\n💡 当前无可管牌型，请点「不出」", "\n💡 Tap Pass" },
    };
    // `composeRefusal` chooses among these texts from the selection and the hint.
    return composeRefusal(texts, selected, hint);
}

std::optional<QString> RunFastView::hintMessage(const std::optional<std::vector<DdzCard>>& hint) const
{
    if (!hint)
        return std::nullopt;
    return zhEn("💡 推荐路数：", "💡 Try: ") + formatCardList(*hint, chinese());
}

std::optional<MoveOutcome> RunFastView::outcome() const
{
    if (!engine_->isOver())
        return std::nullopt;
    // The player wins only by emptying their hand first; a win by either computer seat is a loss.
    return engine_->winnerSeat() == RunFastEngine::human ? MoveOutcome::won : MoveOutcome::lost;
}

GameModulePtr makeRunFastModule(std::string_view gameId) { return makeCardGameModuleOf<RunFastView>(gameId); }

} // namespace tavlorin
