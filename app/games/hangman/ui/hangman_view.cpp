// The hangman playing view, its gallows painter and its icon.
#include "games/hangman/ui/hangman_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    constexpr double padding = 14, chipGap = 12, gallowsGap = 14, wordGap = 16;
    constexpr double canvasWidth = 150, canvasHeight = 112;
    constexpr double tileWidth = 38, tileHeight = 44, tileGap = 8, lostTileWidth = 26, lostTileHeight = 28;
    constexpr double keyWidth = 36, keyHeight = 38, keyGapX = 5, keyGapY = 7;
    const BoardStyle gallowsStyle { QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFFE0F2FE), { 8, 8, 8, 8 }, 22 };

    // Boxes of `size` in centred rows of at most `width`, `gapX` apart within a row and `gapY` between rows.
    std::vector<QRectF> centredWrap(int count, QSizeF size, double gapX, double gapY, double centreX, double top, double width)
    {
        const int perRow = std::max(1, int((width + gapX) / (size.width() + gapX)));
        std::vector<QRectF> boxes;
        for (int i = 0; i < count; ++i) {
            const int row = i / perRow, inRow = std::min(perRow, count - row * perRow);
            const double rowWidth = inRow * size.width() + (inRow - 1) * gapX;
            boxes.emplace_back(centreX - rowWidth / 2 + (i % perRow) * (size.width() + gapX), top + row * (size.height() + gapY),
                size.width(), size.height());
        }
        return boxes;
    }

} // namespace

HangmanIcon::HangmanIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF7C3AED), QStringLiteral("round/spellcheck"),
        0.56, Qt::white, size, parent)
{
    setHorizontalGradient(true);
}

void paintGallows(QPainter& painter, QSizeF size, int misses, bool dark)
{
    painter.save();
    painter.scale(size.width() / canvasWidth, size.height() / canvasHeight);
    const double h = canvasHeight;
    Cartoon3D::drawExtrudedBox(painter, QRectF(QPointF(16, h - 12), QPointF(90, h - 5)), QColor::fromRgba(0xFFB45309), 3, 4);
    Cartoon3D::drawExtrudedBox(painter, QRectF(QPointF(34, 8), QPointF(42, h - 10)), QColor::fromRgba(0xFFD97706), 2, 4);
    Cartoon3D::drawExtrudedBox(painter, QRectF(QPointF(34, 8), QPointF(104, 15)), QColor::fromRgba(0xFFD97706), 2.5, 4);
    // On the dark board the rope and the figure's limbs are drawn light, or they would vanish.
    QPen pen(dark ? QColor::fromRgba(0xFFE2E8F0) : QColor::fromRgba(ink::dark), 3.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(99, 15), QPointF(99, 25));
    if (misses >= 1)
        Cartoon3D::drawSphere(painter, QPointF(99, 36), QColor::fromRgba(0xFFFDE68A), 11);
    painter.setPen(pen);
    const QLineF parts[] { { 99, 47, 99, 74 }, { 99, 54, 82, 66 }, { 99, 54, 116, 66 }, { 99, 74, 86, 94 }, { 99, 74, 112, 94 } };
    for (int part = 0; part < std::min(misses - 1, 5); ++part)
        painter.drawLine(parts[part]);
    painter.restore();
}

HangmanView::HangmanView(const GameBuildContext& context, GameSessionController& session)
    : LevelDrivenGameView(context, session)
    , livesLabel_(l10n::toQString(viewTexts(context).gameLives()))
    , engine_(seed())
{
    setFocusPolicy(Qt::StrongFocus);
    start();
    // The column at its widest; the stage scales it up to the game area, and down where the area is shorter
    // (the smallest window with the quick guide above it), so the last row of keys stays in sight.
    const Layout l = layout(maxWidth);
    setViewDesignSize(this, QSizeF(maxWidth, std::ceil(l.keys.back().bottom() + padding)), true);
}

HangmanView::~HangmanView() = default;

QString HangmanView::livesText() const
{
    return QStringLiteral("%1: %2/%3").arg(livesLabel_).arg(HangmanEngine::maxMisses - engine_.misses()).arg(HangmanEngine::maxMisses);
}

HangmanView::Layout HangmanView::layout() const { return layout(width()); }

HangmanView::Layout HangmanView::layout(double viewWidth) const
{
    Layout l;
    const double centre = viewWidth / 2;
    const double room = std::min(maxWidth, viewWidth) - 2 * padding;
    // A lost word takes the lives chip's place at the top, the one row the result card laid over the middle
    // of the game leaves in sight at every size, so the player sees what it was; the chip, with no life left
    // to tell, is not shown. Its tiles are small and close to the top: in the smallest window, with the quick
    // guide shown, the card leaves little more than a chip's height above it.
    const bool wordOnTop = engine_.isLost();
    const QSizeF tile = wordOnTop ? QSizeF(lostTileWidth, lostTileHeight) : QSizeF(tileWidth, tileHeight);
    const auto wordAt = [&](double top) {
        return centredWrap(int(engine_.secret().size()), tile, tileGap, tileGap, centre, top, room);
    };
    if (wordOnTop)
        l.tiles = wordAt(padding / 2);
    else
        l.chip = layoutGameChips({ { livesText(), {} } }, centre, padding)[0];
    const QMarginsF& pad = gallowsStyle.padding;
    const QSizeF board(canvasWidth + pad.left() + pad.right(), canvasHeight + pad.top() + pad.bottom() + boardShadow);
    const double aboveGallows = wordOnTop ? l.tiles.back().bottom() : l.chip.bottom();
    l.gallows = QRectF(QPointF(centre - board.width() / 2, aboveGallows + chipGap), board);
    if (!wordOnTop)
        l.tiles = wordAt(l.gallows.bottom() + gallowsGap);
    const double keysTop = std::max(l.tiles.back().bottom(), l.gallows.bottom()) + wordGap;
    const auto keys = centredWrap(26, { keyWidth, keyHeight }, keyGapX, keyGapY, centre, keysTop, room);
    std::copy(keys.begin(), keys.end(), l.keys.begin());
    return l;
}

QRectF HangmanView::keyRect(char letter) const { return layout().keys[std::size_t(letter - 'A')]; }
QRectF HangmanView::tileRect(int index) const { return layout().tiles[std::size_t(index)]; }
QRectF HangmanView::gallowsRect() const { return layout().gallows; }
QRectF HangmanView::livesChipRect() const { return layout().chip; }

std::vector<QPointF> HangmanView::playTargets() const
{
    std::vector<QPointF> keys;
    for (const QRectF& key : layout().keys)
        keys.push_back(key.center());
    return keys;
}

std::map<int, HangmanView::Part> HangmanView::parts(const Layout& l) const
{
    enum : int { chipPart, gallowsPart, tilePart = 100, keyPart = 200 };
    const QColor ink = QColor::fromRgba(ink::dark);
    std::map<int, Part> parts;
    if (!l.chip.isEmpty()) {
        const QString lives = livesText();
        parts[chipPart] = { gameChipReach(l.chip), QStringLiteral("hangman-chip|%1|%2").arg(isDark()).arg(lives),
            [this, chip = l.chip, lives](QPainter& p) { paintGameChip(p, chip, { lives, {} }, isDark()); } };
    }
    parts[gallowsPart] = { paintedBoardReach(l.gallows), QStringLiteral("hangman-gallows|%1|%2").arg(isDark()).arg(engine_.misses()),
        [this, gallows = l.gallows](QPainter& p) {
            const QRectF canvas = paintCartoonBoard(p, gallows.adjusted(0, 0, 0, -boardShadow), gallowsStyle, isDark());
            p.translate(canvas.topLeft());
            paintGallows(p, canvas.size(), engine_.misses(), isDark());
        } };

    for (std::size_t i = 0; i < engine_.secret().size(); ++i) {
        const char letter = engine_.secret()[i];
        const bool shown = engine_.isGuessed(letter);
        const bool told = shown || engine_.isLost();
        const QRectF tile = l.tiles[i];
        parts[tilePart + int(i)] = { paintedBlockReach(tile),
            QStringLiteral("hangman-tile|%1|%2").arg(shown).arg(told ? QChar(letter) : QChar()), [=](QPainter& p) {
                const BlockStyle style { shown ? QColor::fromRgba(0xFFFEF9C3) : QColor(Qt::white), 10, 3, 1.8 };
                const QRectF face = tile.adjusted(0, 0, 0, -style.depth);
                paintCartoonBlock(p, face, style);
                if (told)
                    paintFittedText(p, face, QString(QChar(letter)), 22, QFont::Black, ink, 3);
            } };
    }

    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const bool tried = engine_.isGuessed(letter);
        const QRgb color = !tried ? 0xFF3B82F6 : (engine_.inSecret(letter) ? 0xFF4ADE80 : 0xFFCBD5E1);
        const QRectF box = l.keys[std::size_t(letter - 'A')];
        parts[keyPart + (letter - 'A')] = { paintedBlockReach(box),
            QStringLiteral("hangman-key|%1|%2").arg(QChar(letter)).arg(color, 8, 16), [=](QPainter& p) {
                const BlockStyle style { QColor::fromRgba(color), 10, tried ? 1.5 : 3, 1.8 };
                // A tried key sits lower by the depth it lost, as if pressed.
                const QRectF face = box.adjusted(0, 3 - style.depth, 0, -3);
                paintCartoonBlock(p, face, style);
                paintFittedText(p, face, QString(QChar(letter)), 13, QFont::Black, tried ? ink : QColor(Qt::white), 3);
            } };
    }
    return parts;
}

void HangmanView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every part is a kept picture per look: the stage draws the column enlarged, so a part drawn afresh
    // at each paint would cost far more than its copy.
    const auto now = parts(layout());
    for (const auto& [id, part] : now) {
        if (event->region().intersects(part.reach.toAlignedRect()))
            drawKeptPicture(painter, part.look, part.reach, part.paint);
    }
    shown_.painted(looks(now));
}

ShownParts<>::Parts HangmanView::looks(const std::map<int, Part>& parts)
{
    ShownParts<>::Parts looks;
    for (const auto& [id, part] : parts)
        looks[id] = { part.reach.toAlignedRect(), part.look };
    return looks;
}

void HangmanView::repaintAfterMove()
{
    // A guess changes its key and, as it hits or misses, tiles or the gallows and the chip: only those are
    // painted again, not the whole column. A lost word moves to the top, and so everything moves.
    update(shown_.changed(looks(parts(layout()))));
}

void HangmanView::guess(char letter)
{
    // A tried letter, or any letter after the end, is refused by the engine and reported to nobody.
    if (!engine_.guess(letter))
        return;
    reportMove(engine_.score(),
        engine_.isWon() ? MoveOutcome::won : (engine_.isLost() ? MoveOutcome::lost : MoveOutcome::continues));
}

void HangmanView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // The frame's pause card takes the taps; keys reach the view, so the status is checked for them.
        if (isPlaying() && !event->isAutoRepeat())
            guess(char('A' + (key - Qt::Key_A)));
        return;
    }
    QWidget::keyPressEvent(event);
}

void HangmanView::mousePressEvent(QMouseEvent* event)
{
    const Layout l = layout();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (l.keys[std::size_t(letter - 'A')].contains(event->position()))
            return guess(letter);
}

} // namespace tavlorin
