// The number connect playing view, its board painter and its icon.
#include "games/number_connect/ui/number_connect_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/moving_area.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace tavlorin {
namespace {

    // margin is the gap above the pill and beside the board, pillGap the space between pill and
    // board, and contentRadius the rounding of the clip laid over the board's content.
    constexpr double margin = 16, pillGap = 10, contentRadius = 16;
    // One frame style serves both the backdrop painter and boardContent, so the painted frame and
    // the square the cells fill always agree.
    const BoardStyle boardStyle { QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFFF8FAFC), { 0, 0, 0, 0 }, 22 };
    const QColor inkColor = QColor::fromRgba(ink::dark);

    SurfaceStyle pillStyle()
    {
        SurfaceStyle style;
        style.color = QColor::fromRgba(0xFFFEF9C3);
        style.borderWidth = 2;
        style.depth = 3;
        style.padding = { 14, 6, 14, 6 };
        return style;
    }
    QFont pillFont() { return cartoonFont(13.5, QFont::Black); }
    // The pixels the pill may touch, the shadow under it included; its text lies on it.
    QRect pillBox(const QRectF& pill) { return paintedSurfaceReach(pill, pillStyle()); }
    // The box the cursor's ring goes round: a little inside its cell.
    QRectF ringBox(const QRectF& cell) { return cell.adjusted(2, 2, -2, -2); }

} // namespace

// Numbers below 1 fall back to the first colour and numbers past 16 wrap around: 0 gives index 0,
// and 17 gives (17 - 1) % 16 = 0, the colour of pair 1.
QColor numberConnectColor(int number)
{
    // Twelve bright colours, then four darker ones that stay apart from them: the 8 × 8 board has up to 16 pairs.
    static constexpr QRgb colors[16] = { 0xFFEF4444, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFF8B5CF6, 0xFFEC4899,
        0xFF06B6D4, 0xFF84CC16, 0xFFF97316, 0xFF14B8A6, 0xFF6366F1, 0xFFE11D48, 0xFF92400E, 0xFF64748B, 0xFF1E3A8A,
        0xFF166534 };
    return QColor::fromRgba(colors[(std::max(1, number) - 1) % 16]);
}

// The cell side comes from the board's width alone, so the board must be square.
void paintNumberConnectCells(QPainter& painter, const QRectF& board, int n, const QColor& gridColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(board, QColor::fromRgba(0xFFF1F5F9));
    const double c = board.width() / n;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            // Each tile is inset 2.5 px on every side, leaving a 5 px gap between neighbours: a
            // 400 px board of 8 cells has 50 px cells and 45 px tiles.
            const QRectF cell(board.left() + col * c + 2.5, board.top() + row * c + 2.5, c - 5, c - 5);
            paintCartoonShape(painter, { cell, 8, withOpacity(Qt::white, 0.78), 1.2, withOpacity(gridColor, 0.4) });
        }
    }
    painter.restore();
}

// Endpoints are drawn after every path, so their spheres and numbers sit over the line ends.
void paintNumberConnectPaths(QPainter& painter, const QRectF& board, const NumberConnectEngine& engine)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int n = engine.size();
    const double c = board.width() / n;
    const auto centre = [&](games::GridCell cell) {
        return board.topLeft() + QPointF((cell.col + 0.5) * c, (cell.row + 0.5) * c);
    };
    for (const auto& [number, path] : engine.paths()) {
        // A path of one cell is only a started endpoint; it has no segment, and the endpoint's
        // sphere already shows it.
        if (path.size() < 2)
            continue;
        QPainterPath line(centre(path.front()));
        for (std::size_t i = 1; i < path.size(); ++i)
            line.lineTo(centre(path[i]));
        painter.setBrush(Qt::NoBrush);
        // Three strokes stack from wide to narrow: a dark outline 0.38 of a cell, the pair colour
        // 0.30 over it, so the outline shows 0.04 of a cell on each side, then a thin white
        // highlight. With 50 px cells that is 19, 15 and 4.5 px.
        const std::pair<QColor, double> strokes[] { { inkColor, 0.38 }, { numberConnectColor(number), 0.30 },
            { withOpacity(Qt::white, 0.38), 0.09 } };
        for (const auto& [color, width] : strokes) {
            painter.setPen(QPen(color, width * c, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(line);
        }
    }
    painter.setFont(cartoonFont(0.34 * c, QFont::Black));
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int number = engine.endpointAt(row, col);
            if (number == 0)
                continue;
            const QPointF at = centre({ row, col });
            Cartoon3D::drawSphere(painter, at, numberConnectColor(number), 0.35 * c);
            const QRectF box(at.x() - c / 2, at.y() - c / 2, c, c);
            painter.setPen(inkColor);
            // The dark copy 1.5 px lower, under the white text, gives the number a drop shadow.
            painter.drawText(box.translated(0, 1.5), Qt::AlignCenter, QString::number(number));
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, QString::number(number));
        }
    }
    painter.restore();
}

void paintNumberConnectBoard(QPainter& painter, const QRectF& board, const NumberConnectEngine& engine, const QColor& gridColor)
{
    paintNumberConnectCells(painter, board, engine.size(), gridColor);
    paintNumberConnectPaths(painter, board, engine);
}

// ---- icon ------------------------------------------------------------------------------------------------

NumberConnectIcon::NumberConnectIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF06B6D4), QColor::fromRgba(0xFF3B82F6), QStringLiteral("round/timeline"), 0.58, Qt::white, size, parent)
{
}

// ---- view ----------------------------------------------------------------------------------------------

NumberConnectView::NumberConnectView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
{
    start(false);
}

NumberConnectView::~NumberConnectView() = default;

void NumberConnectView::initFresh()
{
    // Each fresh game gets a new engine; the pen, the active pair and the drag state are cleared,
    // since they referred to the old board.
    engine_ = std::make_unique<NumberConnectEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    active_.reset();
    dragged_ = false;
    penDown_ = false;
    // The cursor is kept but clamped into the new board: at (7, 7) on an 8 × 8 board it becomes
    // (5, 5) when the next board is 6 × 6.
    if (cursor_)
        cursor_ = games::GridCell { std::min(cursor_->row, engine_->size() - 1), std::min(cursor_->col, engine_->size() - 1) };
    // A fresh engine is shown by a whole repaint.
    rememberShown();
}

QString NumberConnectView::pillText() const
{
    // The count shows connected pairs over all pairs, e.g. "🔗 3 / 7".
    return QStringLiteral("🔗 %1 / %2").arg(engine_->connectedCount()).arg(engine_->pairCount());
}

QRectF NumberConnectView::pill() const
{
    const SurfaceStyle style = pillStyle();
    const QFontMetricsF metrics(pillFont());
    // The width follows the text, so the pill grows or shrinks as the count's digits change; this
    // is why repaintChanges repaints both the old and the new pill box.
    const double w = textWidth(pillFont(), pillText()) + style.padding.left() + style.padding.right();
    const double h = metrics.height() + style.padding.top() + style.padding.bottom();
    return { width() / 2.0 - w / 2, margin, w, h };
}

QRectF NumberConnectView::boardRect() const
{
    const double top = pill().bottom() + pillGap;
    // The board is square; its frame's shadow hangs below it, so the content stays square too.
    const double side = std::max(0.0, std::min({ maxBoardSide, width() - 2 * margin, height() - margin - top - boardShadow }));
    // The rect is side wide but side + boardShadow tall; callers trim the shadow off again before
    // they need the square.
    return { width() / 2.0 - side / 2, top, side, side + boardShadow };
}

QRectF NumberConnectView::boardContent() const
{
    // The board keeps its square content; the frame's shadow goes into the space below.
    return cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle);
}

QPointF NumberConnectView::cellCentre(int row, int col) const
{
    const QRectF content = boardContent();
    // The cell side is computed exactly as the painters compute it, so these points land on the
    // painted cells.
    const double c = content.width() / engine_->size();
    return content.topLeft() + QPointF((col + 0.5) * c, (row + 0.5) * c);
}

std::optional<games::GridCell> NumberConnectView::cellAt(QPointF point) const
{
    const QRectF content = boardContent();
    const double c = content.width() / engine_->size();
    // A board squeezed to zero side has no cells to hit, and this also keeps the division below
    // finite.
    if (c <= 0)
        return std::nullopt;
    // Flooring rather than truncating matters just outside the left or top edge: 5 px left of the
    // content with 50 px cells gives -0.1, floored to -1 and rejected, where truncation would give
    // column 0.
    const int col = int(std::floor((point.x() - content.left()) / c));
    const int row = int(std::floor((point.y() - content.top()) / c));
    if (!engine_->contains(row, col))
        return std::nullopt;
    return games::GridCell { row, col };
}

void NumberConnectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Paint order: pill, cached board and empty cells, the paths clipped to the rounded content,
    // then the cursor ring on top.
    const QRectF box = pill();
    paintCartoonSurface(painter, box, pillStyle(), false);
    painter.setFont(pillFont());
    painter.setPen(inkColor);
    painter.drawText(box, Qt::AlignCenter, pillText());
    const QRectF content = boardContent();
    // The board and its empty cells stay one picture for the puzzle's size and the theme; a move paints the
    // paths and the numbers over a copy of it.
    cells_.paint(painter, boardRect(), qHashMulti(0, engine_->size(), isDark()), [&](QPainter& p) {
        paintCartoonBoard(p, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle, isDark());
        p.save();
        p.setClipPath(roundedRectPath(content, contentRadius));
        paintNumberConnectCells(p, content, engine_->size(), QColor::fromRgba(isDark() ? 0xFF49454F : 0xFFCAC4D0));
        p.restore();
    });
    painter.save();
    painter.setClipPath(roundedRectPath(content, contentRadius));
    paintNumberConnectPaths(painter, content, *engine_);
    painter.restore();
    // The ring shows only while the view has focus; with the pen down it takes the active pair's
    // colour darkened, falling back to pair 1's colour. ringLook picks the same colour, so a
    // colour change is caught as a change to repaint.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, ringBox(cellRect(*cursor_)), 8,
            penDown_ ? numberConnectColor(active_.value_or(1)).darker(130) : QColor::fromRgba(0xFF4F46E5));
}

QRectF NumberConnectView::cellRect(games::GridCell cell) const
{
    const QRectF content = boardContent();
    const double c = content.width() / engine_->size();
    return { content.left() + cell.col * c, content.top() + cell.row * c, c, c };
}

void NumberConnectView::liftPen()
{
    // Only the keyboard pen and the active pair are cleared; the drawn path stays as it is.
    penDown_ = false;
    active_.reset();
    repaintChanges();
}

std::vector<int> NumberConnectView::pathLooks() const
{
    const int n = engine_->size();
    std::vector<int> looks(std::size_t(n * n), 0);
    // A path's strokes stay within the cells it passes: a cell's look is its pair and the sides it leaves by.
    for (const auto& [number, path] : engine_->paths()) {
        if (path.size() < 2)
            continue;
        for (std::size_t i = 0; i < path.size(); ++i) {
            int& look = looks[std::size_t(path[i].row * n + path[i].col)];
            // The pair number sits above the four low bits, one per side: 1 up, 2 down, 4 left, 8
            // right. A cell of pair 3 entered from its left and left downwards reads 3 << 4 | 4 |
            // 2 = 54.
            look |= number << 4;
            // For the first cell i - 1 wraps to the largest size_t, which the size check below
            // skips, as it does i + 1 at the last cell.
            for (const std::size_t j : { i - 1, i + 1 }) {
                if (j >= path.size())
                    continue;
                const int dr = path[j].row - path[i].row, dc = path[j].col - path[i].col;
                look |= dr < 0 ? 1 : dr > 0 ? 2 : dc < 0 ? 4 : 8;
            }
        }
    }
    return looks;
}

std::optional<std::pair<games::GridCell, QRgb>> NumberConnectView::ringLook() const
{
    if (!cursor_ || !hasFocus())
        return std::nullopt;
    // The pair holds the cell and its colour, so moving the ring or changing its colour both count
    // as changes.
    return std::pair(*cursor_, (penDown_ ? numberConnectColor(active_.value_or(1)).darker(130) : QColor::fromRgba(0xFF4F46E5)).rgba());
}

void NumberConnectView::rememberShown()
{
    // These are the baseline that repaintChanges compares against next time.
    shownPaths_ = pathLooks();
    shownPill_ = pillText();
    shownPillBox_ = pill();
    shownRing_ = ringLook();
}

void NumberConnectView::repaintChanges()
{
    const int n = engine_->size();
    const std::vector<int> looks = pathLooks();
    // A different vector size means a board of another size, so the whole view is repainted;
    // otherwise only the boxes of cells whose look changed are.
    if (looks.size() != shownPaths_.size()) {
        update();
    } else {
        update(changedParts(
            shownPaths_, looks, [&](std::size_t i) { return paintedBox(cellRect({ int(i) / n, int(i) % n })); }));
    }
    if (pillText() != shownPill_)
        update(QRegion(pillBox(shownPillBox_)) + pillBox(pill()));
    const auto ring = ringLook();
    if (ring != shownRing_) {
        // Both the old and the new ring cell are repainted, so the ring is erased where it left
        // and drawn where it arrived.
        for (const auto& at : { shownRing_, ring })
            if (at)
                update(cellCursorReach(ringBox(cellRect(at->first))));
    }
    rememberShown();
}

void NumberConnectView::keyPressEvent(QKeyEvent* event)
{
    const int n = engine_->size();
    const std::optional<games::GridCell> before = cursor_;
    std::optional<games::GridCell> cell = cursor_;
    // The board is square, so its side is passed as both the row and the column count.
    switch (cellKeyAction(cell, event->key(), event->isAutoRepeat(), n, n)) {
    case CellKeyAction::moved:
        // With the pen down a cursor move is a path step; a move while the pen is up, or one that
        // stays on the same cell, only moves the cursor.
        if (penDown_ && active_ && cell != before) {
            // The pen draws where the cursor goes, and a step the path cannot take keeps the cursor.
            if (!isPlaying() || !engine_->extendPath(*active_, cell->row, cell->col)) {
                session().audio().playError();
                return;
            }
            cursor_ = cell;
            const bool joined = engine_->isPairConnected(*active_);
            // Joining the pair lifts the pen by itself, so the next move only moves the cursor.
            if (joined) {
                session().audio().playMerge();
                penDown_ = false;
                active_.reset();
            }
            reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
            return;
        }
        cursor_ = cell;
        repaintChanges();
        return;
    case CellKeyAction::open:
        // Lifting the pen works even when play has stopped.
        if (penDown_) {
            liftPen();
            return;
        }
        if (!isPlaying())
            return;
        // On a cell that is neither an endpoint nor on a path no pair answers, and nothing
        // changes.
        if (const auto number = engine_->startPathAt(cursor_->row, cursor_->col)) {
            session().audio().playTap();
            active_ = number;
            penDown_ = true;
            repaintChanges();
        }
        return;
    // Keys the board does not use go on to the base view.
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    FreshEngineGameView::keyPressEvent(event);
}

std::vector<QPointF> NumberConnectView::playTargets() const
{
    const NumberConnectEngine& e = *engine_;
    // The first endpoint in row-major order with a non-endpoint neighbour wins; the neighbours are
    // tried right, down, left, up, and the answer is the endpoint's centre, then that neighbour's.
    for (int row = 0; row < e.size(); ++row)
        for (int col = 0; col < e.size(); ++col) {
            if (!e.endpointAt(row, col))
                continue;
            for (const auto& [dr, dc] : { std::pair(0, 1), std::pair(1, 0), std::pair(0, -1), std::pair(-1, 0) })
                if (e.contains(row + dr, col + dc) && !e.endpointAt(row + dr, col + dc))
                    return { cellCentre(row, col), cellCentre(row + dr, col + dc) };
        }
    // Empty when no endpoint has a non-endpoint neighbour.
    return {};
}

void NumberConnectView::mousePressEvent(QMouseEvent* event)
{
    const auto cell = cellAt(event->position());
    if (!isPlaying() || !cell)
        return;
    // A press puts the keyboard pen up; a press on a free cell leaves the previous active pair as
    // it was.
    penDown_ = false;
    if (const auto number = engine_->startPathAt(cell->row, cell->col)) {
        session().audio().playTap();
        active_ = number;
    }
    repaintChanges();
}

void NumberConnectView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The drag is marked even when the pointer is off the board or no pair is active, so the
    // release still lets the active pair go.
    dragged_ = true;
    const auto cell = cellAt(event->position());
    if (!isPlaying() || !active_ || !cell)
        return;
    // A refused step returns without reporting a move.
    if (!engine_->extendPath(*active_, cell->row, cell->col))
        return;
    // The pair stays active after joining; a drag only lets it go on release.
    if (engine_->isPairConnected(*active_))
        session().audio().playMerge();
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void NumberConnectView::mouseReleaseEvent(QMouseEvent*)
{
    // A plain tap keeps its number active; only the end of a drag lets it go.
    if (dragged_)
        active_.reset();
    // Clearing the flag makes the next press and release a plain tap again.
    dragged_ = false;
    // The active pair may have changed, which changes the ring's colour.
    repaintChanges();
}

} // namespace tavlorin
