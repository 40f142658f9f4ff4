// The painted card-table views' shared pieces.
#include "games/common/ui/painted_card_parts.h"

#include "games/common/ui/grid_painting.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/playing_card.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>
#include <cmath>

namespace tavlorin {
namespace {
    constexpr double focusRingWidth = 3;
} // namespace

void paintCardFace(QPainter& painter, const QRectF& rect, const QString& rank, const QString& suit, bool red, bool compact)
{
    PlayingCardFace face;
    face.rankText = rank;
    face.suitText = suit;
    face.isRed = red;
    face.compact = compact;
    paintPlayingCard(painter, rect, face);
}

void paintTableCard(QPainter& painter, const QRectF& rect, const PlayingCard& card, bool compact)
{
    if (!card.faceUp) {
        paintCardBack(painter, rect);
        return;
    }
    paintCardFace(painter, rect, QString::fromStdString(card.rankLabel()), QString::fromStdString(suitSign(card.suit)),
        card.isRed(), compact);
}

// The backs, empty places and pills of a table are kept as pictures per look: a table shows dozens of backs,
// each a block with its gloss, ring and symbol, and repaints them all whenever a card moves.
void paintCardBack(QPainter& painter, const QRectF& rect, QColor color, double radius, const QString& symbol)
{
    const QString look = QStringLiteral("card-back|%1|%2|%3").arg(color.rgba()).arg(radius).arg(symbol);
    drawKeptPicture(painter, look, rect.adjusted(-2, -2, 2, 2), [&](QPainter& p) {
        BlockStyle block { color, radius, 2.5, 1.6 };
        const QRectF face = rect.adjusted(0, 0, 0, -block.depth);
        paintCartoonBlock(p, face, block);
        const double inset = std::min(5.0, face.width() * 0.12);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withOpacity(Qt::white, 0.35), 1.2));
        p.drawPath(roundedRectPath(face.adjusted(inset, inset, -inset, -inset), std::max(2.0, radius - inset)));
        if (!symbol.isEmpty())
            paintFittedText(p, face, symbol, face.width() * 0.45, QFont::Black, withOpacity(Qt::white, 0.7), 4);
    });
}

QColor emptyPlaceInk() { return withOpacity(QColor::fromRgba(0xFFFDE68A), 0.72); }

void paintEmptyCardPlace(QPainter& painter, const QRectF& rect, const QString& label)
{
    drawKeptPicture(painter, QStringLiteral("card-place|%1").arg(label), rect.adjusted(-2, -2, 2, 2), [&](QPainter& p) {
        const QColor amber = QColor::fromRgba(0xFFFDE68A);
        const QPainterPath path = roundedRectPath(rect.adjusted(1, 1, -1, -1), 10);
        p.fillPath(path, QColor(0, 0, 0, int(255 * 0.18)));
        p.setPen(QPen(withOpacity(amber, 0.45), 1.6));
        p.drawPath(path);
        if (!label.isEmpty())
            paintFittedText(p, rect, label, std::min(22.0, rect.width() * 0.5), QFont::Black, emptyPlaceInk(), 4);
    });
}

double tablePillWidth(const QString& text, double pixelSize)
{
    return textWidth(cartoonFont(pixelSize, QFont::Black), text) + 30;
}

void paintTablePill(QPainter& painter, const QRectF& rect, const QString& text, QColor color, bool enabled, double pixelSize, bool dark)
{
    const QString look = QStringLiteral("table-pill|%1|%2|%3|%4|%5").arg(text).arg(color.rgba()).arg(int(enabled)).arg(pixelSize).arg(int(dark));
    drawKeptPicture(painter, look, rect.adjusted(-2, -2, 2, 2), [&](QPainter& p) {
        if (!enabled)
            p.setOpacity(0.45);
        SurfaceStyle style;
        style.color = color;
        style.depth = 3;
        paintCartoonSurface(p, rect.adjusted(0, 0, 0, -style.depth), style, dark);
        paintFittedText(p, rect.adjusted(0, 0, 0, -style.depth), text, pixelSize, QFont::Black, QColor::fromRgba(ink::dark), 8);
    });
}

std::vector<QRectF> wrapCentred(const std::vector<double>& widths, double height, double gap, double left, double width, double top)
{
    std::vector<QRectF> boxes;
    std::size_t rowStart = 0;
    double rowWidth = 0;
    const auto closeRow = [&](std::size_t end) {
        double x = left + (width - rowWidth) / 2;
        for (std::size_t i = rowStart; i < end; ++i) {
            boxes.emplace_back(x, top, widths[i], height);
            x += widths[i] + gap;
        }
        top += height + gap;
        rowStart = end;
        rowWidth = 0;
    };
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double grown = rowWidth + (i > rowStart ? gap : 0) + widths[i];
        if (i > rowStart && grown > width)
            closeRow(i);
        rowWidth += (i > rowStart ? gap : 0) + widths[i];
    }
    if (rowStart < widths.size())
        closeRow(widths.size());
    return boxes;
}

// ---- motion ------------------------------------------------------------------------------------------

CardMotion::CardMotion(QWidget* widget)
    : driver_(widget, [this] { return isMoving(); })
{
    // A frame of a move repaints the paths of the cards in flight, not the whole table: a card covers only
    // what lies between where it started and where it lands (with its shadow).
    driver_.setArea([this] {
        QRegion paths = std::exchange(landed_, {});
        for (const auto& [key, flight] : flights_)
            paths += pathOf(flight);
        return paths;
    });
}

QRect CardMotion::pathReach(const QRectF& box)
{
    return box.isNull() ? QRect() : box.adjusted(-pathMargin, -pathMargin, pathMargin, pathMargin).toAlignedRect();
}

// The card travels at the size it lands at (see draw), so it sets off as a box of that size at the top left of
// where it was: a card that grows on its way (from the waste to a wider column) reaches past its old place on
// the side away from its way, and a repaint of the two places alone would leave that side unpainted.
QRect CardMotion::pathOf(const Flight& flight)
{
    return pathReach(flight.from.united(QRectF(flight.from.topLeft(), flight.to.size())).united(flight.to));
}

void CardMotion::remember()
{
    for (const auto& [key, place] : places_)
        starts_.try_emplace(key, place);
}

void CardMotion::launchFrom(int key, const QRectF& from) { starts_[key] = from; }

bool CardMotion::isMoving() const
{
    const qint64 now = driver_.now();
    return std::any_of(flights_.begin(), flights_.end(), [now](const auto& entry) { return now - entry.second.startMs < durationMs; });
}

void CardMotion::beginPaint()
{
    places_.clear();
    inFlight_.clear();
}

void CardMotion::draw(QPainter& painter, int key, const QRectF& target, const Painter& paint)
{
    places_[key] = target;
    const qint64 now = driver_.now();
    if (const auto start = starts_.find(key); start != starts_.end()) {
        const QPointF shift = start->second.topLeft() - target.topLeft();
        if (std::abs(shift.x()) + std::abs(shift.y()) > 0.5) {
            // A card moved again before it landed was last drawn somewhere on its old path, which the new
            // path need not cover: the next frame repaints the old one too, or the card stays there.
            if (const auto old = flights_.find(key); old != flights_.end())
                landed_ += pathOf(old->second);
            flights_[key] = { start->second, target, now };
            driver_.kick();
        }
        starts_.erase(start);
    }
    const auto flight = flights_.find(key);
    if (flight == flights_.end()) {
        paint(painter, target);
        return;
    }
    flight->second.to = target;
    const double t = curves::easeOutCubic(double(now - flight->second.startMs) / durationMs);
    if (now - flight->second.startMs >= durationMs) {
        // A paint of some other part may end the flight where it does not reach: the next frame still
        // repaints the path, so the card shows where it landed and nowhere on the way.
        landed_ += pathOf(flight->second);
        flights_.erase(flight);
        paint(painter, target);
        return;
    }
    // The card keeps its landing size on the way, so its cached picture is drawn once per size.
    const QPointF at = flight->second.from.topLeft() + (target.topLeft() - flight->second.from.topLeft()) * t;
    inFlight_.emplace_back(QRectF(at, target.size()), paint);
}

void CardMotion::endPaint(QPainter& painter)
{
    for (const auto& [rect, paint] : inFlight_)
        paint(painter, rect);
    inFlight_.clear();
    // Cards that were remembered but not drawn again have left the table: nothing to carry.
    starts_.clear();
    for (auto it = flights_.begin(); it != flights_.end();) {
        if (places_.count(it->first)) {
            ++it;
            continue;
        }
        landed_ += pathOf(it->second);
        it = flights_.erase(it);
    }
}

QRectF CardMotion::placeOf(int key) const
{
    const auto it = places_.find(key);
    return it == places_.end() ? QRectF() : it->second;
}

// ---- tap targets -------------------------------------------------------------------------------------

void CardTapTargets::clear() { targets_.clear(); }

void CardTapTargets::add(const QRectF& rect, std::function<void()> action, bool enabled)
{
    targets_.push_back({ rect, std::move(action), enabled });
}

bool CardTapTargets::tapAt(QPointF point) const
{
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->rect.contains(point)) {
            if (!it->enabled)
                return false;
            // The action may rebuild the targets; it runs from a copy.
            const auto action = it->action;
            action();
            return true;
        }
    return false;
}

bool CardTapTargets::enabledAt(QPointF point) const
{
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->rect.contains(point))
            return it->enabled;
    return false;
}

bool CardTapTargets::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        moveFocus(-1, 0);
        return true;
    case Qt::Key_Right:
        moveFocus(1, 0);
        return true;
    case Qt::Key_Up:
        moveFocus(0, -1);
        return true;
    case Qt::Key_Down:
        moveFocus(0, 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focus_ < 0 || focus_ >= count() || !targets_[std::size_t(focus_)].enabled) {
            moveFocus(0, 0);
            return true;
        }
        {
            const auto action = targets_[std::size_t(focus_)].action;
            action();
        }
        return true;
    default:
        return false;
    }
}

void CardTapTargets::moveFocus(int dx, int dy)
{
    showFocus_ = true;
    const bool valid = focus_ >= 0 && focus_ < count() && targets_[std::size_t(focus_)].enabled;
    if (!valid || (dx == 0 && dy == 0)) {
        focus_ = -1;
        for (int i = 0; i < count(); ++i)
            if (targets_[std::size_t(i)].enabled) {
                focus_ = i;
                break;
            }
        return;
    }
    const QPointF from = targets_[std::size_t(focus_)].rect.center();
    int best = -1;
    double bestCost = 0;
    for (int i = 0; i < count(); ++i) {
        if (i == focus_ || !targets_[std::size_t(i)].enabled)
            continue;
        const QPointF d = targets_[std::size_t(i)].rect.center() - from;
        const double along = dx != 0 ? d.x() * dx : d.y() * dy;
        const double across = std::abs(dx != 0 ? d.y() : d.x());
        if (along <= 1)
            continue;
        const double cost = along + 2 * across;
        if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    if (best >= 0)
        focus_ = best;
}

QRect CardTapTargets::focusRingReach(const QRectF& ring)
{
    const double half = focusRingWidth / 2;
    return ring.isNull() ? QRect() : paintedBox(ring.adjusted(-half, -half, half, half));
}

QRectF CardTapTargets::focusRing() const
{
    if (!showFocus_ || focus_ < 0 || focus_ >= count())
        return {};
    return targets_[std::size_t(focus_)].rect.adjusted(-3, -3, 3, 3);
}

void CardTapTargets::paintFocus(QPainter& painter) const
{
    const QRectF ring = focusRing();
    if (ring.isNull())
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(0xFF38BDF8), focusRingWidth));
    painter.drawPath(roundedRectPath(ring, 10));
    painter.restore();
}

} // namespace tavlorin
