// The lights toggle board.
#include "games/families/lights_toggle/ui/lights_toggle_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    // The frame's padding on each side. boardRect removes it before fitting the square and then
    // adds it back.
    constexpr double togglePad = 8;
    constexpr double toggleInset = 2.5;
    // Depths of a lit and an unlit block. Both are drawn in one box that keeps raisedHigh free at
    // the bottom.
    constexpr double raisedHigh = 4;
    // How far a cell's block reaches out of its face: its outline's antialiased edge.
    constexpr double cellBleed = 2;
    constexpr double raisedLow = 1.5;

    BoardStyle toggleBoardStyle(const LightsToggleConfig& config, bool dark)
    {
        return { argb(config.accentColor), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF),
            { togglePad, togglePad, togglePad, togglePad }, 20 };
    }
}

LightsToggleView::LightsToggleView(const GameBuildContext& context, GameSessionController& session, LightsToggleConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // engine_ must exist before start(), because the overrides such as resetEngine and
    // engineShowsProgress dereference it.
    engine_ = std::make_unique<LightsToggleEngine>(config_, seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
}

// Clearing the cursor makes a new deal show no ring until a key moves it again.
void LightsToggleView::resetEngine()
{
    engine_->reset();
    cursor_.reset();
}

QRectF LightsToggleView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 440, 540); }

QRectF LightsToggleView::boardRect() const
{
    // The board sits below the chip row and a 12 px gap, and leaves room for its shadow at the
    // bottom.
    const QRectF area = contentRect().adjusted(0, chipRowHeight() + 12, 0, -boardShadow);
    // The square is fitted to the area without its padding, and the padding is then added back.
    // For an area of 300 by 400, the inner area is 284 by 384, the square is 284 by 284, and the
    // board is 300 by 300.
    return fitAspect(area.adjusted(togglePad, togglePad, -togglePad, -togglePad), 1, 1)
        .adjusted(-togglePad, -togglePad, togglePad, togglePad);
}

QRectF LightsToggleView::cellRect(int row, int col) const
{
    // Cells divide the frame's content area evenly; side and height are equal only when that area
    // is square.
    const QRectF inner = cartoonBoardContent(boardRect(), toggleBoardStyle(config_, isDark()));
    const double side = inner.width() / config_.size;
    const double height = inner.height() / config_.size;
    return QRectF(inner.left() + col * side, inner.top() + row * height, side, height);
}

QRectF LightsToggleView::chipRect() const
{
    const QRectF content = contentRect();
    // The rectangle reaches 2 px above and below the chip row, so repainting it covers the chip's
    // edges.
    return QRectF(content.left(), content.top() - 2, content.width(), chipRowHeight() + 4);
}

QRectF LightsToggleView::cellFace(int row, int col) const
{
    return cellRect(row, col).adjusted(toggleInset, toggleInset, -toggleInset, -toggleInset);
}

QRect LightsToggleView::cellArea(int row, int col) const
{
    const QRectF face = cellFace(row, col);
    // Repainting a cell's area also redraws the keyboard ring drawn around it.
    return cellSpriteReach(face, cellBleed) | cellCursorReach(face);
}

void LightsToggleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();
    const LightsToggleEngine& engine = *engine_;
    const QRectF content = contentRect();
    QStringList chips;
    // Only the knight's tour has a goal chip, which counts visited squares over all squares, for
    // example "3/25".
    if (config_.mode == ToggleBoardMode::knightsTour)
        chips << l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.visited())
                + QStringLiteral("/") + QString::number(config_.size * config_.size);
    chips << l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves());
    // The chip picture is kept under a key made of the joined chip texts and the dark flag, so an
    // unchanged chip row is copied rather than drawn again.
    if (chipRect().intersects(dirty))
        drawKeptPicture(painter, QStringLiteral("lights_toggle_chips:%1:%2").arg(chips.join(QChar(1))).arg(isDark()), chipRect(),
            [&](QPainter& p) { paintChipRow(p, content.center().x(), content.top(), chips, 8, isDark()); });
    const QRectF board = boardRect();
    // The frame is drawn again only when the dark flag or the accent colour changes its key.
    still_.paint(painter, cartoonBoardBounds(board), qHashMulti(0, isDark(), config_.accentColor),
        [&](QPainter& p) { paintCartoonBoard(p, board, toggleBoardStyle(config_, isDark()), isDark()); });
    // A cell is a picture per look: a tap paints the cells it changed again and a whole paint copies them all.
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    const auto knight = engine.knight();
    for (int row = 0; row < config_.size; ++row) {
        for (int col = 0; col < config_.size; ++col) {
            const QRectF cell = cellFace(row, col);
            // Cells whose sprite reach misses the dirty rectangle are skipped.
            if (!event->rect().intersects(cellSpriteReach(cell, cellBleed)))
                continue;
            const bool isKnight = knight && knight->first == row && knight->second == col;
            const bool on = engine.grid()[row][col];
            // The knight's orange wins over everything. Its square is also lit, so it shows the
            // icon too.
            const QColor color = isKnight ? argb(0xFFF97316) : on ? argb(config_.accentColor) : argb(0xFFE2E8F0);
            // Cells with the same lit state, colour and icon share one picture.
            drawCellSprite(painter, QStringLiteral("lights_toggle_cell:%1:%2:%3").arg(on).arg(color.rgba()).arg(QString::fromStdString(config_.icon)),
                cell, cellBleed, [&](QPainter& p, const QRectF& box) {
                    const double depth = on ? raisedHigh : raisedLow;
                    // A lit face keeps its top at the box's top; an unlit face drops by 2.5. In a
                    // box 50 tall, the lit face spans 0 to 46 and the unlit face spans 2.5 to
                    // 48.5.
                    const QRectF face = box.adjusted(0, raisedHigh - depth, 0, -depth);
                    paintCartoonBlock(p, face, { color, 10, depth, 1.8 });
                    if (on) {
                        // The icon is at most 22 px, and it shrinks to keep a 4 px margin on small
                        // faces.
                        const double icon = std::min({ 22.0, face.width() - 8, face.height() - 8 });
                        paintFamilySymbol(p, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), config_.icon, Qt::white);
                    }
                },
                ratio);
        }
    }
    // The ring is shown only while the view has focus.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellFace(cursor_->row, cursor_->col), 10);
}

std::optional<LightsToggleEngine::Cell> LightsToggleView::cellAt(QPointF point) const
{
    // The hit test uses the whole cell rectangle, inset included, so a tap in the gap between
    // faces still hits a cell.
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col)
            if (cellRect(row, col).contains(point))
                return LightsToggleEngine::Cell { row, col };
    return std::nullopt;
}

void LightsToggleView::mousePressEvent(QMouseEvent* event)
{
    // A press outside every cell does nothing.
    if (const auto cell = cellAt(event->position()))
        tap(cell->first, cell->second);
}

void LightsToggleView::keyPressEvent(QKeyEvent* event)
{
    // Keys that playCellKey does not take go on to FamilyView.
    if (!playCellKey(*this, cursor_, *event, config_.size, config_.size,
            [this](games::GridCell at) { return cellArea(at.row, at.col); },
            [this](games::GridCell at) { tap(at.row, at.col); }))
        FamilyView::keyPressEvent(event);
}

void LightsToggleView::updateCursorRing()
{
    // With no cursor shown there is no ring to repaint.
    if (cursor_)
        update(cellArea(cursor_->row, cursor_->col));
}

void LightsToggleView::tap(int row, int col)
{
    // auto drops the reference, so grid and knight are copies taken before the tap, ready to
    // compare with the state after it.
    const auto grid = engine_->grid();
    const auto knight = engine_->knight();
    if (!engine_->tap(row, col))
        return;
    // The cells the tap switched, where the knight left and reached, and the chips.
    QRegion changed = chipRect().toAlignedRect();
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col)
            if (engine_->grid()[row][col] != grid[row][col])
                changed += cellArea(row, col);
    // The old knight square stays lit but turns from orange to the accent colour, a change the
    // grid comparison cannot see; so both knight squares are added.
    for (const auto& at : { knight, engine_->knight() })
        if (at)
            changed += cellArea(at->first, at->second);
    reportMove(engine_->score(), engine_->won(), false, changed);
}

} // namespace tavlorin::families
