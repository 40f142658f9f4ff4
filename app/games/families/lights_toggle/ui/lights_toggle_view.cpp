// The lights toggle board.
#include "games/families/lights_toggle/ui/lights_toggle_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double togglePad = 8;
    constexpr double toggleInset = 2.5;
    constexpr double raisedHigh = 4;
    constexpr double raisedLow = 1.5;

    BoardStyle toggleBoardStyle(const LightsToggleConfig& config, bool dark)
    {
        return { argb(config.accentColor), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF),
            { togglePad, togglePad, togglePad, togglePad }, 20 };
    }
}

LightsToggleView::LightsToggleView(const GameBuildContext& context, GameSessionController& session, LightsToggleConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<LightsToggleEngine>(config_, seed());
    start();
}

QRectF LightsToggleView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 440, 540); }

QRectF LightsToggleView::boardRect() const
{
    const QRectF area = contentRect().adjusted(0, chipRowHeight() + 12, 0, -boardShadow);
    return fitAspect(area.adjusted(togglePad, togglePad, -togglePad, -togglePad), 1, 1)
        .adjusted(-togglePad, -togglePad, togglePad, togglePad);
}

QRectF LightsToggleView::cellRect(int row, int col) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), toggleBoardStyle(config_, isDark()));
    const double side = inner.width() / config_.size;
    const double height = inner.height() / config_.size;
    return QRectF(inner.left() + col * side, inner.top() + row * height, side, height);
}

void LightsToggleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LightsToggleEngine& engine = *engine_;
    const QRectF content = contentRect();
    QStringList chips;
    if (config_.mode == ToggleBoardMode::knightsTour)
        chips << l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.visited())
                + QStringLiteral("/") + QString::number(config_.size * config_.size);
    chips << l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves());
    paintChipRow(painter, content.center().x(), content.top(), chips, 8, isDark());
    paintCartoonBoard(painter, boardRect(), toggleBoardStyle(config_, isDark()), isDark());
    const auto knight = engine.knight();
    for (int row = 0; row < config_.size; ++row) {
        for (int col = 0; col < config_.size; ++col) {
            const QRectF cell = cellRect(row, col).adjusted(toggleInset, toggleInset, -toggleInset, -toggleInset);
            const bool isKnight = knight && knight->first == row && knight->second == col;
            const bool on = engine.grid()[row][col];
            const double depth = on ? raisedHigh : raisedLow;
            const QColor color = isKnight ? argb(0xFFF97316) : on ? argb(config_.accentColor) : argb(0xFFE2E8F0);
            const QRectF face = cell.adjusted(0, raisedHigh - depth, 0, -depth);
            paintCartoonBlock(painter, face, { color, 10, depth, 1.8 });
            if (on) {
                const double icon = std::min({ 22.0, face.width() - 8, face.height() - 8 });
                paintFamilySymbol(painter, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                    config_.icon, Qt::white);
            }
        }
    }
}

std::optional<LightsToggleEngine::Cell> LightsToggleView::cellAt(QPointF point) const
{
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col)
            if (cellRect(row, col).contains(point))
                return LightsToggleEngine::Cell { row, col };
    return std::nullopt;
}

void LightsToggleView::mousePressEvent(QMouseEvent* event)
{
    const auto cell = cellAt(event->position());
    if (cell && engine_->tap(cell->first, cell->second))
        reportMove(engine_->score(), engine_->won(), false);
}

} // namespace tavlorin::families
