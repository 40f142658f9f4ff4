// The word guess view.
#include "games/families/word_guess/ui/word_guess_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/families/common/ui/family_game_module.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>

namespace tavlorin::families {
namespace {
    // On-screen keyboard rows; key placement, hit testing, play targets and the key picture all
    // walk these strings in this order.
    constexpr std::array<const char*, 3> wordKeyboardRows { "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM" };
    // In natural units a tile row takes 40 + 2 × 3 = 46 and a tile column 40 + 5 = 45.
    constexpr double tileSide = 40, tileGap = 5, rowPad = 3;
    // How far a tile's block reaches out of its cell: its outline's antialiased edge.
    constexpr double tileBleed = 1.5;
    // A full row of 10 keys is 10 × 32 + 9 × 4 = 356 wide, and each key row takes 36 + 2 × 2.5 =
    // 41.
    constexpr double keyWidth = 32, keyHeight = 36, keyGap = 4, keyRowPad = 2.5;
    constexpr double buttonHeight = 40, buttonGap = 10;
    constexpr QRgb ink = 0xFF0F172A;

    // Layout, tile placement and painting all pass this same style, so the board's content box
    // agrees everywhere.
    BoardStyle boardStyle(const WordGuessConfig& config) { return { argb(config.accentColor), argb(0xFFFEF9C3), { 10, 10, 10, 10 }, 20 }; }

    // Any state other than exact or present, absent included, takes the default colour.
    QColor stateColor(int state)
    {
        switch (state) {
        case WordGuessEngine::exact:
            return argb(0xFF22C55E);
        case WordGuessEngine::present:
            return argb(0xFFF59E0B);
        default:
            return argb(0xFF64748B);
        }
    }

    QFont buttonFont() { return cartoonFont(14, QFont::Black); }

    // Leading pad 14, icon 20, gap 6, the label, then trailing pad 16; the button painter places
    // the icon and text on the same offsets.
    double buttonWidth(const QString& label) { return 14 + 20 + 6 + textWidth(buttonFont(), label) + 16; }

    // The cell of a guess's letter on a board whose content is `inner`.
    QRectF tileCell(const QRectF& inner, int row, int position)
    {
        // Half a gap of margin on the left splits the gaps evenly; e.g. row 1, position 2 sits at
        // inner + (2.5 + 90, 3 + 46).
        return QRectF(inner.left() + tileGap / 2 + position * (tileSide + tileGap), inner.top() + rowPad + row * (tileSide + 2 * rowPad),
            tileSide, tileSide);
    }
}

// Every box is laid out at natural size and then the whole column is scaled down, never up, to fit.
struct WordGuessView::Layout {
    // Between 0.3 and 1.
    double scale = 1;
    QPointF origin; // the column's top-left on screen
    std::vector<QRectF> pills; // natural units, as all below
    QRectF board;
    double columnWidth = 0;
    double keyboardTop = 0;
    double buttonsTop = 0;
    // Measured once per layout and reused by both button boxes.
    QString deleteLabel, submitLabel;

    // Natural to screen: scale about the column's top-left, then offset by origin; toNatural
    // undoes it.
    QRectF toScreen(const QRectF& box) const
    {
        return QRectF(origin + box.topLeft() * scale, box.size() * scale);
    }
    QPointF toNatural(QPointF point) const { return (point - origin) / scale; }
    QRectF key(char letter) const;
    QRectF deleteButton(bool rtl) const;
    QRectF submitButton(bool rtl) const;
};

// Each keyboard row is centred in the column; a letter on no row, a lowercase one included, gives
// a null rect.
QRectF WordGuessView::Layout::key(char letter) const
{
    for (int row = 0; row < int(wordKeyboardRows.size()); ++row) {
        const std::string_view keys = wordKeyboardRows[std::size_t(row)];
        const std::size_t at = keys.find(letter);
        if (at == std::string_view::npos)
            continue;
        // E.g. "ZXCVBNM": 7 × 32 + 6 × 4 = 248 wide, so Z starts at columnWidth / 2 − 124.
        const double width = keys.size() * keyWidth + (keys.size() - 1) * keyGap;
        const double left = columnWidth / 2 - width / 2 + at * (keyWidth + keyGap);
        return QRectF(left, keyboardTop + keyRowPad + row * (keyHeight + 2 * keyRowPad), keyWidth, keyHeight);
    }
    return {};
}

// Delete comes first in reading order, Submit second. The board and the keys keep their order: the words are
// Latin and read left to right in every language.
QRectF WordGuessView::Layout::deleteButton(bool rtl) const
{
    // Both buttons together are centred; right to left, Delete takes the right end of that span
    // and Submit the left.
    const double total = buttonWidth(deleteLabel) + buttonGap + buttonWidth(submitLabel);
    const double left = rtl ? columnWidth / 2 + total / 2 - buttonWidth(deleteLabel) : columnWidth / 2 - total / 2;
    return QRectF(left, buttonsTop, buttonWidth(deleteLabel), buttonHeight);
}

QRectF WordGuessView::Layout::submitButton(bool rtl) const
{
    const double total = buttonWidth(deleteLabel) + buttonGap + buttonWidth(submitLabel);
    const double left = rtl ? columnWidth / 2 - total / 2 : columnWidth / 2 + total / 2 - buttonWidth(submitLabel);
    return QRectF(left, buttonsTop, buttonWidth(submitLabel), buttonHeight);
}

WordGuessView::WordGuessView(const GameBuildContext& context, GameSessionController& session, WordGuessConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    setFocusPolicy(Qt::StrongFocus);
    // The engine gets its own copy of the stored config, and its word is drawn here from the
    // view's seed.
    engine_ = std::make_unique<WordGuessEngine>(config_, seed());
    start();
}

std::vector<FamilyPill> WordGuessView::pills() const
{
    // The goal pill shows the word's length and the moves pill guesses made over the allowed
    // attempts.
    std::vector<FamilyPill> pills {
        { QStringLiteral("🔤 %1: %2").arg(l10n::toQString(texts().hudGoal())).arg(engine_->wordLength()), argb(0xFF38BDF8), argb(ink), {} },
        { QStringLiteral("📝 %1: %2/%3").arg(l10n::toQString(texts().gameMoves())).arg(engine_->guesses().size()).arg(config_.maxAttempts),
            argb(0xFFFACC15), argb(ink), {} },
    };
    // Reversed right to left so the goal pill still comes first in reading order.
    if (layoutDirection() == Qt::RightToLeft)
        std::reverse(pills.begin(), pills.end());
    return pills;
}

// Built anew on every call, so each screen box and hit test reflects the current size, texts and
// direction.
WordGuessView::Layout WordGuessView::layout() const
{
    Layout l;
    l.deleteLabel = l10n::toQString(texts().hudDelete());
    l.submitLabel = l10n::toQString(texts().hudSubmit());
    // An empty word from an empty bank still gets a board one tile wide.
    const int length = std::max(1, engine_->wordLength());
    // The frame's own width comes on top of the padding.
    const QRectF probe(0, 0, 1000, 1000);
    // Probing a 1000 × 1000 board gives how much the frame and padding take beyond the content.
    const QSizeF frame = probe.size() - cartoonBoardContent(probe, boardStyle(config_)).size();
    // E.g. a five-letter word: 5 × 45 + the frame's width.
    const double boardWidth = length * (tileSide + tileGap) + frame.width();
    const double keysWidth = 10 * keyWidth + 9 * keyGap;
    const double buttonsWidth = buttonWidth(l.deleteLabel) + buttonGap + buttonWidth(l.submitLabel);
    // The widest of board, keys and buttons; the keys alone give at least 356.
    l.columnWidth = std::max({ boardWidth, keysWidth, buttonsWidth });
    const double centre = l.columnWidth / 2;
    l.pills = layoutFamilyPills(pills(), centre, 0, l.columnWidth);
    const double boardTop = (l.pills.empty() ? 0 : l.pills.back().bottom()) + 10;
    const double boardHeight = config_.maxAttempts * (tileSide + 2 * rowPad) + frame.height();
    l.board = QRectF(centre - boardWidth / 2, boardTop, boardWidth, boardHeight);
    // Keys start below the board's shadow with 12 more of space.
    l.keyboardTop = l.board.bottom() + boardShadow + 12;
    // Three key rows of 41 each, then 10 of space before the buttons.
    l.buttonsTop = l.keyboardTop + 3 * (keyHeight + 2 * keyRowPad) + 10;
    const double height = l.buttonsTop + buttonHeight + 3;

    const QRectF area = rect().marginsRemoved(QMargins(10, 6, 10, 6));
    // The width counts at most 440 pixels of the area and the scale never exceeds 1; e.g. a column
    // 356 wide in an area 300 wide scales by about 0.84, unless the height asks for less.
    l.scale = std::clamp(std::min(std::min(area.width(), 440.0) / l.columnWidth, area.height() / height), 0.3, 1.0);
    // Centred across; centred down only when the scaled column is shorter than the area, otherwise
    // it starts at the area's top.
    l.origin = QPointF(area.center().x() - l.columnWidth * l.scale / 2, area.top() + std::max(0.0, (area.height() - height * l.scale) / 2));
    return l;
}

QRectF WordGuessView::tileRect(int row, int position) const
{
    const Layout l = layout();
    const QRectF inner = cartoonBoardContent(l.board, boardStyle(config_));
    return l.toScreen(tileCell(inner, row, position));
}

QRect WordGuessView::tileArea(int row, int position) const
{
    const Layout l = layout();
    const QRectF inner = cartoonBoardContent(l.board, boardStyle(config_));
    // Grown by the bleed so the outline's antialiased edge is repainted too.
    return paintedBox(l.toScreen(tileCell(inner, row, position).adjusted(-tileBleed, -tileBleed, tileBleed, tileBleed)));
}

QRect WordGuessView::pillArea(const Layout& l, const QRectF& pill) { return paintedBox(l.toScreen(QRectF(familyPillReach(pill)))); }

// The 26 keys in keyboard order, each recomputing the layout for its centre.
std::vector<QPointF> WordGuessView::playTargets() const
{
    std::vector<QPointF> keys;
    for (const std::string_view row : wordKeyboardRows)
        for (const char letter : row)
            keys.push_back(keyRect(letter).center());
    return keys;
}

QRectF WordGuessView::keyRect(char letter) const
{
    const Layout l = layout();
    const QRectF box = l.key(letter);
    // A null box stays null rather than being moved to the origin.
    return box.isNull() ? box : l.toScreen(box);
}

QRectF WordGuessView::deleteRect() const
{
    const Layout l = layout();
    return l.toScreen(l.deleteButton(layoutDirection() == Qt::RightToLeft));
}

QRectF WordGuessView::submitRect() const
{
    const Layout l = layout();
    return l.toScreen(l.submitButton(layoutDirection() == Qt::RightToLeft));
}

// A tap is matched in the column's natural units against one layout: a layout measures the labels, and a
// pointer move over the board asks for every key.
WordGuessView::Hit WordGuessView::hitAt(QPointF point) const
{
    // The point is mapped to natural units once; keys are tried first, then Delete, then Submit,
    // and nothing hit gives an empty Hit.
    const Layout l = layout();
    const QPointF at = l.toNatural(point);
    for (const char* row : wordKeyboardRows)
        for (const char* key = row; *key; ++key)
            if (l.key(*key).contains(at))
                return { *key };
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (l.deleteButton(rtl).contains(at))
        return { {}, true };
    if (l.submitButton(rtl).contains(at))
        return { {}, false, true };
    return {};
}

bool WordGuessView::tapTargetAt(QPointF point) const
{
    const Hit hit = hitAt(point);
    return hit.letter || hit.erase || hit.submit;
}

void WordGuessView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout l = layout();
    // From here on every drawing call works in the column's natural units.
    painter.translate(l.origin);
    painter.scale(l.scale, l.scale);
    // A typed letter repaints one tile; what reaches no pixel of the repainted part is not drawn at all.
    const auto shows = [&](const QRectF& reach) { return event->rect().intersects(paintedBox(l.toScreen(reach))); };

    const double ratio = plainScale_.of(painter, devicePixelRatioF() * l.scale);
    const std::vector<FamilyPill> chips = pills();
    // Bounded by both lists in case they differ in length.
    for (std::size_t i = 0; i < chips.size() && i < l.pills.size(); ++i)
        if (event->rect().intersects(pillArea(l, l.pills[i])))
            drawFamilyPill(painter, l.pills[i], chips[i], ratio);

    // The board, the tiles, the keys and the buttons are pictures per look, so a whole paint is a few dozen
    // copies and a typed letter makes at most one new picture.
    const QRectF boardReach = cartoonBoardBounds(l.board);
    // One board picture per look, keyed on dark mode and accent.
    if (shows(boardReach))
        still_.paint(painter, boardReach, qHashMulti(0, isDark(), config_.accentColor),
            [&](QPainter& p) { paintCartoonBoard(p, l.board, boardStyle(config_), isDark()); });
    const QRectF inner = cartoonBoardContent(l.board, boardStyle(config_));
    const WordGuessEngine& engine = *engine_;
    const int rows = int(engine.guesses().size());
    for (int row = 0; row < config_.maxAttempts; ++row) {
        for (int position = 0; position < engine.wordLength(); ++position) {
            const QRectF cell = tileCell(inner, row, position);
            if (!shows(cell.adjusted(-tileBleed, -tileBleed, tileBleed, tileBleed)))
                continue;
            QColor fill = Qt::white, text = argb(ink);
            double depth = 2;
            QString letter;
            // Submitted rows show colours and white letters; the row right after them shows the
            // letters typed so far on a pale fill; the rest are blank white tiles.
            if (row < rows) {
                const std::string& guess = engine.guesses()[std::size_t(row)];
                fill = stateColor(engine.letterState(guess, position));
                text = Qt::white;
                depth = 3.5;
                letter = QChar::fromLatin1(guess[std::size_t(position)]);
            } else if (row == rows && position < int(engine.currentGuess().size())) {
                fill = argb(0xFFDBEAFE);
                depth = 3;
                letter = QChar::fromLatin1(engine.currentGuess()[std::size_t(position)]);
            }
            // Tiles alike in fill, text colour, depth and letter share one picture.
            drawCellSprite(painter, QStringLiteral("word_guess_tile:%1:%2:%3:%4").arg(fill.rgba()).arg(text.rgba()).arg(depth).arg(letter),
                cell, tileBleed, [&](QPainter& p, const QRectF& box) {
                    // The face is raised by the depth, which the block paints as its underside.
                    const QRectF face = box.adjusted(0, 0, 0, -depth);
                    paintCartoonBlock(p, face, { fill, 9, depth, 1.8 });
                    if (!letter.isEmpty()) {
                        p.setFont(cartoonFont(18, QFont::Black));
                        p.setPen(text);
                        p.drawText(face, Qt::AlignCenter, letter);
                    }
                },
                ratio);
        }
    }

    // The keys and the buttons never change: one picture of them all.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // From 2 above the first key row to 2 below the buttons.
    const QRectF keysArea(0, l.keyboardTop - 2, l.columnWidth, l.buttonsTop + buttonHeight + 2 - (l.keyboardTop - 2));
    if (!shows(keysArea))
        return;
    // Keyed on direction, accent and both labels, so a new language or direction draws a new
    // picture.
    keysStill_.paint(painter, keysArea, qHashMulti(0, rtl, config_.accentColor, l.deleteLabel, l.submitLabel), [&](QPainter& p) {
        p.setFont(cartoonFont(14, QFont::Black));
        for (const char* row : wordKeyboardRows)
            for (const char* key = row; *key; ++key) {
                const QRectF face = l.key(*key).adjusted(0, 0, 0, -2.5);
                paintCartoonBlock(p, face, { Qt::white, 8, 2.5, 1.6 });
                p.setPen(argb(ink));
                p.drawText(face, Qt::AlignCenter, QString(QChar::fromLatin1(*key)));
            }
        const auto button = [&](const QRectF& box, const QString& label, const QColor& fill, const QColor& fore, const char* icon) {
            const QRectF face = box.adjusted(0, 0, 0, -3);
            paintCartoonBlock(p, face, { fill, face.height() / 2, 3, 2 });
            // The icon leads: 14 in from the left, or right to left 34 in from the right edge (14
            // + 20).
            const QRectF iconBox(rtl ? face.right() - 34 : face.left() + 14, face.center().y() - 10, 20, 20);
            paintMaterialIcon(p, iconBox, familyIconPath(QString::fromLatin1(icon)), fore);
            p.setFont(buttonFont());
            p.setPen(fore);
            const QRectF text = rtl ? QRectF(face.left(), face.top(), iconBox.left() - 6 - face.left(), face.height())
                                    : QRectF(iconBox.right() + 6, face.top(), face.right() - iconBox.right() - 6, face.height());
            p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), label);
        };
        button(l.deleteButton(rtl), l.deleteLabel, Qt::white, argb(ink), "backspace_outlined");
        button(l.submitButton(rtl), l.submitLabel, argb(config_.accentColor), Qt::white, "check_circle_outline_rounded");
    });
}

// Typing changes one tile of the current row, so only that tile is painted again.
void WordGuessView::typeLetter(char letter)
{
    // After an accepted letter the guess's last index is the tile just filled, e.g. "AB" repaints
    // tile 1.
    if (engine_->addLetter(letter))
        updateTile(int(engine_->currentGuess().size()) - 1);
}

void WordGuessView::erase()
{
    // After removing a letter the new length is the index of the tile just emptied.
    if (engine_->backspace())
        updateTile(int(engine_->currentGuess().size()));
}

void WordGuessView::updateTile(int position)
{
    // The typing row is the one right after the submitted guesses.
    update(tileArea(int(engine_->guesses().size()), position));
}

void WordGuessView::submitGuess()
{
    // The row just guessed takes its colours and the moves pill its count (and the pills, as wide as their
    // texts, may move).
    QRegion changed;
    const auto pillsArea = [this, &changed] {
        const Layout l = layout();
        for (const QRectF& pill : l.pills)
            changed += pillArea(l, pill);
    };
    // Pill boxes are gathered before and after submitting, since a new count may change a pill's
    // width and move both.
    pillsArea();
    // A guess of the wrong length is ignored without a word.
    if (!engine_->submit())
        return;
    pillsArea();
    // Index of the row the guess just filled.
    const int row = int(engine_->guesses().size()) - 1;
    for (int position = 0; position < engine_->wordLength(); ++position)
        changed += tileArea(row, position);
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

void WordGuessView::mousePressEvent(QMouseEvent* event)
{
    const Hit hit = hitAt(event->position());
    if (hit.letter)
        typeLetter(*hit.letter);
    else if (hit.erase)
        erase();
    else if (hit.submit)
        submitGuess();
}

void WordGuessView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool handled = (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Backspace || key == Qt::Key_Return
        || key == Qt::Key_Enter;
    // Other keys, and letters with Control, Alt or Meta, go to the base view.
    if (!handled || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        FamilyView::keyPressEvent(event);
        return;
    }
    // Accepted even while paused so the key goes no further.
    event->accept();
    // Keys still reach a paused view under its card; they count only while the session plays.
    if (!isPlaying())
        return;
    if (key == Qt::Key_Backspace)
        erase();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        submitGuess();
    else
        typeLetter(char('A' + (key - Qt::Key_A)));
}

} // namespace tavlorin::families
