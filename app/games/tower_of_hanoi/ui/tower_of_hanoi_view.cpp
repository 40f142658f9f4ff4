// The tower of Hanoi playing view and its icon.
#include "games/tower_of_hanoi/ui/tower_of_hanoi_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Spacing in pixels: the margin round the view, the gap between the two pills, the gap between
    // the pills, the board and the undo button, and the gap between peg columns.
    constexpr double margin = 16, pillSpacing = 8, sectionGap = 12, columnGap = 5;
    // Stacked disks are 24 px tall with 5 px between them, so each level sits 29 px above the one
    // below. A chosen peg's top disk rises up to 14 px.
    constexpr double diskHeight = 24, diskGap = 5, lift = 14;
    const QColor inkColor = QColor::fromRgba(ink::dark);

    // Both pills share this style and differ only in fill colour. Its padding also sets each
    // pill's size in layout().
    SurfaceStyle pillStyle(QRgb color)
    {
        SurfaceStyle style;
        style.color = QColor::fromRgba(color);
        style.borderWidth = 2;
        style.depth = 2.5;
        style.padding = { 12, 6, 12, 6 };
        return style;
    }
    QFont pillFont() { return cartoonFont(13, QFont::Black); }
    // The fill colours of the moves pill and the optimum pill, in that order.
    constexpr QRgb pillColors[2] = { 0xFFFEF9C3, 0xFFDBEAFE };

    // Every pixel a peg's stand may touch: its outline, pole and base lie in the peg's column.
    QRectF standBounds(const QRectF& column) { return paintedBounds(column); }
    // Every pixel a peg may touch: its stand, and its disks, of which the top one rises up to `lift`.
    QRect pegReach(const QRectF& column) { return paintedBox(column.adjusted(0, -lift, 0, 0)); }
    // The cell the cursor's ring goes round: a little inside the peg's column.
    QRectF cursorCell(const QRectF& column) { return column.adjusted(2, 2, -2, -2); }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

TowerOfHanoiIcon::TowerOfHanoiIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF7C3AED), size, parent)
{
}

void TowerOfHanoiIcon::paintBar(QPainter& painter, const QRectF& bar, QRgb color)
{
    painter.fillPath(roundedRectPath(bar, 4), QColor::fromRgba(color));
}

void TowerOfHanoiIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // The glyph is measured on a 44-unit tile and scaled to the real width, so an 88 px tile
    // doubles every number.
    const double scale = tile.width() / 44, inset = 7.92 * scale, height = 6.16 * scale, gap = 3 * scale;
    const struct {
        double width;
        QRgb color;
    } bars[3] = { { 12.32, 0xFFFDE047 }, { 19.36, 0xFF34D399 }, { 26.4, 0xFFFB7185 } };
    // The three bars stack from the top down, smallest first, ending at the bottom inset. On a 44
    // px tile at y 0, the first bar starts at 44 − 7.92 − 18.48 − 6 = 11.6.
    double top = tile.bottom() - inset - 3 * height - 2 * gap;
    for (const auto& bar : bars) {
        const double w = bar.width * scale;
        paintBar(painter, QRectF(tile.center().x() - w / 2, top, w, height), bar.color);
        top += height + gap;
    }
}

QColor hanoiDiskColor(int size)
{
    static constexpr QRgb colors[6] = { 0xFFEF4444, 0xFFF97316, 0xFFF59E0B, 0xFF10B981, 0xFF3B82F6, 0xFF8B5CF6 };
    // Size 1 takes the first colour and sizes above six wrap round; sizes below 1 are clamped to
    // the first colour.
    return QColor::fromRgba(colors[(std::max(1, size) - 1) % 6]);
}

// ---- view ----------------------------------------------------------------------------------------------

TowerOfHanoiView::TowerOfHanoiView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , movesLabel_(l10n::toQString(viewTexts(context).gameMoves()))
    , optimalLabel_(l10n::toQString(viewTexts(context).gameOptimal()))
    , driver_(this, [this] {
        // The driver keeps producing frames while any peg's lift or chosen look is still animating
        // on its clock.
        const qint64 now = driver_.now();
        for (int peg = 0; peg < TowerOfHanoiEngine::pegCount; ++peg)
            if (lift_[std::size_t(peg)].isRunning(now) || selection_[std::size_t(peg)].isRunning(now))
                return true;
        return false;
    })
{
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/undo"), 24, inkColor));
    options.color = QColor::fromRgba(0xFFFACC15);
    options.compact = true;
    // The button is parented to the view, so Qt deletes it along with the view; its click goes to
    // onUndo.
    undo_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameUndo()), [this] { onUndo(); }, options, this);
    // A lift, a drop or a change of the chosen look repaints only the pegs that move.
    driver_.setArea([this] { return moved_.dirty(movingPegs()); });
    start(false);
}

TowerOfHanoiView::~TowerOfHanoiView() = default;

QWidget* TowerOfHanoiView::undoButton() const { return undo_; }

void TowerOfHanoiView::initFresh()
{
    engine_ = std::make_unique<TowerOfHanoiEngine>(engineDifficulty(session().difficulty()));
    // A new game drops any chosen peg and puts every animation at rest, so no disk stays lifted
    // from the last game. The undo button dims because the fresh engine has no history.
    selected_.reset();
    settleMotion();
    refreshUndo();
}

double TowerOfHanoiView::liftOf(int peg) const { return lift_[std::size_t(peg)].value(driver_.now()); }

double TowerOfHanoiView::selectionOf(int peg) const { return selection_[std::size_t(peg)].value(driver_.now()); }

void TowerOfHanoiView::settleMotion()
{
    for (int peg = 0; peg < TowerOfHanoiEngine::pegCount; ++peg) {
        // Assigning a new animation at 0 ends any running motion at once instead of easing it
        // back.
        lift_[std::size_t(peg)] = AnimatedDouble(0, 140, curves::easeOut);
        selection_[std::size_t(peg)] = AnimatedDouble(0, 140, curves::easeOut);
    }
}

void TowerOfHanoiView::animateSelection()
{
    const qint64 now = driver_.now();
    for (int peg = 0; peg < TowerOfHanoiEngine::pegCount; ++peg) {
        // Only the chosen peg aims at 1 and every other peg eases to 0, so choosing or releasing
        // needs no record of which peg was chosen before.
        const double target = selected_ == peg ? 1 : 0;
        lift_[std::size_t(peg)].setTarget(target, now);
        selection_[std::size_t(peg)].setTarget(target, now);
    }
    // Without the kick, the new targets would not be drawn until something else asked for frames.
    driver_.kick();
}

std::array<QString, 2> TowerOfHanoiView::pillTexts() const
{
    // The optimum is 2ⁿ − 1, for example 7 for 3 disks. Both texts are part of the picture keys in
    // paintEvent, so each new move count draws a new pill.
    return { QStringLiteral("%1: %2").arg(movesLabel_).arg(engine_->moves()),
        QStringLiteral("🎯 %1: %2").arg(optimalLabel_).arg(engine_->optimalMoves()) };
}

TowerOfHanoiView::Layout TowerOfHanoiView::layout() const
{
    Layout result;
    const QFontMetricsF metrics(pillFont());
    const auto texts = pillTexts();
    const SurfaceStyle style = pillStyle(pillColors[0]);
    // Both pills get the same height: the font's line height plus the vertical padding.
    const double pillHeight = metrics.height() + style.padding.top() + style.padding.bottom();
    std::array<double, 2> widths {};
    for (std::size_t i = 0; i < 2; ++i)
        widths[i] = textWidth(pillFont(), texts[i]) + style.padding.left() + style.padding.right();
    // The two pills are centred as one row. For a view 400 px wide with pills 100 and 120 px wide,
    // the first starts at 200 − 114 = 86 and the second at 194.
    double x = width() / 2.0 - (widths[0] + pillSpacing + widths[1]) / 2;
    for (std::size_t i = 0; i < 2; ++i) {
        result.pills[i] = QRectF(x, margin, widths[i], pillHeight);
        x += widths[i] + pillSpacing;
    }
    const double buttonHeight = undo_->sizeHint().height();
    const double top = margin + pillHeight + sectionGap;
    // The board never exceeds its maximum size, shrinks with the view and never goes negative. Its
    // height leaves room below for a gap and the undo button.
    const double boardWidth = std::max(0.0, std::min(maxBoardWidth, width() - 2 * margin));
    const double boardHeight
        = std::max(0.0, std::min(maxBoardHeight, height() - margin - top - sectionGap - buttonHeight));
    result.board = QRectF(width() / 2.0 - boardWidth / 2, top, boardWidth, boardHeight);
    return result;
}

QRectF TowerOfHanoiView::pegColumn(int peg) const
{
    // The board's content area, without its shadow, is split into three equal columns with two
    // gaps between them. A 300 px content width gives columns (300 − 10) / 3 ≈ 96.7 px wide.
    const QRectF content = cartoonBoardContent(layout().board.adjusted(0, 0, 0, -boardShadow), BoardStyle {});
    const double w = (content.width() - 2 * columnGap) / 3;
    return { content.left() + peg * (w + columnGap), content.top(), w, content.height() };
}

QRectF TowerOfHanoiView::diskRect(int peg, int level, int size, bool lifted) const
{
    // The disks sit inside the column, inset 8 px at the sides, 12 px at the top and 16 px at the
    // bottom so they clear the base.
    const QRectF column = pegColumn(peg).adjusted(8, 12, -8, -16);
    // Width grows linearly with size: the largest disk spans 0.96 of the column, and with 3 disks
    // the smallest spans about 0.55 of it.
    const double w = (0.34 + 0.62 * size / engine_->diskCount()) * column.width();
    // Level 0 rests on the column's inner bottom, and a lifted disk sits a full lift higher.
    const double bottom = column.bottom() - level * (diskHeight + diskGap) - (lifted ? lift : 0);
    return { column.center().x() - w / 2, bottom - diskHeight, w, diskHeight };
}

void TowerOfHanoiView::resizeEvent(QResizeEvent*)
{
    // The undo button is centred under the board with a section gap. layout() reads the button's
    // size hint, which is why the button is made in the constructor.
    const QRectF board = layout().board;
    const QSize hint = undo_->sizeHint();
    undo_->setGeometry(int(board.center().x() - hint.width() / 2.0), int(board.bottom() + sectionGap), hint.width(),
        hint.height());
}

// The button is dimmed while the engine has no move to take back.
void TowerOfHanoiView::refreshUndo() { setDimmedWhileDisabled(undo_, engine_->canUndo()); }

void TowerOfHanoiView::paintPeg(QPainter& painter, int peg) const
{
    const QRectF column = pegColumn(peg);
    // The value is clamped so the colour blends and the border width stay between the look at rest
    // and the chosen look.
    const double chosen = std::clamp(selectionOf(peg), 0.0, 1.0);
    const auto paintStand = [&](QPainter& p) {
        const QRectF box = column.adjusted(0, 0, 0, -8);
        paintCartoonShape(p,
            { box, 16, lerpColor(QColor::fromRgba(0xFFFFFBEB), QColor::fromRgba(0xFFFEF08A), chosen), 1.6 + chosen,
                lerpColor(withOpacity(inkColor, 0.45), QColor::fromRgba(0xFF4F46E5), chosen) });
        const QRectF base(column.left() + 10, column.bottom() - 6 - 10, column.width() - 20, 10);
        QLinearGradient baseFill(base.topLeft(), base.bottomLeft());
        baseFill.setColorAt(0, QColor::fromRgba(0xFFD97706));
        baseFill.setColorAt(1, QColor::fromRgba(0xFF92400E));
        const QRectF pole(column.center().x() - 6, column.top() + 28, 12, column.height() - 28 - 14);
        QLinearGradient poleFill(pole.topLeft(), pole.topRight());
        poleFill.setColorAt(0, QColor::fromRgba(0xFFFDE68A));
        poleFill.setColorAt(1, QColor::fromRgba(0xFFB45309));
        paintCartoonShape(p, { pole, 6, poleFill, 1.6 });
        paintCartoonShape(p, { base, 6, baseFill, 1.6 });
    };
    // The stand at rest, chosen or not, is a kept picture; only its 140 ms change of look is drawn afresh.
    if (chosen == 0 || chosen == 1)
        drawKeptPicture(painter, QStringLiteral("hanoi-peg|%1").arg(chosen), standBounds(column), paintStand);
    else
        paintStand(painter);

    // Disks are stored bottom first, so the last entry is the top disk, the one that lifts.
    const auto& disks = engine_->pegs()[std::size_t(peg)];
    // The top disk first, so the ones below overlap its shadow as a stack does. Each disk is a sprite per size,
    // so a lift moves a copy rather than its outline, gradient and digits.
    const double raised = liftOf(peg) * lift;
    for (int level = int(disks.size()) - 1; level >= 0; --level) {
        const int size = disks[std::size_t(level)];
        const bool top = level == int(disks.size()) - 1;
        const BlockStyle style { hanoiDiskColor(size) };
        // The disk is placed unlifted and then moved by the animated rise, so the lift animates
        // smoothly. The block's depth is taken off the bottom to leave its face.
        const QRectF face
            = diskRect(peg, level, size, false).translated(0, top ? -raised : 0).adjusted(0, 0, 0, -style.depth);
        // The sprite is drawn around the origin and keyed only by size and face dimensions, so the
        // same picture is reused wherever the disk moves.
        const QRectF shape(-face.width() / 2, -face.height() / 2, face.width(), face.height());
        drawSprite(painter, QStringLiteral("hanoi-disk|%1|%2x%3").arg(size).arg(face.width()).arg(face.height()),
            face.center(), cartoonBlockBounds(shape, style), [&](QPainter& p) {
                paintCartoonBlock(p, shape, style);
                p.setFont(cartoonFont(12, QFont::Black));
                p.setPen(inkColor);
                // A dark copy 1 px lower under the white digit gives the number a shadow.
                p.drawText(shape.translated(0, 1), Qt::AlignCenter, QString::number(size));
                p.setPen(Qt::white);
                p.drawText(shape, Qt::AlignCenter, QString::number(size));
            });
    }
}

// The region of every peg still animating, including room for its lifted disk. It serves both the
// driver's repaint area and the record made after painting.
QRegion TowerOfHanoiView::movingPegs() const
{
    QRegion area;
    const qint64 now = driver_.now();
    for (int peg = 0; peg < TowerOfHanoiEngine::pegCount; ++peg)
        if (lift_[std::size_t(peg)].isRunning(now) || selection_[std::size_t(peg)].isRunning(now))
            area += pegReach(pegColumn(peg));
    return area;
}

void TowerOfHanoiView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout parts = layout();
    const auto texts = pillTexts();
    // The pills hold an emoji, which Qt decodes at every draw: each text is a kept picture.
    for (std::size_t i = 0; i < 2; ++i) {
        const QRectF pill = parts.pills[i];
        // The key holds the pill's index and text, so a change in the move count draws a new
        // picture while an unchanged one is copied.
        drawKeptPicture(painter, QStringLiteral("hanoi-pill|%1|%2").arg(i).arg(texts[i]), cartoonSurfaceBounds(pill, pillStyle(pillColors[i])),
            [&](QPainter& p) {
                paintCartoonSurface(p, pill, pillStyle(pillColors[i]), false);
                p.setFont(pillFont());
                p.setPen(inkColor);
                p.drawText(pill, Qt::AlignCenter, texts[i]);
            });
    }
    const QRectF board = parts.board.adjusted(0, 0, 0, -boardShadow);
    // The board picture is keyed by theme alone.
    drawKeptPicture(painter, QStringLiteral("hanoi-board|%1").arg(isDark()), cartoonBoardBounds(board),
        [&](QPainter& p) { paintCartoonBoard(p, board, BoardStyle {}, isDark()); });
    for (int peg = 0; peg < TowerOfHanoiEngine::pegCount; ++peg)
        paintPeg(painter, peg);
    // The ring is shown only once a cursor key has set the cursor and while the view has focus.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cursorCell(pegColumn(*cursor_)), 12);
    moved_.painted(event->region(), movingPegs());
}

void TowerOfHanoiView::keyPressEvent(QKeyEvent* event)
{
    std::optional<games::GridCell> cell;
    // The shared key helper works on a grid, so the pegs act as one row of three columns: the peg
    // index becomes column 0..2 of row 0 and is read back afterwards.
    if (cursor_)
        cell = games::GridCell { 0, *cursor_ };
    const auto ring = [this](games::GridCell at) { return cellCursorReach(cursorCell(pegColumn(at.col))); };
    const bool taken = playCellKey(*this, cell, *event, 1, TowerOfHanoiEngine::pegCount, ring,
        [this](games::GridCell at) { onTapPeg(at.col); });
    if (cell)
        cursor_ = cell->col;
    // Keys the helper does not take go on to the base view.
    if (!taken)
        FreshEngineGameView::keyPressEvent(event);
}

void TowerOfHanoiView::mousePressEvent(QMouseEvent* event)
{
    // A press counts only inside a peg's column; presses anywhere else do nothing.
    for (int peg = 0; peg < TowerOfHanoiEngine::pegCount; ++peg)
        if (pegColumn(peg).contains(event->position())) {
            onTapPeg(peg);
            return;
        }
}

void TowerOfHanoiView::onTapPeg(int peg)
{
    if (!isPlaying())
        return;
    if (!selected_) {
        // The first tap chooses a peg only if it holds a disk; tapping an empty peg with nothing
        // chosen is ignored without a sound.
        if (engine_->pegs()[std::size_t(peg)].empty())
            return;
        selected_ = peg;
        session().audio().playTap();
        animateSelection();
        return;
    }
    const int from = *selected_;
    // The choice is cleared before the move is tried, so whether the move succeeds, is refused or
    // re-taps the same peg, no peg stays chosen.
    selected_.reset();
    if (from == peg) {
        animateSelection();
        return;
    }
    // On a refused move the error sound plays and the lifted disk settles back onto its peg.
    if (!engine_->moveDisk(from, peg)) {
        session().audio().playError();
        animateSelection();
        return;
    }
    // The disk that left is no longer the lifted one; the one that arrived comes down onto its peg.
    lift_[std::size_t(from)] = AnimatedDouble(0, 140, curves::easeOut);
    lift_[std::size_t(peg)] = AnimatedDouble(1, 140, curves::easeOut);
    animateSelection();
    refreshUndo();
    session().audio().playMerge();
    // Every move reports the current score. A win is reported only with the full stack on the
    // third peg, after which the engine refuses further moves.
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void TowerOfHanoiView::onUndo()
{
    // Undo works in any status and reports nothing: the session keeps the last move's score.
    if (!engine_->undo())
        return;
    // Any choice and motion are cleared so no disk stays lifted over a stack that changed. The
    // whole view is repainted because two pegs and the moves pill change.
    selected_.reset();
    settleMotion();
    refreshUndo();
    update();
}

} // namespace tavlorin
