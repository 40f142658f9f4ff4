// Chips and the keyboard cursor of the mine boards.
#include "games/common/ui/game_chips.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/shown_parts.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {
    // Widths and heights in pixels; sidePadding is the space left on each side of a chip's
    // content.
    constexpr double chipGap = 8, chipHeight = 34, iconSide = 16, iconGap = 6, sidePadding = 12;
    QFont chipFont() { return cartoonFont(14, QFont::Bold); }
    // The cursor ring's pen and how far its middle stands off the cell's edge.
    constexpr double cursorRingWidth = 3, cursorRingGap = 1.5;

    // For example, 40 px of text with an icon gives 24 + 16 + 6 + 40 = 86; an icon alone gives 24
    // + 16 = 40, which chipHeight (34) does not raise; an empty chip is 34 wide, so it stays at
    // least square.
    double chipWidth(const GameChip& chip)
    {
        const double text = textWidth(chipFont(), chip.text);
        const double icon = chip.icon.isEmpty() ? 0 : iconSide + (chip.text.isEmpty() ? 0 : iconGap);
        return std::max(chipHeight, 2 * sidePadding + icon + text);
    }
} // namespace

std::vector<QRectF> layoutGameChips(const std::vector<GameChip>& chips, double centreX, double top)
{
    // The gap term is guarded because chips.size() - 1 would wrap around for an empty list.
    double total = chips.empty() ? 0 : chipGap * double(chips.size() - 1);
    for (const GameChip& chip : chips)
        total += chipWidth(chip);
    std::vector<QRectF> boxes;
    // Chips of 86 and 40 px give a total of 134, so the first starts at centreX - 67.
    double x = centreX - total / 2;
    for (const GameChip& chip : chips) {
        boxes.emplace_back(x, top, chipWidth(chip), chipHeight);
        x += chipWidth(chip) + chipGap;
    }
    return boxes;
}

void paintGameChip(QPainter& painter, const QRectF& box, const GameChip& chip, bool dark)
{
    painter.save();
    SurfaceStyle style;
    style.radius = 10;
    style.borderWidth = chip.selected ? 2 : 1.4;
    style.depth = chip.selected ? 0 : 2;
    if (chip.selected)
        style.color = QColor::fromRgba(0xFFFDE68A);
    // A selected chip is drawn 2 px lower with no depth, so it looks pressed. The surface is drawn
    // 2 px shorter, so its bottom meets the box's bottom in both states.
    const QRectF face = chip.selected ? box.translated(0, 2) : box;
    paintCartoonSurface(painter, face.adjusted(0, 0, 0, -2), style, dark);
    // Dark ink on a selected chip's pale fill or in the light theme, and white otherwise.
    const QColor ink = chip.selected || !dark ? QColor::fromRgba(ink::dark) : QColor(Qt::white);
    const double text = textWidth(chipFont(), chip.text);
    const double icon = chip.icon.isEmpty() ? 0 : iconSide + (chip.text.isEmpty() ? 0 : iconGap);
    // The icon and text are centred together as one block.
    double x = face.center().x() - (icon + text) / 2;
    // The vertical middle leaves out the 2 px band at the bottom that the drawn surface does not
    // cover.
    const double mid = face.top() + (face.height() - 2) / 2;
    if (!chip.icon.isEmpty()) {
        paintMaterialIcon(painter, QRectF(x, mid - iconSide / 2, iconSide, iconSide), chip.icon, ink);
        x += icon;
    }
    painter.setFont(chipFont());
    painter.setPen(ink);
    painter.drawText(QRectF(x, face.top(), text + 1, face.height() - 2), Qt::AlignVCenter | Qt::AlignLeft, chip.text);
    painter.restore();
}

// A chip's surface, outline and depth stand inside its box, raised or pressed 2 px down.
QRect gameChipReach(const QRectF& box) { return paintedBox(box); }

// On a 9 × 9 board with no cursor, the first arrow puts it on (4, 4); a move past an edge stays on
// the edge cell.
std::optional<games::GridCell> cursorAfterKey(std::optional<games::GridCell> cursor, int key, int rows, int cols)
{
    const auto direction = GameInputAdapter::directionFromKey(key);
    // An empty board answers none even for an arrow key, so the caller can go on to treat the key
    // as an action.
    if (!direction || rows <= 0 || cols <= 0)
        return std::nullopt;
    if (!cursor)
        return games::GridCell { rows / 2, cols / 2 };
    const games::GridStep step = games::stepOf(engineDirection(*direction));
    return games::GridCell { std::clamp(cursor->row + step.row, 0, rows - 1), std::clamp(cursor->col + step.col, 0, cols - 1) };
}

// Each box in the key's direction costs its distance along plus twice its distance across. Moving
// right, a box at (100, 0) costs 100 and one at (40, 40) costs 120, so the first box wins. best ==
// *cursor marks "nothing found yet", so bestCost is only compared once it has been set.
std::optional<int> boxAfterKey(const std::vector<QRectF>& boxes, std::optional<int> cursor, int key, int first)
{
    const auto direction = GameInputAdapter::directionFromKey(key);
    if (!direction || boxes.empty())
        return std::nullopt;
    // A missing or stale cursor goes to first, clamped: first = 5 with 3 boxes gives box 2.
    if (!cursor || *cursor < 0 || *cursor >= int(boxes.size()))
        return std::clamp(first, 0, int(boxes.size()) - 1);
    const games::GridStep step = games::stepOf(engineDirection(*direction));
    const QPointF from = boxes[std::size_t(*cursor)].center();
    int best = *cursor;
    double bestCost = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
        const QPointF d = boxes[std::size_t(i)].center() - from;
        // A signed distance in the key's direction; a box behind the cursor comes out negative and
        // is skipped.
        const double along = step.col != 0 ? d.x() * step.col : d.y() * step.row;
        const double across = std::abs(step.col != 0 ? d.y() : d.x());
        // A box level with the cursor's (a neighbour in its row, for Up or Down) lies no way along.
        if (i == *cursor || along <= 1)
            continue;
        const double cost = along + 2 * across;
        if (best == *cursor || cost < bestCost)
            best = i, bestCost = cost;
    }
    // When no box lies that way, the cursor's own box is returned, so the key still counts as a
    // move.
    return best;
}

CellKeyAction boxKeyAction(std::optional<int>& cursor, const std::vector<QRectF>& boxes, int key, bool autoRepeat)
{
    if (const auto moved = boxAfterKey(boxes, cursor, key)) {
        cursor = moved;
        return CellKeyAction::moved;
    }
    // Reached only for keys that are not a direction; no cursor is needed here.
    return GameInputAdapter::isActKey(key) && !autoRepeat ? CellKeyAction::open : CellKeyAction::none;
}

CellKeyAction cellKeyAction(std::optional<games::GridCell>& cursor, int key, bool autoRepeat, int rows, int cols)
{
    // Movement is checked first, so a direction key never opens or flags a cell.
    if (const auto moved = cursorAfterKey(cursor, key, rows, cols)) {
        cursor = moved;
        return CellKeyAction::moved;
    }
    // A held key opens or flags once.
    if (!cursor || autoRepeat)
        return CellKeyAction::none;
    if (GameInputAdapter::isActKey(key))
        return CellKeyAction::open;
    return key == Qt::Key_F ? CellKeyAction::flag : CellKeyAction::none;
}

bool playCellKey(QWidget& view, std::optional<games::GridCell>& cursor, const QKeyEvent& event, int rows, int cols,
    const std::function<QRect(games::GridCell)>& ringArea, const std::function<void(games::GridCell)>& open)
{
    // The old position is kept, so its ring can be cleared after the cursor moves.
    const std::optional<games::GridCell> before = cursor;
    switch (cellKeyAction(cursor, event.key(), event.isAutoRepeat(), rows, cols)) {
    case CellKeyAction::moved:
        // On the first key there is no old position, and only the new ring is repainted.
        for (const auto& at : { before, cursor })
            if (at)
                view.update(ringArea(*at));
        return true;
    case CellKeyAction::open:
        // cellKeyAction answers open only when there is a cursor, so dereferencing it is sound.
        open(*cursor);
        return true;
    case CellKeyAction::flag:
    // This board has no flag action, so F falls through to false and the view passes it on.
    case CellKeyAction::none:
        break;
    }
    return false;
}

void paintCellCursor(QPainter& painter, const QRectF& cell, double radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, cursorRingWidth));
    // The ring is pushed out by the gap, and its radius grows by the same amount, so its corners
    // follow the cell's.
    painter.drawRoundedRect(cell.adjusted(-cursorRingGap, -cursorRingGap, cursorRingGap, cursorRingGap),
        radius + cursorRingGap, radius + cursorRingGap);
    painter.restore();
}

QRect cellCursorReach(const QRectF& cell)
{
    // The pen straddles its path, so the ring reaches 1.5 + 1.5 = 3 px past the cell.
    const double out = cursorRingGap + cursorRingWidth / 2;
    return paintedBox(cell.adjusted(-out, -out, out, out));
}

} // namespace tavlorin
