// The table view of the climbing card games (dou dizhu, run fast, big two): the seats across the top, the
// combination on the table with the feedback banner in the middle, the pass, hint and play buttons, and
// the player's fanned hand at the bottom. The game says what its engine allows; the view turns taps and
// keys into engine calls, keeps the selection, the hint marks and the feedback, and reports to the session.
// Also the small card row the card games show for bottom cards, tricks and single-card hands.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "shared/widgets/card_table.h"

#include <QtCore/QTimer>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class QBoxLayout;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace tavlorin {
namespace l10n {
    class AppLocalizations;
}

class CartoonPillButton;

// The cards as the messages name them: rank and suit joined by spaces, the jokers by name without a suit.
QString formatCardList(const std::vector<DdzCard>& cards, bool chinese);

// A line of text on the felt: white and heavy in a translucent dark pill, readable on every felt colour.
QWidget* makeFeltLabel(const QString& text);

// A row of separate face-up cards that wraps onto further lines when narrow; a card can be dimmed, drawn
// highlighted, and tapped.
class CardRowWidget : public QWidget {
public:
    struct Entry {
        DdzCard card;
        bool enabled = true;
        bool highlighted = false;
    };
    CardRowWidget(QSizeF cardSize, double gap, bool chinese, QWidget* parent = nullptr);
    void setEntries(std::vector<Entry> entries);
    // Taps reach the callback only on enabled cards; without a callback the row takes no taps.
    void setOnTap(std::function<void(int id)> onTap);
    // The card the keyboard points at is drawn previewed and ringed by the cursor; −1 for none.
    void setCursorIndex(int index);
    int cursorIndex() const { return cursorIndex_; }
    int count() const { return int(entries_.size()); }
    const Entry& entry(int index) const { return entries_.at(std::size_t(index)); }
    QRectF cardRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int lineCount(double width) const;
    int indexAt(const QPointF& point) const;
    // Whether a tap on the card at `index` reaches the callback.
    bool isLive(int index) const;

    QSizeF cardSize_;
    double gap_;
    bool chinese_;
    std::vector<Entry> entries_;
    std::function<void(int)> onTap_;
    int cursorIndex_ = -1;
};

// The keys every card table answers: the arrows move the hand's cursor, space picks the card under it,
// Enter plays, H asks for a hint, P passes.
class ClimbingCardView : public GuardedResetGameView, public GameTargets {
public:
    ~ClimbingCardView() override;

    const std::set<int>& selection() const { return selection_; }
    const std::set<int>& hintMarks() const { return hintMarks_; }
    const std::optional<QString>& feedback() const { return feedback_; }
    bool feedbackIsError() const { return feedbackIsError_; }
    OverlappingCardHand* handWidget() const { return hand_; }
    // The buttons shown now, in their order (empty while none are shown).
    std::vector<CartoonPillButton*> buttons() const;
    // The seats' avatars, left to right in the top row, then the player's when shown.
    const std::vector<CartoonPlayerAvatar*>& avatars() const { return avatars_; }

    void attemptPlay();
    void askHint();
    void passTurn();
    void setSelection(std::set<int> ids);

    // The hand's cards, each where its face shows from under the next.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override;

protected:
    // The seats, the hand, the table and the buttons repaint themselves when what they show changes (see
    // refresh), so a move asks for no repaint of the whole table on top.
    void repaintAfterMove() override { }
    ClimbingCardView(const GameBuildContext& context, GameSessionController& session, QRgb felt, QRgb feltEdge);
    // Builds the widgets; the derived constructor calls it once its engine exists, before start().
    void buildTable();
    // Redraws every part from the engine.
    void refresh();
    // Clears the selection, the hint marks and the message.
    void clearMarks();
    void showFeedback(const QString& message, bool isError = true);
    const l10n::AppLocalizations& texts() const { return *texts_; }
    bool chinese() const { return chinese_; }
    // The Chinese or English text as the locale asks.
    QString zhEn(const char* zh, const char* en) const;
    // "❌ " + the reason for an empty, invalid or too weak selection, then the hint cards after `tryPrefix`
    // or `noHint`; each text as Chinese then English.
    struct RefusalTexts {
        const char* empty[2];
        const char* invalid[2];
        const char* weak[2];
        const char* noHint[2];
    };
    QString composeRefusal(const RefusalTexts& texts, const std::vector<DdzCard>& selected,
        const std::optional<std::vector<DdzCard>>& hint) const;
    // The 0-based seat's avatar of a computer player named `hudAi` + `suffix` with the role text "AI".
    PlayerSeat computerSeat(const QString& suffix, int cardsLeft, bool active, int faceSeed) const;

    // ---- the game's side ----
    virtual std::vector<DdzCard> playerHand() const = 0;
    virtual std::vector<PlayerSeat> topSeats() const = 0;
    virtual std::optional<PlayerSeat> playerSeat() const { return std::nullopt; }
    // Shown between the seats of the top row.
    virtual QWidget* makeTopMiddle() { return nullptr; }
    // A centre of the game's own (the bidding) in place of the table and the feedback.
    virtual QWidget* makeCentre() { return nullptr; }
    // What the two parts above show, in a word: a refresh makes them again only when it changes.
    virtual QString ownPartsKey() const { return {}; }
    // The set on the table, or none (the instruction shows).
    virtual std::optional<std::vector<DdzCard>> tableCards() const = 0;
    virtual QString tableCaption() const { return {}; }
    virtual QString instruction() const = 0;
    virtual bool buttonsShown() const { return true; }
    virtual bool passShown() const = 0;
    // Whether the play button is green for this selection.
    virtual bool selectionPlays(const std::vector<DdzCard>& selected) const = 0;
    virtual bool commitPlay(const std::set<int>& ids) = 0;
    virtual bool commitPass() = 0;
    virtual std::optional<std::vector<DdzCard>> hint() const = 0;
    // Whether the play button, once the deal is over, refuses `selected` without saying why; a game that
    // keeps explaining a selection that could never be played answers false for it.
    virtual bool refusedSilentlyAfterEnd(const std::vector<DdzCard>&) const { return true; }
    // The error shown when the play button cannot play the selection.
    virtual QString refusal(const std::vector<DdzCard>& selected, const std::optional<std::vector<DdzCard>>& hint) const = 0;
    // The message of the hint button; none: the button does nothing.
    virtual std::optional<QString> hintMessage(const std::optional<std::vector<DdzCard>>& hint) const = 0;
    // How long a message stays; 0 keeps it until the next action replaces it.
    virtual int feedbackMs() const { return 4000; }
    virtual qint64 score() const = 0;
    // How the deal ended, or none while it runs.
    virtual std::optional<MoveOutcome> outcome() const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isPlaying() const { return GuardedResetGameView::isPlaying(); }

private:
    // Reports the score, and the end when the deal is over.
    void syncEnd();
    std::vector<DdzCard> selectedCards() const;
    void arrange(int viewWidth);
    void placeHand();
    void fitHeight();
    void rebuild(QWidget* holder, QBoxLayout* layout, const std::vector<QWidget*>& widgets);
    void showSeat(std::size_t index, const PlayerSeat& seat);

    bool chinese_;
    QColor felt_, feltEdge_;
    std::set<int> selection_;
    std::set<int> hintMarks_;
    std::optional<QString> feedback_;
    bool feedbackIsError_ = true;
    QTimer feedbackTimer_;
    const l10n::AppLocalizations* texts_;

    QHBoxLayout* topRow_ = nullptr;
    QHBoxLayout* middleRow_ = nullptr;
    QHBoxLayout* topSlot_ = nullptr;
    QHBoxLayout* seatRow_ = nullptr;
    QHBoxLayout* bottomRow_ = nullptr;
    std::optional<bool> arrangedWide_;
    CardTable3D* table_ = nullptr;
    QWidget* handSlot_ = nullptr;
    CartoonPlayerAvatar* playerAvatar_ = nullptr;
    QWidget* topMiddleHolder_ = nullptr;
    QWidget* centreHolder_ = nullptr;
    QWidget* buttonHolder_ = nullptr;
    std::vector<CartoonPlayerAvatar*> avatars_;
    OverlappingCardHand* hand_ = nullptr;
    std::vector<CartoonPillButton*> buttons_;
    PlayedCards3DStack* tableStack_ = nullptr;
    QLabel* instructionLabel_ = nullptr;
    CardRuleHintBanner* banner_ = nullptr;
    CartoonPillButton* passButton_ = nullptr;
    CartoonPillButton* hintButton_ = nullptr;
    std::array<CartoonPillButton*, 2> playButtons_ {}; // refused, plays
    // What the parts show now, as refresh() last told them.
    std::vector<PlayerSeat> shownSeats_;
    std::optional<QString> shownOwnKey_;
    bool ownCentre_ = false; // the game's own centre shows in place of the table and the feedback
    QString shownTableKey_;
    QString shownFeedback_;
    bool shownFeedbackIsError_ = true;
    std::optional<QString> shownHandKey_;
};

} // namespace tavlorin
