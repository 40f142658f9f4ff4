// The jigsaw puzzle playing view and its icon.
#include "games/jigsaw_puzzle/ui/jigsaw_puzzle_view.h"

#include "core/theme/app_theme.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Sizes are in view pixels. chipHeight and chipGap are kept free below the board for the
    // preview chip.
    constexpr double margin = 16, chipGap = 12, chipHeight = 34, eyeSize = 16, boardRadius = 14;

    QFont chipFont() { return cartoonFont(13, QFont::ExtraBold); }

    // The block of a slot in each state: the selected one raised high with a heavy outline, a locked one sunk.
    BlockStyle slotStyle(bool selected, bool locked)
    {
        // The selected slot is raised highest (depth 4.5) with the heaviest outline (2.4), and a
        // locked slot sits low (1.5).
        return selected ? BlockStyle { QColor::fromRgba(0xFFFACC15), 8, 4.5, 2.4 }
            : locked    ? BlockStyle { QColor::fromRgba(0xFF22C55E), 8, 1.5, 1.6 }
                        : BlockStyle { QColor::fromRgba(0xFF6366F1), 8, 3, 1.6 };
    }
    // The piece keeps 3 px of the block's colour around it inside the outline, taken for the deepest and
    // most heavily outlined state, so the piece is as large in every state.
    constexpr double pieceMargin = 2.4 + 3, deepestBlock = 4.5;

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

JigsawPuzzleIcon::JigsawPuzzleIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFFF97316), QColor::fromRgba(0xFFEC4899), QStringLiteral("round/extension"), 0.58, Qt::white, size, parent)
{
}

// ---- picture -------------------------------------------------------------------------------------------

void paintProceduralArt(QPainter& painter, QSizeF pieceSize, int gridSize, int row, int column)
{
    // The whole picture is W × H, n pieces a side. It is shifted so piece (row, column) falls on
    // the origin and clipped to that one piece, so neighbouring pieces join up.
    const double w = pieceSize.width(), h = pieceSize.height();
    const double W = w * gridSize, H = h * gridSize;
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, h));
    painter.translate(-column * w, -row * h);
    painter.setPen(Qt::NoPen);

    // The sky runs from the top to 68% of the height. The fill covers the whole picture, and later
    // layers paint over its lower part.
    QLinearGradient sky(0, 0, 0, 0.68 * H);
    sky.setColorAt(0, QColor::fromRgba(0xFF1E1B4B));
    sky.setColorAt(1.0 / 3, QColor::fromRgba(0xFF7C3AED));
    sky.setColorAt(2.0 / 3, QColor::fromRgba(0xFFEC4899));
    sky.setColorAt(1, QColor::fromRgba(0xFFF59E0B));
    painter.fillRect(QRectF(0, 0, W, H), sky);

    painter.setBrush(QColor::fromRgba(0xFFFEF08A));
    // The radius comes from the width alone, so the sun stays a circle.
    painter.drawEllipse(QPointF(0.5 * W, 0.44 * H), 0.16 * W, 0.16 * W);

    // Points are given as fractions of W and H, so the same scene fits every grid size.
    const auto polygon = [&](std::initializer_list<std::pair<double, double>> points, QRgb color) {
        QPolygonF shape;
        for (const auto& [x, y] : points)
            shape << QPointF(x * W, y * H);
        painter.setBrush(QColor::fromRgba(color));
        painter.drawPolygon(shape);
    };
    // The back range is drawn first so the darker front range covers its lower part.
    polygon({ { 0, 0.68 }, { 0.28, 0.34 }, { 0.56, 0.58 }, { 0.78, 0.30 }, { 1, 0.68 } }, 0xFF312E81);
    polygon({ { 0, 0.72 }, { 0.18, 0.48 }, { 0.46, 0.72 }, { 0.72, 0.46 }, { 1, 0.72 } }, 0xFF1E293B);

    // The water covers the bottom 32% of the height, hiding the sky and the foot of both ranges
    // below the horizon.
    const QRectF water(0, 0.68 * H, W, 0.32 * H);
    QLinearGradient sea(water.topLeft(), water.bottomLeft());
    sea.setColorAt(0, QColor::fromRgba(0xFF0EA5E9));
    sea.setColorAt(1, QColor::fromRgba(0xFF1E3A8A));
    painter.fillRect(water, sea);

    // Each bar is 0.035 W narrower and 0.048 H lower than the last: bar 0 is 0.24 W wide at 0.73
    // H, bar 4 is 0.10 W wide at 0.922 H.
    for (int i = 0; i < 5; ++i) {
        const double barWidth = (0.24 - 0.035 * i) * W, barHeight = 0.018 * H;
        const QRectF bar(0.5 * W - barWidth / 2, (0.73 + 0.048 * i) * H - barHeight / 2, barWidth, barHeight);
        painter.fillPath(roundedRectPath(bar, 6), withOpacity(QColor::fromRgba(0xFFFDE047), 0.75));
    }
    // The restore undoes the clip, the shift and the pen, so the caller's painter is left as it
    // was.
    painter.restore();
}

// ---- view ----------------------------------------------------------------------------------------------

JigsawPuzzleView::JigsawPuzzleView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , previewLabel_(l10n::toQString(viewTexts(context).gamePreview()))
{
    start(false);
}

JigsawPuzzleView::~JigsawPuzzleView() = default;

void JigsawPuzzleView::initFresh()
{
    // Each fresh game gets a new engine for the current difficulty. The cursor is clamped into the
    // new grid, so (5, 5) on a 3 × 3 grid becomes (2, 2).
    engine_ = std::make_unique<JigsawPuzzleEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    selected_.reset();
    showPreview_ = false;
    if (cursor_)
        cursor_ = games::GridCell { std::min(cursor_->row, engine_->gridSize() - 1), std::min(cursor_->col, engine_->gridSize() - 1) };
}

QRectF JigsawPuzzleView::previewChip() const
{
    // The width adds 14 px padding, the eye, a 6 px gap, the label and 14 px padding.
    const double w = 14 + eyeSize + 6 + textWidth(chipFont(), previewLabel_) + 14;
    return { width() / 2.0 - w / 2, boardRect().bottom() + chipGap, w, chipHeight };
}

QRectF JigsawPuzzleView::boardRect() const
{
    // The area left for the board leaves room below it for the gap and the preview chip.
    const QRectF available(margin, margin, width() - 2 * margin, height() - 2 * margin - chipGap - chipHeight);
    return topCentredSquare(available, maxBoardSide, available.height());
}

SquareGrid JigsawPuzzleView::grid() const { return boardGrid(boardRect(), engine_->gridSize(), cellGap); }

QRectF JigsawPuzzleView::pieceRect(int slot) const
{
    const int n = engine_->gridSize();
    // Slots run row by row: with n = 4, slot 6 is row 1, column 2.
    const QRectF cell = grid().cell(slot / n, slot % n);
    const BlockStyle style = slotStyle(selected_ == slot, engine_->isLocked(slot));
    const QRectF face = cell.adjusted(0, 0, 0, -style.depth);
    // Every state uses the same side, so a slot's piece does not change size when it is selected
    // or locks. The max keeps it at least 1 px.
    const double side = std::max(1.0, std::floor(cell.width() - 2 * pieceMargin - deepestBlock));
    // On whole pixels, so the cached piece is copied pixel for pixel rather than resampled.
    return QRectF(std::round(face.center().x() - side / 2), std::round(face.center().y() - side / 2), side, side);
}

const std::vector<QPixmap>& JigsawPuzzleView::pieces(double side, qreal ratio)
{
    const int n = engine_->gridSize();
    const QSizeF size(side, side);
    // The cache is reused only when it holds n × n pieces at the same pixel size and ratio. A new
    // grid size or a resize rebuilds it.
    const bool fresh = int(pieces_.size()) == n * n && !pieces_.empty()
        && pieces_.front().size() == (size * ratio).toSize() && pieces_.front().devicePixelRatio() == ratio;
    if (fresh)
        return pieces_;
    pieces_.clear();
    for (int piece = 0; piece < n * n; ++piece)
        pieces_.push_back(makeDevicePicture((size * ratio).toSize(), ratio, [&](QPainter& painter) {
            // Piece p is painted as the part of the picture at row p / n, column p % n, which is
            // its home slot.
            paintProceduralArt(painter, size, n, piece / n, piece % n);
        }));
    return pieces_;
}

const QPixmap& JigsawPuzzleView::wholePicture(double side, qreal ratio)
{
    const QSizeF size(side, side);
    // Drawn as one piece of a 1 × 1 grid, so it is the whole picture. It is rebuilt only when the
    // size or ratio changes.
    if (picture_.size() != (size * ratio).toSize() || picture_.devicePixelRatio() != ratio)
        picture_ = makeDevicePicture((size * ratio).toSize(), ratio, [&](QPainter& painter) { paintProceduralArt(painter, size, 1, 0, 0); });
    return picture_;
}

void JigsawPuzzleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ratio sizes the cached pixmaps to device pixels, so they are copied without scaling.
    const qreal ratio = painterPixelRatio(painter);
    const QRectF board = boardRect();
    const QRectF content = cartoonBoardContent(board.adjusted(0, 0, 0, -boardShadow), BoardStyle {});
    drawKeptPicture(painter, QStringLiteral("jigsaw-board|%1").arg(isDark()), paintedBounds(board),
        [&](QPainter& p) { paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), BoardStyle {}, isDark()); });
    const SquareGrid cells = grid();

    painter.save();
    // The clip follows the board's rounded inner corners, for both the preview and the slots.
    painter.setClipPath(roundedRectPath(content, boardRadius));
    if (showPreview_) {
        // The preview replaces the slots entirely while it is shown.
        painter.drawPixmap(cells.area.topLeft(), wholePicture(cells.area.width(), ratio));
    } else {
        const int n = engine_->gridSize();
        // Every slot's piece has the size of slot 0's, as pieceRect gives the same side in every
        // state.
        const auto& art = pieces(pieceRect(0).width(), ratio);
        // Each slot with its piece is a kept picture per state: a block and a piece clipped to its rounded
        // corners, a few dozen times over, cost far more than their copies.
        for (int slot = 0; slot < n * n; ++slot) {
            const bool selected = selected_ == slot, locked = engine_->isLocked(slot);
            const int shown = engine_->order()[std::size_t(slot)];
            const QRectF cell = cells.cell(slot / n, slot % n);
            const QRectF piece = pieceRect(slot);
            // The key holds the grid size, the piece, the state (selected × 2 + locked, so 2 means
            // selected and unlocked), and the piece's offset and side. A layout change therefore
            // yields new pictures.
            const QString look = QStringLiteral("jigsaw-slot|%1|%2|%3|%4|%5x%6")
                                     .arg(n)
                                     .arg(shown)
                                     .arg(int(selected) * 2 + int(locked))
                                     .arg(QPointF(piece.topLeft() - cell.topLeft()).x())
                                     .arg(piece.top() - cell.top())
                                     .arg(piece.width());
            drawKeptPicture(painter, look, paintedBounds(cell), [&](QPainter& p) {
                const BlockStyle style = slotStyle(selected, locked);
                paintCartoonBlock(p, cell.adjusted(0, 0, 0, -style.depth), style);
                // The piece sits inside the block's outline so the slot's state stays visible around it.
                p.setClipPath(roundedRectPath(piece, 6), Qt::IntersectClip);
                // The pixmap is chosen by the piece lying in the slot, not by the slot number.
                p.drawPixmap(piece.topLeft(), art[std::size_t(shown)]);
            });
        }
    }
    // The clip is lifted before the cursor, so its ring may reach past the board's rounded
    // corners.
    painter.restore();
    if (cursor_ && hasFocus() && !showPreview_)
        // In ink, or white on the dark board: the default indigo is the colour of every slot not yet in place.
        paintCellCursor(painter, cells.cell(cursor_->row, cursor_->col), 8, isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));

    // The preview chip: yellow and outlined while the picture is shown.
    const QRectF chip = previewChip();
    const ColorScheme scheme = AppTheme::forBrightness(isDark()).scheme;
    SurfaceStyle style;
    // A flatter surface (depth 1) makes the chip look pressed while the preview is on.
    style.color = showPreview_ ? QColor::fromRgba(AppTheme::kSelectedYellow) : argbColor(scheme.surfaceContainerHigh);
    style.depth = showPreview_ ? 1 : 2.5;
    paintCartoonSurface(painter, chip, style, isDark());
    // Ink on the yellow chip and in the light theme, and the scheme's on-surface colour on the
    // dark chip.
    const QColor text = showPreview_ || !isDark() ? QColor::fromRgba(ink::dark) : argbColor(scheme.onSurface);
    const QRectF eye(chip.left() + 14, chip.center().y() - eyeSize / 2, eyeSize, eyeSize);
    // An empty source rectangle draws the whole icon pixmap.
    painter.drawPixmap(eye, materialIcon(QStringLiteral("round/visibility"), int(eyeSize), text, ratio), QRectF());
    painter.setFont(chipFont());
    painter.setPen(text);
    painter.drawText(QRectF(eye.right() + 6, chip.top(), chip.right() - eye.right() - 6 - 14, chip.height()),
        Qt::AlignVCenter | Qt::AlignLeft, previewLabel_);
}

void JigsawPuzzleView::mousePressEvent(QMouseEvent* event)
{
    // The chip toggles even when play is over.
    if (previewChip().contains(event->position())) {
        // The preview only changes what is shown: the selection stays, and no status is checked.
        showPreview_ = !showPreview_;
        update();
        return;
    }
    // The hit cell comes back as (row, column) and is turned into the slot number row × n +
    // column.
    if (const auto cell = grid().cellAt(event->position()))
        onTapSlot(cell->first * engine_->gridSize() + cell->second);
}

void JigsawPuzzleView::keyPressEvent(QKeyEvent* event)
{
    const int n = engine_->gridSize();
    const auto ring = [this](games::GridCell at) { return cellCursorReach(grid().cell(at.row, at.col)); };
    // Keys the cell helper does not handle go to the base view.
    if (!playCellKey(*this, cursor_, *event, n, n, ring, [this, n](games::GridCell at) { onTapSlot(at.row * n + at.col); }))
        FreshEngineGameView::keyPressEvent(event);
}

void JigsawPuzzleView::onTapSlot(int slot)
{
    // No selection or swap happens while the preview is shown or on a locked slot, so a locked
    // piece can never be picked.
    if (!isPlaying() || showPreview_ || engine_->isLocked(slot))
        return;
    // The first tap only selects the slot and plays the tap sound.
    if (!selected_) {
        session().audio().playTap();
        selected_ = slot;
        update();
        return;
    }
    // Tapping the selected slot again clears the selection.
    if (*selected_ == slot) {
        selected_.reset();
        update();
        return;
    }
    // If the swap is refused, the selection stays and nothing is reported.
    if (!engine_->swapSlots(*selected_, slot))
        return;
    session().audio().playMerge();
    selected_.reset();
    // The score goes to the session after every swap. The game is won once every slot holds its
    // own piece.
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

} // namespace tavlorin
