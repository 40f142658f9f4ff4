// The snake playing view and its catalogue entry.
#include "games/snake/ui/snake_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

constexpr double padGap = 12;
// The cells lie inside the board's 2.4 px ink border with a little room to spare, so a segment in an edge
// cell stands clear of the border as it does of its neighbours instead of running under it.
constexpr double borderWidth = 2.4, gridInset = 4;
// A segment's face inside its cell, leaving room around it and below for its extrusion; and the apple's radius
// against the cell's side.
constexpr double segmentDepth = 3, appleRadius = 0.42;
QRectF segmentBox(const QRectF& cell) { return cell.adjusted(1.5, 1.5, -1.5, -3); }

} // namespace

SnakeView::SnakeView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    const auto turn = [this](GameDirection direction) { return [this, direction] { steer(direction); }; };
    pad_ = new CartoonDPad3D(turn(GameDirection::up), turn(GameDirection::down), turn(GameDirection::left),
        turn(GameDirection::right), this);
    ControlPresses::markPlays(*pad_);
    // The pad never keeps the focus, so the arrow keys stay with the board.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    start(false);
}

void SnakeView::initFresh()
{
    const games::Difficulty difficulty = engineDifficulty(session().difficulty());
    engine_ = std::make_unique<SnakeEngine>(difficulty, engineSeed(session()));
    holdForFirstInput();
    drivePeriodic(std::chrono::milliseconds(SnakeEngine::tickMs(difficulty)), [this] { tick(); });
    // A fresh engine is shown by a whole repaint.
    shownLooks_ = cellLooks();
}

std::vector<int> SnakeView::cellLooks() const
{
    constexpr int n = SnakeEngine::size;
    std::vector<int> looks(std::size_t(n * n), 0);
    const games::GridCell apple = engine_->apple();
    if (apple.row >= 0 && apple.row < n && apple.col >= 0 && apple.col < n)
        looks[std::size_t(apple.row * n + apple.col)] = 3;
    const auto& body = engine_->body();
    for (std::size_t k = 0; k < body.size(); ++k)
        if (body[k].row >= 0 && body[k].row < n && body[k].col >= 0 && body[k].col < n)
            looks[std::size_t(body[k].row * n + body[k].col)] = k == 0 ? 2 : 1;
    return looks;
}

QRectF SnakeView::cellRect(int row, int col) const
{
    const QRectF board = boardRect();
    const double c = (board.width() - 2 * gridInset) / SnakeEngine::size;
    return { board.left() + gridInset + col * c, board.top() + gridInset + row * c, c, c };
}

void SnakeView::tick()
{
    if (!isPlaying())
        return;
    const SnakeStepResult result = engine_->step();
    if (result.ate)
        reportGain(session(), engine_->score());
    if (result.over)
        session().finish(engine_->score(), GameSessionStatus::lost);
    // A step changes the cells the head left and reached, the tail's and the apple's: only those repaint, with
    // the room of the shadow a segment or the apple casts past its cell.
    const std::vector<int> looks = cellLooks();
    update(changedParts(shownLooks_, looks, [this](std::size_t i) {
        const QRectF cell = cellRect(int(i) / SnakeEngine::size, int(i) % SnakeEngine::size);
        return (cell | Cartoon3D::extrudedBoxBounds(segmentBox(cell), segmentDepth)
            | Cartoon3D::sphereBounds(cell.center(), appleRadius * cell.width()))
            .toAlignedRect();
    }));
    shownLooks_ = looks;
}

// Turns count whatever the session's status: one made during a pause applies at the first step after it.
void SnakeView::steer(GameDirection direction)
{
    engine_->setDirection(engineDirection(direction));
}

void SnakeView::keyPressEvent(QKeyEvent* event)
{
    const auto direction
        = event->isAutoRepeat() ? std::nullopt : GameInputAdapter::directionFromKey(event->key());
    if (!direction) {
        ArcadeGameView::keyPressEvent(event);
        return;
    }
    // The arrows are read here, not in the key table; the pad's presses and a swipe's press start play in
    // the base.
    playerActed();
    steer(*direction);
    event->accept();
}

// The arrow keys work as soon as the game is shown.
void SnakeView::showEvent(QShowEvent* event)
{
    ArcadeGameView::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void SnakeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        swipe_.press(event->position());
}

void SnakeView::mouseMoveEvent(QMouseEvent* event)
{
    swipe_.move(event->position());
}

void SnakeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto direction = swipe_.release(event->position()))
        steer(*direction);
}

QRectF SnakeView::boardRect() const
{
    const QSize padSize = pad_->sizeHint();
    const QRectF space(16, 12, width() - 32, height() - 24 - padSize.height() - padGap);
    const double side = std::floor(std::max(0.0, std::min({ space.width(), space.height() - 4, maxBoard })));
    return { std::round(space.center().x() - side / 2), std::round(space.top() + (space.height() - side) / 2),
        side, side };
}

void SnakeView::resizeEvent(QResizeEvent*)
{
    const QSize padSize = pad_->sizeHint();
    const QRectF board = boardRect();
    pad_->setGeometry(int(std::round(width() / 2.0 - padSize.width() / 2.0)),
        int(board.bottom() + 4 + padGap), padSize.width(), padSize.height());
}

void SnakeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF board = boardRect();
    if (board.width() <= 0)
        return;
    paintCartoonShape(painter, { board, 18, QColor::fromRgba(0xFFDCFCE7), borderWidth, inkQColor, 4, inkQColor });
    painter.save();
    painter.setClipPath(roundedRectPath(board, 18));
    painter.translate(board.topLeft() + QPointF(gridInset, gridInset));
    const double c = (board.width() - 2 * gridInset) / SnakeEngine::size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFBBF7D0));
    for (int row = 0; row < SnakeEngine::size; ++row)
        for (int col = 0; col < SnakeEngine::size; ++col)
            if ((row + col) % 2 == 1)
                painter.drawRect(QRectF(col * c, row * c, c, c));
    const games::GridCell apple = engine_->apple();
    Cartoon3D::drawSphere(painter, QPointF((apple.col + 0.5) * c, (apple.row + 0.5) * c),
        QColor::fromRgba(0xFFEF4444), appleRadius * c);
    const auto& body = engine_->body();
    for (std::size_t k = body.size(); k-- > 0;) {
        const QRectF box = segmentBox(QRectF(body[k].col * c, body[k].row * c, c, c));
        const bool head = k == 0;
        Cartoon3D::drawExtrudedBox(
            painter, box, QColor::fromRgba(head ? 0xFF059669 : 0xFF22C55E), segmentDepth, head ? 7 : 5);
        if (!head)
            continue;
        for (const double fx : { 0.32, 0.68 }) {
            const QPointF eye(box.left() + fx * box.width(), box.top() + 0.38 * box.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(eye, 0.12 * c, 0.12 * c);
            painter.setBrush(inkQColor);
            painter.drawEllipse(eye, 0.06 * c, 0.06 * c);
        }
    }
    painter.restore();
    painter.setPen(QPen(inkQColor, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRectPath(board.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 17));
}

GameModulePtr makeSnakeModule(std::string_view gameId)
{
    return makeArcadeGameModuleOf<SnakeView>(gameId);
}

} // namespace tavlorin
