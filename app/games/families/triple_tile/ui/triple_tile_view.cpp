// The triple tile board.
#include "games/families/triple_tile/ui/triple_tile_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double gap = 12;
    constexpr double margin = 12;
    const BoardStyle boardStyle { argb(0xFF4F46E5), argb(0xFFE0F2FE), { 8, 8, 8, 8 }, 22 };
    const BoardStyle trayStyle { argb(0xFF334155), argb(0xFFE0F2FE), { 8, 8, 8, 8 }, 18 };
}

TripleTileView::TripleTileView(const GameBuildContext& context, GameSessionController& session, TripleTileConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<TripleTileEngine>(config_, seed());
    start();
}

TripleTileView::Layout TripleTileView::layout() const
{
    Layout l;
    const QRectF area = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const double width = std::min(area.width(), 460.0);
    const double left = area.center().x() - width / 2;
    const double top = area.top() + chipRowHeight() + gap;
    // What the frame and padding take from a board's box, across and down.
    const QRectF probe(0, 0, 100, 100);
    const QRectF probeInner = cartoonBoardContent(probe, boardStyle);
    const double padX = probe.width() - probeInner.width();
    const double padY = probe.height() - probeInner.height();
    // The tray: one row of seven square slots.
    const double slot = (width - padX) / TripleTileEngine::trayCapacity;
    const double trayHeight = slot + padY;
    const int rows = (int(engine_->board().size()) + boardColumns - 1) / boardColumns;
    // The board takes the height its rows need, up to what is left above the tray; its cells shrink to fit.
    const double roomForBoard = area.bottom() - boardShadow - trayHeight - gap - boardShadow - top - padY;
    l.cell = std::max(4.0, std::min((width - padX) / boardColumns, roomForBoard / std::max(rows, 1)));
    const double boardWidth = l.cell * boardColumns + padX;
    l.board = QRectF(area.center().x() - boardWidth / 2, top, boardWidth, l.cell * rows + padY);
    l.boardInner = cartoonBoardContent(l.board, boardStyle);
    l.tray = QRectF(left, l.board.bottom() + boardShadow + gap, width, trayHeight);
    l.trayInner = cartoonBoardContent(l.tray, trayStyle);
    return l;
}

QRectF TripleTileView::boardCellRect(int index) const
{
    const Layout l = layout();
    return QRectF(l.boardInner.left() + (index % boardColumns) * l.cell, l.boardInner.top() + (index / boardColumns) * l.cell,
        l.cell, l.cell);
}

QRectF TripleTileView::traySlotRect(int slot) const
{
    const Layout l = layout();
    const double size = l.trayInner.width() / TripleTileEngine::trayCapacity;
    return QRectF(l.trayInner.left() + slot * size, l.trayInner.top(), size, size);
}

void TripleTileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TripleTileEngine& engine = *engine_;
    const Layout l = layout();
    paintChipRow(painter, width() / 2.0, margin,
        { QStringLiteral("×") + QString::number(config_.matchGroupSize),
            l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.tray().size()) + '/'
                + QString::number(TripleTileEngine::trayCapacity) },
        8, isDark());

    const auto paintTile = [&](const QRectF& box, int symbol) {
        const QRectF face = box.adjusted(0, 0, 0, -3);
        paintCartoonBlock(painter, face, { argb(config_.colors[std::size_t(symbol) % config_.colors.size()]), 10, 3, 1.8 });
        const double icon = face.height() * 0.55;
        paintFamilySymbol(painter, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
            config_.icons[std::size_t(symbol) % config_.icons.size()], Qt::white);
    };

    paintCartoonBoard(painter, l.board, boardStyle, isDark());
    for (int i = 0; i < int(engine.board().size()); ++i)
        if (engine.board()[std::size_t(i)] >= 0)
            paintTile(boardCellRect(i).adjusted(2, 2, -2, -2), engine.board()[std::size_t(i)]);

    paintCartoonBoard(painter, l.tray, trayStyle, isDark());
    for (int slot = 0; slot < TripleTileEngine::trayCapacity; ++slot) {
        const QRectF box = traySlotRect(slot).adjusted(4, 4, -4, -4);
        if (slot < int(engine.tray().size())) {
            paintTile(box, engine.tray()[std::size_t(slot)]);
            continue;
        }
        paintCartoonShape(painter, { box, 10, withOpacity(argb(0xFF94A3B8), 0.2), 1.2, withOpacity(argb(0xFF0F172A), 0.16) });
    }
}

int TripleTileView::tileAt(QPointF point) const
{
    for (int i = 0; i < int(engine_->board().size()); ++i)
        if (engine_->board()[std::size_t(i)] >= 0 && boardCellRect(i).contains(point))
            return i;
    return -1;
}

void TripleTileView::mousePressEvent(QMouseEvent* event)
{
    const int index = tileAt(event->position());
    if (index >= 0 && engine_->tapBoard(index))
        reportMove(engine_->score(), engine_->won(), engine_->lost());
}

} // namespace tavlorin::families
