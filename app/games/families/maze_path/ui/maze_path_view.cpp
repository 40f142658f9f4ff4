// The maze path board.
#include "games/families/maze_path/ui/maze_path_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/pad_targets.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cstdlib>

namespace tavlorin::families {
namespace {
    // Spacing in pixels: the gap between the moves chip and the board, the gap between the board's
    // shadow and the pad, the board's inner padding on every side, and the side of the chip's
    // icon.
    constexpr double mazeChipGap = 10;
    constexpr double mazePadGap = 12;
    constexpr double mazeBoardPad = 6;
    constexpr double mazeChipIcon = 16;

    // Only the board's fill follows the dark theme; the frame colour and the padding stay the same
    // in both themes.
    BoardStyle mazeBoardStyle(bool dark)
    {
        return { argb(0xFF334155), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF),
            { mazeBoardPad, mazeBoardPad, mazeBoardPad, mazeBoardPad }, 16 };
    }

    // A round glossy disc: lit towards the upper left, a dark rim and hard shadow, a white highlight and
    // the icon in white.
    void paintGlossyBadge(QPainter& painter, const QRectF& cell, const QColor& color, const std::string& icon)
    {
        // The disc is shrunk by one pixel all round and by the shadow's depth at the bottom, so
        // the shadow copy shifted down still fits the cell: a 30 by 30 cell gives a 28 by 26 disc,
        // whose shadow spans 3 to 29.
        const double shadow = 2;
        const QRectF disc = cell.adjusted(1, 1, -1, -1 - shadow);
        const double half = disc.width() / 2;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(argb(0xFF0F172A));
        painter.drawEllipse(disc.translated(0, shadow));
        // The light's centre sits up and left of the disc's centre; for a 28 wide disc, half is
        // 14, the centre moves by (-4.9, -5.6) and the radius is 25.2.
        QRadialGradient light(disc.center() + QPointF(-0.35 * half, -0.4 * half), 0.9 * disc.width());
        light.setColorAt(0, shiftLightness(color, 0.22, 0, 0.96));
        light.setColorAt(0.58, color);
        light.setColorAt(1, shiftLightness(color, -0.18, 0.05, 1));
        painter.setBrush(light);
        painter.setPen(QPen(argb(0xFF0F172A), 1.6));
        painter.drawEllipse(disc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::white, 0.55));
        // A small white oval sits in the upper left, a third of the disc wide and a fifth tall, as
        // the shine.
        painter.drawEllipse(QRectF(disc.left() + disc.width() * 0.2, disc.top() + disc.height() * 0.14, disc.width() * 0.34,
            disc.height() * 0.2));
        // The painter is restored before the symbol, so the symbol is painted without the disc's
        // pen and brush.
        painter.restore();
        // The icon takes 60% of the disc's width and is centred on it; a 28 wide disc gets a 16.8
        // square icon.
        const double size = disc.width() * 0.6;
        paintFamilySymbol(painter, QRectF(disc.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), icon, Qt::white);
    }
}

MazePathView::MazePathView(const GameBuildContext& context, GameSessionController& session, MazePathConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine is built from the view's seed, so a given seed always carves the same maze.
    engine_ = std::make_unique<MazePathEngine>(config_, seed());
    setFocusPolicy(Qt::StrongFocus);
    // The callbacks go up, down, left, right, with the same deltas the arrow keys use in
    // keyPressEvent.
    pad_ = new CartoonDPad3D([this] { step(-1, 0); }, [this] { step(1, 0); }, [this] { step(0, -1); },
        [this] { step(0, 1); }, this);
    // The pad never keeps the focus, so the keys stay with the maze.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    start();
}

QRectF MazePathView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 440, 580); }

QRectF MazePathView::boardRect() const
{
    // The board fills what is left between the chip row and the pad, as a square centred across
    // the content.
    const QRectF content = contentRect();
    const double top = content.top() + chipRowHeight() + mazeChipGap;
    const double bottom = content.bottom() - pad_->sizeHint().height() - mazePadGap - boardShadow;
    // The side is the smaller of the content's width and the free height, but never below 40; 440
    // wide with 300 free gives a 300 square at the centre minus 150.
    const double side = std::max(40.0, std::min(content.width(), bottom - top));
    return QRectF(content.center().x() - side / 2, top, side, side);
}

// The play targets are the pad's keys, not the cells, since moves come only from directions.
std::vector<QPointF> MazePathView::playTargets() const { return padKeyCentres(*pad_, this); }

QRectF MazePathView::cellRect(int row, int col) const
{
    // The board's inner area is split evenly into side() by side() cells; a 330 square with side
    // 11 gives 30 pixel cells, so cell (2, 3) starts 90 across and 60 down.
    const QRectF inner = cartoonBoardContent(boardRect(), mazeBoardStyle(isDark()));
    const int n = engine_->side();
    const double w = inner.width() / n, h = inner.height() / n;
    return QRectF(inner.left() + col * w, inner.top() + row * h, w, h);
}

void MazePathView::resizeEvent(QResizeEvent*)
{
    const QSize size = pad_->sizeHint();
    const QRectF board = boardRect();
    // The pad sits centred under the board, past its shadow and the gap, which is the same space
    // boardRect keeps free.
    pad_->setGeometry(int(board.center().x() - size.width() / 2.0), int(board.bottom() + boardShadow + mazePadGap),
        size.width(), size.height());
}

// Focus is taken on show so the arrow keys reach the maze at once.
void MazePathView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

QRectF MazePathView::chipRect() const
{
    const QRectF content = contentRect();
    // The chip's box spans the whole content width, 2 pixels beyond the chip row at top and
    // bottom; it serves both as the chip picture's bounds and as its repaint area.
    return QRectF(content.left(), content.top() - 2, content.width(), chipRowHeight() + 4);
}

// A cell's floor, wall or badge is drawn inside its box.
QRect MazePathView::cellArea(int row, int col) const { return paintedBox(cellRect(row, col)); }

void MazePathView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();
    const MazePathEngine& engine = *engine_;
    const QRectF content = contentRect();

    // The moves chip carries the player's icon before its text.
    const QString text = l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The kept picture's key holds the text, theme, direction, icon and colour, so a change to any
    // of them draws a fresh chip.
    if (chipRect().intersects(dirty))
        drawKeptPicture(painter, QStringLiteral("maze_chip:%1:%2:%3:%4:%5").arg(text).arg(isDark()).arg(rtl).arg(QString::fromStdString(config_.icon)).arg(config_.accentColor),
            chipRect(), [&](QPainter& p) {
                const QFont font = cartoonFont(13, QFont::Black);
                const SurfaceStyle chipStyle {};
                const double textWidth = tavlorin::textWidth(font, text);
                // The chip is as wide as its padding, the icon, a 6 pixel gap and the text, and
                // centred; its height leaves room for its depth below.
                const double chipWidth = chipStyle.padding.left() + mazeChipIcon + 6 + textWidth + chipStyle.padding.right();
                const QRectF chip(content.center().x() - chipWidth / 2, content.top(), chipWidth, chipRowHeight() - chipStyle.depth);
                paintCartoonSurface(p, chip, chipStyle, isDark());
                // In right to left layouts the icon moves to the right end and the text box leaves
                // out that side instead.
                const double iconLeft = rtl ? chip.right() - chipStyle.padding.right() - mazeChipIcon : chip.left() + chipStyle.padding.left();
                paintFamilySymbol(p, QRectF(iconLeft, chip.center().y() - mazeChipIcon / 2, mazeChipIcon, mazeChipIcon), config_.icon,
                    argb(config_.accentColor));
                p.setFont(font);
                p.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
                const QRectF textBox = rtl ? chip.adjusted(chipStyle.padding.left(), 0, -chipStyle.padding.right() - mazeChipIcon - 6, 0)
                                           : chip.adjusted(chipStyle.padding.left() + mazeChipIcon + 6, 0, -chipStyle.padding.right(), 0);
                p.drawText(textBox, Qt::AlignCenter, text);
            });

    const int n = engine.side();
    const QRectF board = boardRect();
    const auto paintCell = [&](QPainter& p, int row, int col) {
        // Cells are shrunk by half a pixel on each side; the corner radius is a quarter of the
        // width, capped at 6, so a 20 pixel cell gets 5.
        const QRectF cell = cellRect(row, col).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = std::min(6.0, cell.width() / 4);
        // Fog is checked first, so a fogged wall looks the same as fogged floor.
        if (engine.fogged(row, col)) {
            p.fillPath(roundedRectPath(cell, radius), argb(0xFF0F172A));
        } else if (engine.walls()[row][col]) {
            // A wall's block depth is an eighth of the cell's height, at most 2.
            const double depth = std::min(2.0, cell.height() / 8);
            paintCartoonBlock(p, cell.adjusted(0, 0, 0, -depth), { argb(0xFF475569), radius, depth, 1 });
        } else {
            // Open floor alternates two shades by the parity of row plus column.
            p.fillPath(roundedRectPath(cell, radius), argb((row + col) % 2 ? 0xFFDBEAFE : 0xFFF0F9FF));
        }
    };
    if (config_.fogRadius > 0) {
        // The fog moves with the player, so its maze is painted as it stands, only where it changed.
        paintCartoonBoard(painter, board, mazeBoardStyle(isDark()), isDark());
        // Only cells that meet the dirty rectangle are painted again.
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                if (cellRect(row, col).intersects(dirty))
                    paintCell(painter, row, col);
    } else {
        // Without fog the walls and floor stand still for the whole deal: one picture.
        quint64 key = qHashMulti(0, isDark(), n);
        for (const auto& line : engine.walls())
            for (const bool wall : line)
                key = qHashMulti(key, wall);
        still_.paint(painter, cartoonBoardBounds(board), key, [&](QPainter& p) {
            paintCartoonBoard(p, board, mazeBoardStyle(isDark()), isDark());
            for (int row = 0; row < n; ++row)
                for (int col = 0; col < n; ++col)
                    paintCell(p, row, col);
        });
    }
    const auto badge = [&](int row, int col, const QColor& color, const std::string& icon) {
        // Badges are skipped on fogged cells, so the goal stays hidden until the fog lifts from
        // it.
        if (engine.fogged(row, col) || engine.walls()[row][col])
            return;
        const QRectF cell = cellRect(row, col).adjusted(0.5, 0.5, -0.5, -0.5);
        if (cell.intersects(dirty))
            drawKeptPicture(painter, QStringLiteral("maze_badge:%1:%2").arg(color.rgba()).arg(QString::fromStdString(icon)), cell,
                [&](QPainter& p) { paintGlossyBadge(p, cell, color, icon); });
    };
    // When the player stands on the goal, only the player's badge is drawn there.
    if (engine.playerRow() == engine.goalRow() && engine.playerCol() == engine.goalCol())
        badge(engine.playerRow(), engine.playerCol(), argb(config_.accentColor), config_.icon);
    else {
        badge(engine.playerRow(), engine.playerCol(), argb(config_.accentColor), config_.icon);
        badge(engine.goalRow(), engine.goalCol(), argb(0xFFFACC15), config_.goalIcon);
    }
}

void MazePathView::keyPressEvent(QKeyEvent* event)
{
    // Keys that give no direction go on to the base class.
    const auto direction = GameInputAdapter::directionFromKey(event->key());
    if (!direction) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Auto-repeat is ignored so a held key makes one step; direction keys outside play are taken
    // and dropped.
    if (event->isAutoRepeat() || !isPlaying())
        return;
    switch (*direction) {
    case GameDirection::up: step(-1, 0); break;
    case GameDirection::down: step(1, 0); break;
    case GameDirection::left: step(0, -1); break;
    case GameDirection::right: step(0, 1); break;
    }
}

void MazePathView::step(int dRow, int dCol)
{
    // The start cell is kept before moving, since the engine updates the player's place.
    const int fromRow = engine_->playerRow(), fromCol = engine_->playerCol();
    // A blocked move changes nothing, so nothing is counted or repainted.
    if (!engine_->move(dRow, dCol))
        return;
    // The cells the player left and reached, the chip, and in the fog every cell it covers or uncovers.
    QRegion changed = QRegion(cellArea(fromRow, fromCol)) + cellArea(engine_->playerRow(), engine_->playerCol()) + chipRect().toAlignedRect();
    // A cell changes when its fog state from the old place differs from its state now; with radius
    // 2, stepping right uncovers the cells three steps away on the right and covers those three
    // steps away on the left.
    if (const int radius = config_.fogRadius; radius > 0) {
        const int n = engine_->side();
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                if ((std::abs(row - fromRow) + std::abs(col - fromCol) > radius) != engine_->fogged(row, col))
                    changed += cellArea(row, col);
    }
    reportMove(engine_->score(), engine_->won(), false, changed);
}

} // namespace tavlorin::families
