// The air hockey playing view and its catalogue entry.
#include "games/air_hockey/ui/air_hockey_view.h"

#include "games/common/ui/arcade_game_module.h"
#include "shared/rendering/cartoon_3d.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

    // Draws the knob second, at 0.46 of the mallet's radius on the same centre, so it sits on top
    // of the body. For a 24-pixel mallet the knob is about 11 pixels across its radius.
    void paintMallet(QPainter& painter, QPointF centre, double radius, QRgb color, QRgb knob)
    {
        Cartoon3D::drawSphere(painter, centre, QColor::fromRgba(color), radius);
        Cartoon3D::drawSphere(painter, centre, QColor::fromRgba(knob), 0.46 * radius);
    }

    void paintTable(QPainter& painter, QSizeF drawn)
    {
        // Table units map to drawn pixels separately per axis. If the field is drawn at another
        // aspect ratio than 340 by 520, the markings stretch with it.
        const double sx = drawn.width() / AirHockeyEngine::width, sy = drawn.height() / AirHockeyEngine::height;
        painter.fillRect(QRectF(QPointF(0, 0), drawn), QColor::fromRgba(0xFFF1F9FF));
        const QColor red = QColor::fromRgba(0xFFEF4444);
        painter.setPen(QPen(red, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(0, drawn.height() / 2), QPointF(drawn.width(), drawn.height() / 2));
        const double circle = 0.16 * drawn.width();
        painter.drawEllipse(QPointF(drawn.width() / 2, drawn.height() / 2), circle, circle);

        // The creases: the inner half of an ellipse on the middle of each end wall.
        const double mouth = 2 * AirHockeyEngine::goalHalfWidth;
        // The goal mouth is 126 table units, so each crease is an ellipse of 144.9 by 88.2 table
        // units before scaling.
        const QSizeF crease(1.15 * mouth * sx, 0.7 * mouth * sy);
        painter.setPen(QPen(QColor::fromRgba(0xFF3B82F6), 2));
        // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock.
        // The top crease runs from 180 to 360 degrees, its lower half, inside the table. The
        // bottom crease runs from 0 to 180 degrees, its upper half.
        painter.drawArc(QRectF(QPointF(drawn.width() / 2 - crease.width() / 2, -crease.height() / 2), crease), 180 * 16, 180 * 16);
        painter.drawArc(QRectF(QPointF(drawn.width() / 2 - crease.width() / 2, drawn.height() - crease.height() / 2), crease), 0, 180 * 16);
        const QColor bar = QColor::fromRgba(0xFF1E293B);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar);
        const double barWidth = mouth * sx;
        // Each goal bar is 10 pixels tall and centred on its end wall's line, half above it and
        // half below. It is as wide as the goal mouth.
        painter.drawRoundedRect(QRectF(drawn.width() / 2 - barWidth / 2, -5, barWidth, 10), 5, 5);
        painter.drawRoundedRect(QRectF(drawn.width() / 2 - barWidth / 2, drawn.height() - 5, barWidth, 10), 5, 5);
    }

    // The two mallets and the puck: centres and radii in the field's drawn pixels.
    struct HockeyPieces {
        QPointF ai, player, puck;
        double malletRadius, puckRadius;
    };

    HockeyPieces hockeyPieces(const AirHockeyEngine& engine, QSizeF drawn)
    {
        const double sx = drawn.width() / AirHockeyEngine::width, sy = drawn.height() / AirHockeyEngine::height;
        // Centres scale per axis, but both radii scale by the horizontal factor only, so the
        // pieces stay round when the two factors differ.
        return { QPointF(engine.aiX() * sx, engine.aiY() * sy), QPointF(engine.playerX() * sx, engine.playerY() * sy),
            QPointF(engine.puckX() * sx, engine.puckY() * sy), AirHockeyEngine::malletRadius * sx,
            AirHockeyEngine::puckRadius * sx };
    }

    void paintPieces(QPainter& painter, const AirHockeyEngine& engine, QSizeF drawn)
    {
        const HockeyPieces pieces = hockeyPieces(engine, drawn);
        // The puck is painted last, so it shows over a mallet it overlaps.
        paintMallet(painter, pieces.ai, pieces.malletRadius, 0xFFEF4444, 0xFFB91C1C);
        paintMallet(painter, pieces.player, pieces.malletRadius, 0xFF3B82F6, 0xFF1D4ED8);
        Cartoon3D::drawSphere(painter, pieces.puck, QColor::fromRgba(0xFF334155), pieces.puckRadius);
    }

} // namespace

AirHockeyView::AirHockeyView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
{
    start(false);
    // The loop is given the engine's own step limits, 0.001 to 0.03 seconds. It waits for the
    // first input before running, so the served puck stays put until the player acts.
    startFrameLoop({ AirHockeyEngine::minStep, AirHockeyEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void AirHockeyView::initFresh()
{
    // A new engine serves from the centre. Clearing the drag keeps a press from the last match
    // from moving the new mallet.
    engine_ = std::make_unique<AirHockeyEngine>(engineDifficulty(session().difficulty()));
    dragging_ = false;
}

void AirHockeyView::onFrame(double seconds)
{
    const QPointF held = held_.direction();
    // Held keys move the mallet before the step, so this frame's collision sees the new position.
    // At 400 units a second, a 0.016-second frame with right held moves 6.4 units; movePlayer
    // clamps the result to the lower half.
    if (!held.isNull())
        engine_->movePlayer(engine_->playerX() + held.x() * keySpeed * seconds, engine_->playerY() + held.y() * keySpeed * seconds);
    const bool scored = engine_->step(seconds);
    // A goal changes the score line and puts the puck back.
    if (scored)
        update();
    const int goals = engine_->playerGoals();
    // The first figure is 100 per player goal, so 3 goals give 300; the second is 150 per goal.
    // The last flag is true only when the player reached 5.
    reportMatchStep(scored, goals * 100, engine_->isOver(), goals * 150, goals >= AirHockeyEngine::goalsToWin);
}

// The computer plays at the top, so its score comes first.
QString AirHockeyView::hudText() const
{
    return QStringLiteral("%1 %2  -  %3 %4").arg(aiLabel_).arg(engine_->aiGoals()).arg(engine_->playerGoals()).arg(youLabel_);
}

ArcadeField AirHockeyView::field() const
{
    return fieldBelowHud(hudText(), { AirHockeyEngine::width, AirHockeyEngine::height });
}

std::optional<QRegion> AirHockeyView::movingArea() const
{
    const ArcadeField f = field();
    const HockeyPieces pieces = hockeyPieces(*engine_, f.board.size());
    QRegion area;
    // Only the two mallets and the puck are collected; the table is left out.
    for (const QRectF& r : { Cartoon3D::sphereBounds(pieces.ai, pieces.malletRadius),
             Cartoon3D::sphereBounds(pieces.player, pieces.malletRadius), Cartoon3D::sphereBounds(pieces.puck, pieces.puckRadius) })
        area += r.translated(f.board.topLeft()).toAlignedRect();
    return area;
}

void AirHockeyView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, hudText(), event->region());
    const ArcadeField f = field();
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintTable(p, f.board.size()); },
        [&](QPainter& p) { paintPieces(p, *engine_, f.board.size()); });
}

// A tap alone does nothing; only the drag moves the mallet, whatever the session's status.
void AirHockeyView::mousePressEvent(QMouseEvent* event) { dragging_ = field().board.contains(event->position()); }

void AirHockeyView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // A drag that leaves the table still moves the mallet, pinned by movePlayer's clamp to the
    // nearest point of the player's half.
    const QPointF at = field().toField(event->position());
    engine_->movePlayer(at.x(), at.y());
}

void AirHockeyView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// The mallet moves on the match's own frames; a press starts a waiting match.
void AirHockeyView::keyPressEvent(QKeyEvent* event)
{
    // A key the held set does not take goes to the base view.
    if (!held_.take(*event)) {
        ArcadeGameView::keyPressEvent(event);
        return;
    }
    // Auto-repeats are skipped, so only the first real press counts as acting.
    if (!event->isAutoRepeat())
        playerActed();
}

void AirHockeyView::keyReleaseEvent(QKeyEvent* event)
{
    if (!held_.take(*event))
        ArcadeGameView::keyReleaseEvent(event);
}

// The keys work as soon as the table is shown.
void AirHockeyView::showEvent(QShowEvent* event)
{
    ArcadeGameView::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void AirHockeyView::focusOutEvent(QFocusEvent* event)
{
    // Without this clear, a key released while another widget has focus would stay held and keep
    // the mallet moving.
    held_.clear();
    ArcadeGameView::focusOutEvent(event);
}

GameModulePtr makeAirHockeyModule(std::string_view gameId) { return makeArcadeGameModuleOf<AirHockeyView>(gameId); }

} // namespace tavlorin
