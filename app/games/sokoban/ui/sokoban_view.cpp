// The Sokoban playing view and its icon.
#include "games/sokoban/ui/sokoban_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/grid_painting.h"
#include "games/common/ui/pad_targets.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Pixels: sideMargin at left and right, topMargin above the board, bottomMargin below the
    // controls, controlsGap between board and controls, controlsSpacing between the pad and the
    // undo pill.
    constexpr double sideMargin = 16, topMargin = 4, bottomMargin = 12, controlsGap = 10, controlsSpacing = 14;
    constexpr double cellGap = 3, boardPadding = 8;
    // The padding matches boardPadding, which cellRect and boardRect add around the cells, so the
    // cells sit exactly inside the board's padding.
    const BoardStyle boardStyle { QColor::fromRgba(0xFF78350F), QColor::fromRgba(0xFFFEF3C7),
        { boardPadding, boardPadding, boardPadding, boardPadding }, 20 };
    const QColor inkColor = QColor::fromRgba(ink::dark);
    const QColor padGreen = QColor::fromRgba(0xFF22C55E);

    // Draws inside the cell inset by 3 px; the ellipse shrinks by a further 0.9 px, half the 1.8
    // px pen, so its outline stays within that body.
    void paintWorker(QPainter& painter, const QRectF& cell)
    {
        const QRectF body = cell.adjusted(3, 3, -3, -3);
        QLinearGradient fill(body.topLeft(), body.bottomRight());
        fill.setColorAt(0, QColor::fromRgba(0xFF818CF8));
        fill.setColorAt(1, QColor::fromRgba(0xFF4F46E5));
        painter.setBrush(fill);
        painter.setPen(QPen(inkColor, 1.8));
        painter.drawEllipse(body.adjusted(0.9, 0.9, -0.9, -0.9));
        paintCentredIcon(painter, body, 18, QStringLiteral("round/person"), Qt::white);
    }

    // Every pixel the worker, a crate or a goal drawn on `cell` may touch: each lies inside the cell.
    QRectF pieceBounds(const QRectF& cell) { return paintedBounds(cell); }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

SokobanIcon::SokobanIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFFD97706), QColor::fromRgba(0xFF92400E), QStringLiteral("round/inventory_2"), 0.56, Qt::white, size, parent)
{
}

// ---- view ----------------------------------------------------------------------------------------------

SokobanView::SokobanView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
{
    // The view itself takes keyboard focus; the loop below takes it from every child.
    setFocusPolicy(Qt::StrongFocus);
    const auto step = [this](games::Direction direction) { return [this, direction] { walk(direction); }; };
    pad_ = new CartoonDPad3D(step(games::Direction::up), step(games::Direction::down), step(games::Direction::left),
        step(games::Direction::right), this);
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/undo"), 24, inkColor));
    options.color = QColor::fromRgba(0xFF38BDF8);
    options.foregroundColor = inkColor;
    // The pill's label is the localized undo text; pressing it runs onUndo.
    undo_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameUndo()), [this] { onUndo(); }, options, this);
    // The pad and the button never keep the focus, so the arrow keys stay with the board.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    start(false);
}

SokobanView::~SokobanView() = default;

QWidget* SokobanView::undoButton() const { return undo_; }

void SokobanView::initFresh()
{
    engine_ = std::make_unique<SokobanEngine>(engineDifficulty(session().difficulty()));
    // A fresh engine has nothing to undo, so the pill starts dimmed.
    if (undo_)
        setDimmedWhileDisabled(undo_, false);
}

double SokobanView::controlsHeight() const
{
    const QSize padSize = pad_->sizeHint(), undoSize = undo_->sizeHint();
    // Pad and pill side by side when they fit between the side margins, else stacked. E.g. width
    // 360, pad 150, pill 120: 150 + 14 + 120 = 284 ≤ 328, one row as tall as the taller.
    const bool oneRow = padSize.width() + controlsSpacing + undoSize.width() <= width() - 2 * sideMargin;
    return oneRow ? std::max(padSize.height(), undoSize.height()) : padSize.height() + controlsSpacing + undoSize.height();
}

double SokobanView::cellSide() const
{
    // Each axis is capped by its maximum and by the room left after margins and controls; the cell
    // side is the smaller fit of the two axes after padding and gaps, never under 4 px.
    const double boardWidth = std::min(maxBoardWidth, width() - 2 * sideMargin);
    const double boardHeight
        = std::min(maxBoardHeight, height() - topMargin - bottomMargin - controlsGap - controlsHeight());
    // At least one row and column, so an empty map never divides by zero.
    const int cols = std::max(1, engine_->cols()), rows = std::max(1, engine_->rows());
    // E.g. board width 420 and 8 columns: (420 − 16 − 7 × 3) / 8 = 47.875 px.
    const double byWidth = (boardWidth - 2 * boardPadding - cellGap * (cols - 1)) / cols;
    const double byHeight = (boardHeight - 2 * boardPadding - boardShadow - cellGap * (rows - 1)) / rows;
    return std::max(4.0, std::min(byWidth, byHeight));
}

std::vector<QPointF> SokobanView::playTargets() const { return padKeyCentres(*pad_, this); }

QRectF SokobanView::boardRect() const
{
    const double cell = cellSide();
    // The board is sized from the cells outward and centred horizontally; boardShadow adds height
    // below for the board's shadow.
    const double w = engine_->cols() * cell + cellGap * (engine_->cols() - 1) + 2 * boardPadding;
    const double h = engine_->rows() * cell + cellGap * (engine_->rows() - 1) + 2 * boardPadding + boardShadow;
    return { width() / 2.0 - w / 2, topMargin, w, h };
}

QRectF SokobanView::cellRect(int row, int col) const
{
    const double cell = cellSide();
    const QRectF board = boardRect();
    // Cell (row, col) starts one padding in, then steps one cell plus one gap per index.
    return { board.left() + boardPadding + col * (cell + cellGap), board.top() + boardPadding + row * (cell + cellGap),
        cell, cell };
}

void SokobanView::resizeEvent(QResizeEvent*)
{
    const QSize padSize = pad_->sizeHint(), undoSize = undo_->sizeHint();
    // The controls start controlsGap below the board, including its shadow strip.
    const double top = boardRect().bottom() + controlsGap;
    const double rowWidth = padSize.width() + controlsSpacing + undoSize.width();
    // The same one-row test as controlsHeight, so the height cellSide reserved matches this
    // placement.
    if (rowWidth <= width() - 2 * sideMargin) {
        const double left = width() / 2.0 - rowWidth / 2;
        // In one row both controls are centred on the midline of the taller one.
        const double mid = top + std::max(padSize.height(), undoSize.height()) / 2.0;
        pad_->setGeometry(int(left), int(mid - padSize.height() / 2.0), padSize.width(), padSize.height());
        undo_->setGeometry(int(left + padSize.width() + controlsSpacing), int(mid - undoSize.height() / 2.0),
            undoSize.width(), undoSize.height());
    } else {
        pad_->setGeometry(int(width() / 2.0 - padSize.width() / 2.0), int(top), padSize.width(), padSize.height());
        undo_->setGeometry(int(width() / 2.0 - undoSize.width() / 2.0), int(top + padSize.height() + controlsSpacing),
            undoSize.width(), undoSize.height());
    }
}

quint64 SokobanView::layoutKey() const
{
    // Starts from the board's size, then appends one bit per cell for walls in row order and a
    // last bit for the dark theme.
    quint64 key = quint64(engine_->rows()) * 131 + quint64(engine_->cols());
    for (int row = 0; row < engine_->rows(); ++row)
        for (int col = 0; col < engine_->cols(); ++col)
            key = key * 2 + (engine_->isWall(row, col) ? 1 : 0);
    return key * 2 + (isDark() ? 1 : 0);
}

void SokobanView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The walls and the floor stay put for the whole level: one picture. The goals, the crates and the worker
    // are each a kept picture per look, so a whole repaint costs copies.
    const QRectF board = boardRect();
    // The board's shape leaves out the shadow strip at its bottom.
    const QRectF boardShape = board.adjusted(0, 0, 0, -boardShadow);
    // The callback draws the still board kept by board_ under layoutKey: board, walls and floor
    // only, never pieces.
    board_.paint(painter, cartoonBoardBounds(boardShape), layoutKey(), [&](QPainter& p) {
        paintCartoonBoard(p, boardShape, boardStyle, isDark());
        for (int row = 0; row < engine_->rows(); ++row) {
            for (int col = 0; col < engine_->cols(); ++col) {
                const QRectF box = cellRect(row, col);
                if (engine_->isWall(row, col)) {
                    const BlockStyle wall { QColor::fromRgba(0xFF64748B), 6, 2.5, 1.4 };
                    // A wall's face is shortened by 2 px plus its depth, leaving room in the cell
                    // for the block's extrusion below it.
                    paintCartoonBlock(p, box.adjusted(0, 0, 0, -2 - wall.depth), wall);
                    continue;
                }
                // Floor cells get a rounded, translucent tile over the board.
                p.fillPath(roundedRectPath(box, 6), withOpacity(QColor::fromRgba(0xFFFDE68A), 0.45));
            }
        }
    });
    const double cell = cellSide();
    for (int row = 0; row < engine_->rows(); ++row) {
        for (int col = 0; col < engine_->cols(); ++col) {
            // A worker on a crate's cell hides the crate; a worker on a pad is drawn without the
            // pad.
            const bool worker = engine_->player() == games::GridCell { row, col };
            const bool crate = !worker && engine_->hasBox(row, col);
            const bool goal = engine_->isGoal(row, col);
            if (!worker && !crate && !goal)
                continue;
            const QRectF box = cellRect(row, col);
            // Looks: 0 worker, 1 crate, 2 crate on a pad (green), 3 bare pad.
            const int look = worker ? 0 : crate ? (goal ? 2 : 1) : 3;
            drawKeptPicture(painter, QStringLiteral("sokoban|%1").arg(look), pieceBounds(box), [&](QPainter& p) {
                if (worker) {
                    paintWorker(p, box);
                } else if (crate) {
                    const BlockStyle style { goal ? padGreen : QColor::fromRgba(0xFFF97316), 7, 2.8, 1.6 };
                    const QRectF face = box.adjusted(2.5, 2.5, -2.5, -2.5 - style.depth);
                    paintCartoonBlock(p, face, style);
                    paintCentredIcon(p, face, 16, QStringLiteral("round/inventory_2"), Qt::white);
                } else {
                    // The pad disc's diameter is half the cell, at most 14 px; the radius loses
                    // 0.7, half the 1.4 px pen, so the outline stays inside it.
                    const double pad = std::min(14.0, cell * 0.5);
                    p.setBrush(padGreen);
                    p.setPen(QPen(inkColor, 1.4));
                    p.drawEllipse(box.center(), pad / 2 - 0.7, pad / 2 - 0.7);
                }
            });
        }
    }
}

void SokobanView::walk(games::Direction direction)
{
    // Moves count only while the session is playing.
    if (!isPlaying())
        return;
    // A refused move plays the error sound and reports nothing.
    if (!engine_->move(direction)) {
        session().audio().playError();
        return;
    }
    session().audio().playTap();
    setDimmedWhileDisabled(undo_, engine_->canUndo());
    // Each accepted move reports the engine's current score, and the win once every pad holds a
    // crate.
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void SokobanView::onUndo()
{
    // Undo is offered whatever the session's state, and reports no score.
    if (!engine_->undo())
        return;
    // Undo reports no move, so the session's score is not lowered; the whole view repaints since
    // pieces may have moved anywhere.
    setDimmedWhileDisabled(undo_, engine_->canUndo());
    update();
}

void SokobanView::keyPressEvent(QKeyEvent* event)
{
    // Keys with no direction go to QWidget's default handling; a held direction key is taken but
    // walks only one step, its repeats ignored.
    const auto direction = GameInputAdapter::directionFromKey(event->key());
    if (!direction) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        walk(engineDirection(*direction));
}

void SokobanView::mousePressEvent(QMouseEvent* event) { swipe_.press(event->position()); }

void SokobanView::mouseMoveEvent(QMouseEvent* event) { swipe_.move(event->position()); }

void SokobanView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release the swipe tracker reads as a direction walks the worker.
    if (const auto direction = swipe_.release(event->position()))
        walk(engineDirection(*direction));
}

} // namespace tavlorin
