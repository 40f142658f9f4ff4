// The launch brick board.
#include "games/families/launch_brick/ui/launch_brick_view.h"

#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin::families {
namespace {
    constexpr double buttonGap = 6;

    BoardStyle boardStyle(const LaunchBrickConfig& config)
    {
        return { argb(config.accentColor), argb(0xFFEFF6FF), { 6, 6, 6, 6 }, 20 };
    }
}

LaunchBrickView::LaunchBrickView(const GameBuildContext& context, GameSessionController& session, LaunchBrickConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<LaunchBrickEngine>(launchBrickForLevel(config_, sessionLevel()), seed());
    start();
}

QRectF LaunchBrickView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 420, 520); }

QRectF LaunchBrickView::boardRect() const
{
    const QRectF area = contentRect().adjusted(0, chipRowHeight() + 10, 0, -boardShadow);
    const double pad = 6;
    return fitAspect(area.adjusted(pad, pad, -pad, -pad), config_.cols, config_.rows + 1).adjusted(-pad, -pad, pad, pad);
}

QRectF LaunchBrickView::cellRect(int row, int col) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), boardStyle(config_));
    const double width = inner.width() / config_.cols;
    const double height = inner.height() / (config_.rows + 1);
    return QRectF(inner.left() + col * width, inner.top() + row * height, width, height);
}

QRectF LaunchBrickView::launchButtonRect(int col) const
{
    const QRectF last = cellRect(config_.rows - 1, col);
    return QRectF(last.left() + 2, last.bottom() + buttonGap, last.width() - 4, last.height() - buttonGap);
}

void LaunchBrickView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LaunchBrickEngine& engine = *engine_;
    const QRectF content = contentRect();
    paintChipRow(painter, content.center().x(), content.top(),
        { QStringLiteral("×") + QString::number(engine.power()),
            l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore) },
        8, isDark());
    const QColor accent = argb(config_.accentColor);
    paintCartoonBoard(painter, boardRect(), boardStyle(config_), isDark());
    for (int row = 0; row < config_.rows; ++row) {
        for (int col = 0; col < config_.cols; ++col) {
            const QRectF cell = cellRect(row, col).adjusted(2.5, 2.5, -2.5, -2.5);
            const int hp = engine.hpGrid()[row][col];
            if (hp == 0) {
                paintCartoonShape(painter,
                    { cell, 10, withOpacity(argb(0xFFDBEAFE), 0.45), 1, withOpacity(argb(0xFF94A3B8), 0.35) });
                continue;
            }
            const QRectF face = cell.adjusted(0, 0, 0, -3.5);
            paintCartoonBlock(painter, face, { accent, 10, 3.5, 1.8 });
            const QString text = QString::number(hp);
            paintFittedText(painter, face.translated(0, 1.5), text, 18, QFont::Black, QColor(0, 0, 0, 0x66), 3);
            paintFittedText(painter, face, text, 18, QFont::Black, Qt::white, 3);
        }
    }
    for (int col = 0; col < config_.cols; ++col) {
        const QRectF button = launchButtonRect(col).adjusted(0, 0, 0, -3);
        paintCartoonBlock(painter, button, { accent, 10, 3, 1.8 });
        const double icon = std::min(18.0, button.height() - 12);
        paintFamilySymbol(painter, QRectF(button.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), config_.icon,
            Qt::white);
    }
}

int LaunchBrickView::buttonAt(QPointF point) const
{
    for (int col = 0; col < config_.cols; ++col)
        if (launchButtonRect(col).contains(point))
            return col;
    return -1;
}

void LaunchBrickView::mousePressEvent(QMouseEvent* event)
{
    const int col = buttonAt(event->position());
    if (col >= 0 && engine_->fireColumn(col))
        reportMove(engine_->score(), engine_->won(), engine_->lost());
}

} // namespace tavlorin::families
