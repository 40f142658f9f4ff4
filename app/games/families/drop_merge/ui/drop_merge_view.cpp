// The drop merge board.
#include "games/families/drop_merge/ui/drop_merge_view.h"

#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin::families {
namespace {
    const BoardStyle board { argb(0xFF334155), argb(0xFFDBEAFE), { 8, 8, 8, 8 }, 22 };
    const SurfaceStyle nextPill { argb(0xFFFEF9C3), std::nullopt, pillRadius, 2, 3, { 12, 5, 12, 5 } };
    constexpr double textSize = 13;

    QColor tierColor(int tier) { return argb(familyPalette[std::size_t((tier - 1) % 8)]); }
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
    return QFontMetricsF(cartoonFont(textSize, QFont::Black)).height() + 6 + 10 + nextPill.depth;
}

QRectF DropMergeView::boardRect() const
{
    const QRectF area = contentRect().adjusted(0, headerHeight() + 12, 0, -boardShadow);
    const double pad = board.padding.left();
    return fitAspect(area.adjusted(pad, pad, -pad, -pad), config_.cols, config_.rows).adjusted(-pad, -pad, pad, pad);
}

QRectF DropMergeView::columnRect(int col) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), board);
    const double width = inner.width() / config_.cols;
    return QRectF(inner.left() + col * width, inner.top(), width, inner.height()).adjusted(2, 0, -2, 0);
}

void DropMergeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DropMergeEngine& engine = *engine_;
    const QRectF content = contentRect();

    // The header: "Next:" and a small block of the coming tier, in one pill.
    const QFont font = cartoonFont(textSize, QFont::Black);
    const QFontMetricsF metrics(font);
    const QString next = l10n::toQString(texts().gameNext()) + ':';
    const QString label = QString::fromStdString(engine.label(engine.nextTier()));
    const double blockWidth = textWidth(font, label) + 24;
    const double blockHeight = metrics.height() + 6;
    const double pillWidth = textWidth(font, next) + 8 + blockWidth + 24;
    const double pillHeight = blockHeight + 10;
    const QRectF pill(content.center().x() - pillWidth / 2, content.top(), pillWidth, pillHeight);
    paintCartoonSurface(painter, pill, nextPill, false);
    painter.setFont(font);
    painter.setPen(argb(0xFF0F172A));
    const QRectF nextText(pill.left() + 12, pill.top(), textWidth(font, next), pillHeight);
    painter.drawText(nextText, Qt::AlignVCenter | Qt::AlignLeft, next);
    const QRectF block(nextText.right() + 8, pill.top() + 5, blockWidth, blockHeight - 2.5);
    paintCartoonBlock(painter, block, { tierColor(engine.nextTier()), 9, 2.5, 1.8 });
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(block, Qt::AlignCenter, label);

    paintCartoonBoard(painter, boardRect(), board, isDark());
    for (int col = 0; col < config_.cols; ++col) {
        const QRectF column = columnRect(col);
        painter.fillPath(roundedRectPath(column, 10), withOpacity(Qt::white, col % 2 == 0 ? 0.42 : 0.18));
        const double cellHeight = column.height() / config_.rows;
        for (int row = 0; row < config_.rows; ++row) {
            const QRectF cell = QRectF(column.left(), column.top() + row * cellHeight, column.width(), cellHeight)
                                    .adjusted(2.5, 2, -2.5, -4.5);
            const int tier = engine.grid()[row][col];
            if (tier == 0) {
                paintCartoonShape(painter,
                    { cell, 10, withOpacity(argb(0xFF94A3B8), 0.18), 1.2, withOpacity(argb(0xFF0F172A), 0.12) });
                continue;
            }
            paintCartoonBlock(painter, cell, { tierColor(tier), 10, 3.5, 1.8 });
            paintFittedText(painter, cell, QString::fromStdString(engine.label(tier)), 14, QFont::Black, Qt::white, 3);
        }
    }
}

int DropMergeView::columnAt(QPointF point) const
{
    for (int col = 0; col < config_.cols; ++col)
        if (columnRect(col).contains(point))
            return col;
    return -1;
}

void DropMergeView::mousePressEvent(QMouseEvent* event)
{
    const int col = columnAt(event->position());
    if (col >= 0 && engine_->dropInColumn(col))
        reportMove(engine_->score(), engine_->won(), engine_->lost());
}

} // namespace tavlorin::families
