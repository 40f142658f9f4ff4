// The four in a row playing view and its catalogue entry.
#include "games/four_in_a_row/ui/four_in_a_row_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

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

    // The ring round each disc of the winning line, at `opacity`: a white pen over a wider dark one, just
    // outside the disc.
    constexpr double lineRingGap = 1, lineRingPen = 6;
    void paintLineRing(QPainter& painter, QPointF centre, double radius, double opacity)
    {
        const double r = radius + lineRingGap;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(15, 23, 42, int(255 * opacity)), lineRingPen));
        painter.drawEllipse(centre, r, r);
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * opacity)), lineRingPen / 2));
        painter.drawEllipse(centre, r, r);
    }
    // Every pixel that ring may touch.
    QRect lineRingReach(QPointF centre, double radius)
    {
        const double out = radius + lineRingGap + lineRingPen / 2;
        return paintedBox(QRectF(centre.x() - out, centre.y() - out, 2 * out, 2 * out));
    }

} // namespace

FourInARowView::FourInARowView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
    , fall_(*this, session, [this] { onDiscLanded(); })
    , lineShown_(*this, session, [this] { checkEnd(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A fall repaints the disc where it is and where it was, from its start, as the grid shows the disc only
    // once it has landed; the line shown repaints its rings.
    fall_.setOnlyArea([this] { return moved_.dirty(fallingArea()); });
    lineShown_.setOnlyArea([this] { return lineArea(); });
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

// Where the disc of a cell is drawn, over its hole of the same size.
FourInARowView::Disc FourInARowView::discAt(int row, int col) const
{
    const QRectF cell = cellRect(row, col);
    const double radius = 0.45 * std::min(cell.width(), cell.height());
    return { cell.center(), radius };
}

QRect FourInARowView::Disc::box() const { return paintedBox(reach().translated(centre)); }

QRectF FourInARowView::Disc::reach() const { return { -1.1 * radius, -1.1 * radius, 2.3 * radius, 2.4 * radius }; }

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
    return Disc { fallingCentre(), discAt(fallingRow_, fallingCol_).radius }.box();
}

QRegion FourInARowView::lineArea() const
{
    QRegion area;
    for (const auto& [row, col] : engine_->winningLine()) {
        const Disc disc = discAt(row, col);
        area += lineRingReach(disc.centre, disc.radius);
    }
    return area;
}

void FourInARowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disc is a sprite per colour and size over the grid and its holes, which stay one picture: a landing
    // repaints its cell, and a fall moves one copy a frame.
    const auto paintDisc = [](QPainter& p, const Disc& disc, int value) {
        drawSprite(p, QStringLiteral("four-disc|%1|%2").arg(value).arg(disc.radius), disc.centre, disc.reach(), [&](QPainter& sprite) {
            Cartoon3D::drawSphere(sprite, QPointF(0, 0), QColor::fromRgba(value == FourInARowEngine::red ? redDisc : yellowDisc), disc.radius);
        });
    };
    still_.paint(painter, gridRect(), isDark(), [&](QPainter& p) {
        paintCartoonBoard(p, gridRect().adjusted(0, 0, 0, -boardShadow), gridStyle(), isDark());
        QColor ring = QColor::fromRgba(0xFF60A5FA);
        ring.setAlphaF(0.35f);
        p.setBrush(QColor::fromRgba(0xFF0F172A));
        p.setPen(QPen(ring, 1.6));
        for (int row = 0; row < FourInARowEngine::rows; ++row)
            for (int col = 0; col < FourInARowEngine::cols; ++col) {
                const Disc hole = discAt(row, col);
                p.drawEllipse(hole.centre, hole.radius, hole.radius);
            }
    });
    const QRegion& exposed = event->region();
    for (int row = 0; row < FourInARowEngine::rows; ++row)
        for (int col = 0; col < FourInARowEngine::cols; ++col) {
            const int value = engine_->cell(row, col);
            const Disc disc = discAt(row, col);
            if (value != FourInARowEngine::empty && !(fall_.isRunning() && row == fallingRow_ && col == fallingCol_)
                && exposed.intersects(disc.box()))
                paintDisc(painter, disc, value);
        }
    moved_.painted(exposed, fallingArea());
    if (fallingRow_ >= 0 && fall_.isRunning()) {
        painter.save();
        painter.setClipRect(cartoonBoardContent(gridRect().adjusted(0, 0, 0, -boardShadow), gridStyle()));
        paintDisc(painter, { fallingCentre(), discAt(fallingRow_, fallingCol_).radius }, engine_->cell(fallingRow_, fallingCol_));
        painter.restore();
    }
    if (cursor_ && hasFocus())
        // White: the default indigo vanishes into the blue grid.
        paintCellCursor(painter, columnRect(*cursor_), 10, Qt::white);
    // The winning discs are ringed once the last has landed; the rings come in while the line is shown and stay
    // in the final picture.
    if (fall_.isRunning())
        return;
    const double t = lineShown_.isRunning() ? std::clamp(3.0 * lineShown_.elapsedMs() / lineShown_.durationMs(), 0.0, 1.0) : 1.0;
    for (const auto& [row, col] : engine_->winningLine()) {
        const Disc disc = discAt(row, col);
        paintLineRing(painter, disc.centre, disc.radius, t);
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
    std::optional<games::GridCell> cell;
    if (cursor_)
        cell = games::GridCell { 0, *cursor_ };
    const auto ring = [this](games::GridCell at) { return cellCursorReach(columnRect(at.col)); };
    const bool taken = playCellKey(*this, cell, *event, 1, FourInARowEngine::cols, ring, [this](games::GridCell at) { dropColumn(at.col); });
    if (cell)
        cursor_ = cell->col;
    if (!taken)
        TwoPlayerGameView::keyPressEvent(event);
}

QRectF FourInARowView::columnRect(int col) const
{
    return cellRect(0, col).united(cellRect(FourInARowEngine::rows - 1, col)).adjusted(-2, -2, 2, 2);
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
}

// The end is told, or the computer answers, only once the disc is seen in its cell; a win only once its line
// has been seen, since the result card covers the middle of the grid.
void FourInARowView::onDiscLanded()
{
    // The disc comes to rest where its fall last drew it.
    update(moved_.dirty(discAt(fallingRow_, fallingCol_).box()));
    fallingRow_ = fallingCol_ = -1;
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
