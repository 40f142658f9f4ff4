// The Texas hold'em view and its catalogue entry.
#include "games/texas_holdem/ui/texas_holdem_view.h"

#include "games/common/ui/card_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"

#include <algorithm>

namespace tavlorin {

namespace {
    // Rows come from the included table, and pokerHandName looks them up by category.
    struct HandName {
        int category;
        const char* english;
        const char* chinese;
    };
    constexpr HandName handNames[] = {
#include "poker_hands.inc"
    };

    constexpr double badgeHeight = 34, labelHeight = 32, buttonHeight = 42, gap = 10;

    QString badgeText(const QString& name, int value) { return QStringLiteral("%1: %2").arg(name).arg(value); }

    // A hidden card is drawn as a blue back with a diamond, and a shown card as its face with its
    // rank and suit sign.
    void paintPokerCard(QPainter& painter, const QRectF& rect, const PokerCard& card, bool hidden)
    {
        if (hidden)
            paintCardBack(painter, rect, QColor::fromRgba(0xFF1D4ED8), 10, QStringLiteral("◆"));
        else
            paintCardFace(painter, rect, QString::fromStdString(card.rankLabel()), QString::fromStdString(suitSign(CardSuit(card.suit))),
                card.isRed(), true);
    }
}

// Returns an empty string for a category that has no row in the table.
QString pokerHandName(int category, bool chinese)
{
    for (const HandName& name : handNames)
        if (name.category == category)
            return QString::fromUtf8(chinese ? name.chinese : name.english);
    return {};
}

// The engine is seeded for the session's level and gets that level's chip target. Chinese hand
// names are chosen when the locale name starts with "zh".
TexasHoldemView::TexasHoldemView(const GameBuildContext& context, GameSessionController& session)
    : PaintedCardView(context, session, 0xFF059669, 0xFF022C22)
    , ai_(l10n::toQString(viewTexts(context).hudAi()))
    , pot_(l10n::toQString(viewTexts(context).hudPot()))
    , chips_(l10n::toQString(viewTexts(context).hudChips()))
    , you_(l10n::toQString(viewTexts(context).hudYou()))
    , fold_(l10n::toQString(viewTexts(context).hudFold()))
    , check_(l10n::toQString(viewTexts(context).hudCheck()))
    , raise_(l10n::toQString(viewTexts(context).hudRaise()))
    , next_(l10n::toQString(viewTexts(context).gameNext()))
    , chinese_(viewTexts(context).localeName().substr(0, 2) == "zh")
    , engine_(std::make_unique<TexasHoldemEngine>(engineLevelSeed(session), TexasHoldemEngine::targetChipsFor(session.currentLevel())))
{
    start();
}

TexasHoldemView::~TexasHoldemView() = default;

bool TexasHoldemView::isTouched() const { return engine_->playerChips() != TexasHoldemEngine::startingChips; }

// A full relaunch (board from 0, plus the hole cards) makes every card of the new hand fly in from
// the deck.
void TexasHoldemView::resetGame()
{
    engine_->reset();
    launchNewCards(0, true);
    update();
}

// The next button shows only between hands, after a fold or a showdown, while the game goes on.
bool TexasHoldemView::showsNext() const { return engine_->street() == HoldemStreet::showdown && !engine_->isOver(); }

QString TexasHoldemView::buttonLabel(Button button) const
{
    switch (button) {
    case Button::fold:
        return fold_;
    case Button::check:
        return check_;
    case Button::raise:
        return QStringLiteral("↗ %1 +50").arg(raise_);
    case Button::next:
        return QStringLiteral("➜ %1").arg(next_);
    }
    return {};
}

// Badges wrap from the top and buttons wrap from the bottom. The three rows of cards fill the
// height between them.
void TexasHoldemView::layoutScene(CardTapTargets& targets)
{
    const QRectF area = content();
    const TexasHoldemEngine& e = *engine_;
    const QString badges[3] = { badgeText(ai_, e.aiChips()), QStringLiteral("🏆 ") + badgeText(pot_, e.pot()),
        QStringLiteral("%1: %2/%3").arg(chips_).arg(e.playerChips()).arg(e.targetChips()) };
    badges_ = place(wrapCentred({ tablePillWidth(badges[0], 13), tablePillWidth(badges[1], 13), tablePillWidth(badges[2], 13) }, badgeHeight,
        8, area.left(), area.width(), area.top()));
    shownButtons_ = showsNext() ? std::vector { Button::next } : std::vector { Button::fold, Button::check, Button::raise };
    std::vector<double> widths;
    for (Button button : shownButtons_)
        widths.push_back(tablePillWidth(buttonLabel(button), 14) + 8);
    // The buttons sit at the bottom; the seats and the board share the height between.
    const auto probe = wrapCentred(widths, buttonHeight, 8, area.left(), area.width(), 0);
    // The probe is laid out from y 0, so its last row's bottom is the buttons' total height.
    const double buttonsHeight = probe.back().bottom();
    buttons_ = place(wrapCentred(widths, buttonHeight, 8, area.left(), area.width(), area.bottom() - buttonsHeight));
    for (std::size_t i = 0; i < shownButtons_.size(); ++i) {
        const Button button = shownButtons_[i];
        targets.add(buttons_[i], [this, button] { press(button); });
    }

    const double top = badges_.back().bottom() + gap, bottom = buttons_.front().top() - gap;
    // The three rows of cards shrink when the badges or the buttons wrap onto a second line in a short view
    // (long chip words), rather than the player's hand sliding under the buttons.
    const double labels = 2 * (labelHeight + 6);
    // For example, with 300 units free, the labels take 76 and (300−76)/216 clamps to 1.0. With
    // 180 units free, (180−76)/216 ≈ 0.48 clamps up to 0.6.
    const double scale = std::clamp((bottom - top - labels) / (3 * cardHeight), 0.6, 1.0);
    const double cw = cardWidth * scale, ch = cardHeight * scale;
    // The leftover height is split into four equal gaps: above the computer's seat, after its
    // cards, after the board and below the player's cards.
    const double spare = std::max(0.0, (bottom - top) - (labels + 3 * ch)) / 4;
    const auto seat = [&](double y, QRectF& label, QRectF* cards) {
        // Both seat labels are sized for the computer's name plus the straight-flush name, so a
        // label keeps its size when a hand name appears.
        const QString text = QStringLiteral("🤖 %1 · %2").arg(ai_, pokerHandName(8, chinese_));
        const double labelWidth = std::min(area.width(), tablePillWidth(text, 13) + 10);
        label = QRectF(area.center().x() - labelWidth / 2, y, labelWidth, labelHeight);
        for (int i = 0; i < 2; ++i)
            cards[i] = place(QRectF(area.center().x() - cw - 4 + i * (cw + 8), y + labelHeight + 6, cw, ch));
    };
    seat(top + spare, aiLabel_, aiCards_);
    const double boardTop = aiCards_[0].bottom() + spare;
    const double boardGap = std::min(8.0, (area.width() - 5 * cw) / 4);
    const double boardLeft = area.center().x() - (5 * cw + 4 * boardGap) / 2;
    for (int i = 0; i < 5; ++i)
        board_[i] = place(QRectF(boardLeft + i * (cw + boardGap), boardTop, cw, ch));
    // The middle board slot doubles as the deck that dealt cards fly from.
    deck_ = board_[2];
    seat(board_[0].bottom() + spare, playerLabel_, playerCards_);
}

// The layout is made on demand, so it is rebuilt before answering. The index is clamped to 0 or 1.
QRectF TexasHoldemView::playerCardRect(int index)
{
    relayout();
    return playerCards_[std::clamp(index, 0, 1)];
}

// Returns an empty box for a button that the current layout does not show.
QRectF TexasHoldemView::buttonRect(Button button)
{
    relayout();
    for (std::size_t i = 0; i < shownButtons_.size(); ++i)
        if (shownButtons_[i] == button)
            return buttons_[i];
    return {};
}

bool TexasHoldemView::listScene(std::vector<ScenePart>& parts)
{
    // The places' own numbers, below the cards' indexes.
    enum : int { badgePart = -10, aiLabelPart = -20, playerLabelPart, slotPart = -30, buttonPart = -40 };
    const TexasHoldemEngine& e = *engine_;
    const bool dark = isDark();
    const auto pill = [&](int id, const QRectF& rect, QString text, QRgb fill, double size) {
        // The look is the text's hash, so it changes whenever the text does.
        const quint64 look = qHash(text);
        parts.push_back({ id, rect, look, false, [text = std::move(text), fill, size, dark](QPainter& p, const QRectF& r) {
                             paintTablePill(p, r, text, QColor::fromRgba(fill), true, size, dark);
                         } });
    };
    pill(badgePart, badges_[0], badgeText(ai_, e.aiChips()), 0xFFFEF3C7, 13);
    pill(badgePart + 1, badges_[1], QStringLiteral("🏆 ") + badgeText(pot_, e.pot()), 0xFFFACC15, 13);
    pill(badgePart + 2, badges_[2], QStringLiteral("%1: %2/%3").arg(chips_).arg(e.playerChips()).arg(e.targetChips()), 0xFFFEF3C7, 13);

    // After a fold the street is showdown but no best hand was scored, so the computer's cards
    // stay face down.
    const bool reveal = e.street() == HoldemStreet::showdown && e.aiBest();
    QString aiText = reveal ? QStringLiteral("%1 · %2").arg(ai_, pokerHandName(e.aiBest()->category, chinese_)) : QStringLiteral("🤖 ") + ai_;
    const quint64 aiLook = qHash(aiText);
    parts.push_back({ aiLabelPart, aiLabel_, aiLook, false, [aiText = std::move(aiText)](QPainter& p, const QRectF& r) {
                         p.fillPath(roundedRectPath(r, 999), QColor(0, 0, 0, 110));
                         paintFittedText(p, r, aiText, 13, QFont::Black, Qt::white, 8);
                     } });
    pill(playerLabelPart, playerLabel_,
        e.playerBest() ? QStringLiteral("%1 · %2").arg(you_, pokerHandName(e.playerBest()->category, chinese_)) : you_, 0xFFFEF3C7, 13);

    const auto card = [&](const QRectF& rect, const PokerCard& c, bool hidden) {
        // The look is the hidden flag, so a card turning face up gets a different look.
        parts.push_back({ c.index(), rect, quint64(hidden), true, [c, hidden](QPainter& p, const QRectF& r) { paintPokerCard(p, r, c, hidden); } });
    };
    for (int i = 0; i < 5; ++i) {
        if (i < int(e.board().size()))
            card(board_[i], e.board()[std::size_t(i)], false);
        else
            parts.push_back({ slotPart - i, board_[i], 0, false, [](QPainter& p, const QRectF& r) { paintPokerCard(p, r, {}, true); } });
    }
    for (std::size_t i = 0; i < e.aiHole().size() && i < 2; ++i)
        card(aiCards_[i], e.aiHole()[i], !reveal);
    for (std::size_t i = 0; i < e.playerHole().size() && i < 2; ++i)
        card(playerCards_[i], e.playerHole()[i], false);

    for (std::size_t i = 0; i < shownButtons_.size(); ++i) {
        const Button button = shownButtons_[i];
        // Fold is pale red and check is blue. Raise and next share yellow.
        const QRgb colour = button == Button::fold ? 0xFFFEE2E2 : button == Button::check ? 0xFF38BDF8 : 0xFFFACC15;
        pill(buttonPart - int(button), buttons_[i], buttonLabel(button), colour, 14);
    }
    return true;
}

// Keys are claimed even when the press does nothing, such as N mid-hand.
bool TexasHoldemView::handleShortcut(int key)
{
    switch (key) {
    case Qt::Key_F:
        press(Button::fold);
        return true;
    case Qt::Key_C:
        press(Button::check);
        return true;
    case Qt::Key_R:
        press(Button::raise);
        return true;
    case Qt::Key_N:
        press(Button::next);
        return true;
    default:
        return false;
    }
}

// Only board cards dealt since boardBefore fly in. On a new hand, the hole cards of both players
// fly in as well.
void TexasHoldemView::launchNewCards(std::size_t boardBefore, bool newHand)
{
    relayout();
    const TexasHoldemEngine& e = *engine_;
    for (std::size_t i = boardBefore; i < e.board().size(); ++i)
        motion().launchFrom(e.board()[i].index(), deck_);
    if (newHand)
        for (const auto* hole : { &e.playerHole(), &e.aiHole() })
            for (const PokerCard& card : *hole)
                motion().launchFrom(card.index(), deck_);
}

void TexasHoldemView::press(Button button)
{
    if (!isPlaying())
        return;
    // The board size is recorded before the action, so only the cards it deals are animated.
    const std::size_t boardBefore = engine_->board().size();
    bool newHand = false;
    switch (button) {
    case Button::fold:
        engine_->fold();
        break;
    case Button::check:
        engine_->checkOrCall();
        break;
    case Button::raise:
        engine_->raiseBet();
        break;
    case Button::next:
        if (!showsNext())
            return;
        engine_->dealNextHand();
        // When dealNextHand ended the game instead of dealing, nothing new flies in.
        newHand = !engine_->isOver();
        break;
    }
    launchNewCards(newHand ? 0 : boardBefore, newHand);
    // The player's chip count is reported, together with whether the game was won, lost or goes
    // on.
    reportMove(engine_->playerChips(), engine_->won() ? MoveOutcome::won : engine_->lost() ? MoveOutcome::lost : MoveOutcome::continues);
}

GameModulePtr makeTexasHoldemModule(std::string_view gameId) { return makeCardGameModuleOf<TexasHoldemView>(gameId); }

} // namespace tavlorin
