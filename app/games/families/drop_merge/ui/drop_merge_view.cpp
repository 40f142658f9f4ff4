// The drop merge board.
#include "games/families/drop_merge/ui/drop_merge_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin::families {
namespace {
    const BoardStyle board { argb(0xFF334155), argb(0xFFDBEAFE), { 8, 8, 8, 8 }, 22 };
    const SurfaceStyle nextPill { argb(0xFFFEF9C3), std::nullopt, pillRadius, 2, 3, { 12, 5, 12, 5 } };
    constexpr double textSize = 13;

    // Tiers start at 1 and cycle through eight palette colours, so tier 9 is coloured like tier 1.
    QColor tierColor(int tier) { return argb(familyPalette[std::size_t((tier - 1) % 8)]); }

    constexpr double tileDepth = 3.5;
    // What the next pill's and a tile's pictures, of a box `size` large, draw within: the outline's
    // antialiased edge and the depth below.
    QRectF nextPillReach(QSizeF size) { return QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, nextPill.depth + 1); }
    QRectF tileReach(QSizeF size) { return QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, tileDepth + 1); }
}

DropMergeView::DropMergeView(const GameBuildContext& context, GameSessionController& session, DropMergeConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<DropMergeEngine>(config_, seed());
    start();
}

QRectF DropMergeView::contentRect() const { return boundedContent(rect(), 12, 6, 12, 6, 420, 560); }

double DropMergeView::headerHeight() const
{
    // The pill's height (line height, 6 for the block and 10 of padding, as in nextPillRect) plus
    // its depth below.
    return QFontMetricsF(cartoonFont(textSize, QFont::Black)).height() + 6 + 10 + nextPill.depth;
}

QRectF DropMergeView::boardRect() const
{
    // The board starts 12 below the header, and the shadow's height is kept free at the bottom.
    const QRectF area = contentRect().adjusted(0, headerHeight() + 12, 0, -boardShadow);
    const double pad = board.padding.left();
    // fitAspect gets the area without the board padding, and the padding is added back around its
    // result for the frame.
    return fitAspect(area.adjusted(pad, pad, -pad, -pad), config_.cols, config_.rows).adjusted(-pad, -pad, pad, pad);
}

QRectF DropMergeView::columnRect(int col) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), board);
    // The columns are equal, and each is inset 2 on both sides, so a gap separates neighbours.
    const double width = inner.width() / config_.cols;
    return QRectF(inner.left() + col * width, inner.top(), width, inner.height()).adjusted(2, 0, -2, 0);
}

QRectF DropMergeView::cellRect(int row, int col) const
{
    const QRectF column = columnRect(col);
    const double cellHeight = column.height() / config_.rows;
    // The bottom inset of 4.5 leaves room under each tile for its depth of 3.5.
    return QRectF(column.left(), column.top() + row * cellHeight, column.width(), cellHeight).adjusted(2.5, 2, -2.5, -4.5);
}

QRectF DropMergeView::nextPillRect() const
{
    const QFont font = cartoonFont(textSize, QFont::Black);
    const QString label = QString::fromStdString(engine_->label(engine_->nextTier()));
    const double blockWidth = textWidth(font, label) + 24;
    // Twelve on each side of the contents and 8 between "Next:" and the block, which is its label
    // plus 24; paintEvent draws to these same numbers.
    const double width = textWidth(font, l10n::toQString(texts().gameNext()) + ':') + 8 + blockWidth + 24;
    const QRectF content = contentRect();
    // Centred at the top of the content, with the font line plus 6 for the block and 10 for the
    // padding as its height.
    return QRectF(content.center().x() - width / 2, content.top(), width, QFontMetricsF(font).height() + 6 + 10);
}

QRect DropMergeView::nextPillArea() const
{
    const QRectF pill = nextPillRect();
    return spriteReach(pill.topLeft(), nextPillReach(pill.size()));
}

void DropMergeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DropMergeEngine& engine = *engine_;
    const double ratio = plainScale_.of(painter, devicePixelRatioF());

    // The header: "Next:" and a small block of the coming tier, in one pill, drawn once per tier.
    const QFont font = cartoonFont(textSize, QFont::Black);
    const QString next = l10n::toQString(texts().gameNext()) + ':';
    const QString label = QString::fromStdString(engine.label(engine.nextTier()));
    const double blockWidth = textWidth(font, label) + 24;
    const double blockHeight = QFontMetricsF(font).height() + 6;
    const QRectF placed = nextPillRect();
    const double pillWidth = placed.width();
    const double pillHeight = placed.height();
    const QRectF pill(0, 0, pillWidth, pillHeight);
    // The key holds the text, tier and size, so each new label, tier or pill width gets its own
    // picture.
    drawSprite(painter, QStringLiteral("drop_merge_next:%1:%2:%3:%4x%5").arg(next, label).arg(engine.nextTier()).arg(pillWidth).arg(pillHeight),
        placed.topLeft(), nextPillReach(pill.size()),
        [&](QPainter& p) {
            paintCartoonSurface(p, pill, nextPill, false);
            p.setFont(font);
            p.setPen(argb(0xFF0F172A));
            const QRectF nextText(12, 0, textWidth(font, next), pillHeight);
            p.drawText(nextText, Qt::AlignVCenter | Qt::AlignLeft, next);
            // The block starts 8 after the text and 5 down, and is 2.5 shorter than blockHeight to
            // keep its 2.5 depth inside the pill.
            const QRectF block(nextText.right() + 8, 5, blockWidth, blockHeight - 2.5);
            paintCartoonBlock(p, block, { tierColor(engine.nextTier()), 9, 2.5, 1.8 });
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(block, Qt::AlignCenter, label);
        },
        ratio);

    // The board, its columns and every cell empty stay one picture per size and theme; the tiles are
    // copies of one picture per tier and size over it.
    const QRectF boardBox = boardRect();
    still_.paint(painter, cartoonBoardBounds(boardBox), qHashMulti(0, isDark(), config_.rows, config_.cols),
        [&](QPainter& p) {
            paintCartoonBoard(p, boardBox, board, isDark());
            for (int col = 0; col < config_.cols; ++col) {
                // Even columns are lighter than odd ones.
                p.fillPath(roundedRectPath(columnRect(col), 10), withOpacity(Qt::white, col % 2 == 0 ? 0.42 : 0.18));
                for (int row = 0; row < config_.rows; ++row)
                    paintCartoonShape(p, { cellRect(row, col), 10, withOpacity(argb(0xFF94A3B8), 0.18), 1.2,
                                             withOpacity(argb(0xFF0F172A), 0.12) });
            }
        });
    // Only filled cells are drawn here; the empty cells are part of the still picture.
    for (int col = 0; col < config_.cols; ++col) {
        for (int row = 0; row < config_.rows; ++row) {
            const int tier = engine.grid()[row][col];
            if (tier == 0)
                continue;
            const QRectF cell = cellRect(row, col);
            const QString text = QString::fromStdString(engine.label(tier));
            const QRectF shape(QPointF(0, 0), cell.size());
            // One picture per tier, label and cell size, copied into every cell holding that tier.
            drawSprite(painter, QStringLiteral("drop_merge_tile:%1:%2:%3x%4").arg(tier).arg(text).arg(cell.width()).arg(cell.height()),
                cell.topLeft(), tileReach(cell.size()), [&](QPainter& p) {
                    paintCartoonBlock(p, shape, { tierColor(tier), 10, tileDepth, 1.8 });
                    paintFittedText(p, shape, text, 14, QFont::Black, Qt::white, 3);
                },
                ratio);
        }
    }
    // The ring frames the whole column and is drawn whether or not the widget has focus.
    if (cursor_)
        paintCellCursor(painter, columnRect(cursor_->col), 10);
}

int DropMergeView::columnAt(QPointF point) const
{
    // The insets between columns belong to none, so a press there gives -1 and drops nothing.
    for (int col = 0; col < config_.cols; ++col)
        if (columnRect(col).contains(point))
            return col;
    return -1;
}

QRect DropMergeView::ringArea(int col) const { return cellCursorReach(columnRect(col)); }

void DropMergeView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside a column do nothing; once the game has ended, dropInColumn refuses.
    if (const int col = columnAt(event->position()); col >= 0)
        drop(col);
}

// playCellKey gets one row of config_.cols columns, a column's ring area and a drop on it; a key
// it does not take goes to FamilyView.
void DropMergeView::keyPressEvent(QKeyEvent* event)
{
    // One row of columns: Left and Right move the cursor, Up and Down only show it.
    if (!playCellKey(*this, cursor_, *event, 1, config_.cols, [this](games::GridCell at) { return ringArea(at.col); },
            [this](games::GridCell at) { drop(at.col); }))
        FamilyView::keyPressEvent(event);
}

void DropMergeView::drop(int col)
{
    // A copy of the grid before the drop, to find every cell that the drop, the merges and
    // compaction changed.
    const auto grid = engine_->grid();
    // Taken first because the pill's width follows the next tier's label, which the drop redraws.
    const QRect pillBefore = nextPillArea();
    if (!engine_->dropInColumn(col))
        return;
    // The tiles that landed, merged or fell (each with its depth below it), and the pill as wide as it was and
    // is: the board stays.
    QRegion changed = QRegion(pillBefore) + nextPillArea();
    // A cell that emptied counts too, so the old picture of a merged or fallen tile is painted
    // over.
    for (int row = 0; row < config_.rows; ++row)
        for (int c = 0; c < config_.cols; ++c)
            if (grid[std::size_t(row)][std::size_t(c)] != engine_->grid()[std::size_t(row)][std::size_t(c)]) {
                const QRectF cell = cellRect(row, c);
                changed += spriteReach(cell.topLeft(), tileReach(cell.size()));
            }
    // Only those cells and the pill are reported; the still board is left as it is.
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

} // namespace tavlorin::families
