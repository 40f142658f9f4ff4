// The face-up playing card of the card tables, drawn from a kept picture per look, size and scale.
#include "shared/rendering/playing_card.h"

#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"

#include <QtCore/QCache>
#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <utility>
#include <cmath>

namespace tavlorin {

namespace {
    constexpr double shadowMargin = 12; // room for the lifted shadow: offset 6 plus its blur

    // Draws a text so that its line box (height = size × lineHeight) is centred horizontally on `centerX`
    // with its top at `top`; returns the line box's height. The suits are colour emoji in the fonts at hand,
    // which Qt decodes at every draw, so the text comes from a kept picture.
    double drawLine(QPainter& p, const QString& text, const QFont& font, const QColor& ink, double lineHeight, double centerX, double top)
    {
        const QFontMetricsF metrics(font);
        const double box = font.pixelSize() * lineHeight;
        const double baseline = top + (box - metrics.height()) / 2 + metrics.ascent();
        drawTextPicture(p, QPointF(centerX - textWidth(font, text) / 2, baseline), font, ink, text);
        return box;
    }

    void drawCardBody(QPainter& p, const QRectF& rect, const PlayingCardFace& face)
    {
        const QColor ink = face.isRed ? QColor::fromRgba(0xFFDC2626) : QColor::fromRgba(ink::dark);
        const bool marked = face.selected || face.previewed || face.hinted;
        const QColor border = face.cursor ? QColor::fromRgba(0xFF1D4ED8)
            : face.selected               ? QColor::fromRgba(0xFFF59E0B)
            : face.previewed              ? QColor::fromRgba(0xFF38BDF8)
            : face.hinted                 ? QColor::fromRgba(0xFF22C55E)
                                          : QColor::fromRgba(ink::dark);
        const double borderWidth = face.cursor ? 3.2 : marked ? 2.6 : 1.8;
        const double radius = face.compact ? 8 : 11;

        const SoftShadow shadow = face.selected
            ? softShadow(rect.size(), radius, 4, withOpacity(QColor::fromRgba(ink::dark), 0.65), painterPixelRatio(p))
            : softShadow(rect.size(), radius, 1, withOpacity(QColor::fromRgba(ink::dark), 0.45), painterPixelRatio(p));
        const QPointF shadowOffset = face.selected ? QPointF(0, 6) : QPointF(-1, 3.5);
        p.drawPixmap(rect.topLeft() + shadowOffset + shadow.offset, shadow.pixmap);

        QLinearGradient fill(rect.topLeft(), rect.bottomRight());
        if (face.selected) {
            fill.setColorAt(0, QColor::fromRgba(0xFFFFFBEB));
            fill.setColorAt(1, QColor::fromRgba(0xFFFEF3C7));
        } else if (face.previewed) {
            fill.setColorAt(0, QColor::fromRgba(0xFFE0F2FE));
            fill.setColorAt(1, QColor::fromRgba(0xFFBAE6FD));
        } else {
            fill.setColorAt(0, Qt::white);
            fill.setColorAt(1, QColor::fromRgba(0xFFF1F5F9));
        }
        paintCartoonShape(p, { rect, radius, fill, borderWidth, border, 0, {} });

        // The corner index: rank over suit, the two lines centred on each other.
        const double rankSize = face.isJoker ? (face.compact ? 9.5 : 11) : (face.compact ? 12 : 14.5);
        const QFont rankFont = cartoonFont(rankSize, QFont::Black);
        const QFont suitFont = cartoonFont(face.compact ? 11 : 13, QFont::Normal);
        double columnWidth = textWidth(rankFont, face.rankText);
        if (!face.isJoker)
            columnWidth = std::max(columnWidth, textWidth(suitFont, face.suitText));
        const QPointF corner = rect.topLeft() + (face.compact ? QPointF(4, 3) : QPointF(5, 5));
        const double centerX = corner.x() + columnWidth / 2;
        const double rankBox = drawLine(p, face.rankText, rankFont, ink, 1.0, centerX, corner.y());
        if (!face.isJoker)
            drawLine(p, face.suitText, suitFont, ink, 1.05, centerX, corner.y() + rankBox);

        // The centre figure, aligned at (0.18, 0.32) of the inner box the way an alignment places a child.
        const QString figure = face.isJoker ? (face.isRed ? QStringLiteral("🤡") : QStringLiteral("🃏")) : face.suitText;
        const QFont figureFont = cartoonFont(face.compact ? 18 : 26, QFont::Normal);
        const QFontMetricsF metrics(figureFont);
        const QRectF inner = rect.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
        const QSizeF figureSize(textWidth(figureFont, figure), metrics.height());
        const double left = inner.left() + (inner.width() - figureSize.width()) / 2 * 1.18;
        const double top = inner.top() + (inner.height() - figureSize.height()) / 2 * 1.32;
        drawTextPicture(p, QPointF(left, top + metrics.ascent()), figureFont, withOpacity(ink, face.isJoker ? 0.95 : 0.85), figure);
    }
}

namespace {
    // A game shows a deck's few dozen faces and makes each only the first time it turns up, so the faces have
    // a budget of their own (in kilobytes) rather than take turns with every other picture of the pixmap cache.
    QCache<QString, QPixmap>& keptFaces()
    {
        static QCache<QString, QPixmap> faces(48 * 1024);
        return faces;
    }
}

namespace {
    // The scale a card lands at under `painter`, and whether the painter is plain (scaled alike both ways and
    // neither turned nor leaned).
    std::pair<qreal, bool> landingScale(const QPainter& painter)
    {
        const QTransform device = painter.deviceTransform();
        const bool plain = device.type() <= QTransform::TxScale && device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22());
        return { plain ? device.m11() : painterPixelRatio(painter), plain };
    }

    int picturesMade = 0;

    QPixmap keptFace(QSizeF size, const PlayingCardFace& face, qreal ratio)
    {
        const QString key = QStringLiteral("%1|%2|%3%4%5%6%7%8%9|%10x%11@%12")
                                .arg(face.rankText, face.suitText)
                                .arg(int(face.isRed))
                                .arg(int(face.isJoker))
                                .arg(int(face.selected))
                                .arg(int(face.previewed))
                                .arg(int(face.hinted))
                                .arg(int(face.cursor))
                                .arg(int(face.compact))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(std::lround(ratio * 1000));
        if (const QPixmap* kept = keptFaces().object(key))
            return *kept;
        // Through paintedPicture: a painter takes a picture's ratio under one (a view the stage shows shrunk)
        // as one, and the card came out enlarged and cut off.
        const QSizeF logical(size.width() + 2 * shadowMargin, size.height() + 2 * shadowMargin);
        const QPixmap picture = paintedPicture((logical * ratio).toSize(), ratio, [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            drawCardBody(p, QRectF(QPointF(shadowMargin, shadowMargin), size), face);
        });
        ++picturesMade;
        keptFaces().insert(key, new QPixmap(picture), std::max<qsizetype>(1, qsizetype(picture.width()) * picture.height() * 4 / 1024));
        return picture;
    }
}

void paintPlayingCard(QPainter& painter, const QRectF& rect, const PlayingCardFace& face)
{
    // The face is made at the scale it lands at (a stage may show the view enlarged) and copied one to one onto
    // whole device pixels; a turned or leaned painter stretches the picture made at its device's pixel ratio.
    const auto [ratio, plain] = landingScale(painter);
    const QPixmap picture = keptFace(rect.size(), face, ratio);
    const QPointF corner = rect.topLeft() - QPointF(shadowMargin, shadowMargin);
    if (!plain) {
        painter.drawPixmap(corner, picture);
        return;
    }
    const QTransform device = painter.deviceTransform();
    const QPointF at = device.map(corner);
    painter.save();
    painter.translate(device.inverted().map(QPointF(std::round(at.x()), std::round(at.y()))));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QPointF(0, 0), picture);
    painter.restore();
}

QRect playingCardReach(const QRectF& rect)
{
    constexpr double reach = shadowMargin + 1;
    return rect.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

qreal playingCardScale(const QPainter& painter) { return landingScale(painter).first; }

void preparePlayingCard(QSizeF size, const PlayingCardFace& face, qreal scale) { keptFace(size, face, scale); }

int playingCardPicturesMade() { return picturesMade; }

namespace {
    // The suit shapes in a unit square, y down.
    QPainterPath heartPath()
    {
        QPainterPath path(QPointF(0.5, 0.94));
        path.cubicTo(0.18, 0.68, 0.02, 0.5, 0.04, 0.3);
        path.cubicTo(0.06, 0.1, 0.36, 0.02, 0.5, 0.24);
        path.cubicTo(0.64, 0.02, 0.94, 0.1, 0.96, 0.3);
        path.cubicTo(0.98, 0.5, 0.82, 0.68, 0.5, 0.94);
        return path;
    }

    QPainterPath stemPath()
    {
        QPainterPath stem(QPointF(0.5, 0.62));
        stem.cubicTo(0.5, 0.8, 0.42, 0.9, 0.3, 0.96);
        stem.lineTo(0.7, 0.96);
        stem.cubicTo(0.58, 0.9, 0.5, 0.8, 0.5, 0.62);
        return stem;
    }

    QPainterPath suitPath(CardSuit suit)
    {
        QPainterPath path;
        switch (suit) {
        case CardSuit::hearts:
            return heartPath();
        case CardSuit::diamonds:
            path.moveTo(0.5, 0.02);
            path.lineTo(0.86, 0.5);
            path.lineTo(0.5, 0.98);
            path.lineTo(0.14, 0.5);
            path.closeSubpath();
            return path;
        case CardSuit::spades: {
            // A heart upside down, a little shorter, over a flared stem.
            const QPainterPath heart = QTransform(1, 0, 0, -0.8, 0, 0.82).map(heartPath());
            path = heart.united(stemPath());
            return path;
        }
        case CardSuit::clubs:
            path.addEllipse(QPointF(0.5, 0.26), 0.22, 0.22);
            path.addEllipse(QPointF(0.26, 0.56), 0.22, 0.22);
            path.addEllipse(QPointF(0.74, 0.56), 0.22, 0.22);
            path.addRect(QRectF(0.4, 0.3, 0.2, 0.3));
            path.setFillRule(Qt::WindingFill);
            return path.simplified().united(stemPath());
        }
        return path;
    }
}

void paintSuitSign(QPainter& painter, const QRectF& box, CardSuit suit, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side, side);
    painter.drawPath(suitPath(suit));
    painter.restore();
}

} // namespace tavlorin
