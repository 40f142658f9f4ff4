// The logic grid board.
#include "games/families/logic_grid/ui/logic_grid_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    // The spacing between the header, the board and the pad.
    constexpr double logicGap = 10;
    // In the binary mode this strip is taken from the top and left of the board's content for the
    // clue boxes.
    constexpr double clueBand = 28;
    constexpr double logicCellInset = 2.5;
    // Pad buttons use this width, height and gap; padRect scales the width and gap down to fit the
    // board.
    constexpr double padWidth = 44;
    constexpr double padHeight = 40;
    constexpr double padGap = 8;
    constexpr double logicBoardPad = 8;

    BoardStyle logicBoardStyle(const LogicGridConfig& config, bool dark)
    {
        return { argb(config.accentColor), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF),
            { logicBoardPad, logicBoardPad, logicBoardPad, logicBoardPad }, 20 };
    }

    // How far a cell's or a pad's block reaches out of its box: the outline's outer half and its antialiased
    // edge.
    constexpr double cellBleed = 2;

    // The same text fills the chip and sizes it in resizeEvent and chipRect.
    QString movesText(const l10n::AppLocalizations& texts, int moves)
    {
        return l10n::toQString(texts.gameMoves()) + QStringLiteral(": ") + QString::number(moves);
    }
}

LogicGridView::LogicGridView(const GameBuildContext& context, GameSessionController& session, LogicGridConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine comes first, because the hint button's action calls engine_.
    engine_ = std::make_unique<LogicGridEngine>(config_, seed());
    hint_ = compactIconPillButton(l10n::toQString(texts().gameHint()), QStringLiteral("outlined/lightbulb"),
        config_.accentColor, [this] {
            // A hint can change any cell, so the whole widget is reported; when applyHint returns
            // false nothing changes.
            if (engine_->applyHint())
                reportChange(rect());
        },
        this);
    // The buttons never keep the focus, so Space and Enter stay with the grid.
    hint_->setFocusPolicy(Qt::NoFocus);
    // erase_ exists only for a Latin square. Elsewhere it stays null, which refreshErase and
    // resizeEvent check.
    if (isLatin()) {
        erase_ = compactIconPillButton(l10n::toQString(texts().gameErase()), QStringLiteral("round/backspace"),
            0xFFFEE2E2, [this] { eraseSelected(); }, this);
        erase_->setFocusPolicy(Qt::NoFocus);
        // No cell is selected yet, so this dims the erase button.
        refreshErase();
    }
    setFocusPolicy(Qt::StrongFocus);
    start();
}

void LogicGridView::resetEngine()
{
    // A new deal clears the selection, so the cursor is dropped and the erase button is dimmed
    // again.
    engine_->reset();
    cursor_.reset();
    refreshErase();
}

QRectF LogicGridView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 460, 580); }

QRectF LogicGridView::headerRect() const
{
    const QRectF content = contentRect();
    // The header is as tall as the taller of the chip row and the hint button.
    const double height = std::max(chipRowHeight(), double(hint_->sizeHint().height()));
    return QRectF(content.left(), content.top(), content.width(), height);
}

QRectF LogicGridView::boardRect() const
{
    const QRectF content = contentRect();
    const double top = headerRect().bottom() + logicGap;
    // A Latin board leaves room below it for a gap and the pad row.
    const double pad = isLatin() ? logicGap + padHeight : 0;
    // The side is the smaller of the content width and the height left, and never less than 60.
    // For content 460 wide, with the board top at 60, the bottom at 580 and pad room 50, the side
    // is min(460, 470 minus the shadow).
    const double side = std::max(60.0, std::min(content.width(), content.bottom() - top - pad - boardShadow));
    return QRectF(content.center().x() - side / 2, top, side, side);
}

QRectF LogicGridView::cellRect(int row, int col) const
{
    QRectF inner = cartoonBoardContent(boardRect(), logicBoardStyle(config_, isDark()));
    // Removing the same band from the top and the left leaves the grid square.
    if (!isLatin())
        inner.adjust(clueBand, clueBand, 0, 0);
    const int n = config_.size;
    const double w = inner.width() / n, h = inner.height() / n;
    return QRectF(inner.left() + col * w, inner.top() + row * h, w, h);
}

std::vector<QPointF> LogicGridView::playTargets() const
{
    std::vector<QPointF> targets;
    const int size = int(engine_->board().size());
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            targets.push_back(cellRect(row, col).center());
    // Pad targets come after the cell targets, and only on a Latin square.
    for (int number = 1; isLatin() && number <= size; ++number)
        targets.push_back(padRect(number).center());
    return targets;
}

QRectF LogicGridView::padRect(int number) const
{
    const int n = config_.size;
    const QRectF board = boardRect();
    // The pads shrink in width to fit the board, but keep their height. For n 9, the row is 9
    // times 44 plus 8 times 8, which is 460; on a 400 px board the scale is about 0.87.
    const double scale = std::min(1.0, board.width() / (n * padWidth + (n - 1) * padGap));
    const double total = (n * padWidth + (n - 1) * padGap) * scale;
    const double left = board.center().x() - total / 2;
    // The pads sit below the board's shadow and a gap, with number 1 at the left.
    return QRectF(left + (number - 1) * (padWidth + padGap) * scale, board.bottom() + boardShadow + logicGap,
        padWidth * scale, padHeight);
}

// chipCentre_ is set only here, so chipRect follows the layout of the last resize.
void LogicGridView::resizeEvent(QResizeEvent*)
{
    // The chip and the buttons share the header row, centred together, the chip first in reading order.
    const QRectF header = headerRect();
    const double chipWidth = textWidth(cartoonFont(13, QFont::Black), movesText(texts(), 999)) + 24;
    std::vector<CartoonPillButton*> buttons { hint_ };
    if (erase_)
        buttons.push_back(erase_);
    // The total width is the chip plus each button with an 8 px gap before it.
    double total = chipWidth;
    for (const CartoonPillButton* button : buttons)
        total += 8 + button->sizeHint().width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, the buttons are reversed and the chip is placed last, at the right, so it
    // still comes first in reading order.
    if (rtl)
        std::reverse(buttons.begin(), buttons.end());
    double x = header.center().x() - total / 2;
    if (!rtl) {
        chipCentre_ = x + chipWidth / 2;
        x += chipWidth + 8;
    }
    for (CartoonPillButton* button : buttons) {
        const QSize size = button->sizeHint();
        // The geometry is truncated to whole pixels.
        button->setGeometry(int(x), int(header.top()), size.width(), size.height());
        x += size.width() + 8;
    }
    if (rtl)
        chipCentre_ = x + chipWidth / 2;
}

QRectF LogicGridView::chipRect() const
{
    const QRectF header = headerRect();
    // As wide as the widest count makes the chip.
    const double width = textWidth(cartoonFont(13, QFont::Black), movesText(texts(), 99999)) + 40;
    // The chip is centred where resizeEvent placed it, and reaches 2 px past the header at the top
    // and bottom.
    return QRectF(chipCentre_ - width / 2, header.top() - 2, width, header.height() + 4);
}

QRectF LogicGridView::cellBox(int row, int col) const
{
    return cellRect(row, col).adjusted(logicCellInset, logicCellInset, -logicCellInset, -logicCellInset);
}

void LogicGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();
    const LogicGridEngine& engine = *engine_;
    const QRectF header = headerRect();
    const QRectF chip = chipRect();
    // The chip is drawn only when the dirty rectangle touches it, and its picture is kept under
    // the moves text and the dark flag.
    if (chip.intersects(dirty)) {
        const QString moves = movesText(texts(), engine.moves());
        drawKeptPicture(painter, QStringLiteral("logic_grid_chip:%1:%2").arg(moves).arg(isDark()), chip, [&](QPainter& p) {
            // This centres the chip row in the header, which the hint button may make taller.
            paintChipRow(p, chip.center().x(), header.top() + (header.height() - chipRowHeight()) / 2, { moves }, 8, isDark());
        });
    }

    const int n = config_.size;
    const QColor accent = argb(config_.accentColor);
    const QRectF board = boardRect();
    // The board, and in the binary mode the clues around its grid, change only with a new deal.
    quint64 clues = qHashMulti(0, isDark(), config_.accentColor);
    if (!isLatin())
        clues = qHashMulti(clues, qHashRange(engine.rowClues().begin(), engine.rowClues().end()),
            qHashRange(engine.colClues().begin(), engine.colClues().end()));
    still_.paint(painter, cartoonBoardBounds(board), clues, [&](QPainter& p) {
        paintCartoonBoard(p, board, logicBoardStyle(config_, isDark()), isDark());
        if (isLatin())
            return;
        // Clues: one above each column, one before each row.
        for (int i = 0; i < n; ++i) {
            // The column clue sits in the band above the row 0 cell, and the row clue in the band
            // left of the column 0 cell; each is inset 3 px from the band's edges.
            const QRectF top = cellRect(0, i), side = cellRect(i, 0);
            const QRectF colBox(top.left() + logicCellInset, top.top() - clueBand + 3, top.width() - 2 * logicCellInset, clueBand - 6);
            const QRectF rowBox(side.left() - clueBand + 3, side.top() + logicCellInset, clueBand - 6, side.height() - 2 * logicCellInset);
            for (const auto& [box, value] : { std::pair { colBox, engine.colClues()[std::size_t(i)] },
                     std::pair { rowBox, engine.rowClues()[std::size_t(i)] } }) {
                paintCartoonShape(p, { box, 6, QColor(Qt::white), 1, argb(0xFF0F172A) });
                paintFittedText(p, box, QString::number(value), 13, QFont::Bold, readableOn(accent, Qt::white), 2);
            }
        }
    });
    // Each cell is a picture per look, so a move paints one cell again and a whole paint copies the rest; the
    // cells of one look share their picture.
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    const auto selected = engine.selected();
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const QRectF cell = cellBox(row, col);
            // Cells whose sprite reach misses the dirty rectangle are skipped.
            if (!QRectF(cellSpriteReach(cell, cellBleed)).intersects(dirty))
                continue;
            const int value = engine.board()[row][col];
            if (!isLatin()) {
                // Only the value 1 is drawn filled; 0 is empty.
                const bool filled = value == 1;
                drawCellSprite(painter, QStringLiteral("logic_grid_binary:%1:%2:%3").arg(filled).arg(accent.rgba()).arg(QString::fromStdString(config_.icon)),
                    cell, cellBleed, [&](QPainter& p, const QRectF& box) {
                        const double depth = filled ? 4 : 1.5;
                        const QRectF face = box.adjusted(0, 4 - depth, 0, -depth);
                        paintCartoonBlock(p, face, { filled ? accent : argb(0xFFE2E8F0), 10, depth, 1.8 });
                        if (filled) {
                            const double icon = std::min({ 22.0, face.width() - 8, face.height() - 8 });
                            paintFamilySymbol(p, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), config_.icon, Qt::white);
                        }
                    },
                    ratio);
                continue;
            }
            const bool isSelected = selected && *selected == LogicGridEngine::Cell { row, col };
            const bool fixed = engine.isFixed(row, col);
            // Diagonal cells are those on the main diagonal and the anti-diagonal; on n 5, (0,4)
            // gives 0+4+1 = 5.
            const bool diagonal = config_.showDiagonalHighlight && (row == col || row + col + 1 == n);
            // Selected yellow wins over given blue, which wins over the diagonal tint, which wins
            // over white.
            const QColor color = isSelected ? argb(0xFFFACC15) : fixed ? argb(0xFFDBEAFE) : diagonal ? argb(0xFFFEF9C3) : QColor(Qt::white);
            const QColor ink = fixed ? argb(0xFF0F172A) : readableOn(accent, color);
            // The key covers every input of the drawing, so cells with the same look share one
            // picture.
            drawCellSprite(painter, QStringLiteral("logic_grid_latin:%1:%2:%3:%4").arg(isSelected).arg(color.rgba()).arg(value).arg(ink.rgba()),
                cell, cellBleed, [&](QPainter& p, const QRectF& box) {
                    // A selected cell rises higher and has a thicker outline.
                    const double depth = isSelected ? 4 : 2;
                    const QRectF face = box.adjusted(0, 4 - depth, 0, -depth);
                    paintCartoonBlock(p, face, { color, 10, depth, isSelected ? 2.8 : 1.8 });
                    // A value of 0 means an empty cell, and nothing is written on it.
                    if (value > 0)
                        paintFittedText(p, face, QString::number(value), 24, QFont::Bold, ink, 4);
                },
                ratio);
        }
    }
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellBox(cursor_->row, cursor_->col), 10);
    if (isLatin()) {
        // The pad is dimmed as a whole while no cell is selected: one picture of it either way.
        const double opacity = selected ? 1.0 : 0.55;
        const QRectF pads = padArea().boundingRect();
        if (pads.intersects(dirty))
            padStill_.paint(painter, pads, qHashMulti(0, config_.accentColor, opacity), [&](QPainter& p) {
                p.setOpacity(opacity);
                for (int number = 1; number <= n; ++number) {
                    // The bottom 3 px are left for the block's depth.
                    const QRectF face = padRect(number).adjusted(0, 0, 0, -3);
                    paintCartoonBlock(p, face, { accent, 10, 3, 1.8 });
                    paintFittedText(p, face, QString::number(number), 18, QFont::Black, Qt::white, 3);
                }
            });
    }
}

QRegion LogicGridView::padArea() const
{
    QRegion area;
    for (int number = 1; isLatin() && number <= config_.size; ++number)
        area += padRect(number).adjusted(-cellBleed, -cellBleed, cellBleed, cellBleed).toAlignedRect();
    return area;
}

std::optional<LogicGridEngine::Cell> LogicGridView::cellAt(QPointF point) const
{
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col)
            if (cellRect(row, col).contains(point))
                return LogicGridEngine::Cell { row, col };
    return std::nullopt;
}

int LogicGridView::padAt(QPointF point) const
{
    // It returns 0 for no pad, in the binary mode, and while no cell is selected.
    if (!isLatin() || !engine_->selected())
        return 0;
    for (int number = 1; number <= config_.size; ++number)
        if (padRect(number).contains(point))
            return number;
    return 0;
}

bool LogicGridView::tapTargetAt(QPointF point) const { return cellAt(point).has_value() || padAt(point) > 0; }

QRect LogicGridView::ringArea(LogicGridEngine::Cell cell) const
{
    // This covers only the ring around the cell, not the cell's sprite reach.
    return cellCursorReach(cellBox(cell.first, cell.second));
}

void LogicGridView::updateCursorRing()
{
    if (cursor_)
        update(ringArea({ cursor_->row, cursor_->col }));
}

void LogicGridView::selectLatin(LogicGridEngine::Cell cell)
{
    // The pad lights up with a first selection.
    const auto before = engine_->selected();
    engine_->select(cell.first, cell.second);
    // Whether erase is possible depends on the selected cell, so the button is refreshed.
    refreshErase();
    // The new cell's area is repainted, and so is either the old selection's area, to clear its
    // highlight, or the pad.
    update(QRegion(ringArea(cell)) + (before ? QRegion(ringArea(*before)) : padArea()));
}

void LogicGridView::writeNumber(int number)
{
    // This needs a selection. padAt, the digit key check and eraseSelected each make sure one
    // exists.
    const auto [row, col] = *engine_->selected();
    // Only the cell's sprite reach is reported; reportChange adds the chip.
    if (engine_->setCell(row, col, number))
        reportChange(cellSpriteReach(cellBox(row, col), cellBleed));
}

void LogicGridView::eraseSelected()
{
    // With no selection, erase does nothing.
    if (engine_->selected())
        writeNumber(0);
}

void LogicGridView::refreshErase()
{
    if (!erase_)
        return;
    const auto selected = engine_->selected();
    // Erase is enabled only for a selected cell that is not given, holds a number, and belongs to
    // a game not yet won.
    setDimmedWhileDisabled(erase_, selected && engine_->canErase(selected->first, selected->second));
}

void LogicGridView::mousePressEvent(QMouseEvent* event)
{
    if (const auto cell = cellAt(event->position())) {
        // A click on a Latin cell only selects it; numbers come from the pad or the digit keys.
        if (isLatin()) {
            // A shown cursor follows the selection: there is one cell the digits write into.
            if (cursor_)
                cursor_ = games::GridCell { cell->first, cell->second };
            selectLatin(*cell);
        } else if (engine_->toggleBinary(cell->first, cell->second)) {
            reportChange(cellSpriteReach(cellBox(cell->first, cell->second), cellBleed));
        }
        return;
    }
    // A press off the grid tries the pad, and 0 means no pad was hit.
    if (const int number = padAt(event->position()))
        writeNumber(number);
}

void LogicGridView::keyPressEvent(QKeyEvent* event)
{
    const int n = config_.size;
    if (!isLatin()) {
        const auto ring = [this](games::GridCell at) { return ringArea({ at.row, at.col }); };
        const auto toggle = [this](games::GridCell at) {
            if (engine_->toggleBinary(at.row, at.col))
                reportChange(cellSpriteReach(cellBox(at.row, at.col), cellBleed));
        };
        // Keys that playCellKey does not take go on to FamilyView.
        if (!playCellKey(*this, cursor_, *event, n, n, ring, toggle))
            FamilyView::keyPressEvent(event);
        return;
    }
    // On a Latin square the cursor moves the selection, from the cell the mouse selected if there is one.
    const auto selected = engine_->selected();
    // The move starts from the cursor if one is shown, then from the selection, else from nothing.
    const auto from = cursor_ ? cursor_ : selected ? std::optional(games::GridCell { selected->first, selected->second }) : std::nullopt;
    if (const auto moved = cursorAfterKey(from, event->key(), n, n)) {
        const auto before = cursor_;
        cursor_ = moved;
        selectLatin({ moved->row, moved->col });
        // selectLatin repaints the new ring, so only the old cursor's ring is repainted here.
        if (before)
            update(ringArea({ before->row, before->col }));
        return;
    }
    // Qt::Key_0 to Qt::Key_9 are consecutive, so Key_3 gives 3. Numbers above n fall through; on n
    // 4, pressing 5 writes nothing.
    const int number = event->key() - Qt::Key_0;
    // Auto-repeat is ignored, so a held key writes once.
    if (number >= 1 && number <= n && engine_->selected() && !event->isAutoRepeat()) {
        writeNumber(number);
        return;
    }
    // Backspace and Delete erase, but only on their first press, not on repeats.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && !event->isAutoRepeat()) {
        eraseSelected();
        return;
    }
    FamilyView::keyPressEvent(event);
}

void LogicGridView::reportChange(const QRegion& changed)
{
    // A write, an erase, a hint or a win can change whether erase is possible. The chip is added
    // because the move count changed.
    refreshErase();
    reportMove(engine_->score(), engine_->won(), false, changed + chipRect().toAlignedRect());
}

} // namespace tavlorin::families
