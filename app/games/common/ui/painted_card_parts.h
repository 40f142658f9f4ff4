// What the painted card-table views share: the patience card, its back and empty place, painted pills,
// the motion that carries a moved card to where it lands, and tap targets reachable by mouse and keyboard.
#pragma once

#include "shared/cards/playing_cards.h"
#include "shared/widgets/animation_driver.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QRegion>

#include <functional>
#include <map>
#include <vector>

class QPainter;
class QWidget;

namespace tavlorin {

// The kit's playing card for a patience card; a face-down card shows the back.
void paintTableCard(QPainter& painter, const QRectF& rect, const PlayingCard& card, bool compact = true);
// The kit's playing card for any rank text, suit sign and ink.
void paintCardFace(QPainter& painter, const QRectF& rect, const QString& rank, const QString& suit, bool red, bool compact);
// A card back: a raised blue block with a thin white inner frame, and `symbol` (if any) in white at 70 %.
void paintCardBack(QPainter& painter, const QRectF& rect, QColor color = QColor::fromRgba(0xFF1D4ED8), double radius = 8,
    const QString& symbol = {});
// An empty card place: black at 18 % outlined in pale amber, `label` in the same amber.
void paintEmptyCardPlace(QPainter& painter, const QRectF& rect, const QString& label);
// The pale amber of an empty place's label.
QColor emptyPlaceInk();

// A pill painted on the table (counters and buttons): dark ink on `color`, dimmed to 45 % when disabled.
double tablePillWidth(const QString& text, double pixelSize = 14);
void paintTablePill(QPainter& painter, const QRectF& rect, const QString& text, QColor color, bool enabled = true,
    double pixelSize = 14, bool dark = false);

// Boxes of `widths` × `height` in rows centred across `width` from `left`, starting at `top`, wrapping to a
// new row (`gap` below) when the next box would not fit.
std::vector<QRectF> wrapCentred(const std::vector<double>& widths, double height, double gap, double left, double width, double top);

// Carries every card whose place changed since `remember()` from its old place to its new one. Views draw
// each card through `draw` with a key that names the card; nothing else is asked of them.
class CardMotion {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    static constexpr int durationMs = 240;
    // Room around a card's path for its shadow and outline.
    static constexpr double pathMargin = 14;
    // A card's box with that room: what a frame of its flight, or a change of a listed part, repaints.
    static QRect pathReach(const QRectF& box);

    explicit CardMotion(QWidget* widget);

    void setClock(const Clock& clock) { driver_.setClock(clock); }
    // Before a move: the places drawn last are where moved cards start from.
    void remember();
    // A card that appears from elsewhere (a deal, a draw) starts at `from` on the next paint.
    void launchFrom(int key, const QRectF& from);
    bool isMoving() const;

    void beginPaint();
    // Draws the card now, or, while it travels, on top of everything at `endPaint`.
    void draw(QPainter& painter, int key, const QRectF& target, const Painter& paint);
    void endPaint(QPainter& painter);
    // Where the card was last drawn (empty when it was not).
    QRectF placeOf(int key) const;

private:
    struct Flight {
        QRectF from, to;
        qint64 startMs;
    };

    static QRect pathOf(const Flight& flight);

    std::map<int, QRectF> places_, starts_;
    std::map<int, Flight> flights_;
    QRegion landed_; // the paths of flights that ended since the last frame
    std::vector<std::pair<QRectF, Painter>> inFlight_;
    AnimationDriver driver_;
};

// The tappable places of a painted view, rebuilt with its layout; arrows move a focus ring between the
// enabled ones and Enter or Space taps the focused one.
class CardTapTargets {
public:
    void clear();
    void add(const QRectF& rect, std::function<void()> action, bool enabled = true);
    // Taps the last added enabled target under `point`; false when there is none.
    bool tapAt(QPointF point) const;
    // Whether a tap at `point` would act (the view shows the hand pointer there).
    bool enabledAt(QPointF point) const;
    // Arrow keys, Enter, Return and Space; true when the key was used.
    bool handleKey(int key);
    void paintFocus(QPainter& painter) const;
    // The box the focus ring is drawn around (empty while none shows).
    QRectF focusRing() const;
    // Every pixel the ring drawn around `ring` may touch (none for an empty box).
    static QRect focusRingReach(const QRectF& ring);

    int count() const { return int(targets_.size()); }
    QRectF rect(int index) const { return targets_[std::size_t(index)].rect; }
    bool enabled(int index) const { return targets_[std::size_t(index)].enabled; }
    int focus() const { return focus_; }

private:
    struct Target {
        QRectF rect;
        std::function<void()> action;
        bool enabled;
    };
    void moveFocus(int dx, int dy);

    std::vector<Target> targets_;
    int focus_ = -1;
    bool showFocus_ = false;
};

} // namespace tavlorin
