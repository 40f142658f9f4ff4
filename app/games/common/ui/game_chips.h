// The row of small chips above a mine board (a counter and a selectable mode) and the keyboard cursor of
// the board games played cell by cell.
#pragma once

#include "games/common/logic/grid.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;
class QWidget;

namespace tavlorin {

struct GameChip {
    QString text;
    QString icon; // a Material icon name drawn before the text, or empty
    bool selectable = false;
    bool selected = false;
};

// The chips side by side, 8 px apart, centred on `centreX` with their tops at `top`.
std::vector<QRectF> layoutGameChips(const std::vector<GameChip>& chips, double centreX, double top);
void paintGameChip(QPainter& painter, const QRectF& box, const GameChip& chip, bool dark);
// Every pixel a chip in `box` may touch: its border, its depth and a selected chip's drop all stay in the box.
QRect gameChipReach(const QRectF& box);

// The cell an arrow or WASD key moves the cursor to on a board of `rows` × `cols`, staying inside it; none
// for any other key. Without a cursor yet, the first such key puts it on the middle cell.
std::optional<games::GridCell> cursorAfterKey(std::optional<games::GridCell> cursor, int key, int rows, int cols);
// What a key does on a board played with a cursor: arrows and WASD move it, Space and Enter open the cell
// under it, F flags that cell. Moves `cursor` when the key moved it.
enum class CellKeyAction { none, moved, open, flag };
CellKeyAction cellKeyAction(std::optional<games::GridCell>& cursor, int key, bool autoRepeat, int rows, int cols);

// A key on a board whose only key action is to place or open a cell: a move of the cursor repaints its ring
// where it was and is (`ringArea` of a cell, in the view's coordinates), Space or Enter calls `open` on the
// cursor's cell. Answers whether the key was the cursor's; the view passes any other on.
bool playCellKey(QWidget& view, std::optional<games::GridCell>& cursor, const QKeyEvent& event, int rows, int cols,
    const std::function<QRect(games::GridCell)>& ringArea, const std::function<void(games::GridCell)>& open);

// The box an arrow or WASD key moves the cursor to among `boxes` that lie in no grid (card piles, buttons):
// the nearest one in the key's direction, weighing a step across it twice, or the cursor's own box when
// none lies that way; none for any other key. Without a cursor yet, the first such key puts it on `first`.
std::optional<int> boxAfterKey(const std::vector<QRectF>& boxes, std::optional<int> cursor, int key, int first = 0);
// What a key does among such boxes: arrows and WASD move the cursor (`moved`, `cursor` moved), Space and Enter
// open (once for a held key), whether or not the cursor shows yet: the view says what they do before it does.
CellKeyAction boxKeyAction(std::optional<int>& cursor, const std::vector<QRectF>& boxes, int key, bool autoRepeat);

// The focus ring drawn around the cursor's cell.
void paintCellCursor(QPainter& painter, const QRectF& cell, double radius, const QColor& color = QColor::fromRgba(0xFF4F46E5));
// Every pixel that ring may touch around `cell`: a repaint of the cursor's move covers this where it was and is.
QRect cellCursorReach(const QRectF& cell);

} // namespace tavlorin
