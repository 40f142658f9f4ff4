// The war view and its catalogue entry.
#include "games/war_card/ui/war_card_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/card_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/grid_painting.h"
#include "shared/widgets/cartoon_controls.h"

#include <algorithm>

namespace tavlorin {

namespace {
    // Pixel sizes of the counters, the labels above the cards and the gaps between parts.
    constexpr double pillHeight = 36, labelHeight = 24, gap = 14;
    // The keys the two turned-up cards are drawn under; each battle launches them again.
    constexpr int playerKey = 1, aiKey = 2;

    // The rank and suit sign as Qt strings for the card face.
    QString cardRank(const PokerCard& card) { return QString::fromStdString(card.rankLabel()); }
    QString cardSuit(const PokerCard& card) { return QString::fromStdString(suitSign(CardSuit(card.suit))); }
}

WarCardView::WarCardView(const GameBuildContext& context, GameSessionController& session)
    : PaintedCardView(context, session, 0xFF059669, 0xFF064E3B)
    , you_(l10n::toQString(viewTexts(context).hudYou()))
    , ai_(l10n::toQString(viewTexts(context).hudAi()))
    , playLabel_(l10n::toQString(viewTexts(context).hudPlayCards()))
    , engine_(std::make_unique<WarCardEngine>(session.currentLevel(), engineLevelSeed(session)))
{
    start();
}

WarCardView::~WarCardView() = default;

// The game counts as touched once any battle has been decided.
bool WarCardView::isTouched() const { return engine_->playerRounds() > 0 || engine_->aiRounds() > 0; }

void WarCardView::resetGame()
{
    engine_->reset();
    update();
}

void WarCardView::layoutScene(CardTapTargets& targets)
{
    const QRectF area = content();
    const QString counters[2] = { QStringLiteral("%1: %2/%3").arg(you_).arg(engine_->playerRounds()).arg(engine_->targetRounds()),
        QStringLiteral("🤖 %1: %2/%3").arg(ai_).arg(engine_->aiRounds()).arg(engine_->targetRounds()) };
    const double tableHeight = labelHeight + cardHeight;
    // Room is kept for two rows of counters, for when the two pills wrap onto separate lines, plus
    // the gaps and the 52 px button.
    const double blockHeight = 2 * pillHeight + gap + tableHeight + 2 * gap + 52;
    // The whole block is centred vertically but never starts above the area's top.
    double top = area.top() + std::max(0.0, (area.height() - blockHeight) / 2);
    counters_ = place(wrapCentred({ tablePillWidth(counters[0]), tablePillWidth(counters[1]) }, pillHeight, 10, area.left(), area.width(), top));
    top = counters_.back().bottom() + gap;
    // The two columns and "VS" in a row that wraps: narrow tables stack the computer's column below.
    const auto row = place(wrapCentred({ cardWidth, 56, cardWidth }, tableHeight, 12, area.left(), area.width(), top));
    // Each card sits below a label band of labelHeight at the top of its column.
    playerCard_ = QRectF(row[0].left(), row[0].top() + labelHeight, cardWidth, cardHeight);
    versus_ = QRectF(row[1].left(), row[1].center().y() - 20, 56, 40);
    aiCard_ = QRectF(row[2].left(), row[2].top() + labelHeight, cardWidth, cardHeight);
    const double buttonWidth = tablePillWidth(QStringLiteral("⚡ ") + playLabel_, 17) + 20;
    // The button is centred horizontally under the last row, which is the computer's column when
    // the row wraps.
    button_ = QRectF(area.center().x() - buttonWidth / 2, row.back().bottom() + 2 * gap, buttonWidth, 52);
    targets.add(button_, [this] { play(); });
}

QRectF WarCardView::playButtonRect()
{
    relayout();
    return button_;
}

void WarCardView::paintScene(QPainter& painter)
{
    // The counter texts are built the same way as in layoutScene, so the painted pills fit the
    // boxes measured there.
    paintTablePill(painter, counters_[0], QStringLiteral("%1: %2/%3").arg(you_).arg(engine_->playerRounds()).arg(engine_->targetRounds()),
        QColor::fromRgba(0xFFFACC15), true, 14, isDark());
    paintTablePill(painter, counters_[1], QStringLiteral("🤖 %1: %2/%3").arg(ai_).arg(engine_->aiRounds()).arg(engine_->targetRounds()),
        QColor::fromRgba(0xFFFEF3C7), true, 14, isDark());
    const auto label = [&](const QRectF& card, const QString& text, QRgb color) {
        // Labels reach 20 px past each side of their card.
        paintFittedText(painter, QRectF(card.left() - 20, card.top() - labelHeight, card.width() + 40, labelHeight - 4), text, 14,
            QFont::Black, QColor::fromRgba(color), 0);
    };
    label(playerCard_, you_, 0xFFFDE047);
    label(aiCard_, ai_, 0xFFFEF3C7);
    paintCartoonBlock(painter, versus_, BlockStyle { QColor::fromRgba(0xFFF97316), 12, 3.5, 1.8 });
    paintFittedText(painter, versus_.adjusted(0, 0, 0, -3.5), QStringLiteral("VS"), 18, QFont::Black, Qt::white, 4);
    const auto slot = [&](int key, const QRectF& rect, const std::optional<PokerCard>& card) {
        // Before the first battle a side has no turned-up card, so a card back is shown.
        if (!card) {
            paintCardBack(painter, rect, QColor::fromRgba(0xFF1D4ED8), 14, QStringLiteral("🂠"));
            return;
        }
        const PokerCard shown = *card;
        // The card is drawn through motion under its side's key, so the launch in play() animates
        // it.
        motion().draw(painter, key, rect, [shown](QPainter& p, const QRectF& r) { paintCardFace(p, r, cardRank(shown), cardSuit(shown), shown.isRed(), false); });
    };
    slot(playerKey, playerCard_, engine_->playerCard());
    slot(aiKey, aiCard_, engine_->aiCard());
    paintTablePill(painter, button_, QStringLiteral("⚡ ") + playLabel_, QColor::fromRgba(0xFFFACC15), true, 17, isDark());
}

bool WarCardView::handleShortcut(int key)
{
    if (!GameInputAdapter::isActKey(key))
        return false;
    play();
    return true;
}

void WarCardView::play()
{
    // Nothing moves and nothing is reported when the game is not being played or when flip refuses
    // because the game is over.
    if (!isPlaying() || !engine_->flip())
        return;
    relayout();
    // Each side's card comes up from beyond its own edge of the table.
    motion().launchFrom(playerKey, playerCard_.translated(0, height() - playerCard_.top()));
    motion().launchFrom(aiKey, aiCard_.translated(0, -aiCard_.bottom()));
    // The outcome follows the engine's won and lost flags after the battle.
    reportMove(engine_->score(), engine_->won() ? MoveOutcome::won : engine_->lost() ? MoveOutcome::lost : MoveOutcome::continues);
}

GameModulePtr makeWarCardModule(std::string_view gameId) { return makeCardGameModuleOf<WarCardView>(gameId); }

} // namespace tavlorin
