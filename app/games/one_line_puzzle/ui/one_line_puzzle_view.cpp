// The one-line puzzle playing view and its icon.
#include "games/one_line_puzzle/ui/one_line_puzzle_view.h"

#include "core/input/game_input_adapter.h"
#include "core/theme/app_theme.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Margins and gaps in pixels, used by boardRect and resizeEvent. The board is square and its
    // side takes the smaller of the two caps, so the 400 height cap is the one that binds.
    constexpr double margin = 16, pillGap = 10, buttonGap = 12, maxBoardWidth = 420, maxBoardHeight = 400;
    // The dark outline colour shared by the undo icon, the drawn edges' outer stroke, the dots'
    // rims and their shadow.
    const QColor inkColor = QColor::fromRgba(ink::dark);

    // The square a tap on the dot at `centre` lands in, which the cursor's ring goes round.
    QRectF tapBox(QPointF centre)
    {
        // The same 44-pixel square that dotAt tests against, so the keyboard cursor's ring
        // outlines exactly the area a pointer tap would hit.
        constexpr double side = OneLinePuzzleView::tapTarget;
        return { centre.x() - side / 2, centre.y() - side / 2, side, side };
    }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

OneLinePuzzleIcon::OneLinePuzzleIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFFEC4899), QStringLiteral("round/polyline"), 0.58, Qt::white, size, parent)
{
}

// ---- figure --------------------------------------------------------------------------------------------

void paintOneLineFigure(QPainter& painter, const QRectF& area, const OneLinePuzzleEngine& engine)
{
    // Maps a node's fractional position into `area`. For example, x 0.5 in an area whose left edge
    // is 10 and width is 200 gives 110. The id is used as an index into nodes().
    const auto at = [&](int id) {
        const GraphNode& node = engine.nodes()[std::size_t(id)];
        return QPointF(area.left() + node.x * area.width(), area.top() + node.y * area.height());
    };
    const auto stroke = [&](const QLineF& line, double width, const QColor& color) {
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(line);
    };
    // Edges are painted in index order, so a later edge lies over an earlier one where they cross.
    for (int index = 0; index < int(engine.edges().size()); ++index) {
        const GraphEdge& edge = engine.edges()[std::size_t(index)];
        const QLineF line(at(edge.a), at(edge.b));
        // An undrawn edge gets a single thin grey stroke and skips the layered stroke below.
        if (!engine.isEdgeUsed(index)) {
            stroke(line, 5, QColor::fromRgba(0xFFCBD5E1));
            continue;
        }
        // A drawn edge is three strokes stacked on one line: 11 wide ink, then 7 wide pink, then a
        // 2.2 wide faint white highlight. This leaves a 2-pixel ink rim on each side, since (11 −
        // 7) / 2 = 2.
        stroke(line, 11, inkColor);
        stroke(line, 7, QColor::fromRgba(0xFFEC4899));
        stroke(line, 2.2, withOpacity(Qt::white, 0.4));
    }
}

// ---- view ----------------------------------------------------------------------------------------------

OneLinePuzzleView::OneLinePuzzleView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , driver_(this, [this] { return grow_.isRunning(driver_.now()); })
{
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/undo"), 24, inkColor));
    options.color = QColor::fromRgba(0xFFFACC15);
    undo_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameUndo()), [this] { onUndo(); }, options, this);
    start(false);
}

OneLinePuzzleView::~OneLinePuzzleView() = default;

QWidget* OneLinePuzzleView::undoButton() const { return undo_; }

void OneLinePuzzleView::initFresh()
{
    // A new engine for each fresh game, built from the session's difficulty with no seed passed.
    engine_ = std::make_unique<OneLinePuzzleEngine>(engineDifficulty(session().difficulty()));
    // Clears the trace, the shrinking dot and the grow animation, so nothing from the previous
    // figure is drawn or tapped on the new one.
    tracing_ = false;
    lastTraced_.reset();
    previousCurrent_.reset();
    grow_.stop();
    // The keyboard cursor survives a new game only if its id still exists. For example, a cursor
    // on dot 9 is dropped when the new figure has 8 dots.
    if (cursor_ && *cursor_ >= int(engine_->nodes().size()))
        cursor_.reset();
    // This is the same call afterStrokeChange makes with canUndo(). Here it passes false for the
    // new game. The guard covers the case where undo_ has not been created yet.
    if (undo_)
        setDimmedWhileDisabled(undo_, false);
}

QString OneLinePuzzleView::progressText() const
{
    // Drawn edges over all edges. For example, 3 of 10 drawn reads "✏️ 3 / 10".
    return QStringLiteral("✏️ %1 / %2").arg(engine_->usedEdgeIndices().size()).arg(engine_->edges().size());
}

// The pill's width follows the text, so the pill is recomputed from the current text each time
// rather than stored.
QRectF OneLinePuzzleView::progressPill() const { return countPillRect(width() / 2.0, margin, progressText()); }

// The board sits under the pill and leaves room below for the undo button, its gap and the bottom
// margin. For example, a 360×700 view with the pill ending at 50 and a 48-pixel button gives top
// 60 and 564 available. The side is then min(420, 400, 328, 564) = 328.
QRectF OneLinePuzzleView::boardRect() const
{
    const double top = progressPill().bottom() + pillGap;
    const double buttonHeight = undo_->sizeHint().height();
    const double available = height() - top - buttonGap - buttonHeight - margin;
    // Clamped at zero so a view too small for the pill and button gives an empty board instead of
    // a negative size.
    const double side = std::max(0.0, std::min({ maxBoardWidth, maxBoardHeight, width() - 2 * margin, available }));
    return { width() / 2.0 - side / 2, top, side, side };
}

QRectF OneLinePuzzleView::figureArea() const
{
    // Strips the shadow strip off the bottom, as paintEvent does before painting the board. The
    // figure then takes the centred square of the content, so x and y fractions scale alike.
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), BoardStyle {});
    const double side = std::min(content.width(), content.height());
    return { content.center().x() - side / 2, content.center().y() - side / 2, side, side };
}

QPointF OneLinePuzzleView::dotCentre(int id) const
{
    const QRectF area = figureArea();
    const GraphNode& node = engine_->nodes()[std::size_t(id)];
    return { area.left() + node.x * area.width(), area.top() + node.y * area.height() };
}

// A linear scan with a square hit test, not a round one. Where two tap boxes overlap, the lower id
// wins. Points outside every box give nothing.
std::optional<int> OneLinePuzzleView::dotAt(QPointF point) const
{
    for (int id = 0; id < int(engine_->nodes().size()); ++id) {
        const QPointF centre = dotCentre(id);
        if (std::abs(point.x() - centre.x()) <= tapTarget / 2 && std::abs(point.y() - centre.y()) <= tapTarget / 2)
            return id;
    }
    return std::nullopt;
}

void OneLinePuzzleView::resizeEvent(QResizeEvent*)
{
    const QRectF board = boardRect();
    const QSize hint = undo_->sizeHint();
    // Only the button is placed here. The board, figure and dots are recomputed from the current
    // size on every paint.
    undo_->setGeometry(int(width() / 2.0 - hint.width() / 2.0), int(board.bottom() + buttonGap), hint.width(),
        hint.height());
}

void OneLinePuzzleView::paintDot(QPainter& painter, int id, qint64 now) const
{
    const bool current = engine_->currentNode() == id;
    // A resting dot is 24 pixels across and the current end of the stroke is 32. The current dot
    // is tested first, so it grows even when it is also previousCurrent_.
    double size = current ? currentDotSize : dotSize;
    if (grow_.isRunning(now)) {
        // While the grow tween runs, the new current dot eases from 24 up to 32 and the one before
        // it eases from 32 down to 24. Where the eased value is 0.5, both are 28 pixels.
        const double t = curves::easeOut(grow_.value(now));
        if (current)
            size = dotSize + (currentDotSize - dotSize) * t;
        else if (previousCurrent_ == id)
            size = currentDotSize - (currentDotSize - dotSize) * t;
    }
    const QPointF centre = dotCentre(id);
    const QRectF circle(centre.x() - size / 2, centre.y() - size / 2, size, size);
    QLinearGradient fill(circle.topLeft(), circle.bottomRight());
    if (current) {
        fill.setColorAt(0, QColor::fromRgba(0xFFFEF08A));
        fill.setColorAt(1, QColor::fromRgba(0xFFF59E0B));
    } else {
        fill.setColorAt(0, Qt::white);
        // Resting dots shade from white to the theme's highest surface container colour, so they
        // differ between light and dark.
        fill.setColorAt(1, argbColor(AppTheme::forBrightness(isDark()).scheme.surfaceContainerHighest));
    }
    // A corner radius of half the side turns the square into a circle.
    paintCartoonShape(painter, { circle, size / 2, fill, 2.6, inkColor, 3, inkColor });
}

void OneLinePuzzleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCountPill(painter, progressPill(), progressText(), QColor::fromRgba(0xFFFEF9C3));
    // Paint order is pill, board, lines, dots, cursor. The dots therefore cover the line ends, and
    // the ring lies on top of everything.
    paintCartoonBoard(painter, boardRect().adjusted(0, 0, 0, -boardShadow), BoardStyle {}, isDark());
    paintOneLineFigure(painter, figureArea(), *engine_);
    // One timestamp for all dots, so the growing and the shrinking dot are at the same point of
    // the tween in this frame.
    const qint64 now = driver_.now();
    for (int id = 0; id < int(engine_->nodes().size()); ++id)
        paintDot(painter, id, now);
    // The ring shows only while the view has focus and a direction key has brought the cursor onto
    // a dot.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, tapBox(dotCentre(*cursor_)), tapTarget / 2);
}

// The repaint region of one dot's cursor ring, used so a cursor step repaints only the two rings
// involved.
QRect OneLinePuzzleView::cursorArea(int id) const { return cellCursorReach(tapBox(dotCentre(id))); }

void OneLinePuzzleView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (const auto direction = GameInputAdapter::directionFromKey(key)) {
        const std::optional<int> before = cursor_;
        // With no cursor yet, a direction key lets oneLineDotTowards pick the first dot. When no
        // dot lies that way, the cursor stays where it was.
        if (const auto next = oneLineDotTowards(*engine_, cursor_, engineDirection(*direction)))
            cursor_ = next;
        // Repaints the old ring, to erase it, and the new one, to draw it.
        for (const auto& at : { before, cursor_ })
            if (at)
                update(cursorArea(*at));
        return;
    }
    // Auto-repeat is ignored so holding Space or Enter taps the dot once. Without a cursor, the
    // key goes on to the base class.
    if (GameInputAdapter::isActKey(key) && !event->isAutoRepeat() && cursor_) {
        onTapNode(*cursor_, false);
        return;
    }
    FreshEngineGameView::keyPressEvent(event);
}

void OneLinePuzzleView::mousePressEvent(QMouseEvent* event)
{
    // A press that misses every dot does nothing and starts no trace.
    const auto dot = dotAt(event->position());
    if (!dot)
        return;
    tracing_ = true;
    // Recording the pressed dot first means a move that stays on that dot does not tap it again.
    lastTraced_ = dot;
    onTapNode(*dot, false);
}

void OneLinePuzzleView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves count only during a trace begun on a dot, and only while the left button is still
    // down.
    if (!tracing_ || !(event->buttons() & Qt::LeftButton))
        return;
    const auto dot = dotAt(event->position());
    // Each dot counts once per visit, so resting on a dot does not step back and forth.
    if (!dot || dot == lastTraced_)
        return;
    lastTraced_ = dot;
    onTapNode(*dot, true);
}

void OneLinePuzzleView::mouseReleaseEvent(QMouseEvent*)
{
    // Ends the trace, so the next move taps nothing until a new press lands on a dot.
    tracing_ = false;
    lastTraced_.reset();
}

void OneLinePuzzleView::onTapNode(int id, bool dragging)
{
    // No taps are taken when the session is not playing, for example after the game has been won.
    if (!isPlaying())
        return;
    // Captured before the tap so the old end of the stroke can shrink while the new one grows.
    const auto before = engine_->currentNode();
    if (!engine_->tapNode(id)) {
        // A trace sweeps across dots it cannot reach; only a deliberate tap is told it was refused.
        if (!dragging)
            session().audio().playError();
        return;
    }
    previousCurrent_ = before;
    session().audio().playTap();
    afterStrokeChange();
    // Reports the score and whether the figure is complete after every accepted tap.
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void OneLinePuzzleView::onUndo()
{
    // Undo works in any status and reports nothing: the session catches up at the next accepted tap.
    const auto before = engine_->currentNode();
    // A refused undo changes nothing, so there is no animation and no repaint.
    if (!engine_->undo())
        return;
    // The dot that was the end before the undo shrinks, as after a tap.
    previousCurrent_ = before;
    afterStrokeChange();
    // Repaints the whole view, since the progress pill and the lines change as well as the dots.
    update();
}

void OneLinePuzzleView::afterStrokeChange()
{
    // Enables the undo button exactly when the engine has a step to take back. The grow tween then
    // starts now, and the kick wakes the driver, which keeps repainting while grow_ runs.
    setDimmedWhileDisabled(undo_, engine_->canUndo());
    grow_.start(driver_.now());
    driver_.kick();
}

} // namespace tavlorin
