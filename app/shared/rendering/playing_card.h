// The face-up playing card of the card tables, drawn from a cached picture per look and size.
#pragma once

#include "shared/cards/playing_cards.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>

class QPainter;

namespace tavlorin {

struct PlayingCardFace {
    QString rankText;
    QString suitText;
    bool isRed = false;
    bool isJoker = false;
    bool selected = false;
    bool previewed = false;
    bool hinted = false;
    // The keyboard cursor is on it: a deep blue ring over whatever look it has, which shows on the amber
    // face of a lifted card as on a plain one.
    bool cursor = false;
    bool compact = false;

    bool operator==(const PlayingCardFace&) const = default;
};

// Draws the card, its shadow included, with its body filling `rect`.
void paintPlayingCard(QPainter& painter, const QRectF& rect, const PlayingCardFace& face);
// What paintPlayingCard may cover for a body in `rect`: the shadow's room, and a pixel more since the picture
// lands on a whole device pixel. A repaint of a card's changes covers this.
QRect playingCardReach(const QRectF& rect);
// The scale a card painted under `painter` is made at.
qreal playingCardScale(const QPainter& painter);
// Makes the kept picture of a card `size` large with `face` at `scale` now, if it is not made yet, so its
// first paint (a card lifted, say) only copies it.
void preparePlayingCard(QSizeF size, const PlayingCardFace& face, qreal scale);
// How many card pictures have been made so far (a test sees that a paint made none).
int playingCardPicturesMade();

// A suit sign filled in `color`, as large as fits centred in `box`. Drawn as a shape, not as a character:
// the fonts at hand draw the suit characters as colour emoji that ignore the ink.
void paintSuitSign(QPainter& painter, const QRectF& box, CardSuit suit, const QColor& color);

} // namespace tavlorin
