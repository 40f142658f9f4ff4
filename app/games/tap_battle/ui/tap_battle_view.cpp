// The tap battle playing view and its catalogue entry.
#include "games/tap_battle/ui/tap_battle_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/two_player_game_view.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlorin {
namespace {

    enum TapAction { player1Tap, player2Tap };

    constexpr double margin = 12, rowGap = 10, boardFrame = 6, markerHeight = 6;
    QFont tapsFont() { return cartoonFont(15, QFont::ExtraBold); }
    QFont labelFont() { return cartoonFont(16, QFont::Black); }

    // A zone's share of the board's height; neither zone ever vanishes completely.
    int share(double part) { return std::clamp(int(std::lround(part * 1000)), 1, 999); }

    // Every pixel the taps pill drawn into `pill` may touch; its text lies on the pill.
    QRect tapsPillReach(const QRectF& pill) { return paintedSurfaceReach(pill, SurfaceStyle()); }

    // The keys of the sides in play. Against the computer A is its key: left out, it goes to the frame as any
    // key the game does not read, so it neither taps nor starts a waiting tug.
    std::vector<ArcadeKey> tapKeys(bool vsAi)
    {
        std::vector<ArcadeKey> keys { { Qt::Key_L, false, player1Tap },
            { ArcadeKey::act, false, player1Tap } };
        if (!vsAi)
            keys.push_back({ Qt::Key_A, false, player2Tap });
        return keys;
    }

} // namespace

TapBattleView::TapBattleView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , switch_(new PlayerModeSwitch(context, PlayerModeSwitch::Style::pillButtons, [this](bool vsAi) { chooseMode(vsAi); }, this))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , labelHeight_(QFontMetricsF(labelFont()).height())
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setKeyTable(tapKeys(vsAi_));
    // Installed after the base's watch of presses, so it sees each press first.
    installEventFilter(this);
    start(false);
    holdTug();
}

// A fresh loop holds the session until the player's first tap and measures its first frame anew, so the wait
// never counts as the computer's time. The computer's credit takes the frame's time as measured: a long frame
// gives it several taps at once.
void TapBattleView::holdTug()
{
    startFrameLoop({ 0, std::numeric_limits<double>::infinity() }, FrameLoop::Start::onFirstInput);
}

void TapBattleView::initFresh() { engine_ = std::make_unique<TapBattleEngine>(engineDifficulty(session().difficulty()), vsAi_); }

// Either button begins a new tug, also for the mode in force, that waits for its first tap as the first one
// did and scores from nothing; the session goes on, not restarted.
void TapBattleView::chooseMode(bool vsAi)
{
    vsAi_ = vsAi;
    switch_->setVsAi(vsAi);
    setKeyTable(tapKeys(vsAi));
    startFreshInView();
    holdTug();
    session().updateScore(0);
}

// Between taps nothing moves; a tap of the computer's moves the marker and changes the count, which that
// frame repaints, and the others repaint nothing.
void TapBattleView::onFrame(double seconds)
{
    const int taps = engine_->player2Taps;
    engine_->step(seconds);
    if (engine_->player2Taps != taps)
        repaintTug();
    checkEnd();
}

void TapBattleView::onKeyAction(int action)
{
    if (action == player1Tap)
        tapPlayer1();
    else
        tapPlayer2();
}

void TapBattleView::tapPlayer1()
{
    if (!isPlaying())
        return;
    engine_->tapPlayer1();
    session().audio().playTap();
    session().updateScore(engine_->player1Taps * 10);
    repaintTug();
    checkEnd();
}

// In the vs-computer mode the top zone and the A key belong to the computer.
void TapBattleView::tapPlayer2()
{
    if (!isPlaying() || vsAi_)
        return;
    engine_->tapPlayer2();
    session().audio().playTap();
    repaintTug();
    checkEnd();
}

// Two people at one screen play together, so whichever of them wins, the game counts as won.
void TapBattleView::checkEnd()
{
    if (engine_->winner == 0 || !isPlaying())
        return;
    const bool won = !vsAi_ || engine_->winner == 1;
    session().finish(engine_->player1Taps * 15, won ? GameSessionStatus::won : GameSessionStatus::lost);
}

QString TapBattleView::tapsText() const
{
    return QStringLiteral("⚡ %1 vs %2").arg(engine_->player1Taps).arg(engine_->player2Taps);
}

QRectF TapBattleView::tapsPillRect() const
{
    const SurfaceStyle style;
    const QSize switchSize = switch_->sizeHint();
    // Wide enough for two-digit counts, so the row does not shift as the taps add up. The widths are measured
    // once per text: shaping the emoji is slow, and each paint of a part would do it anew.
    const double text = std::max(textWidth(tapsFont(), tapsText()), textWidth(tapsFont(), QStringLiteral("⚡ 00 vs 00")));
    const double pillWidth = text + style.padding.left() + style.padding.right();
    const double rowWidth = switchSize.width() + rowGap + pillWidth;
    // The buttons come first in reading order, so the pill sits on their left in a right-to-left layout.
    const double rowLeft = std::round((width() - rowWidth) / 2);
    const double left = layoutDirection() == Qt::RightToLeft ? rowLeft : rowLeft + switchSize.width() + rowGap;
    return { left, margin + 1, pillWidth, switchSize.height() - 4.0 };
}

void TapBattleView::resizeEvent(QResizeEvent* event)
{
    ArcadeGameView::resizeEvent(event);
    switch_->resize(switch_->sizeHint());
    const QRectF pill = tapsPillRect();
    const double x = layoutDirection() == Qt::RightToLeft ? pill.right() + rowGap : pill.left() - rowGap - switch_->width();
    switch_->move(int(x), int(margin));
}

QRectF TapBattleView::boardRect() const
{
    const double top = margin + switch_->sizeHint().height() + rowGap + boardFrame;
    const double inset = margin + boardFrame;
    return QRectF(inset, top, std::max(0.0, width() - 2 * inset), std::max(0.0, height() - top - inset - boardShadow)).toAlignedRect();
}

QRectF TapBattleView::player2Zone() const
{
    const QRectF board = boardRect();
    const int top = share(1 - engine_->rope), bottom = share(engine_->rope);
    const double h = (board.height() - markerHeight) * top / (top + bottom);
    return { board.left(), board.top(), board.width(), h };
}

QRectF TapBattleView::player1Zone() const
{
    const QRectF board = boardRect(), above = player2Zone();
    const double top = above.bottom() + markerHeight;
    return { board.left(), top, board.width(), board.bottom() - top };
}

QString TapBattleView::zoneLabel(bool player1) const
{
    if (player1)
        return vsAi_ ? QStringLiteral("👆 TAP! (Space)") : QStringLiteral("P1 (L)");
    return vsAi_ ? QStringLiteral("🤖 ") + aiLabel_ : QStringLiteral("P2 (A)");
}

std::optional<QRectF> TapBattleView::labelShape(const QRectF& zone, const QString& label) const
{
    const QSizeF size(textWidth(labelFont(), label) + 28, labelHeight_ + 14);
    if (zone.height() < size.height() + 8)
        return std::nullopt;
    return QRectF(zone.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF TapBattleView::markerRect() const
{
    const QRectF above = player2Zone();
    return { above.left(), above.bottom(), above.width(), markerHeight };
}

QRegion TapBattleView::labelsArea() const
{
    QRegion area;
    for (const bool player1 : { false, true })
        if (const auto shape = labelShape(player1 ? player1Zone() : player2Zone(), zoneLabel(player1)))
            area += cartoonBlockBounds(*shape, BlockStyle()).toAlignedRect();
    return area;
}

void TapBattleView::repaintTug()
{
    // The zones' colours change over the whole band between where the marker was and where it is.
    const QRectF marker = markerRect();
    update(QRegion(paintedBox(marker.united(shownMarker_))) + shownLabels_.dirty(labelsArea())
        + tapsPillReach(tapsPillRect()));
}

void TapBattleView::paintEvent(QPaintEvent* event)
{
    const QRegion& exposed = event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = tapsPillRect();
    if (exposed.intersects(tapsPillReach(pill))) {
        paintCartoonSurface(painter, pill, SurfaceStyle(), isDark());
        painter.setFont(tapsFont());
        painter.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
        painter.drawText(pill.adjusted(0, 0, 0, -2), Qt::AlignCenter, tapsText());
    }

    const QRectF board = boardRect();
    // The board's frame is kept as a picture; the two zones fill the whole field.
    paintBoardLayers(painter, { board, board.size() }, 0, [](QPainter&) { }, [&](QPainter& p) {
        p.translate(-board.topLeft());
        const auto zone = [&](const QRectF& box, QRgb fill, QRgb block, const QString& label) {
            p.fillRect(box, QColor::fromRgba(fill));
            const std::optional<QRectF> placed = labelShape(box, label);
            if (!placed)
                return;
            // The label block, its text in colour emoji above all, is drawn once and copied at each tap.
            BlockStyle style;
            style.color = QColor::fromRgba(block);
            const QSizeF size = placed->size();
            const QRectF shape(QPointF(-size.width() / 2, -size.height() / 2), size);
            drawSprite(p, QStringLiteral("tap_label:%1:%2:%3x%4").arg(label).arg(block).arg(size.width()).arg(size.height()),
                box.center(), cartoonBlockBounds(shape, style), [&](QPainter& sprite) {
                    paintCartoonBlock(sprite, shape, style);
                    sprite.setFont(labelFont());
                    sprite.setPen(Qt::white);
                    sprite.drawText(shape.adjusted(0, 0, 0, -style.depth), Qt::AlignCenter, label);
                });
        };
        zone(player2Zone(), 0xFFFCA5A5, 0xFFEF4444, zoneLabel(false));
        zone(player1Zone(), 0xFF93C5FD, 0xFF3B82F6, zoneLabel(true));
        const QRectF marker = markerRect();
        p.fillRect(marker, QColor::fromRgba(0xFFFACC15));
        p.setPen(QPen(QColor::fromRgba(ink::dark), 1.5));
        p.drawLine(marker.topLeft(), marker.topRight());
        p.drawLine(marker.bottomLeft(), marker.bottomRight());
    });
    // What is on the screen now, where this paint reached.
    const QRect marker = paintedBox(markerRect());
    if (exposed.intersected(marker) == QRegion(marker))
        shownMarker_ = markerRect();
    shownLabels_.painted(exposed, labelsArea());
}

void TapBattleView::tapAt(QPointF position)
{
    if (player1Zone().contains(position))
        tapPlayer1();
    else if (player2Zone().contains(position))
        tapPlayer2();
}

// Every press counts on its own, so two mouse buttons, or two fingers, tap for the two players at once.
void TapBattleView::mousePressEvent(QMouseEvent* event) { tapAt(event->position()); }

// Against the computer, a press only on its zone is none of the player's: taken here, before the base's watch
// of presses would start a waiting tug with it.
bool TapBattleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && vsAi_ && ControlPresses::isPress(*event)) {
        const QList<QEventPoint>& points = static_cast<QPointerEvent*>(event)->points();
        if (std::all_of(points.begin(), points.end(),
                [&](const QEventPoint& point) { return player2Zone().contains(point.position()); })) {
            event->accept();
            return true;
        }
    }
    return ArcadeGameView::eventFilter(watched, event);
}

bool TapBattleView::event(QEvent* event)
{
    if (event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate) {
        for (const QEventPoint& point : static_cast<QTouchEvent*>(event)->points())
            if (point.state() == QEventPoint::Pressed)
                tapAt(point.position());
        event->accept();
        return true;
    }
    return ArcadeGameView::event(event);
}

GameModulePtr makeTapBattleModule(std::string_view gameId) { return makeArcadeGameModuleOf<TapBattleView>(gameId); }

} // namespace tavlorin
