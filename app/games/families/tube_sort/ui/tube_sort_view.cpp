// The tube sort board.
#include "games/families/tube_sort/ui/tube_sort_view.h"

#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double tubeWidth = 60;
    constexpr double tubeGapX = 12;
    constexpr double tubeGapY = 16;
    constexpr double unitHeight = 27;
    constexpr double unitGap = 4;
    constexpr double selectedLift = 10;
    constexpr double headerGap = 14;
    const QMarginsF boardPadding { 14, 18, 14, 18 };

    double tubeHeight(int capacity) { return capacity * 34 + 22; }

    BoardStyle tubeBoardStyle(double scale)
    {
        return { argb(0xFF4F46E5), argb(0xFFE0F2FE), boardPadding * scale, 24 * scale };
    }
}

TubeSortView::TubeSortView(const GameBuildContext& context, GameSessionController& session, TubeSortConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<TubeSortEngine>(config_, seed());
    start();
}

TubeSortView::Layout TubeSortView::layout() const
{
    Layout result;
    const QRectF content = rect().adjusted(12, 6, -12, -6);
    const double width = std::min(content.width(), 520.0);
    const double left = content.center().x() - width / 2;
    const QString text = l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine_->moves());
    result.header = countPillRect(content.center().x(), content.top(), text);
    const double boardTop = result.header.bottom() + headerGap;

    // Rows of as many tubes as fit across; when the rows are too tall for the height left, everything
    // shrinks by one factor so the tubes keep their shape.
    const int count = int(engine_->tubes().size());
    const double height = tubeHeight(config_.capacity) + selectedLift;
    auto measure = [&](double scale, int& perRow) {
        const double inner = width - (boardPadding.left() + boardPadding.right()) * scale;
        perRow = std::max(1, int((inner + tubeGapX * scale) / ((tubeWidth + tubeGapX) * scale)));
        perRow = std::min(perRow, count);
        const int rows = (count + perRow - 1) / perRow;
        return rows * height * scale + (rows - 1) * tubeGapY * scale + (boardPadding.top() + boardPadding.bottom()) * scale;
    };
    const double available = content.bottom() - boardTop - boardShadow;
    double scale = 1;
    int perRow = 1;
    for (; scale > 0.3; scale -= 0.02)
        if (measure(scale, perRow) <= available)
            break;
    const double boardHeight = measure(scale, perRow);
    const double rowWidth = perRow * tubeWidth * scale + (perRow - 1) * tubeGapX * scale;
    const double boardWidth = std::min(width, rowWidth + (boardPadding.left() + boardPadding.right()) * scale);
    result.board = QRectF(left + (width - boardWidth) / 2, boardTop, boardWidth, boardHeight);
    result.scale = scale;
    const QRectF inner = result.board.marginsRemoved(boardPadding * scale);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, col = i % perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const double rowLeft = inner.center().x() - (inRow * tubeWidth + (inRow - 1) * tubeGapX) * scale / 2;
        result.tubes.push_back(QRectF(rowLeft + col * (tubeWidth + tubeGapX) * scale,
            inner.top() + (row * (height + tubeGapY) + selectedLift) * scale, tubeWidth * scale,
            tubeHeight(config_.capacity) * scale));
    }
    return result;
}

QRectF TubeSortView::tubeRect(int index) const { return layout().tubes.at(std::size_t(index)); }

void TubeSortView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TubeSortEngine& engine = *engine_;
    const Layout lay = layout();
    const double s = lay.scale;
    paintCountPill(painter, lay.header,
        l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves()), argb(0xFFFEF9C3));
    paintCartoonBoard(painter, lay.board, tubeBoardStyle(s), isDark());
    const double tubeRadius = (config_.isSquareSlot ? 12 : 26) * s;
    const double unitRadius = (config_.isSquareSlot ? 7 : 14) * s;
    for (int i = 0; i < int(engine.tubes().size()); ++i) {
        const bool selected = engine.selected() == i;
        const QRectF tube = lay.tubes[std::size_t(i)].translated(0, selected ? -selectedLift * s : 0);
        QLinearGradient glass(tube.topLeft(), tube.bottomRight());
        glass.setColorAt(0, withOpacity(Qt::white, 0.85));
        glass.setColorAt(1, withOpacity(argb(0xFFBAE6FD), 0.55));
        const double outline = selected ? 3 : 2.2;
        paintCartoonShape(painter,
            { tube.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2), tubeRadius, glass, outline,
                selected ? argb(0xFFFACC15) : argb(0xFF0F172A), (selected ? 6 : 3.5) * s, argb(0xFF0F172A) });
        const QRectF inner = tube.adjusted(6 * s, 8 * s, -6 * s, -7 * s);
        const auto& units = engine.tubes()[std::size_t(i)];
        for (int u = 0; u < int(units.size()); ++u) {
            const double bottom = inner.bottom() - u * (unitHeight + unitGap) * s;
            const QRectF unit(inner.left(), bottom - unitHeight * s, inner.width(), unitHeight * s);
            const QColor color = argb(familyPalette[std::size_t(units[std::size_t(u)]) % familyPalette.size()]);
            const double depth = 2.5 * s;
            const QRectF face = unit.adjusted(0, 0, 0, -depth);
            paintCartoonBlock(painter, face, { color, unitRadius, depth, 1.8 });
            const double icon = std::min(16 * s, face.height() - 4);
            paintFamilySymbol(painter, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                config_.icon, Qt::white);
        }
    }
}

int TubeSortView::tubeAt(QPointF point) const
{
    const Layout lay = layout();
    for (int i = 0; i < int(lay.tubes.size()); ++i)
        if (lay.tubes[std::size_t(i)].adjusted(0, -selectedLift * lay.scale, 0, 0).contains(point))
            return i;
    return -1;
}

void TubeSortView::mousePressEvent(QMouseEvent* event)
{
    const int index = tubeAt(event->position());
    if (index < 0)
        return;
    if (engine_->tapTube(index))
        reportMove(engine_->score(), engine_->won(), false);
    else
        update(); // a refused pour has dropped the selection
}

} // namespace tavlorin::families
