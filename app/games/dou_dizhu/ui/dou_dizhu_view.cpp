// The dou dizhu table and its catalogue entry.
#include "games/dou_dizhu/ui/dou_dizhu_view.h"

#include "games/common/ui/card_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tavlorin {

// The engine's seed and the seed for the seats' faces both come from the session, and the table is
// built before start runs.
DouDizhuView::DouDizhuView(const GameBuildContext& context, GameSessionController& session)
    : ClimbingCardView(context, session, 0xFF059669, 0xFF064E3B)
    , engine_(std::make_unique<DouDizhuEngine>(engineLevelSeed(session)))
    , faceSeed_(int(session.effectiveSeed()))
{
    buildTable();
    start();
}

DouDizhuView::~DouDizhuView() = default;

void DouDizhuView::resetGame()
{
    // The engine keeps its generator, so a reset deals a new game; the marks are cleared first so
    // that refresh draws none from the old deal.
    engine_->reset();
    clearMarks();
    refresh();
}

void DouDizhuView::callLandlord(bool playerCalls)
{
    // Once the bidding is over, a second click or key press does nothing, so the landlord can be
    // named only once per deal.
    if (!isPlaying() || engine_->phase() != DdzPhase::bidding)
        return;
    engine_->callLandlord(playerCalls);
    refresh();
    // A computer landlord's turns run inside the call, so the move reports the outcome if the deal
    // ended there and "continues" otherwise.
    reportMove(engine_->humanScore(), outcome().value_or(MoveOutcome::continues));
}

PlayerSeat DouDizhuView::seat(int index, const QString& name, int faceOffset) const
{
    PlayerSeat seat;
    seat.name = name;
    const bool landlord = engine_->landlordSeat() == index;
    // Before the call landlordSeat is -1, so every seat shows the farmer label and none is marked
    // as landlord.
    seat.roleLabel = l10n::toQString(landlord ? texts().hudLandlord() : texts().hudFarmer());
    seat.cardsLeft = int(engine_->hand(index).size());
    seat.isLandlord = landlord;
    // A seat is highlighted only while cards are being played; during bidding none is.
    seat.isActive = engine_->phase() == DdzPhase::playing && engine_->currentSeat() == index;
    // The offsets differ per seat (1 for A, 4 for B, 7 for the player), so each seat gets its own
    // face from the same base seed.
    seat.faceSeed = faceSeed_ + faceOffset;
    seat.isHuman = index == DouDizhuEngine::human;
    return seat;
}

std::vector<PlayerSeat> DouDizhuView::topSeats() const
{
    const QString ai = l10n::toQString(texts().hudAi());
    // Seat 2 is listed first as "A" and seat 1 second as "B", matching the names in the engine's
    // header.
    return { seat(2, ai + QStringLiteral(" A"), 1), seat(1, ai + QStringLiteral(" B"), 4) };
}

std::optional<PlayerSeat> DouDizhuView::playerSeat() const { return seat(0, l10n::toQString(texts().hudYou()), 7); }

QWidget* DouDizhuView::makeTopMiddle()
{
    auto* strip = new QFrame;
    // During bidding the slot still gets a widget, an empty frame, because the bottom cards stay
    // hidden until a landlord takes them.
    if (engine_->phase() == DdzPhase::bidding)
        return strip;
    strip->setObjectName(QStringLiteral("bottomCards"));
    strip->setStyleSheet(QStringLiteral("#bottomCards { background: rgba(15,23,42,170); border-radius: 10px; }"));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* row = new CardRowWidget(QSizeF(34, 48), 4, chinese(), strip);
    std::vector<CardRowWidget::Entry> entries;
    for (const DdzCard& card : engine_->bottomCards())
        entries.push_back({ card });
    row->setEntries(std::move(entries));
    layout->addWidget(row);
    return strip;
}

QWidget* DouDizhuView::makeCentre()
{
    // The call buttons exist only during bidding; afterwards no centre widget is made.
    if (engine_->phase() != DdzPhase::bidding)
        return nullptr;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("👑 ") + l10n::toQString(texts().hudCallLandlord()));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(cartoonFont(20, QFont::Black));
    heading->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(heading);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    CartoonPillButton::Options call;
    call.color = QColor::fromRgba(0xFFFACC15);
    // Both buttons go through callLandlord, which ignores them once the bidding has ended.
    buttons->addWidget(new CartoonPillButton(l10n::toQString(texts().hudCallLandlord()), [this] { callLandlord(true); }, call));
    CartoonPillButton::Options decline;
    decline.color = Qt::white;
    buttons->addWidget(new CartoonPillButton(l10n::toQString(texts().hudNoCall()), [this] { callLandlord(false); }, decline));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

QString DouDizhuView::ownPartsKey() const
{
    // The key changes when the bidding ends and between deals with different bottom cards, which
    // is when makeTopMiddle and makeCentre build different widgets, e.g. "bottom,12,40,53".
    if (engine_->phase() == DdzPhase::bidding)
        return QStringLiteral("bidding");
    QString key = QStringLiteral("bottom");
    for (const DdzCard& card : engine_->bottomCards())
        key += QLatin1Char(',') + QString::number(card.id);
    return key;
}

std::optional<std::vector<DdzCard>> DouDizhuView::tableCards() const
{
    // Before the first play of a deal, or after one is cleared, nothing lies on the table.
    if (!engine_->lastCombo())
        return std::nullopt;
    return engine_->lastCombo()->cards;
}

QString DouDizhuView::tableCaption() const
{
    if (!engine_->lastCombo())
        return {};
    // Only the showier types get a caption; singles, pairs and other types show none.
    switch (engine_->lastCombo()->type) {
    case DdzHandType::rocket:
        return zhEn("🚀 王炸！", "🚀 ROCKET!");
    case DdzHandType::bomb:
        return zhEn("💥 炸弹！", "💥 BOMB!");
    case DdzHandType::straight:
        return zhEn("⚡ 顺子！", "⚡ STRAIGHT!");
    case DdzHandType::doubleStraight:
        return zhEn("🔥 连对！", "🔥 DOUBLE RUN!");
    case DdzHandType::tripleOne:
    case DdzHandType::tripleTwo:
        return zhEn("✨ 三带！", "✨ TRIPLE+");
    default:
        return {};
    }
}

QString DouDizhuView::instruction() const { return zhEn("👆 点选或横向拖拉多选出牌", "👆 Tap or drag cards to play"); }

bool DouDizhuView::selectionPlays(const std::vector<DdzCard>& selected) const
{
    // The same canBeat test as playHumanCards, so a selection shown as playable is one the engine
    // will accept; an empty selection never plays.
    return !selected.empty() && evaluateCombo(selected).canBeat(engine_->comboToBeat());
}

QString DouDizhuView::refusal(const std::vector<DdzCard>& selected, const std::optional<std::vector<DdzCard>>& hint) const
{
    // The pairs give the Chinese and English texts for no selection, an invalid combination, one
    // too weak to beat the table, and a note to add when nothing can beat it.
    static constexpr RefusalTexts texts {
        { "请先点选或横向拖拉选择要出的牌", "Tap or drag across cards to select a hand first" },
        { "牌型不合法（支持单张/对子/三带/顺子≥5张/连对/炸弹）", "Invalid combo (Single, Pair, Triple, Straight 5+, Bomb)" },
        { "所选牌型管不上上家，请出更大的同类牌或炸弹", "Must beat the previous play with a higher combo or Bomb" },
        { "\n💡 当前无可管牌型，请点「不出」", "\n💡 No beating play — tap Pass" },
    };
    return composeRefusal(texts, selected, hint);
}

std::optional<QString> DouDizhuView::hintMessage(const std::optional<std::vector<DdzCard>>& hint) const
{
    if (hint)
        return zhEn("💡 已选推荐路数：", "💡 Suggested: ") + formatCardList(*hint, chinese());
    // When the player leads freely there is neither a hint nor pass advice, so no message is
    // shown.
    if (engine_->humanMayPass())
        return zhEn("💡 当前没有更大的牌，请点击「不出」", "💡 No beating play — tap Pass");
    return std::nullopt;
}

std::optional<MoveOutcome> DouDizhuView::outcome() const
{
    if (engine_->phase() != DdzPhase::finished)
        return std::nullopt;
    // The outcome exists only once the deal is finished, and then it is won or lost by side, not
    // by who emptied their hand.
    return engine_->humanSideWon() ? MoveOutcome::won : MoveOutcome::lost;
}

void DouDizhuView::keyPressEvent(QKeyEvent* event)
{
    // C calls and N declines, but only during bidding; every other key, and these keys later, go
    // to the base view.
    if (engine_->phase() == DdzPhase::bidding && (event->key() == Qt::Key_C || event->key() == Qt::Key_N)) {
        callLandlord(event->key() == Qt::Key_C);
        return;
    }
    ClimbingCardView::keyPressEvent(event);
}

GameModulePtr makeDouDizhuModule(std::string_view gameId) { return makeCardGameModuleOf<DouDizhuView>(gameId); }

} // namespace tavlorin
