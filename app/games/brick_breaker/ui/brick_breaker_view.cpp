// The brick breaker playing view and its catalogue entry.
#include "games/brick_breaker/ui/brick_breaker_view.h"

#include "games/common/ui/arcade_game_module.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <array>

namespace tavlorin {
namespace {

    enum BrickAction { paddleLeft, paddleRight };

    constexpr std::array<QRgb, 6> rowColors { 0xFFEF4444, 0xFFF97316, 0xFFF59E0B, 0xFF10B981, 0xFF3B82F6, 0xFF8B5CF6 };
    constexpr double fieldRadius = 18;

} // namespace

void paintBrickBreakerBackdrop(QPainter& painter, QSizeF drawn)
{
    QLinearGradient backdrop(0, 0, 0, drawn.height());
    backdrop.setColorAt(0, QColor::fromRgba(0xFF1E1B4B));
    backdrop.setColorAt(0.5, QColor::fromRgba(0xFF312E81));
    backdrop.setColorAt(1, QColor::fromRgba(0xFF0F172A));
    painter.fillRect(QRectF(QPointF(0, 0), drawn), backdrop);
}

void paintBrickBreakerBricks(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn)
{
    const double sx = drawn.width() / BrickBreakerEngine::width, sy = drawn.height() / BrickBreakerEngine::height;
    for (const BrickItem& brick : engine.bricks)
        Cartoon3D::drawExtrudedBox(painter, QRectF(brick.x * sx, brick.y * sy, brick.w * sx, brick.h * sy - 2),
            QColor::fromRgba(rowColors[std::size_t(brick.colorIndex) % rowColors.size()]), 3.5, 6);
}

void paintBrickBreakerActors(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, bool dark)
{
    const double sx = drawn.width() / BrickBreakerEngine::width, sy = drawn.height() / BrickBreakerEngine::height;
    const double paddleWidth = engine.paddleWidth();
    Cartoon3D::drawExtrudedBox(painter,
        QRectF((engine.paddleX - paddleWidth / 2) * sx, BrickBreakerEngine::paddleTop * sy, paddleWidth * sx,
            BrickBreakerEngine::paddleHeight * sy),
        QColor::fromRgba(dark ? 0xFF818CF8 : 0xFF6366F1), 4, 9);
    Cartoon3D::drawSphere(painter, QPointF(engine.ballX * sx, engine.ballY * sy), QColor::fromRgba(0xFFFACC15),
        BrickBreakerEngine::ballRadius * 1.15 * sx);
}

void paintBrickBreakerField(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, bool dark)
{
    paintCachedBackdrop(painter, QStringLiteral("brick_breaker"), drawn, [&](QPainter& p) { paintBrickBreakerBackdrop(p, drawn); });
    paintBrickBreakerBricks(painter, engine, drawn);
    paintBrickBreakerActors(painter, engine, drawn, dark);
}

quint64 brickBreakerBricksKey(const BrickBreakerEngine& engine)
{
    std::size_t key = engine.bricks.size();
    for (const BrickItem& brick : engine.bricks)
        key = qHashMulti(key, brick.x, brick.y, brick.w, brick.h, brick.colorIndex);
    return quint64(key);
}

BrickBreakerView::BrickBreakerView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , livesLabel_(l10n::toQString(viewTexts(context).gameLives()))
{
    setKeyTable({ { Qt::Key_Left, true, paddleLeft }, { Qt::Key_A, true, paddleLeft }, { Qt::Key_Right, true, paddleRight },
        { Qt::Key_D, true, paddleRight } });
    start(false);
    startFrameLoop({ BrickBreakerEngine::minStep, BrickBreakerEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void BrickBreakerView::initFresh()
{
    engine_ = std::make_unique<BrickBreakerEngine>(engineDifficulty(session().difficulty()));
    dragging_ = false;
}

void BrickBreakerView::onFrame(double seconds)
{
    const BrickStepResult result = engine_->step(seconds);
    reportMatchStep(result.scored, engine_->score, result.won || result.lost, engine_->score, result.won);
}

// Keys and pointer move the paddle whatever the session's status; the ball only moves while playing.
void BrickBreakerView::onKeyAction(int action) { engine_->movePaddle(action == paddleLeft ? -keyStep : keyStep); }

QString BrickBreakerView::livesText() const
{
    return livesLabel_ + QStringLiteral(": ") + QString(QStringLiteral("❤️")).repeated(engine_->lives);
}

ArcadeField BrickBreakerView::field() const
{
    const QRectF chip = hudPillRect(livesText());
    const QRectF space(16, chip.bottom() + 3 + 8, width() - 32, height() - chip.bottom() - 3 - 8 - 12);
    return ArcadeField::fit(space, { BrickBreakerEngine::width, BrickBreakerEngine::height });
}

// The field frames itself: a rounded edge and no board around it.
void BrickBreakerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, livesText());
    const ArcadeField f = field();
    painter.save();
    painter.setClipPath(roundedRectPath(f.board, fieldRadius));
    painter.translate(f.board.topLeft());
    // The bricks change only when one is hit; drawing every one of them each frame took most of a frame's
    // paint at pixel ratio 2.
    const QSizeF drawn = f.board.size();
    bricks_.paint(painter, QRectF(QPointF(0, 0), drawn), brickBreakerBricksKey(*engine_),
        [&](QPainter& p) {
            paintBrickBreakerBackdrop(p, drawn);
            paintBrickBreakerBricks(p, *engine_, drawn);
        });
    paintBrickBreakerActors(painter, *engine_, drawn, isDark());
    painter.restore();
}

void BrickBreakerView::mousePressEvent(QMouseEvent* event)
{
    dragging_ = field().board.contains(event->position());
    if (dragging_)
        engine_->setPaddleX(field().toField(event->position()).x());
}

void BrickBreakerView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        engine_->setPaddleX(field().toField(event->position()).x());
}

void BrickBreakerView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

GameModulePtr makeBrickBreakerModule(std::string_view gameId) { return makeArcadeGameModuleOf<BrickBreakerView>(gameId); }

} // namespace tavlorin
