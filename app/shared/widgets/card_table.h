// The card table of the card games: the wooden table with its felt, single cards, the fanned hand with
// tap and sweep selection, the pile played last, the rule banner and the seat avatars.
#pragma once

#include "shared/cards/climbing_cards.h"
#include "shared/rendering/playing_card.h"
#include "shared/widgets/animation_driver.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <map>
#include <set>
#include <vector>

namespace tavlorin {

// The rank text of a card: the jokers read "小王"/"大王" with Chinese labels.
QString cardRankText(const DdzCard& card, bool useChineseLabels);
// The face a card shows: red for hearts, diamonds and the big joker; a jester face for the jokers.
PlayingCardFace cardFace(const DdzCard& card, bool useChineseLabels);

// ---- table -------------------------------------------------------------------------------------------

inline constexpr QRgb defaultFeltColor = 0xFF059669;
inline constexpr QRgb defaultFeltEdgeColor = 0xFF064E3B;

// Paints the wood and the felt filling `box`; returns the box left for the table's content.
QRectF paintCardTable(QPainter& painter, const QRectF& box, const QColor& feltColor, const QColor& feltEdgeColor);
// The box `paintCardTable` leaves for the content, without painting.
QRectF cardTableContent(const QRectF& box);
// The cue of a column that scrolls: a thin bar along the right edge of `box` (the left in right-to-left),
// its thumb showing the part in view, `offset` of `range` scrolled.
void paintScrollCue(QPainter& painter, const QRectF& box, double offset, double range, bool rightToLeft = false);

class CardTable3D : public QWidget {
public:
    explicit CardTable3D(QWidget* child = nullptr, QColor feltColor = QColor::fromRgba(defaultFeltColor),
        QColor feltEdgeColor = QColor::fromRgba(defaultFeltEdgeColor), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QColor felt_, feltEdge_;
    QPixmap cache_;
};

// ---- single card -------------------------------------------------------------------------------------

class CartoonPlayingCard3D : public QWidget {
public:
    CartoonPlayingCard3D(PlayingCardFace face, QSizeF size, QWidget* parent = nullptr);
    void setFace(const PlayingCardFace& face);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PlayingCardFace face_;
    QSizeF size_;
};

// ---- played pile -------------------------------------------------------------------------------------

class PlayedCards3DStack : public QWidget {
public:
    PlayedCards3DStack(std::vector<DdzCard> cards, bool useChineseLabels, QString caption = {}, QWidget* parent = nullptr);
    void setCards(std::vector<DdzCard> cards, QString caption = {});
    // The cards' row before its tilt: 24 between card edges, never narrower than one card.
    QRectF rowRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSizeF captionSize() const;
    void paintPile(QPainter& p) const;

    std::vector<DdzCard> cards_;
    bool chinese_;
    QString caption_;
};

// ---- hand --------------------------------------------------------------------------------------------

// Where the cards of a fanned hand lie in a hand `width` wide.
struct HandLayout {
    int count = 0;
    QSizeF cardSize;
    double step = 0;
    double margin = 0;

    double cardLeft(int index) const { return margin + index * step; }
    double fanWidth() const { return count > 0 ? (count - 1) * step + cardSize.width() : 0; }
    // The card under x (the last card answers over its whole width), or −1.
    int hitIndex(double x) const;
};
HandLayout handLayout(double width, int count);

class OverlappingCardHand : public QWidget {
public:
    using SelectionChanged = std::function<void(std::set<int>)>;

    OverlappingCardHand(QWidget* parent = nullptr);

    void setCards(std::vector<DdzCard> cards);
    void setSelectedIds(std::set<int> ids);
    void setHintIds(std::set<int> ids);
    void setUseChineseLabels(bool chinese);
    // The card the keyboard points at is drawn previewed and ringed by the cursor; −1 for none.
    void setCursorIndex(int index);
    int cursorIndex() const { return cursorIndex_; }
    // Called with a new set after a tap on a card or at the end of a sweep; the hand does not change
    // its own selection: the caller sets it back with setSelectedIds.
    void setOnSelectionChanged(SelectionChanged callback) { onSelectionChanged_ = std::move(callback); }
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    HandLayout layout() const { return handLayout(width(), int(cards_.size())); }
    const std::set<int>& previewIndexes() const { return previewIndexes_; }
    // Drops the sweep under way without reporting it.
    void cancelSweep();
    // A card's current box (moving cards ease to their place over 110 ms).
    QRectF cardRect(int index) const;
    // Whether lifted and previewed faces are still being made ahead of their first paint.
    bool isPreparingFaces() const { return prepareTimer_.isActive(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Asks the parent to repaint where the hand lay: inside the game stage's proxy a moved or shrunk child
    // leaves its old pixels (the cards' shadows) behind otherwise.
    void repaintUnder(const QRect& oldGeometry);
    double restingTop(const DdzCard& card) const;
    // What a card shows besides its box: selected, previewed, hinted.
    int lookOf(int index) const;
    // The boxes of the cards whose place or look changed since the last repaint asked for: where they stood
    // and where they stand and are heading, with room for the shadow. A lift or the cursor repaints one
    // card's column rather than the whole hand at every frame.
    QRegion takeChangedArea();
    void updateChanged() { update(takeChangedArea()); }
    void placeCards(bool animate);
    void tapAt(double x);
    void startSweep(double x);
    void sweepTo(double x);
    void commitSweep();

    struct Place {
        AnimatedDouble left { 0, 110, curves::easeOutCubic };
        AnimatedDouble top { 0, 110, curves::easeOutCubic };
    };

    std::vector<DdzCard> cards_;
    std::set<int> selectedIds_;
    std::set<int> hintIds_;
    bool chinese_ = false;
    int cursorIndex_ = -1;
    SelectionChanged onSelectionChanged_;
    std::set<int> previewIndexes_;
    bool dragSelects_ = true;
    bool pressing_ = false;
    bool sweeping_ = false;
    QPointF pressAt_;
    std::map<int, Place> places_; // by card id
    struct Asked {
        QRectF span;
        int look;
    };
    std::map<int, Asked> asked_; // by card id, as the last repaint asked for them
    // The lifted and previewed faces are made ahead, one at a time between frames, at the scale the hand was
    // last painted at: made within the frame of a card's first lift, one would hold that frame up.
    std::optional<std::pair<int, int>> nextToPrepare() const; // a look (bits: 1 lifted, 2 previewed, 4 under the cursor) and a card id
    void prepareNextLook();
    QTimer prepareTimer_;
    qreal preparedScale_ = 0;
    QSizeF preparedSize_;
    std::set<std::pair<int, int>> prepared_;
    bool keysUsed_ = false;
    AnimationDriver driver_;
};

// ---- banner ------------------------------------------------------------------------------------------

class CardRuleHintBanner : public QWidget {
public:
    CardRuleHintBanner(const QString& message, bool isError, QWidget* parent = nullptr);
    void setMessage(const QString& message, bool isError);
    // The outlined box inside the widget (4 of margin above and below, room for the shadow).
    QRectF boxRect() const;
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString message_;
    bool isError_;
};

// ---- seat avatar -------------------------------------------------------------------------------------

struct PlayerSeat {
    QString name;
    QString roleLabel;
    int cardsLeft = 0;
    bool isLandlord = false;
    bool isActive = false;
    int faceSeed = 0;
    bool isHuman = false;
};

// The face emoji of a seat: four landlord faces, six others; a negative seed counts as its absolute value.
QString seatFaceEmoji(int faceSeed, bool isLandlord);
// "🂠 n", with " ⚠️" when one or two cards are left.
QString cardsLeftText(int cardsLeft);

class CartoonPlayerAvatar : public QWidget {
public:
    explicit CartoonPlayerAvatar(PlayerSeat seat, QWidget* parent = nullptr);
    // A change of turn or role eases over 180 ms.
    void setSeat(PlayerSeat seat);
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    QRectF faceRect() const;
    QRectF namePlateRect() const;
    QRectF cardsChipRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Measures the plate and the chip again (their texts' widths), which the layout and every paint ask for.
    void measure();
    // The face, its glow or shadow and the badge, at `active` and `landlord` between 0 and 1.
    void paintFace(QPainter& p, double active, double landlord) const;
    // The same from a kept picture, for the looks at rest.
    void drawFace(QPainter& p, double active, double landlord) const;

    PlayerSeat seat_;
    QRectF plateRect_, chipRect_, faceRect_;
    AnimatedDouble active_;
    AnimatedDouble landlord_;
    AnimationDriver driver_;
};

} // namespace tavlorin
