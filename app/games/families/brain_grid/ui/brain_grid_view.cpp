// The brain grid view.
#include "games/families/brain_grid/ui/brain_grid_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    // Pixels between neighbouring cells, across and down.
    constexpr double cellGap = 6;
    // How far a cell's block reaches out of its box: its outline's antialiased edge.
    constexpr double cellBleed = 1;
    // Drawn on the odd cell in place of the config's icon.
    const std::string oddIcon = "auto_awesome_rounded";

    // Made on each call from the config, so the frame boardInner measures is the one the board is
    // painted with.
    BoardStyle boardStyle(const BrainGridConfig& config) { return { argb(config.accentColor), argb(0xFFFEF9C3), { 8, 8, 8, 8 }, 20 }; }
}

BrainGridView::BrainGridView(const GameBuildContext& context, GameSessionController& session, BrainGridConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // Built from config_, as the initializer has already moved config away.
    engine_ = std::make_unique<BrainGridEngine>(config_, seed());
    // Lets the view take keys, so the keyboard cursor can be moved and used.
    setFocusPolicy(Qt::StrongFocus);
    start();
}

void BrainGridView::resetEngine()
{
    engine_->reset();
    // The cursor goes with the old game.
    cursor_.reset();
}

PillsOverBoard BrainGridView::layout() const
{
    const BrainGridEngine& engine = *engine_;
    // Schulte order shows the next number over n², 3/16 after two taps; odd one out shows round +
    // 1, so the first round reads 1/8.
    const QString progress = config_.mode == BrainGridMode::schulteOrder
        ? QStringLiteral("🎯 %1: %2/%3").arg(l10n::toQString(texts().hudGoal())).arg(engine.nextNumber()).arg(config_.size * config_.size)
        : QStringLiteral("⚡ %1 %2/%3").arg(l10n::toQString(texts().hudRound())).arg(engine.round() + 1).arg(config_.rounds);
    return layoutPillsOverBoard({ { progress, argb(0xFFFACC15), argb(0xFF0F172A), {} },
                                    { QStringLiteral("❤️ %1: %2").arg(l10n::toQString(texts().gameLives())).arg(engine.lives()),
                                        argb(0xFFEF4444), Qt::white, {} } },
        boundedContent(rect(), 10, 6, 10, 6, 420, 500));
}

QRectF BrainGridView::boardInner(const PillsOverBoard& layout) const
{
    return cartoonBoardContent(layout.board, boardStyle(config_));
}

QRectF BrainGridView::cellRect(int index) const { return cellRect(boardInner(layout()), index); }

// Laying out the pills measures their texts, so a paint or a press lays them out once, not once per cell.
QRectF BrainGridView::cellRect(const QRectF& inner, int index) const
{
    const int n = config_.size;
    // The grid is square and set at the inner rect's top-left; each cell is the shorter side less
    // the gaps, split n ways. Size 4 in 400 × 500: (400 − 18) / 4 = 95.5. It is held at zero when
    // the widget is tiny.
    const double cell = std::max(0.0, (std::min(inner.width(), inner.height()) - cellGap * (n - 1)) / n);
    // Row-major: with size 4, index 6 is column 2 of row 1.
    return { inner.left() + (index % n) * (cell + cellGap), inner.top() + (index / n) * (cell + cellGap), cell, cell };
}

std::optional<int> BrainGridView::cellAt(QPointF point) const
{
    const QRectF inner = boardInner(layout());
    // A point in a gap or off the grid hits no cell.
    for (int index = 0; index < config_.size * config_.size; ++index)
        if (cellRect(inner, index).contains(point))
            return index;
    return std::nullopt;
}

void BrainGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    const PillsOverBoard l = layout();
    for (std::size_t i = 0; i < l.pills.size() && i < l.boxes.size(); ++i)
        drawFamilyPill(painter, l.boxes[i], l.pills[i], ratio);
    // The framed board is cached and repainted from its picture until dark mode or the accent
    // changes, which are its key.
    still_.paint(painter, cartoonBoardBounds(l.board), qHashMulti(0, isDark(), config_.accentColor),
        [&](QPainter& p) { paintCartoonBoard(p, l.board, boardStyle(config_), isDark()); });
    const BrainGridEngine& engine = *engine_;
    const QColor accent = argb(config_.accentColor);
    const QRectF inner = boardInner(l);
    // Each cell's look is one picture per size.
    for (int index = 0; index < config_.size * config_.size; ++index) {
        const QRectF cell = cellRect(inner, index);
        const QRectF box(QPointF(0, 0), cell.size());
        if (config_.mode == BrainGridMode::schulteOrder) {
            const int number = engine.cells()[std::size_t(index)];
            // Numbers below nextNumber have been tapped.
            const bool tapped = number < engine.nextNumber();
            // The key holds everything the picture depends on, so each look at each size is drawn
            // once.
            drawSprite(painter,
                QStringLiteral("brain_grid_number:%1:%2:%3:%4x%5").arg(number).arg(tapped).arg(accent.rgba()).arg(box.width()).arg(box.height()),
                cell.topLeft(), box.adjusted(-cellBleed, -cellBleed, cellBleed, cellBleed),
                [&](QPainter& p) {
                    // A tapped block sinks: with depth 1.5 its face drops 2 from the top and ends
                    // 1.5 above the box's bottom, so face plus depth still reaches that bottom, as
                    // at depth 3.5.
                    const double depth = tapped ? 1.5 : 3.5;
                    const QRectF face = box.adjusted(0, 3.5 - depth, 0, -depth);
                    paintCartoonBlock(p, face, { tapped ? argb(0xFFE2E8F0) : accent, 10, depth, tapped ? 1.4 : 2.0 });
                    p.setFont(cartoonFont(18, QFont::Black));
                    p.setPen(tapped ? argb(0xFF475569) : QColor(Qt::white));
                    p.drawText(face, Qt::AlignCenter, QString::number(number));
                },
                ratio);
            // Schulte cells are done; the rest is odd one out.
            continue;
        }
        const bool odd = index == engine.oddIndex();
        const std::string& icon = odd ? oddIcon : config_.icon;
        const auto paint = [&](QPainter& p) {
            const QRectF face = box.adjusted(0, 0, 0, -3.5);
            paintCartoonBlock(p, face, { accent, 10, 3.5, 2.0 });
            // The icon is at most 20 across and keeps 3 px clear inside the face; at 2 or less it
            // is skipped.
            const double side = std::min({ 20.0, face.width() - 6, face.height() - 6 });
            if (side > 2)
                paintFamilySymbol(p, QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), icon, Qt::white);
        };
        // The odd cell's shapes are faded one by one into its picture, which then lands over the board as they
        // would: a fade painted in place rounds differently where a repaint clips it.
        const double opacity = odd ? engine.oddOpacity() : 1;
        drawSprite(painter,
            QStringLiteral("brain_grid_cell:%1:%2:%3:%4x%5").arg(QString::fromStdString(icon)).arg(accent.rgba()).arg(opacity).arg(box.width()).arg(box.height()),
            cell.topLeft(), box.adjusted(-cellBleed, -cellBleed, cellBleed, cellBleed),
            [&](QPainter& p) {
                p.setOpacity(opacity);
                paint(p);
            },
            ratio);
    }
    // The ring shows only while the view has focus and a key has placed the cursor.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellRect(inner, cursor_->row * config_.size + cursor_->col), 10);
}

void BrainGridView::mousePressEvent(QMouseEvent* event)
{
    // A press in a gap or off the grid does nothing.
    if (const auto index = cellAt(event->position()))
        tap(*index);
}

void BrainGridView::keyPressEvent(QKeyEvent* event)
{
    const int n = config_.size;
    const auto ring = [this](games::GridCell at) { return ringArea(at); };
    // Keys playCellKey returns false for go on to FamilyView.
    if (!playCellKey(*this, cursor_, *event, n, n, ring, [this, n](games::GridCell at) { tap(at.row * n + at.col); }))
        FamilyView::keyPressEvent(event);
}

QRect BrainGridView::ringArea(games::GridCell cell) const { return cellCursorReach(cellRect(cell.row * config_.size + cell.col)); }

void BrainGridView::updateCursorRing()
{
    // Only the ring's area is repainted.
    if (cursor_)
        update(ringArea(*cursor_));
}

QString BrainGridView::cellLook(int index) const
{
    const BrainGridEngine& engine = *engine_;
    // Number and tapped state in Schulte order; odd one out marks the odd cell with its opacity
    // and leaves every other cell empty, so a new odd cell or a deeper fade both count as changes.
    if (config_.mode == BrainGridMode::schulteOrder)
        return QStringLiteral("%1:%2").arg(engine.cells()[std::size_t(index)]).arg(engine.cells()[std::size_t(index)] < engine.nextNumber());
    return index == engine.oddIndex() ? QStringLiteral("odd:%1").arg(engine.oddOpacity()) : QString();
}

std::vector<QString> BrainGridView::cellLooks() const
{
    std::vector<QString> looks;
    for (int cell = 0; cell < config_.size * config_.size; ++cell)
        looks.push_back(cellLook(cell));
    return looks;
}

void BrainGridView::tap(int index)
{
    // Taken before the tap so the pills and looks can be compared with those after.
    const PillsOverBoard before = layout();
    const std::vector<QString> looks = cellLooks();
    // Every tap is reported, right or wrong; after the end the session ignores the repeated finish.
    engine_->tap(index);
    // A tap changes the pills' texts and a cell or two (the number tapped, the odd cell found and the next);
    // the board stays unless the pills took another line.
    const PillsOverBoard after = layout();
    // When the board moves, reportMove is called with no region.
    if (after.board != before.board) {
        reportMove(engine_->score(), engine_->won(), engine_->lost());
        return;
    }
    QRegion changed;
    // Both old and new boxes, so a pill that shrank is cleared as well as one that grew.
    for (const auto* l : { &before, &after })
        for (const QRectF& box : l->boxes)
            changed += familyPillReach(box);
    const QRectF inner = boardInner(after);
    // Only cells whose look string differs are added, each with its sprite's bleed.
    changed += changedParts(looks, cellLooks(), [&](std::size_t cell) { return cellSpriteReach(cellRect(inner, int(cell)), cellBleed); });
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

} // namespace tavlorin::families
