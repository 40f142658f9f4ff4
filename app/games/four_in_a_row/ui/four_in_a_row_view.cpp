// The four in a row playing view and its catalogue entry.
#include "games/four_in_a_row/ui/four_in_a_row_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <QtCore/QHashFunctions>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double sectionGap = 14;
    // A disc falls one row in this many milliseconds.
    constexpr int msPerRow = 45;
    constexpr QRgb redDisc = 0xFFEF4444, yellowDisc = 0xFFFACC15;

    BoardStyle gridStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF2563EB);
        style.surfaceColor = QColor::fromRgba(0xFF1D4ED8);
        return style;
    }

} // namespace

FourInARowView::FourInARowView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
    , fall_(*this, session, [this] { onDiscLanded(); })
    , lineShown_(*this, session, [this] { checkEnd(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A frame of a fall repaints the disc where it is and where it was; one of the line shown, its rings.
    fall_.setArea([this] { return moved_.dirty(fallingArea()); });
    lineShown_.setArea([this] { return lineArea(); });
    start(false);
}

FourInARowView::~FourInARowView() = default;

void FourInARowView::initFresh()
{
    engine_ = std::make_unique<FourInARowEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    fall_.cancel();
    lineShown_.cancel();
    fallingRow_ = fallingCol_ = -1;
}

QRectF FourInARowView::gridRect() const
{
    const double top = modeSwitch()->geometry().bottom() + sectionGap;
    const double availableHeight = std::max(0.0, height() - top - 12);
    double width = std::min({ maxGridWidth, this->width() - 24.0, availableHeight * 7 / 6 });
    width = std::max(0.0, std::min(width, maxGridHeight * 7 / 6));
    const double height = width * 6 / 7;
    return { this->width() / 2.0 - width / 2, top + (availableHeight - height) / 2, width, height };
}

QRectF FourInARowView::cellRect(int row, int col) const
{
    const QRectF content = cartoonBoardContent(gridRect().adjusted(0, 0, 0, -boardShadow), gridStyle());
    const double w = (content.width() - cellGap * 6) / 7, h = (content.height() - cellGap * 5) / 6;
    return { content.left() + col * (w + cellGap), content.top() + row * (h + cellGap), w, h };
}

int FourInARowView::columnAt(QPointF point) const
{
    if (!gridRect().contains(point))
        return -1;
    for (int col = 0; col < FourInARowEngine::cols; ++col) {
        const QRectF cell = cellRect(0, col);
        if (point.x() >= cell.left() - cellGap / 2 && point.x() < cell.right() + cellGap / 2)
            return col;
    }
    return -1;
}

void FourInARowView::resizeEvent(QResizeEvent*) { placeSwitch(0, true); }

// The grid with its holes and the discs at rest stays one picture until a disc lands or the theme changes, so
// a frame of a falling disc costs a copy of it and the one disc.
quint64 FourInARowView::stillKey() const
{
    std::size_t key = qHashMulti(0, isDark(), fall_.isRunning() ? fallingRow_ : -1, fall_.isRunning() ? fallingCol_ : -1);
    for (int row = 0; row < FourInARowEngine::rows; ++row)
        for (int col = 0; col < FourInARowEngine::cols; ++col)
            key = qHashMulti(key, engine_->cell(row, col));
    return key;
}

// Falls from above the top row, speeding up as it goes.
QPointF FourInARowView::fallingCentre() const
{
    const QRectF target = cellRect(fallingRow_, fallingCol_);
    const double t = std::clamp(double(fall_.elapsedMs()) / fall_.durationMs(), 0.0, 1.0);
    const double startY = cellRect(0, fallingCol_).center().y() - (target.height() + cellGap);
    return { target.center().x(), startY + (target.center().y() - startY) * t * t };
}

QRegion FourInARowView::fallingArea() const
{
    if (fallingRow_ < 0 || !fall_.isRunning())
        return {};
    const QRectF target = cellRect(fallingRow_, fallingCol_);
    const double radius = 0.45 * std::min(target.width(), target.height());
    const QPointF centre = fallingCentre();
    return QRectF(centre.x() - 1.2 * radius - 1, centre.y() - 1.2 * radius - 1, 2.5 * radius + 2, 2.6 * radius + 2).toAlignedRect();
}

QRegion FourInARowView::lineArea() const
{
    QRegion area;
    for (const auto& [row, col] : engine_->winningLine())
        area += cellRect(row, col).adjusted(-5, -5, 5, 5).toAlignedRect();
    return area;
}

void FourInARowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disc is a sprite per colour and size: the grid's picture is made again at every landing, and a fall
    // moves one copy a frame.
    const auto paintDisc = [](QPainter& p, QPointF centre, double radius, int value) {
        drawSprite(p, QStringLiteral("four-disc|%1|%2").arg(value).arg(radius), centre,
            QRectF(-1.1 * radius, -1.1 * radius, 2.3 * radius, 2.4 * radius), [&](QPainter& sprite) {
                Cartoon3D::drawSphere(sprite, QPointF(0, 0), QColor::fromRgba(value == FourInARowEngine::red ? redDisc : yellowDisc), radius);
            });
    };
    still_.paint(painter, gridRect(), stillKey(), [&](QPainter& p) {
        paintCartoonBoard(p, gridRect().adjusted(0, 0, 0, -boardShadow), gridStyle(), isDark());
        for (int row = 0; row < FourInARowEngine::rows; ++row)
            for (int col = 0; col < FourInARowEngine::cols; ++col) {
                const QRectF cell = cellRect(row, col);
                const double radius = 0.45 * std::min(cell.width(), cell.height());
                p.setBrush(QColor::fromRgba(0xFF0F172A));
                QColor ring = QColor::fromRgba(0xFF60A5FA);
                ring.setAlphaF(0.35f);
                p.setPen(QPen(ring, 1.6));
                p.drawEllipse(cell.center(), radius, radius);
                const int value = engine_->cell(row, col);
                if (value != FourInARowEngine::empty && !(fall_.isRunning() && row == fallingRow_ && col == fallingCol_))
                    paintDisc(p, cell.center(), radius, value);
            }
    });
    moved_.painted(event->region(), fallingArea());
    if (fallingRow_ >= 0 && fall_.isRunning()) {
        const QRectF target = cellRect(fallingRow_, fallingCol_);
        const double radius = 0.45 * std::min(target.width(), target.height());
        const QPointF centre = fallingCentre();
        painter.save();
        painter.setClipRect(cartoonBoardContent(gridRect().adjusted(0, 0, 0, -boardShadow), gridStyle()));
        paintDisc(painter, centre, radius, engine_->cell(fallingRow_, fallingCol_));
        painter.restore();
    }
    // The winning discs are ringed once the last has landed; the rings come in while the line is shown and stay
    // in the final picture.
    if (fall_.isRunning())
        return;
    const double t = lineShown_.isRunning() ? std::clamp(3.0 * lineShown_.elapsedMs() / lineShown_.durationMs(), 0.0, 1.0) : 1.0;
    for (const auto& [row, col] : engine_->winningLine()) {
        const QRectF cell = cellRect(row, col);
        const double radius = 0.45 * std::min(cell.width(), cell.height());
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(15, 23, 42, int(255 * t)), 6));
        painter.drawEllipse(cell.center(), radius + 1, radius + 1);
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * t)), 3));
        painter.drawEllipse(cell.center(), radius + 1, radius + 1);
    }
}

void FourInARowView::mouseMoveEvent(QMouseEvent* event)
{
    const int col = columnAt(event->position());
    setCursor(isPlaying() && col >= 0 && engine_->canDrop(col) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FourInARowView::mousePressEvent(QMouseEvent* event)
{
    const int col = columnAt(event->position());
    if (col >= 0)
        dropColumn(col);
}

void FourInARowView::keyPressEvent(QKeyEvent* event)
{
    // The digits 1 to 7 name the columns from the left.
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_7) {
        dropColumn(event->key() - Qt::Key_1);
        return;
    }
    TwoPlayerGameView::keyPressEvent(event);
}

void FourInARowView::startFall(int row, int col)
{
    fallingRow_ = row;
    fallingCol_ = col;
    fall_.start((row + 1) * msPerRow);
}

void FourInARowView::dropColumn(int col)
{
    // A disc still falling is the last move shown; the next waits for it, and so does the computer's reply.
    if (!isPlaying() || fall_.isRunning())
        return;
    const int row = engine_->drop(col);
    if (row < 0)
        return;
    session().audio().playTap();
    startFall(row, col);
    update();
}

// The end is told, or the computer answers, only once the disc is seen in its cell; a win only once its line
// has been seen, since the result card covers the middle of the grid.
void FourInARowView::onDiscLanded()
{
    fallingRow_ = fallingCol_ = -1;
    update();
    if (engine_->winner() == FourInARowEngine::red || engine_->winner() == FourInARowEngine::yellow) {
        lineShown_.start(lineShownMs);
        return;
    }
    checkEnd();
    if (engine_->winner() != 0 || !vsAi() || engine_->turn() != FourInARowEngine::yellow)
        return;
    const int reply = engine_->pickAiColumn();
    const int replyRow = reply >= 0 ? engine_->drop(reply) : -1;
    if (replyRow >= 0)
        startFall(replyRow, reply);
}

void FourInARowView::checkEnd()
{
    switch (engine_->winner()) {
    case 0:
        return;
    case FourInARowEngine::drawn:
        reportEnd(200, MoveOutcome::draw);
        return;
    default:
        if (!vsAi() || engine_->winner() == FourInARowEngine::red)
            reportEnd(600, MoveOutcome::won);
        else
            reportEnd(80, MoveOutcome::lost);
    }
}

GameModulePtr makeFourInARowModule(std::string_view gameId)
{
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new FourInARowView(context, session);
    });
}

} // namespace tavlorin
