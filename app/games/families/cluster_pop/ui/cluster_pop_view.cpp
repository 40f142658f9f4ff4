// The cluster pop board.
#include "games/families/cluster_pop/ui/cluster_pop_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/families/cluster_pop/ui/turned_picture.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    // Odd rows move right by this much when the configuration asks for a hex offset, and their
    // cells share the narrower width that is left.
    constexpr double hexShift = 14;
    // Each tile and the cursor ring are drawn this far inside their cell on every side, so tiles
    // keep a gap between them.
    constexpr double cellInset = 2;

    // What the chip row's picture, of a row `size` large, draws within: the chips' antialiased edges.
    QRectF chipRowReach(QSizeF size) { return QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1); }
    // A tile takes this long to turn over; a flip whose startMs is 0 counts as at rest.
    constexpr int flipMs = 200;
    // The curve the outgoing tile follows as it shrinks and fades, reversed through 1 -
    // easeIn(progress).
    constexpr CubicCurve easeIn { 0.42, 0.0, 1.0, 1.0 };

    // The padding is the same in light and dark, which lets boardRect read it from the light style
    // alone.
    BoardStyle boardStyle(bool dark)
    {
        return { argb(0xFF2563EB), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF), { 6, 6, 6, 6 }, 20 };
    }
}

ClusterPopView::ClusterPopView(const GameBuildContext& context, GameSessionController& session, ClusterPopConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
    , driver_(this, [this] { return isAnimating(); })
{
    // The engine plays the session's scaled copy, while config_ keeps the given one for layout;
    // the scaled copy changes only target, colours, icons and reach share, so rows and columns
    // agree.
    engine_ = std::make_unique<ClusterPopEngine>(
        clusterPopForSession(config_, sessionLevel(), sessionIsHardOrExpert()), seed());
    shown_ = engine_->grid();
    // flips_ and flipping_ match the grid's shape; shown_ is the grid as last drawn, which
    // startFlips compares against.
    flips_.assign(shown_.size(), std::vector<Flip>(shown_.empty() ? 0 : shown_.front().size()));
    flipping_.assign(shown_.size(), std::vector<bool>(shown_.empty() ? 0 : shown_.front().size()));
    // A frame of the flips repaints the tiles turning, and those that came to rest since the last frame.
    driver_.setArea([this] {
        const qint64 now = driver_.now();
        const QRectF grid = gridRect();
        QRegion area;
        for (std::size_t r = 0; r < flips_.size(); ++r)
            for (std::size_t c = 0; c < flips_[r].size(); ++c) {
                const bool flipping = flips_[r][c].startMs && now - flips_[r][c].startMs < flipMs;
                if (flipping || flipping_[r][c])
                    area += turnArea(cellRect(grid, int(r), int(c)));
                flipping_[r][c] = flipping;
            }
        return area;
    });
    start();
}

// A new deal turns over every tile whose value differs from the one shown.
void ClusterPopView::resetEngine()
{
    engine_->reset();
    startFlips();
}

bool ClusterPopView::isAnimating() const
{
    const qint64 now = driver_.now();
    for (const auto& row : flips_)
        for (const Flip& flip : row)
            if (flip.startMs && now - flip.startMs < flipMs)
                return true;
    return false;
}

// Only changed cells restart their flip, each from the value shown there; shown_ then takes the
// new grid so the next change compares against it.
void ClusterPopView::startFlips()
{
    const qint64 now = driver_.now();
    const auto& grid = engine_->grid();
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c)
            if (grid[r][c] != shown_[r][c])
                flips_[r][c] = { shown_[r][c], now };
    shown_ = grid;
    driver_.kick();
}

// The cache is indexed by value + 1, so an empty cell (-1) uses slot 0 and colour 2 uses slot 3;
// it is emptied whenever the cell size or the dark setting changes.
const QString& ClusterPopView::lookOf(int value, QSizeF cell) const
{
    // Naming a look formats its colour and size: a frame of a cascade names one for every tile it draws.
    if (cell != lookCell_ || isDark() != lookDark_) {
        looks_.clear();
        lookCell_ = cell;
        lookDark_ = isDark();
    }
    const std::size_t index = std::size_t(value + 1);
    if (index >= looks_.size())
        looks_.resize(index + 1);
    QString& look = looks_[index];
    if (look.isEmpty()) {
        const auto& config = engine_->config();
        // The name holds everything the picture depends on: colour and icon for a tile, the dark
        // flag for an empty cell, and the cell size; colour indexes past the palette wrap round by
        // the modulo.
        look = QStringLiteral("cluster_pop:%1:%2:%3:%4x%5")
                   .arg(value < 0 ? QStringLiteral("empty%1").arg(isDark())
                                  : QString::number(argb(config.colors[std::size_t(value) % config.colors.size()]).rgba()))
                   .arg(value < 0 ? QString() : QString::fromStdString(config.icons[std::size_t(value) % config.icons.size()]))
                   .arg(value < 0 ? 0 : 1)
                   .arg(cell.width())
                   .arg(cell.height());
    }
    return look;
}

void ClusterPopView::paintTile(QPainter& painter, const QRectF& cell, int value, double t, double ratio) const
{
    // Each look is one picture per cell size and device scale: at rest it is copied in place, and while it
    // turns over it is drawn through the turn, which costs far less than filling its outlines through it.
    const QRectF shape(QPointF(0, 0), cell.size());
    const auto& config = engine_->config();
    const QColor color = value < 0 ? QColor() : argb(config.colors[std::size_t(value) % config.colors.size()]);
    const std::string& icon = value < 0 ? std::string() : config.icons[std::size_t(value) % config.icons.size()];
    const QString& look = lookOf(value, cell.size());
    const QRectF reach = shape.adjusted(-1, -1, 1, 1);
    const auto paint = [&](QPainter& p) {
        if (value < 0) {
            p.fillPath(roundedRectPath(shape, 10), withOpacity(isDark() ? argb(0xFF0F172A) : argb(0xFFDBEAFE), 0.45));
            return;
        }
        const BlockStyle block { color, 10, 3, 1.8 };
        const QRectF face = shape.adjusted(0, 0, 0, -block.depth);
        paintCartoonBlock(p, face, block);
        const double size = std::min({ 18.0, face.width() - 4, face.height() - 4 });
        paintFamilySymbol(p, QRectF(face.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), icon, Qt::white);
    };
    // At rest the cached picture is copied in place without any transform.
    if (t == 1) {
        drawSprite(painter, look, cell.topLeft(), reach, paint, ratio);
        return;
    }
    // The content turns in about its vertical axis while it grows and fades in; t runs 0..1 (up to 1.2
    // with the overshoot).
    t = std::clamp(t, 0.0, 1.2);
    // Nothing shows until t reaches 0.15; at t = 0.575 the opacity is 0.5, and from t = 1 it is
    // full.
    const double opacity = std::clamp((t - 0.15) / 0.85, 0.0, 1.0);
    if (opacity <= 0)
        return;
    // The tile grows from 0.55 of its size at t = 0 to full size at t = 1, and to 1.09 at the
    // overshoot limit of 1.2.
    const double scale = std::clamp(0.55 + 0.45 * t, 0.1, 1.15);
    painter.save();
    painter.setOpacity(opacity);
    QTransform turn;
    turn.translate(cell.center().x(), cell.center().y());
    // The turn starts at 1.1 radians and reaches 0 at t = 1; it goes slightly the other way during
    // the overshoot.
    const double angle = (1 - t) * 1.1;
    turn = QTransform(std::cos(angle), 0, -std::sin(angle) * 0.002, 0, 1, 0, 0, 0, 1) * turn; // perspective 0.002
    turn.scale(scale, scale);
    turn.translate(-cell.center().x(), -cell.center().y());
    QPoint corner;
    const QPixmap picture = spritePicture(look, reach, ratio, paint, &corner);
    const QPointF at = cell.topLeft() + QPointF(corner) / ratio;
    // The picture is made at device pixels, so it is scaled down by the ratio and placed at its
    // reach's corner before being turned about the cell centre.
    drawTurnedPicture(painter, picture, QTransform::fromScale(1 / ratio, 1 / ratio) * QTransform::fromTranslate(at.x(), at.y()) * turn);
    painter.restore();
}

// The grid is fitted to the columns-to-rows aspect inside the padding, and the padding is then
// added back, so the cells keep that aspect.
QRectF ClusterPopView::boardRect() const
{
    const QRectF content = boundedContent(rect(), 12, 8, 12, 12, 440, 540);
    const QRectF area = content.adjusted(0, chipRowHeight() + 10, 0, -boardShadow);
    const double pad = 2 * boardStyle(false).padding.left();
    const QRectF grid = fitAspect(area.adjusted(pad / 2, pad / 2, -pad / 2, -pad / 2), config_.cols, config_.rows);
    return grid.adjusted(-pad / 2, -pad / 2, pad / 2, pad / 2);
}

QRectF ClusterPopView::gridRect() const { return cartoonBoardContent(boardRect(), boardStyle(isDark())); }

QRectF ClusterPopView::cellRect(int row, int col) const { return cellRect(gridRect(), row, col); }

QRectF ClusterPopView::cellRect(const QRectF& grid, int row, int col) const
{
    // Shifted rows lose hexShift of width, so their cells are narrower than those of even rows.
    const double shift = config_.hexOffset && row % 2 == 1 ? hexShift : 0;
    const double width = (grid.width() - shift) / config_.cols;
    const double height = grid.height() / config_.rows;
    return QRectF(grid.left() + shift + col * width, grid.top() + row * height, width, height);
}

// The margin of a tenth of the cell plus 3 pixels on each side covers a tile grown to 1.15, which
// is 7.5 % per side, together with its antialiased edge.
QRect ClusterPopView::turnArea(const QRectF& cell)
{
    // A tile grows past its cell by its overshoot while it turns.
    return cell.adjusted(-0.1 * cell.width() - 3, -0.1 * cell.height() - 3, 0.1 * cell.width() + 3, 0.1 * cell.height() + 3)
        .toAlignedRect();
}

void ClusterPopView::paintEvent(QPaintEvent* event)
{
    const QRegion& exposed = event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ClusterPopEngine& engine = *engine_;
    // The device scale the tiles' pictures are made at; a frame of the stage's lean draws those of the last
    // plain frame through it.
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    const QRectF chipBox = chipRowRect();
    // The chips' picture name holds their texts joined by QChar(1), so a changed goal or move
    // count makes a new picture.
    if (exposed.intersects(chipRowArea())) {
        const QStringList chips { l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore),
            l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves()) };
        drawSprite(painter, QStringLiteral("cluster_pop_chips:%1:%2:%3x%4").arg(chips.join(QChar(1))).arg(isDark()).arg(chipBox.width()).arg(chipBox.height()),
            chipBox.topLeft(), chipRowReach(chipBox.size()),
            [&](QPainter& p) { paintChipRow(p, chipBox.width() / 2, 0, chips, 8, isDark()); }, ratio);
    }
    const QRectF board = boardRect();
    // The board background is cached as a picture and is redrawn only when the dark setting
    // changes its key.
    still_.paint(painter, cartoonBoardBounds(board), qHashMulti(0, isDark()),
        [&](QPainter& p) { paintCartoonBoard(p, board, boardStyle(isDark()), isDark()); });
    // A frame of the flips repaints only the tiles that turn and those about them.
    const QRectF grid = cartoonBoardContent(board, boardStyle(isDark()));
    const qint64 now = driver_.now();
    for (int row = 0; row < config_.rows; ++row) {
        for (int col = 0; col < config_.cols; ++col) {
            const QRectF box = cellRect(grid, row, col);
            // Only cells whose turn area meets the exposed region are drawn, which keeps the paint
            // cost of a flip frame small.
            if (!exposed.intersects(turnArea(box)))
                continue;
            const QRectF cell = box.adjusted(cellInset, cellInset, -cellInset, -cellInset);
            const int value = engine.grid()[row][col];
            const Flip& flip = flips_[row][col];
            const double progress = flip.startMs ? std::clamp(double(now - flip.startMs) / flipMs, 0.0, 1.0) : 1.0;
            // During a flip the old value shrinks away under the new one, which grows with
            // easeOutBack and may pass 1; paintTile clamps t to 1.2.
            if (progress < 1)
                paintTile(painter, cell, flip.from, 1 - easeIn(progress), ratio);
            paintTile(painter, cell, value, progress < 1 ? curves::easeOutBack(progress) : 1.0, ratio);
        }
    }
    // The ring is drawn last so that it sits above the tiles.
    if (cursor_) {
        const QRectF cell = cellRect(grid, cursor_->row, cursor_->col).adjusted(cellInset, cellInset, -cellInset, -cellInset);
        if (exposed.intersects(ringArea(cursor_->row, cursor_->col)))
            paintCellCursor(painter, cell, 10);
    }
}

QRect ClusterPopView::ringArea(int row, int col) const
{
    return cellCursorReach(cellRect(row, col).adjusted(cellInset, cellInset, -cellInset, -cellInset));
}

QRectF ClusterPopView::chipRowRect() const
{
    // These bounds must match those in boardRect, or the chips and the board would no longer line
    // up.
    const QRectF content = boundedContent(rect(), 12, 8, 12, 12, 440, 540);
    return QRectF(content.left(), content.top(), content.width(), chipRowHeight());
}

QRect ClusterPopView::chipRowArea() const
{
    const QRectF chips = chipRowRect();
    return spriteReach(chips.topLeft(), chipRowReach(chips.size()));
}

// Empty cells never match, so a tap on a gap does nothing; the hex shift is honoured through
// cellRect.
std::optional<ClusterPopEngine::Cell> ClusterPopView::tileAt(QPointF point) const
{
    for (int row = 0; row < config_.rows; ++row)
        for (int col = 0; col < config_.cols; ++col)
            if (engine_->grid()[row][col] >= 0 && cellRect(row, col).contains(point))
                return ClusterPopEngine::Cell { row, col };
    return std::nullopt;
}

void ClusterPopView::mousePressEvent(QMouseEvent* event)
{
    if (const auto tile = tileAt(event->position()))
        pop(tile->first, tile->second);
}

void ClusterPopView::keyPressEvent(QKeyEvent* event)
{
    // When the cursor key handling takes no action, the event passes on to the family view.
    const auto ring = [this](games::GridCell at) { return ringArea(at.row, at.col); };
    if (!playCellKey(*this, cursor_, *event, config_.rows, config_.cols, ring, [this](games::GridCell at) { pop(at.row, at.col); }))
        FamilyView::keyPressEvent(event);
}

// A tap that pops nothing changes nothing, so neither flips nor a move report follow it.
void ClusterPopView::pop(int row, int col)
{
    if (engine_->tap(row, col)) {
        // The flips repaint the tiles they turn; the move itself changes the chips.
        startFlips();
        // The chip area is passed so the move count and goal repaint along with the move.
        reportMove(engine_->score(), engine_->won(), engine_->lost(), chipRowArea());
    }
}

} // namespace tavlorin::families
