// The triple tile board.
#include "games/families/triple_tile/ui/triple_tile_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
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
    // The board is as wide as the area allows, up to 460 px.
    const double width = std::min(area.width(), 460.0);
    const double center = area.center().x();
    const double top = area.top() + chipRowHeight() + gap;
    // What the frame and padding take from a board's box, across and down.
    const QRectF probe(0, 0, 100, 100);
    const QRectF probeInner = cartoonBoardContent(probe, boardStyle);
    // The frame and padding a board takes are measured on a 100 x 100 probe, across (padX) and
    // down (padY).
    const double padX = probe.width() - probeInner.width();
    const double padY = probe.height() - probeInner.height();
    // The widest a cell can be is a column's share of the board's inner width, and the widest a
    // slot can be is a seventh of it.
    const double widthCell = (width - padX) / boardColumns;
    const double widthSlot = (width - padX) / TripleTileEngine::trayCapacity;
    // The row count rounds up: with 8 columns, 50 tiles take 7 rows.
    const int rows = (int(engine_->board().size()) + boardColumns - 1) / boardColumns;
    // Below the chips: the board's rows and the tray's slot, each panel with its frame, shadow and the gap.
    const double room = area.bottom() - top - 2 * (padY + boardShadow) - gap;
    // A tray slot holds its tile at the board tiles' size (its tiles sit 4 px in, the board's 2 px), and is
    // never wider than a seventh of the panel.
    const auto slotFor = [&](double cell) { return std::min(widthSlot, cell + 4); };
    // The whole board in sight: the cells shrink from the width's size until every row fits above the tray,
    // but not below a size a pointer still hits with ease; only then do the rows scroll.
    double fit = (room - 4) / (rows + 1);
    if (slotFor(fit) < fit + 4)
        fit = (room - widthSlot) / rows;
    // The cell is never wider than a column, never narrower than minimumCell (unless a column is
    // narrower still), and never under 1 px.
    l.cell = std::max(1.0, std::min(widthCell, std::max(fit, minimumCell)));
    const double slot = slotFor(l.cell);
    const double rowsHeight = l.cell * rows;
    // Half a pixel of rounding is no reason to scroll.
    const double shown = rowsHeight <= room - slot + 0.5 ? rowsHeight : std::max(l.cell, room - slot);
    l.maxScroll = rowsHeight - shown;
    // The clamped offset is used here, but scroll_ itself is kept, so a resize that shrinks
    // maxScroll does not lose the position.
    l.scroll = std::clamp(scroll_, 0.0, l.maxScroll);
    // Each panel hugs its cells, centred.
    const double boardWidth = l.cell * boardColumns + padX;
    l.board = QRectF(center - boardWidth / 2, top, boardWidth, shown + padY);
    l.boardInner = cartoonBoardContent(l.board, boardStyle);
    const double trayWidth = slot * TripleTileEngine::trayCapacity + padX;
    // The tray sits under the board's shadow and the gap, centred like the board.
    l.tray = QRectF(center - trayWidth / 2, l.board.bottom() + boardShadow + gap, trayWidth, slot + padY);
    l.trayInner = cartoonBoardContent(l.tray, trayStyle);
    return l;
}

QRectF TripleTileView::boardCellRect(int index) const { return boardCellRect(layout(), index); }

QRectF TripleTileView::boardCellRect(const Layout& l, int index) const
{
    // Rows are shifted up by the scroll offset; rows pushed above boardInner are clipped when
    // painted and ignored by tileAt.
    return QRectF(l.boardInner.left() + (index % boardColumns) * l.cell,
        l.boardInner.top() + (index / boardColumns) * l.cell - l.scroll, l.cell, l.cell);
}

QRectF TripleTileView::scrollTrack(const Layout& l) const
{
    // An empty rect means there is nothing to scroll, which is how scrollThumb and mousePressEvent
    // know to skip the bar.
    if (l.maxScroll <= 0)
        return {};
    return QRectF(l.boardInner.right() + 1.5, l.boardInner.top() + 4, 5, l.boardInner.height() - 8);
}

QRectF TripleTileView::scrollThumb(const Layout& l) const
{
    const QRectF track = scrollTrack(l);
    if (track.isEmpty())
        return {};
    const double shown = l.boardInner.height();
    // The thumb's height is the track times the share of the rows in sight, at least 24 px. With
    // 300 px shown, maxScroll 300 and a 292 px track, it is 146 px tall and moves across the
    // remaining 146 px.
    const double height = std::max(24.0, track.height() * shown / (shown + l.maxScroll));
    return QRectF(track.left(), track.top() + (track.height() - height) * l.scroll / l.maxScroll, track.width(), height);
}

void TripleTileView::scrollTo(double offset)
{
    const double clamped = std::clamp(offset, 0.0, layout().maxScroll);
    // An unchanged offset repaints nothing.
    if (clamped == scroll_)
        return;
    scroll_ = clamped;
    // Scrolling moves only the board's tiles, so only the board is repainted.
    update(layout().board.toAlignedRect());
}

QRectF TripleTileView::traySlotRect(int slot) const { return traySlotRect(layout(), slot); }

QRectF TripleTileView::traySlotRect(const Layout& l, int slot) const
{
    // The slots are square, each a seventh of the tray's inner width, and are filled from the
    // left.
    const double size = l.trayInner.width() / TripleTileEngine::trayCapacity;
    return QRectF(l.trayInner.left() + slot * size, l.trayInner.top(), size, size);
}

QRectF TripleTileView::chipRect() const
{
    // The chip band spans the view minus its margins, 2 px above and below the chip row.
    return QRectF(margin, margin - 2, std::max(0.0, width() - 2 * margin), chipRowHeight() + 4);
}

void TripleTileView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();
    const TripleTileEngine& engine = *engine_;
    const Layout l = layout();
    // The device scale the tiles' pictures are made at; a frame of the stage's lean draws those of the last
    // plain frame through it.
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    if (const QRectF chips = chipRect(); chips.intersects(dirty)) {
        // The chips show the group size and how full the tray is; the kept picture is keyed on the
        // joined texts and isDark(), so it is only redrawn when one of them changes.
        const QStringList texts { QStringLiteral("×") + QString::number(config_.matchGroupSize),
            l10n::toQString(this->texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.tray().size()) + '/'
                + QString::number(TripleTileEngine::trayCapacity) };
        drawKeptPicture(painter, QStringLiteral("triple_tile_chips:%1:%2").arg(texts.join(QChar(1))).arg(isDark()), chips,
            [&](QPainter& p) { paintChipRow(p, width() / 2.0, margin, texts, 8, isDark()); });
    }

    // A tile is one picture per symbol and size, copied wherever the rows have scrolled it.
    const auto drawTile = [&](const QRectF& box, int symbol) {
        const QRectF local(QPointF(0, 0), box.size());
        // Symbols wrap around the colour and icon lists by modulo, so symbols beyond a list's
        // length reuse its entries.
        const QColor color = argb(config_.colors[std::size_t(symbol) % config_.colors.size()]);
        const std::string& icon = config_.icons[std::size_t(symbol) % config_.icons.size()];
        drawSprite(painter,
            QStringLiteral("triple_tile:%1:%2:%3x%4").arg(color.rgba()).arg(QString::fromStdString(icon)).arg(box.width()).arg(box.height()),
            box.topLeft(), local.adjusted(-1.5, -1.5, 1.5, 1.5),
            [&](QPainter& p) {
                const QRectF face = local.adjusted(0, 0, 0, -3);
                paintCartoonBlock(p, face, { color, 10, 3, 1.8 });
                const double side = face.height() * 0.55;
                paintFamilySymbol(p, QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), icon, Qt::white);
            },
            ratio);
    };

    if (cartoonBoardBounds(l.board).intersects(dirty)) {
        boardStill_.paint(painter, cartoonBoardBounds(l.board), qHashMulti(0, isDark()),
            [&](QPainter& p) { paintCartoonBoard(p, l.board, boardStyle, isDark()); });
        painter.save();
        // The clip cuts rows that are half scrolled out at the inner edge of the board.
        painter.setClipRect(l.boardInner);
        for (int i = 0; i < int(engine.board().size()); ++i) {
            const QRectF cell = boardCellRect(l, i);
            // Taken cells, cells scrolled fully out of sight and cells outside the dirty rect are
            // skipped.
            if (engine.board()[std::size_t(i)] >= 0 && cell.intersects(l.boardInner) && cell.intersects(dirty))
                drawTile(cell.adjusted(2, 2, -2, -2), engine.board()[std::size_t(i)]);
        }
        painter.restore();
        // The cursor is checked against the board's size before its ring is drawn.
        if (cursor_ && *cursor_ < int(engine.board().size())) {
            // The ring of a row half scrolled out of sight is cut where its tiles are.
            painter.save();
            painter.setClipRect(l.boardInner.adjusted(-3, -3, 3, 3));
            paintCellCursor(painter, boardCellRect(l, *cursor_).adjusted(2, 2, -2, -2), 10);
            painter.restore();
        }
        if (const QRectF thumb = scrollThumb(l); !thumb.isEmpty()) {
            // The cue that more rows lie below (or above): a thumb on a faint track in the board's padding.
            const QColor ink = isDark() ? QColor(Qt::white) : argb(0xFF0F172A);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(ink, 0.12));
            painter.drawPath(roundedRectPath(scrollTrack(l), pillRadius));
            painter.setBrush(withOpacity(ink, 0.45));
            painter.drawPath(roundedRectPath(thumb, pillRadius));
        }
    }

    // The tray is painted only if the dirty rect reaches it.
    if (!cartoonBoardBounds(l.tray).intersects(dirty))
        return;
    trayStill_.paint(painter, cartoonBoardBounds(l.tray), qHashMulti(0, isDark()),
        [&](QPainter& p) { paintCartoonBoard(p, l.tray, trayStyle, isDark()); });
    for (int slot = 0; slot < TripleTileEngine::trayCapacity; ++slot) {
        const QRectF box = traySlotRect(l, slot).adjusted(4, 4, -4, -4);
        // Slots hold the tray's tiles in order from the left; the rest show the empty slot sprite.
        if (slot < int(engine.tray().size())) {
            drawTile(box, engine.tray()[std::size_t(slot)]);
            continue;
        }
        const QRectF local(QPointF(0, 0), box.size());
        drawSprite(painter, QStringLiteral("triple_tile_slot:%1x%2").arg(box.width()).arg(box.height()), box.topLeft(),
            local.adjusted(-1.5, -1.5, 1.5, 1.5),
            [&](QPainter& p) {
                paintCartoonShape(p, { local, 10, withOpacity(argb(0xFF94A3B8), 0.2), 1.2, withOpacity(argb(0xFF0F172A), 0.16) });
            },
            ratio);
    }
}

int TripleTileView::tileAt(QPointF point) const
{
    const Layout l = layout();
    // A point outside boardInner hits nothing, even when it is on a cell scrolled partly out.
    if (!l.boardInner.contains(point))
        return -1;
    for (int i = 0; i < int(engine_->board().size()); ++i)
        if (engine_->board()[std::size_t(i)] >= 0 && boardCellRect(l, i).contains(point))
            return i;
    return -1;
}

void TripleTileView::mousePressEvent(QMouseEvent* event)
{
    const Layout l = layout();
    const QRectF thumb = scrollThumb(l);
    // The track counts 3 px wider on each side, for an easier grab.
    if (!thumb.isEmpty() && scrollTrack(l).adjusted(-3, 0, 3, 0).contains(event->position())) {
        // On the thumb it is dragged from where it was taken; elsewhere on the track it jumps there first.
        const double y = event->position().y();
        // thumbGrab_ is the pointer's offset within the thumb. Calling mouseMoveEvent right away
        // makes a press on the bare track jump the thumb's middle to the pointer.
        thumbGrab_ = thumb.contains(event->position()) ? y - thumb.top() : thumb.height() / 2;
        mouseMoveEvent(event);
        return;
    }
    if (const int index = tileAt(event->position()); index >= 0)
        take(index);
}

QRect TripleTileView::ringArea(int index) const { return cellCursorReach(boardCellRect(index)); }

int TripleTileView::tileTowards(int from, GameDirection direction) const
{
    const auto& board = engine_->board();
    const int row = from / boardColumns, col = from % boardColumns;
    const bool across = direction == GameDirection::left || direction == GameDirection::right;
    // Left and up search towards lower columns or rows, and right and down towards higher ones.
    const int sign = direction == GameDirection::left || direction == GameDirection::up ? -1 : 1;
    int best = from;
    std::pair<int, int> bestDistance { 0, 0 };
    for (int i = 0; i < int(board.size()); ++i) {
        if (board[std::size_t(i)] < 0)
            continue;
        const int rows = i / boardColumns - row, cols = i % boardColumns - col;
        const int ahead = sign * (across ? cols : rows);
        if (ahead <= 0)
            continue;
        // Pairs compare in order: moving across prefers the fewest rows off, then the fewest
        // columns ahead; moving up or down prefers the fewest rows ahead, then the fewest columns
        // off. From a tile moving right, one three columns ahead in its own row beats one a column
        // ahead in the next row.
        const std::pair distance = across ? std::pair { std::abs(rows), ahead } : std::pair { ahead, std::abs(cols) };
        // With no untaken tile ahead, best stays at from and the cursor does not move.
        if (best == from || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TripleTileView::keyPressEvent(QKeyEvent* event)
{
    const auto& board = engine_->board();
    // A cursor past the board's end is dropped before any key is handled.
    if (cursor_ && *cursor_ >= int(board.size()))
        cursor_.reset();
    if (const auto direction = GameInputAdapter::directionFromKey(event->key()); direction && !board.empty()) {
        const std::optional<int> before = cursor_;
        if (cursor_) {
            cursor_ = tileTowards(*cursor_, *direction);
        } else {
            // The first key only shows the cursor, on the tile nearest the middle of the rows in sight.
            const Layout l = layout();
            const QPointF middle = l.boardInner.center();
            int nearest = 0;
            // -1 marks that no tile has been measured yet; if every tile is taken, nearest stays
            // 0.
            double nearestDistance = -1;
            for (int i = 0; i < int(board.size()); ++i) {
                const QPointF offset = boardCellRect(l, i).center() - middle;
                const double distance = QPointF::dotProduct(offset, offset);
                if (board[std::size_t(i)] >= 0 && (nearestDistance < 0 || distance < nearestDistance)) {
                    nearest = i;
                    nearestDistance = distance;
                }
            }
            cursor_ = nearest;
        }
        // Rows out of sight scroll in under the cursor.
        const Layout l = layout();
        const QRectF cell = boardCellRect(l, *cursor_);
        // The scroll moves just far enough to bring the cursor's cell fully into sight.
        if (cell.top() < l.boardInner.top())
            scrollTo(l.scroll - (l.boardInner.top() - cell.top()));
        else if (cell.bottom() > l.boardInner.bottom())
            scrollTo(l.scroll + (cell.bottom() - l.boardInner.bottom()));
        // Both the old ring and the new one are repainted.
        for (const auto& index : { before, cursor_ })
            if (index)
                update(ringArea(*index));
        return;
    }
    const int key = event->key();
    if (cursor_ && GameInputAdapter::isActKey(key)) {
        // A held key takes once.
        if (!event->isAutoRepeat() && board[std::size_t(*cursor_)] >= 0)
            take(*cursor_);
        return;
    }
    FamilyView::keyPressEvent(event);
}

void TripleTileView::take(int index)
{
    const Layout l = layout();
    // A tile is drawn within its cell, cut at the board's inner edge.
    const QRect cell = paintedBox(boardCellRect(l, index).intersected(l.boardInner));
    if (engine_->tapBoard(index))
        reportMove(engine_->score(), engine_->won(), engine_->lost(),
            QRegion(cell) + cartoonBoardBounds(l.tray).toAlignedRect() + chipRect().toAlignedRect());
}

void TripleTileView::mouseMoveEvent(QMouseEvent* event)
{
    FamilyView::mouseMoveEvent(event);
    // Moves matter only while the thumb is held.
    if (!thumbGrab_)
        return;
    const Layout l = layout();
    const QRectF track = scrollTrack(l), thumb = scrollThumb(l);
    const double travel = track.height() - thumb.height();
    if (travel > 0)
        scrollTo((event->position().y() - *thumbGrab_ - track.top()) / travel * l.maxScroll);
}

void TripleTileView::mouseReleaseEvent(QMouseEvent*) { thumbGrab_.reset(); }

void TripleTileView::wheelEvent(QWheelEvent* event)
{
    const Layout l = layout();
    // A pixel delta is used as it is. Otherwise each wheel notch (120 units) scrolls three
    // quarters of a cell, and a positive delta scrolls up.
    const double step = event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 * l.cell * 0.75 : event->pixelDelta().y();
    scrollTo(l.scroll - step);
    event->accept();
}

} // namespace tavlorin::families
