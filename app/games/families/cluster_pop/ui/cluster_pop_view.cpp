// The cluster pop board.
#include "games/families/cluster_pop/ui/cluster_pop_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin::families {
namespace {
    constexpr double hexShift = 14;
    constexpr double cellInset = 2;

    BoardStyle boardStyle(bool dark)
    {
        return { argb(0xFF2563EB), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF), { 6, 6, 6, 6 }, 20 };
    }
}

ClusterPopView::ClusterPopView(const GameBuildContext& context, GameSessionController& session, ClusterPopConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    const bool harder = session.difficulty() == GameDifficulty::hard || session.difficulty() == GameDifficulty::expert;
    engine_ = std::make_unique<ClusterPopEngine>(clusterPopForSession(config_, session.currentLevel(), harder), seed());
    setMouseTracking(true);
    start();
}

QRectF ClusterPopView::boardRect() const
{
    const QRectF content = boundedContent(rect(), 12, 8, 12, 12, 440, 540);
    const QRectF area = content.adjusted(0, chipRowHeight() + 10, 0, -boardShadow);
    const double pad = 2 * boardStyle(false).padding.left();
    const QRectF grid = fitAspect(area.adjusted(pad / 2, pad / 2, -pad / 2, -pad / 2), config_.cols, config_.rows);
    return grid.adjusted(-pad / 2, -pad / 2, pad / 2, pad / 2);
}

QRectF ClusterPopView::gridRect() const { return cartoonBoardContent(boardRect(), boardStyle(isDark())); }

QRectF ClusterPopView::cellRect(int row, int col) const
{
    const QRectF grid = gridRect();
    const double shift = config_.hexOffset && row % 2 == 1 ? hexShift : 0;
    const double width = (grid.width() - shift) / config_.cols;
    const double height = grid.height() / config_.rows;
    return QRectF(grid.left() + shift + col * width, grid.top() + row * height, width, height);
}

void ClusterPopView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ClusterPopEngine& engine = *engine_;
    const QRectF content = boundedContent(rect(), 12, 8, 12, 12, 440, 540);
    paintChipRow(painter, content.center().x(), content.top(),
        { l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore),
            l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves()) },
        8, isDark());
    paintCartoonBoard(painter, boardRect(), boardStyle(isDark()), isDark());
    const QColor empty = withOpacity(isDark() ? argb(0xFF0F172A) : argb(0xFFDBEAFE), 0.45);
    for (int row = 0; row < config_.rows; ++row) {
        for (int col = 0; col < config_.cols; ++col) {
            const QRectF cell = cellRect(row, col).adjusted(cellInset, cellInset, -cellInset, -cellInset);
            const int value = engine.grid()[row][col];
            if (value < 0) {
                painter.fillPath(roundedRectPath(cell, 10), empty);
                continue;
            }
            const BlockStyle block { argb(engine.config().colors[std::size_t(value) % engine.config().colors.size()]), 10, 3, 1.8 };
            const QRectF face = cell.adjusted(0, 0, 0, -block.depth);
            paintCartoonBlock(painter, face, block);
            const double icon = std::min({ 18.0, face.width() - 4, face.height() - 4 });
            paintFamilySymbol(painter, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                engine.config().icons[std::size_t(value) % engine.config().icons.size()], Qt::white);
        }
    }
}

void ClusterPopView::mousePressEvent(QMouseEvent* event)
{
    for (int row = 0; row < config_.rows; ++row) {
        for (int col = 0; col < config_.cols; ++col) {
            if (!cellRect(row, col).contains(event->position()) || engine_->grid()[row][col] < 0)
                continue;
            if (engine_->tap(row, col))
                report(engine_->score(), engine_->won() ? Result::won : engine_->lost() ? Result::lost : Result::none);
            return;
        }
    }
}

} // namespace tavlorin::families
