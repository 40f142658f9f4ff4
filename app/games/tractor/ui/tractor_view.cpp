// The tractor table and its catalogue entry.
#include "games/tractor/ui/tractor_view.h"

#include "games/common/ui/card_game_module.h"
#include "games/common/ui/climbing_card_view.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tavlorin {
namespace {

    // Builds the tractor table from Qt widgets around a TractorEngine. There is a row of four
    // chips, a centre that shows either the current trick or a prompt, and the player's hand as a
    // row of tappable cards. Taps and keys both go through playCard. playCard lets the engine play
    // the computer seats, then calls refresh to rewrite the chips and both card rows from the
    // engine, and reports the move's outcome. resetGame deals again in the same engine and
    // refreshes.
    constexpr QSizeF tileSize(48, 68);

    QLabel* makeChip()
    {
        auto* chip = new QLabel;
        chip->setFont(cartoonFont(12, QFont::Black));
        chip->setAlignment(Qt::AlignCenter);
        return chip;
    }

    void styleChip(QLabel* chip, bool highlight)
    {
        // The highlight flag only switches the background colour; the text colour, border and
        // shape stay the same.
        chip->setStyleSheet(QStringLiteral("color: #0F172A; background: %1; border: 2px solid #0F172A; border-radius: 12px; padding: 3px 10px;")
                                .arg(highlight ? QStringLiteral("#FACC15") : QStringLiteral("#FEF9C3")));
    }

} // namespace

TractorView::TractorView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , engine_(std::make_unique<TractorEngine>(session.currentLevel(), engineLevelSeed(session)))
    , chinese_(context.localeCode.startsWith(QLatin1String("zh")))
{
    const auto& texts = viewTexts(context);
    trumpLabel_ = l10n::toQString(texts.hudTrump());
    youLabel_ = l10n::toQString(texts.hudYou());
    aiLabel_ = l10n::toQString(texts.hudAi());
    roundLabel_ = l10n::toQString(texts.hudRound());
    playLabel_ = l10n::toQString(texts.hudPlayCards());
    // Strong focus lets the view receive the arrow, Space and Enter keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(10);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    chipRow->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        chips_.push_back(makeChip());
        // Only the first chip, the trump chip, gets the highlighted style.
        styleChip(chips_.back(), i == 0);
        chipRow->addWidget(chips_.back());
    }
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    centreHolder_ = new QWidget;
    centreLayout_ = new QVBoxLayout(centreHolder_);
    centreLayout_->setContentsMargins(0, 0, 0, 0);
    centreLayout_->setAlignment(Qt::AlignCenter);
    // The trick's row and the prompt stay for the whole game and are shown in turn: making them again at
    // every play would cost a layout of the table and a repaint of all of it.
    trickRow_ = new CardRowWidget(tileSize, 6, chinese_);
    prompt_ = makeFeltLabel(playLabel_);
    for (QWidget* part : std::initializer_list<QWidget*> { trickRow_, prompt_ }) {
        part->hide();
        centreLayout_->addWidget(part, 0, Qt::AlignCenter);
    }
    column->addWidget(centreHolder_, 1);
    hand_ = new CardRowWidget(tileSize, 6, chinese_);
    // A tap hands over the card id, and playCard applies its usual checks to it.
    hand_->setOnTap([this](int id) { playCard(id); });
    column->addWidget(hand_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new CardTable3D(content, QColor::fromRgba(0xFF15803D), QColor::fromRgba(0xFF052E16)));
    // refresh fills the chips and rows before start, so the first frame already shows the deal.
    refresh();
    start();
}

TractorView::~TractorView() = default;

void TractorView::resetGame()
{
    engine_->reset();
    refresh();
}

QStringList TractorView::chipTexts() const
{
    QStringList texts;
    for (const QLabel* chip : chips_)
        texts << chip->text();
    return texts;
}

void TractorView::refresh()
{
    chips_[0]->setText(QStringLiteral("⭐ %1: %2").arg(trumpLabel_, QString::fromStdString(engine_->trumpSuitSymbol())));
    chips_[1]->setText(QStringLiteral("%1: %2").arg(youLabel_).arg(engine_->teamPoints()));
    chips_[2]->setText(QStringLiteral("%1: %2").arg(aiLabel_).arg(engine_->opponentPoints()));
    // The trick number counts from 1 and stays at 13 once all 13 tricks are done.
    chips_[3]->setText(QStringLiteral("%1: %2/13").arg(roundLabel_).arg(std::min(engine_->trickCount() + 1, 13)));

    std::vector<CardRowWidget::Entry> trick;
    for (const auto& card : engine_->trick())
        if (card)
            trick.push_back({ *card, true, engine_->isTrump(*card) });
    // Exactly one of the prompt and the trick row is visible: the prompt when no card is on the
    // table yet.
    prompt_->setVisible(trick.empty());
    trickRow_->setVisible(!trick.empty());
    trickRow_->setEntries(std::move(trick));

    std::vector<CardRowWidget::Entry> hand;
    for (const DdzCard& card : engine_->hand(TractorEngine::human))
        hand.push_back({ card, engine_->canHumanPlay(card), engine_->isTrump(card) });
    const int count = int(hand.size());
    hand_->setEntries(std::move(hand));
    fitHand();
    // This keeps the cursor inside a hand that shrank; for an empty hand it becomes -1, which
    // means no cursor.
    if (hand_->cursorIndex() >= count)
        hand_->setCursorIndex(count - 1);
}

void TractorView::fitHand()
{
    // The hand wraps onto a second line on a narrow table; the table's wood and felt take 66 of the width.
    hand_->setFixedHeight(hand_->heightForWidth(std::max(0, width() - 66)));
}

void TractorView::resizeEvent(QResizeEvent* event)
{
    fitHand();
    GuardedResetGameView::resizeEvent(event);
}

void TractorView::playCard(int cardId)
{
    // Taps and keys are ignored outside play, and also when the engine refuses the card: it is not
    // the human's turn, the id is not in the hand, or the card does not follow suit.
    if (!isPlaying() || !engine_->playHumanCard(cardId))
        return;
    refresh();
    // The move continues until the deal ends. It is then won if the human's side has at least as
    // many points as the opponents.
    reportMove(engine_->humanScore(),
        !engine_->isOver() ? MoveOutcome::continues : engine_->humanSideWon() ? MoveOutcome::won : MoveOutcome::lost);
}

std::vector<QPointF> TractorView::playTargets() const
{
    std::vector<QPointF> targets;
    for (int i = 0; i < hand_->count(); ++i)
        targets.push_back(hand_->mapTo(this, hand_->cardRect(i).center()));
    return targets;
}

std::string TractorView::playState() const
{
    return stateText(engine_->hand(TractorEngine::human), engine_->trick(), engine_->trickCount());
}

void TractorView::keyPressEvent(QKeyEvent* event)
{
    const int count = hand_->count();
    int cursor = hand_->cursorIndex();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (count > 0) {
            const int step = event->key() == Qt::Key_Right ? 1 : -1;
            // With no cursor yet, Right starts on the first card and Left on the last. Otherwise
            // the cursor moves one card and stops at either end; for example, in a hand of 5
            // cards, Right at index 4 stays at 4.
            cursor = cursor < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(cursor + step, 0, count - 1);
            hand_->setCursorIndex(cursor);
        }
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The card under the cursor still goes through playCard's checks, so a card that may not
        // be played is ignored.
        if (cursor >= 0 && cursor < count)
            playCard(hand_->entry(cursor).card.id);
        return;
    default:
        // Any other key goes to the base view.
        GuardedResetGameView::keyPressEvent(event);
    }
}

GameModulePtr makeTractorModule(std::string_view gameId) { return makeCardGameModuleOf<TractorView>(gameId); }

} // namespace tavlorin
