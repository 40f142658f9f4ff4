// The sudoku playing view and its icon.
#include "games/sudoku/ui/sudoku_view.h"

#include "games/common/ui/game_chips.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double sideMargin = 12, topMargin = 6, bottomMargin = 10;
    constexpr double gapBelowBoard = 10, gapBelowPad = 10, pillGap = 8;
    constexpr double maxPadWidth = 440, padGap = 2.5, padHeight = 44;
    // One dark ink serves the heavy box lines, the board's outline, the notes button's text when
    // notes are off, and the pad's digits.
    const QColor inkColor = QColor::fromRgba(ink::dark);

    QIcon iconOf(const char* name, QRgb color)
    {
        return QIcon(materialIcon(QString::fromLatin1(name), 24, QColor::fromRgba(color)));
    }

    // Integer division by 3 gives a cell's box. For example, cells (4,7) and (5,6) both fall in
    // box (1,2), so they count as the same box.
    bool sameBox(SudokuEngine::Cell a, SudokuEngine::Cell b) { return a.row / 3 == b.row / 3 && a.col / 3 == b.col / 3; }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

SudokuIcon::SudokuIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF2563EB), QColor::fromRgba(0xFF4F46E5), size, parent)
{
}

void SudokuIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // An empty string marks a cell that is painted as a faint blank square with no digit.
    static const char* const digits[9] = { "9", "", "4", "", "5", "", "2", "", "7" };
    const double inset = tile.width() * 0.14, gap = 2;
    const SquareGrid grid { tile.adjusted(inset, inset, -inset, -inset), 3, gap };
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const QRectF cell = grid.cell(i / 3, i % 3);
        // A cell counts as filled when its string has at least one character.
        const bool filled = *digits[i] != '\0';
        painter.fillPath(roundedRectPath(cell, 3), withOpacity(Qt::white, filled ? 0.92 : 0.20));
        if (filled)
            paintTileText(painter, cell, QString::fromLatin1(digits[i]), tile.width() * 0.17, QFont::Black,
                QColor::fromRgba(0xFF1D4ED8));
    }
}

// ---- grid ----------------------------------------------------------------------------------------------

void paintSudokuGrid(QPainter& painter, const QRectF& area, const SudokuEngine& engine, SudokuEngine::Cell selected)
{
    const SquareGrid grid { area, SudokuEngine::side, 0 };
    // This is 0 when the selected cell is empty, which turns off the highlight of matching digits
    // below.
    const int selectedDigit = engine.valueAt(selected.row, selected.col);
    const QPainterPath outline = roundedRectPath(area, 12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip keeps the square cell fills and the lines inside the board's rounded corners.
    painter.setClipPath(outline);
    for (int row = 0; row < SudokuEngine::side; ++row) {
        for (int col = 0; col < SudokuEngine::side; ++col) {
            const SudokuEngine::Cell cell { row, col };
            const int value = engine.valueAt(row, col);
            QRgb background = 0xFFFFFFFF;
            // The first matching case sets the colour: selection, then a wrong digit, then the
            // selected digit elsewhere, then the selection's row, column and box. So a wrong cell
            // in the selected row shows red, not pale blue.
            if (cell == selected)
                background = 0xFFBAE6FD;
            else if (engine.isConflict(row, col))
                background = 0xFFFEE2E2;
            else if (selectedDigit != 0 && value == selectedDigit)
                background = 0xFFFEF08A;
            else if (row == selected.row || col == selected.col || sameBox(cell, selected))
                background = 0xFFEFF6FF;
            painter.fillRect(grid.cell(row, col), QColor::fromRgba(background));
        }
    }
    // Each cell draws its right and bottom edges; the box edges are heavier.
    const double size = grid.cellSize();
    for (int i = 1; i <= SudokuEngine::side; ++i) {
        const bool box = i == 3 || i == 6;
        painter.setPen(QPen(box ? inkColor : QColor::fromRgba(0xFFCBD5E1), box ? 2.0 : 0.7));
        const double at = i * size;
        painter.drawLine(QPointF(area.left() + at, area.top()), QPointF(area.left() + at, area.bottom()));
        painter.drawLine(QPointF(area.left(), area.top() + at), QPointF(area.right(), area.top() + at));
    }
    for (int row = 0; row < SudokuEngine::side; ++row) {
        for (int col = 0; col < SudokuEngine::side; ++col) {
            const QRectF cell = grid.cell(row, col);
            const int value = engine.valueAt(row, col);
            // A cell with a digit shows only that digit, so any notes it has stay hidden.
            if (value != 0) {
                const bool wrong = engine.isConflict(row, col), given = engine.isFixed(row, col);
                painter.setFont(cartoonFont(18, given ? QFont::Black : QFont::ExtraBold));
                // Red for a wrong digit comes first. Then a given digit is dark, and a player's
                // correct digit is indigo.
                painter.setPen(QColor::fromRgba(wrong ? 0xFFEF4444 : given ? ink::dark : 0xFF4F46E5));
                painter.drawText(cell, Qt::AlignCenter, QString::number(value));
                continue;
            }
            const auto& notes = engine.notesAt(row, col);
            if (notes.empty())
                continue;
            QString text;
            // The notes are joined with no separator, for example "1357". Wrapping anywhere breaks
            // them into rows inside the cell.
            for (int note : notes)
                text += QString::number(note);
            painter.setFont(cartoonFont(8.5, QFont::Bold));
            painter.setPen(QColor::fromRgba(0xFF475569));
            painter.drawText(cell.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWrapAnywhere, text);
        }
    }
    // Restoring here drops the clip, so the outline stroke drawn next is not cut in half at the
    // rounded edge.
    painter.restore();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(inkColor, 2.2));
    painter.setBrush(Qt::NoBrush);
    // The inset of 1.1 is half the pen width of 2.2, so the whole stroke stays inside the area.
    painter.drawPath(roundedRectPath(area.adjusted(1.1, 1.1, -1.1, -1.1), 12));
    painter.restore();
}

// ---- view ----------------------------------------------------------------------------------------------

SudokuView::SudokuView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , context_(context)
{
    // Without StrongFocus the view would not receive the arrow, digit and erase keys.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the pad shows a pointer
    CartoonPillButton::Options erase { iconOf("round/backspace", ink::dark), QColor::fromRgba(0xFFFEE2E2),
        QColor::fromRgba(ink::dark), true };
    // The erase button and the Backspace and Delete keys share one path, a value of 0.
    erase_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameErase()), [this] { enterValue(0); }, erase, this);
    CartoonPillButton::Options hint { iconOf("round/lightbulb", ink::dark), QColor::fromRgba(0xFFFACC15),
        QColor::fromRgba(ink::dark), true };
    hint_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameHint()), [this] { applyHint(); }, hint, this);
    start(true);
}

SudokuView::~SudokuView() = default;

QWidget* SudokuView::notesButton() const { return notes_; }
QWidget* SudokuView::eraseButton() const { return erase_; }
QWidget* SudokuView::hintButton() const { return hint_; }

void SudokuView::buildNotesButton()
{
    // The button's look is fixed at construction, so a toggle brings a new one.
    if (notes_) {
        notes_->hide();
        // The old button is usually the one being clicked, since its callback led here.
        // deleteLater frees it only after its click handling returns, and hide removes it from
        // sight at once.
        notes_->deleteLater();
    }
    CartoonPillButton::Options options { iconOf(notesMode_ ? "round/edit_note" : "round/edit",
                                             notesMode_ ? 0xFFFFFFFF : ink::dark),
        QColor::fromRgba(notesMode_ ? 0xFF22C55E : 0xFFFFFFFF), notesMode_ ? QColor(Qt::white) : inkColor, true };
    notes_ = new CartoonPillButton(l10n::toQString(viewTexts(context_).gameNotes()), [this] { toggleNotes(); }, options, this);
    notes_->show();
    // The new button's width can differ from the old one's, so the row of three buttons is centred
    // again.
    layoutButtons();
}

void SudokuView::initFresh()
{
    // The engine builds a new puzzle for the session's difficulty. The session's seed makes the
    // puzzle repeatable.
    engine_ = std::make_unique<SudokuEngine>(
        engineDifficulty(session().difficulty()), SudokuEngine::Options { .seed = engineSeed(session()) });
    selected_ = { 0, 0 };
    notesMode_ = false;
    // The notes button is rebuilt so its look matches the reset notes mode.
    buildNotesButton();
}

std::optional<nlohmann::ordered_json> SudokuView::restoreSave(const nlohmann::json& save)
{
    auto restored = SudokuEngine::fromJson(save, engineDifficulty(session().difficulty()));
    // Nothing is returned when the save is rejected, for example when it is of another difficulty.
    if (!restored)
        return std::nullopt;
    // The selection and notes mode stay; the score is reported with the next entry.
    engine_ = std::make_unique<SudokuEngine>(std::move(*restored));
    // The engine's own serialization is returned, not the save as it was given.
    return engine_->toJson();
}

SudokuView::Layout SudokuView::layout() const
{
    // All three pills share one style, so the hint button's height serves for the row. hint_ must
    // exist before layout() is called.
    const double pillHeight = hint_->sizeHint().height();
    const QRectF available = QRectF(rect()).adjusted(sideMargin, topMargin, -sideMargin, -bottomMargin);
    // This is the height stacked under the board: its shadow, the pad and the button row, with the
    // gaps between them.
    const double below = boardShadow + gapBelowBoard + padHeight + gapBelowPad + pillHeight;
    // The board is the largest square that fits, and never larger than maxBoardSide. For example,
    // on a narrow view 376 wide, the side is 376 if enough height is left; otherwise the height
    // sets it, with a floor of 0.
    const double side = std::max(0.0, std::min({ maxBoardSide, available.width(), available.height() - below }));
    // The board and everything under it are centred as one block, and the spare height is split
    // above and below.
    const double top = available.top() + std::max(0.0, (available.height() - side - below) / 2);
    Layout result;
    result.board = QRectF(available.center().x() - side / 2, top, side, side);
    result.grid = boardGrid(result.board, SudokuEngine::side, 0);
    const double padWidth = std::min(maxPadWidth, available.width());
    result.pad = QRectF(available.center().x() - padWidth / 2, result.board.bottom() + gapBelowBoard, padWidth,
        padHeight);
    result.buttonsTop = result.pad.bottom() + gapBelowPad;
    return result;
}

SquareGrid SudokuView::grid() const { return layout().grid; }

QRectF SudokuView::padButton(int digit) const
{
    const QRectF pad = layout().pad;
    // Nine buttons share the pad with eight gaps between them. For a pad 440 wide, each button is
    // (440 − 20) / 9 ≈ 46.7 wide, so digit 5 starts 4 × 49.2 ≈ 196.7 from the pad's left edge.
    const double width = (pad.width() - padGap * 8) / 9;
    return { pad.left() + (digit - 1) * (width + padGap), pad.top(), width, pad.height() };
}

void SudokuView::layoutButtons()
{
    // A resize can arrive before the notes button is first built.
    if (!notes_ || !erase_ || !hint_)
        return;
    const double top = layout().buttonsTop;
    const QList<QWidget*> buttons { notes_, erase_, hint_ };
    // The total is the gaps plus each button's preferred width. Starting half of it left of the
    // centre centres the row.
    double total = pillGap * (buttons.size() - 1);
    for (QWidget* button : buttons)
        total += button->sizeHint().width();
    double x = width() / 2.0 - total / 2;
    for (QWidget* button : buttons) {
        const QSize hint = button->sizeHint();
        button->setGeometry(int(x), int(top), hint.width(), hint.height());
        x += hint.width() + pillGap;
    }
}

void SudokuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout parts = layout();
    // The board face leaves out the shadow strip, which the board style paints below it.
    paintCartoonBoard(painter, parts.board.adjusted(0, 0, 0, -boardShadow), BoardStyle {}, isDark());
    paintSudokuGrid(painter, parts.grid.area, *engine_, selected_);
    // The pad's key for the digit in the selected cell is drawn yellow.
    const int selectedDigit = engine_->valueAt(selected_.row, selected_.col);
    for (int digit = 1; digit <= 9; ++digit) {
        const BlockStyle style { QColor::fromRgba(digit == selectedDigit ? 0xFFFACC15 : 0xFFE0E7FF) };
        // The face is shortened by the block's depth, so the block's raised side fits inside the
        // button's rectangle.
        const QRectF face = padButton(digit).adjusted(0, 0, 0, -style.depth);
        paintCartoonBlock(painter, face, style);
        painter.setFont(cartoonFont(16, QFont::Black));
        painter.setPen(inkColor);
        painter.drawText(face, Qt::AlignCenter, QString::number(digit));
    }
}

void SudokuView::resizeEvent(QResizeEvent*) { layoutButtons(); }

void SudokuView::keyPressEvent(QKeyEvent* event)
{
    // The arrows (and WASD) walk the selection, held down too, so the game plays by keys alone.
    std::optional<games::GridCell> cursor = games::GridCell { selected_.row, selected_.col };
    // cellKeyAction moves the cursor in place. Only an actual move copies it back into the
    // selection.
    if (cellKeyAction(cursor, event->key(), event->isAutoRepeat(), SudokuEngine::side, SudokuEngine::side)
        == CellKeyAction::moved) {
        selected_ = { cursor->row, cursor->col };
        update();
        event->accept();
        return;
    }
    // Held digit or erase keys are swallowed after the first press. Otherwise a held key in notes
    // mode would toggle the same candidate on and off.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        enterValue(0);
        return;
    }
    // Only the main row's digits: the keypad's are left to whoever wants them.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(event->modifiers() & Qt::KeypadModifier)) {
        // Qt's codes for the main-row digits are consecutive, so Key_7 minus Key_0 gives 7.
        enterValue(key - Qt::Key_0);
        return;
    }
    // Other keys go to the base class unhandled.
    QWidget::keyPressEvent(event);
}

void SudokuView::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // A click on the board only selects a cell. A click on a pad key enters its digit. Any other
    // click does nothing.
    if (const auto cell = layout().grid.cellAt(at)) {
        selected_ = { cell->first, cell->second };
        update();
        return;
    }
    for (int digit = 1; digit <= 9; ++digit)
        if (padButton(digit).contains(at)) {
            enterValue(digit);
            return;
        }
}

void SudokuView::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF pad = layout().pad;
    // The hand cursor covers the whole pad rectangle, including the gaps between keys.
    setCursor(pad.contains(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SudokuView::enterValue(int value)
{
    // Nothing is entered while not playing. Nothing is played or reported when the engine refuses
    // the entry, such as a given cell or a note on a filled cell.
    if (!isPlaying() || !engine_->setNumber(selected_.row, selected_.col, value, notesMode_))
        return;
    // The error sound plays only for a wrong digit outside notes mode. Notes, erasing and correct
    // digits play a tap.
    if (!notesMode_ && value != 0 && engine_->isConflict(selected_.row, selected_.col))
        session().audio().playError();
    else
        session().audio().playTap();
    // The game counts as won once the board equals the solution. The engine's state goes along as
    // the save.
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, engine_->toJson());
}

void SudokuView::applyHint()
{
    // A hint helps even while paused; it saves nothing, the next entry saves it along.
    const auto cell = engine_->applyHint();
    // No cell comes back when no cell differs from the solution.
    if (!cell)
        return;
    // The selection jumps to the filled cell, so its digit is highlighted across the board.
    selected_ = *cell;
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void SudokuView::toggleNotes()
{
    notesMode_ = !notesMode_;
    // The button's colours depend on the mode, so it is rebuilt, and the view is repainted.
    buildNotesButton();
    update();
}

} // namespace tavlorin
