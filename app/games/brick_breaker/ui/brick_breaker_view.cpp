// The brick breaker playing view and its catalogue entry.
#include "games/brick_breaker/ui/brick_breaker_view.h"

#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <tuple>

namespace tavlorin {
namespace {

    enum BrickAction { paddleLeft, paddleRight, launch };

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

// Every brick of a row looks the same: each look is drawn once and copied, so the layer made again at every
// hit costs a copy per brick.
namespace {

    constexpr double brickDepth = 3.5;

    // A brick's shape from its top-left corner at `drawn` size.
    QRectF brickShape(const BrickItem& brick, double sx, double sy) { return { 0, 0, brick.w * sx, brick.h * sy - 2 }; }

} // namespace

void paintBrickBreakerBricks(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, const std::optional<QRegion>& within)
{
    const double sx = drawn.width() / BrickBreakerEngine::width, sy = drawn.height() / BrickBreakerEngine::height;
    for (const BrickItem& brick : engine.bricks) {
        const QRectF shape = brickShape(brick, sx, sy);
        const QPointF at(brick.x * sx, brick.y * sy);
        const QRectF reach = Cartoon3D::extrudedBoxBounds(shape, brickDepth);
        if (within && !within->intersects(paintedBox(reach.translated(at))))
            continue;
        const QRgb color = rowColors[std::size_t(brick.colorIndex) % rowColors.size()];
        drawSprite(painter, QStringLiteral("brick:%1:%2x%3").arg(color).arg(shape.width()).arg(shape.height()), at, reach,
            [&](QPainter& p) { Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(color), brickDepth, 6); });
    }
}

namespace {

    constexpr double paddleDepth = 4;

    QRectF paddleBox(const BrickBreakerEngine& engine, double sx, double sy)
    {
        const double paddleWidth = engine.paddleWidth();
        return { (engine.paddleX - paddleWidth / 2) * sx, BrickBreakerEngine::paddleTop * sy, paddleWidth * sx,
            BrickBreakerEngine::paddleHeight * sy };
    }

    double ballRadius(double sx) { return BrickBreakerEngine::ballRadius * 1.15 * sx; }

} // namespace

// The paddle and the ball, each drawn once as a picture and copied wherever it is.
void paintBrickBreakerActors(QPainter& painter, const BrickBreakerEngine& engine, QSizeF drawn, bool dark)
{
    const double sx = drawn.width() / BrickBreakerEngine::width, sy = drawn.height() / BrickBreakerEngine::height;
    const QRectF paddle = paddleBox(engine, sx, sy);
    const QRectF shape(QPointF(0, 0), paddle.size());
    const QRgb color = dark ? 0xFF818CF8 : 0xFF6366F1;
    drawSprite(painter, QStringLiteral("paddle:%1:%2x%3").arg(color).arg(paddle.width()).arg(paddle.height()), paddle.topLeft(),
        Cartoon3D::extrudedBoxBounds(shape, paddleDepth),
        [&](QPainter& p) { Cartoon3D::drawExtrudedBox(p, shape, QColor::fromRgba(color), paddleDepth, 9); });
    const double r = ballRadius(sx);
    drawSprite(painter, QStringLiteral("brick_ball:%1").arg(r), QPointF(engine.ballX * sx, engine.ballY * sy),
        Cartoon3D::sphereBounds(QPointF(0, 0), r),
        [&](QPainter& p) { Cartoon3D::drawSphere(p, QPointF(0, 0), QColor::fromRgba(0xFFFACC15), r); });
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
        { Qt::Key_D, true, paddleRight }, { ArcadeKey::act, false, launch } });
    start(false);
    startFrameLoop({ BrickBreakerEngine::minStep, BrickBreakerEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void BrickBreakerView::initFresh()
{
    engine_ = std::make_unique<BrickBreakerEngine>(engineDifficulty(session().difficulty()));
    shownBricks_ = engine_->bricks;
    shownKey_ = brickBreakerBricksKey(*engine_);
    shownLives_ = livesText();
    dragging_ = false;
}

void BrickBreakerView::onFrame(double seconds)
{
    const BrickStepResult result = engine_->step(seconds);
    reportMatchStep(result.scored, engine_->score, result.won || result.lost, engine_->score, result.won);
    // A brick that goes repaints its own place, and a lost life the chip: a hit's frame then costs no more
    // than a moving one, as a whole repaint would not.
    if (const quint64 key = brickBreakerBricksKey(*engine_); key != shownKey_) {
        const ArcadeField f = field();
        QRegion changed;
        const auto missing = [&](const std::vector<BrickItem>& from, const std::vector<BrickItem>& in) {
            for (const BrickItem& brick : from) {
                const auto same = [&](const BrickItem& b) {
                    return std::tie(b.x, b.y, b.w, b.h, b.colorIndex) == std::tie(brick.x, brick.y, brick.w, brick.h, brick.colorIndex);
                };
                if (std::none_of(in.begin(), in.end(), same))
                    changed += brickArea(f, brick);
            }
        };
        missing(shownBricks_, engine_->bricks);
        missing(engine_->bricks, shownBricks_);
        update(changed & f.board.toAlignedRect());
        shownBricks_ = engine_->bricks;
        shownKey_ = key;
    }
    if (const QString lives = livesText(); lives != shownLives_) {
        update(QRegion(hudPillArea(shownLives_)) + hudPillArea(lives));
        shownLives_ = lives;
    }
}

QRect BrickBreakerView::brickArea(const ArcadeField& f, const BrickItem& brick)
{
    const double sx = f.sx(), sy = f.sy();
    return paintedBox(Cartoon3D::extrudedBoxBounds(brickShape(brick, sx, sy), brickDepth).translated(f.toScreen(brick.x, brick.y)));
}

// The paddle and the ball, drawn as pictures up to half a pixel off.
std::optional<QRegion> BrickBreakerView::movingArea() const
{
    const ArcadeField f = field();
    const double sx = f.sx(), sy = f.sy();
    const auto place = [&](const QRectF& area) { return paintedBox(area.translated(f.board.topLeft())); };
    return (QRegion(place(Cartoon3D::extrudedBoxBounds(paddleBox(*engine_, sx, sy), paddleDepth)))
               + place(Cartoon3D::sphereBounds(QPointF(engine_->ballX * sx, engine_->ballY * sy), ballRadius(sx))))
        & f.board.toAlignedRect();
}

// Keys and pointer move the paddle whatever the session's status; the ball only moves while playing. A
// launch key only starts a waiting game (as any key of the table does): the serve leaves the paddle by itself.
void BrickBreakerView::onKeyAction(int action)
{
    if (action != launch)
        engine_->movePaddle(action == paddleLeft ? -keyStep : keyStep);
}

QString BrickBreakerView::livesText() const
{
    return livesLabel_ + QStringLiteral(": ") + QString(QStringLiteral("❤️")).repeated(engine_->lives);
}

// The chip's height does not depend on its text: the field is laid out without measuring the hearts, which
// every frame would otherwise lay out again.
ArcadeField BrickBreakerView::field() const
{
    const QRectF chip = hudPillRect(QString());
    const QRectF space(16, chip.bottom() + 3 + 8, width() - 32, height() - chip.bottom() - 3 - 8 - 12);
    return ArcadeField::fit(space, { BrickBreakerEngine::width, BrickBreakerEngine::height });
}

// The field frames itself: a rounded edge and no board around it.
void BrickBreakerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHudPill(painter, livesText(), event->region());
    const ArcadeField f = field();
    painter.save();
    painter.setClipPath(roundedRectPath(f.board, fieldRadius));
    painter.translate(f.board.topLeft());
    // The backdrop never changes; the bricks are copied from their pictures, and only those in the part
    // repainted: a frame repaints the paddle and the ball, and a hit the brick's place. One picture of the
    // backdrop and the bricks would have to be made again at every hit.
    const QSizeF drawn = f.board.size();
    backdrop_.paint(painter, QRectF(QPointF(0, 0), drawn), 0, [&](QPainter& p) { paintBrickBreakerBackdrop(p, drawn); });
    paintBrickBreakerBricks(painter, *engine_, drawn, event->region().translated(-f.board.topLeft().toPoint()));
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
