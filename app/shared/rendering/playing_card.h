// The face-up playing card of the card tables, drawn from a cached picture per look and size.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>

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
    bool compact = false;

    bool operator==(const PlayingCardFace&) const = default;
};

// Draws the card, its shadow included, with its body filling `rect`.
void paintPlayingCard(QPainter& painter, const QRectF& rect, const PlayingCardFace& face);

} // namespace tavlorin
