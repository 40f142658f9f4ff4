// The pong playing view and its catalogue entry.
#include "games/pong/ui/pong_view.h"

#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/stage/view_hints.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <utility>

namespace tavlorin {
namespace {

    // The only two key actions; onKeyAction tests for paddleUp alone, so any other action value
    // moves the paddle down.
    enum PongAction { paddleUp, paddleDown };

    // Paints the still court in drawn pixels: a filled background, a faint centre circle and a
    // dashed centre line.
    void paintPongCourt(QPainter& painter, QSizeF drawn)
    {
        painter.fillRect(QRectF(QPointF(0, 0), drawn), QColor::fromRgba(0xFF0B1330));
        QColor faint(Qt::white);
        faint.setAlphaF(0.18);
        painter.setPen(QPen(faint, 2));
        painter.setBrush(Qt::NoBrush);
        // The circle's radius follows the drawn height: a court drawn 300 pixels high gets a
        // radius of 54.
        const double radius = 0.18 * drawn.height();
        painter.drawEllipse(QPointF(drawn.width() / 2, drawn.height() / 2), radius, radius);
        // Dashes 10 pixels long start every 22 pixels; the min cuts the last dash at the bottom
        // edge.
        for (double y = 0; y < drawn.height(); y += 22)
            painter.drawLine(QPointF(drawn.width() / 2, y), QPointF(drawn.width() / 2, std::min(y + 10, drawn.height())));
    }

    // The paddles and the ball where they stand, in the field's drawn pixels.
    struct PongPieces {
        QRectF left, right;
        QPointF ball;
        double ballRadius;
    };
    constexpr double paddleDepth = 4;

    // Scales engine units to drawn pixels along each axis on its own, so the field may stretch.
    // With the court drawn 920 wide, sx is 2 and the player's paddle box starts at (24 - 6) * 2 =
    // 36 and is 24 wide. The ball's radius uses sx alone and is drawn 1.15 times its engine size.
    PongPieces pongPieces(const PongEngine& engine, QSizeF drawn)
    {
        const double sx = drawn.width() / PongEngine::width, sy = drawn.height() / PongEngine::height;
        const auto paddle = [&](double x, double y) {
            return QRectF((x - PongEngine::paddleWidth / 2) * sx, (y - PongEngine::paddleHalfHeight) * sy,
                PongEngine::paddleWidth * sx, 2 * PongEngine::paddleHalfHeight * sy);
        };
        return { paddle(PongEngine::playerPaddleX, engine.leftY()), paddle(PongEngine::computerPaddleX, engine.rightY()),
            QPointF(engine.ballX() * sx, engine.ballY() * sy), 1.15 * PongEngine::ballRadius * sx };
    }

    // The paddles and the ball, each drawn once as a picture and copied wherever it stands: a copy is far
    // cheaper than filling their shaded paths at every frame.
    void paintPongPieces(QPainter& painter, const PongEngine& engine, QSizeF drawn)
    {
        const PongPieces pieces = pongPieces(engine, drawn);
        // Each paddle keeps its own colour; the picture's key holds that colour and the paddle's
        // drawn size, so a resize yields a different key.
        for (const auto& [box, color] : { std::pair(pieces.left, 0xFF38BDF8u), std::pair(pieces.right, 0xFFFB7185u) }) {
            // The box is drawn at the origin and then placed at the paddle's top-left corner.
            const QRectF shape(QPointF(0, 0), box.size());
            drawSprite(painter, QStringLiteral("pong-paddle:%1:%2x%3").arg(color).arg(box.width()).arg(box.height()),
                box.topLeft(), Cartoon3D::extrudedBoxBounds(shape, paddleDepth),
                [&](QPainter& p) { Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(color), paddleDepth, 7); });
        }
        const double radius = pieces.ballRadius;
        // The ball's key holds only its radius; the sphere is drawn around the origin and placed
        // at the ball's centre.
        drawSprite(painter, QStringLiteral("pong-ball:%1").arg(radius), pieces.ball, Cartoon3D::sphereBounds(QPointF(0, 0), radius),
            [&](QPainter& p) { Cartoon3D::drawSphere(p, QPointF(0, 0), QColor::fromRgba(0xFFFACC15), radius); });
    }

} // namespace

PongView::PongView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
{
    setKeyTable({ { Qt::Key_Up, true, paddleUp }, { Qt::Key_W, true, paddleUp }, { Qt::Key_Down, true, paddleDown },
        { Qt::Key_S, true, paddleDown } });
    start(false);
    // The frame loop's step range matches the engine's clamp, and the loop starts on the first
    // input, so the served ball waits for the player.
    startFrameLoop({ PongEngine::minStep, PongEngine::maxStep }, FrameLoop::Start::onFirstInput);
    // The court at its widest; the stage scales it up to the game area.
    setViewDesignSize(this, viewSizeBelowHud({ PongEngine::width, PongEngine::height }, maxFieldWidth));
}

void PongView::initFresh()
{
    // Each fresh start makes a new engine at the session's difficulty, with both scores at zero,
    // and drops any drag in progress.
    engine_ = std::make_unique<PongEngine>(engineDifficulty(session().difficulty()));
    dragging_ = false;
}

void PongView::onFrame(double seconds)
{
    const bool scored = engine_->step(seconds);
    // A point changes the score line and sends the ball back to the middle.
    if (scored)
        update();
    const int points = engine_->playerScore();
    // reportMatchStep gets whether a point fell, 100 per player point, whether the match is over,
    // 120 per player point and whether the player reached pointsToWin; a 7 to 4 win passes 700 and
    // 840.
    reportMatchStep(scored, points * 100, engine_->isOver(), points * 120, points >= PongEngine::pointsToWin);
}

// Keys and pointer reach the engine whatever the session's status; the paddle shows at the next redraw.
void PongView::onKeyAction(int action) { engine_->moveLeft(action == paddleUp ? -keyStep : keyStep); }

QString PongView::hudText() const
{
    // The player's label and score, a dash, then the computer's score and its label, so each
    // number sits beside its own side's name.
    return QStringLiteral("%1 %2  -  %3 %4").arg(youLabel_).arg(engine_->playerScore()).arg(engine_->aiScore()).arg(aiLabel_);
}

ArcadeField PongView::field() const
{
    // The field's place depends on the HUD text, so it is worked out afresh from the current
    // scores at each call.
    return fieldBelowHud(hudText(), { PongEngine::width, PongEngine::height }, maxFieldWidth);
}

// The paddles and the ball.
std::optional<QRegion> PongView::movingArea() const
{
    // Uses the same pongPieces geometry that painting uses, so the region covers exactly what was
    // drawn.
    const ArcadeField f = field();
    const PongPieces pieces = pongPieces(*engine_, f.board.size());
    QRegion area;
    // Paddle bounds include the extruded depth and the ball uses its sphere bounds; each is
    // shifted by the board's top-left into view coordinates.
    for (const QRectF& r : { Cartoon3D::extrudedBoxBounds(pieces.left, paddleDepth),
             Cartoon3D::extrudedBoxBounds(pieces.right, paddleDepth), Cartoon3D::sphereBounds(pieces.ball, pieces.ballRadius) })
        area += paintedBox(r.translated(f.board.topLeft()));
    return area;
}

void PongView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, hudText(), event->region());
    const ArcadeField f = field();
    // The court and the moving pieces are handed over as separate layers.
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintPongCourt(p, f.board.size()); },
        [&](QPainter& p) { paintPongPieces(p, *engine_, f.board.size()); });
}

// toField turns the view position into field units; setLeftY clamps, so a pointer above or below
// the field leaves the paddle at the edge.
void PongView::followPointer(QPointF position) { engine_->setLeftY(field().toField(position).y()); }

void PongView::mousePressEvent(QMouseEvent* event)
{
    // A drag starts only from a press inside the board; a press outside also ends any earlier
    // drag.
    dragging_ = field().board.contains(event->position());
    if (dragging_)
        followPointer(event->position());
}

void PongView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        followPointer(event->position());
}

// Any release ends the drag, wherever the pointer is.
void PongView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

GameModulePtr makePongModule(std::string_view gameId) { return makeArcadeGameModuleOf<PongView>(gameId); }

} // namespace tavlorin
