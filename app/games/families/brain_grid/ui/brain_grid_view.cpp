// The brain grid view.
#include "games/families/brain_grid/ui/brain_grid_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double cellGap = 6;

    BoardStyle boardStyle(const BrainGridConfig& config) { return { argb(config.accentColor), argb(0xFFFEF9C3), { 8, 8, 8, 8 }, 20 }; }
}

BrainGridView::BrainGridView(const GameBuildContext& context, GameSessionController& session, BrainGridConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<BrainGridEngine>(config_, seed());
    start();
}

PillsOverBoard BrainGridView::layout() const
{
    const BrainGridEngine& engine = *engine_;
    const QString progress = config_.mode == BrainGridMode::schulteOrder
        ? QStringLiteral("🎯 %1: %2/%3").arg(l10n::toQString(texts().hudGoal())).arg(engine.nextNumber()).arg(config_.size * config_.size)
        : QStringLiteral("⚡ %1 %2/%3").arg(l10n::toQString(texts().hudRound())).arg(engine.round() + 1).arg(config_.rounds);
    return layoutPillsOverBoard({ { progress, argb(0xFFFACC15), argb(0xFF0F172A), {} },
                                    { QStringLiteral("❤️ %1: %2").arg(l10n::toQString(texts().gameLives())).arg(engine.lives()),
                                        argb(0xFFEF4444), Qt::white, {} } },
        boundedContent(rect(), 10, 6, 10, 6, 420, 500));
}

QRectF BrainGridView::boardInner(const PillsOverBoard& layout) const
{
    return cartoonBoardContent(layout.board, boardStyle(config_));
}

QRectF BrainGridView::cellRect(int index) const { return cellRect(boardInner(layout()), index); }

// Laying out the pills measures their texts, so a paint or a press lays them out once, not once per cell.
QRectF BrainGridView::cellRect(const QRectF& inner, int index) const
{
    const int n = config_.size;
    const double cell = std::max(0.0, (std::min(inner.width(), inner.height()) - cellGap * (n - 1)) / n);
    return { inner.left() + (index % n) * (cell + cellGap), inner.top() + (index / n) * (cell + cellGap), cell, cell };
}

std::optional<int> BrainGridView::cellAt(QPointF point) const
{
    const QRectF inner = boardInner(layout());
    for (int index = 0; index < config_.size * config_.size; ++index)
        if (cellRect(inner, index).contains(point))
            return index;
    return std::nullopt;
}

void BrainGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PillsOverBoard l = layout();
    paintFamilyPills(painter, l);
    paintCartoonBoard(painter, l.board, boardStyle(config_), isDark());
    const BrainGridEngine& engine = *engine_;
    const QColor accent = argb(config_.accentColor);
    const QRectF inner = boardInner(l);
    for (int index = 0; index < config_.size * config_.size; ++index) {
        const QRectF cell = cellRect(inner, index);
        if (config_.mode == BrainGridMode::schulteOrder) {
            const int number = engine.cells()[std::size_t(index)];
            const bool tapped = number < engine.nextNumber();
            const double depth = tapped ? 1.5 : 3.5;
            const QRectF face = cell.adjusted(0, 3.5 - depth, 0, -depth);
            paintCartoonBlock(painter, face, { tapped ? argb(0xFFE2E8F0) : accent, 10, depth, tapped ? 1.4 : 2.0 });
            painter.setFont(cartoonFont(18, QFont::Black));
            painter.setPen(tapped ? argb(0xFF475569) : QColor(Qt::white));
            painter.drawText(face, Qt::AlignCenter, QString::number(number));
            continue;
        }
        const bool odd = index == engine.oddIndex();
        const QRectF face = cell.adjusted(0, 0, 0, -3.5);
        painter.save();
        if (odd)
            painter.setOpacity(engine.oddOpacity());
        paintCartoonBlock(painter, face, { accent, 10, 3.5, 2.0 });
        const double icon = std::min({ 20.0, face.width() - 6, face.height() - 6 });
        if (icon > 2)
            paintFamilySymbol(painter, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                odd ? std::string("auto_awesome_rounded") : config_.icon, Qt::white);
        painter.restore();
    }
}

void BrainGridView::mousePressEvent(QMouseEvent* event)
{
    const auto index = cellAt(event->position());
    if (!index)
        return;
    // Every tap is reported, right or wrong; after the end the session ignores the repeated finish.
    engine_->tap(*index);
    reportMove(engine_->score(), engine_->won(), engine_->lost());
}

} // namespace tavlorin::families
