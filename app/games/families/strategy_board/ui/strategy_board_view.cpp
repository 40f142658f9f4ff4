// The strategy board view.
#include "games/families/strategy_board/ui/strategy_board_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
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
    // Each raised block sits this far inside its cell box on every side, leaving a gap of 5
    // between neighbouring blocks.
    constexpr double cellInset = 2.5;
    // How far a cell's block reaches out of its face: its outline's antialiased edge.
    constexpr double cellBleed = 1.5;

    // The style depends only on boardColor, which is why the framed board's picture below is keyed
    // by boardColor and the dark flag alone.
    BoardStyle boardStyle(const StrategyBoardConfig& config)
    {
        const QColor frame = argb(config.boardColor);
        return { frame, shiftLightness(frame, 0.14, 0.25, 0.88), { 6, 6, 6, 6 }, 20 };
    }

    // Adds 0.05 to the relative luminance, squares it, and counts 0.15 or less as dark: black
    // gives 0.0025 and so is dark, while white gives 1.1025.
    bool isDarkColor(const QColor& color)
    {
        const double l = relativeLuminance(color) + 0.05;
        return l * l <= 0.15;
    }

    // White ink on dark colours and a near-black on light ones, for the turn pill's text and the
    // stones' icons.
    QColor inkOn(const QColor& color) { return isDarkColor(color) ? QColor(Qt::white) : argb(0xFF0F172A); }
}

// Builds the engine from the view's own copy of the configuration and its seed; strong focus lets
// both tab and click give the keyboard focus that the cursor keys need.
StrategyBoardView::StrategyBoardView(const GameBuildContext& context, GameSessionController& session, StrategyBoardConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<StrategyBoardEngine>(config_, seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
}

// Also drops the keyboard cursor, so a new game starts without one.
void StrategyBoardView::resetEngine()
{
    engine_->reset();
    cursor_.reset();
}

// Only connect-N gets a goal pill with the target; the turn pill follows currentPlayer, so its
// colour, icon and text change after every move. That change is why place repaints the old and the
// new pill boxes.
PillsOverBoard StrategyBoardView::layout() const
{
    std::vector<FamilyPill> pills;
    if (config_.mode == StrategyBoardMode::connectN)
        pills.push_back({ QStringLiteral("🎯 ") + l10n::toQString(texts().hudGoal()) + QStringLiteral(": ")
                + QString::number(config_.connectTarget),
            argb(0xFFFACC15), argb(0xFF0F172A), {} });
    const bool playerTurn = engine_->currentPlayer() == StrategyBoardEngine::player;
    const QColor turn = argb(playerTurn ? config_.p1Color : config_.p2Color);
    pills.push_back({ l10n::toQString(playerTurn ? texts().hudPlayer1() : texts().hudAi()), turn, inkOn(turn),
        playerTurn ? config_.p1Icon : config_.p2Icon });
    return layoutPillsOverBoard(std::move(pills), boundedContent(rect(), 10, 6, 10, 6, 440, 520));
}

QRectF StrategyBoardView::boardInner(const PillsOverBoard& layout) const
{
    return cartoonBoardContent(layout.board, boardStyle(config_));
}

QRectF StrategyBoardView::cellRect(int row, int col) const { return cellRect(boardInner(layout()), row, col); }

QRectF StrategyBoardView::cellFace(const QRectF& inner, int row, int col) const
{
    return cellRect(inner, row, col).adjusted(cellInset, cellInset, -cellInset, -cellInset);
}

// Laying out the pills measures their texts, so a paint or a press lays them out once, not once per cell.
QRectF StrategyBoardView::cellRect(const QRectF& inner, int row, int col) const
{
    // Splits the inner board evenly: an inner width of 300 with size 6 gives cells 50 wide, and
    // column 2 starts at left + 100.
    const double w = inner.width() / config_.size, h = inner.height() / config_.size;
    return { inner.left() + col * w, inner.top() + row * h, w, h };
}

// Lays out once and tests each cell in row-major order; a point on the frame or the pills gives
// nullopt.
std::optional<std::pair<int, int>> StrategyBoardView::cellAt(QPointF point) const
{
    const QRectF inner = boardInner(layout());
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col)
            if (cellRect(inner, row, col).contains(point))
                return std::pair { row, col };
    return std::nullopt;
}

void StrategyBoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pills and cells outside the update region are skipped, matching the partial updates sent by
    // place and the key handler.
    const PillsOverBoard l = layout();
    for (std::size_t i = 0; i < l.pills.size() && i < l.boxes.size(); ++i)
        if (event->rect().intersects(familyPillReach(l.boxes[i])))
            drawFamilyPill(painter, l.boxes[i], l.pills[i], 0);
    // The framed board is handed to still_ with a hash of the dark flag and boardColor, together
    // with the function that paints it.
    still_.paint(painter, cartoonBoardBounds(l.board), qHashMulti(0, isDark(), config_.boardColor),
        [&](QPainter& p) { paintCartoonBoard(p, l.board, boardStyle(config_), isDark()); });
    const QRectF inner = boardInner(l);
    // Each cell is a picture per look: a move paints its cells again and a whole paint copies them all.
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col) {
            const QRectF cell = cellFace(inner, row, col);
            // Uses the same reach that cellArea invalidates, so a cell named in a partial update
            // always falls inside the paint region.
            if (!event->rect().intersects(cellSpriteReach(cell, cellBleed)))
                continue;
            const int stone = engine_->board()[std::size_t(row)][std::size_t(col)];
            if (stone == StrategyBoardEngine::empty) {
                drawCellSprite(painter, QStringLiteral("strategy_board_empty"), cell, cellBleed,
                    [&](QPainter& p, const QRectF& box) { paintCartoonBlock(p, box.adjusted(0, 1.5, 0, -2), { Qt::white, 8, 2, 1.4 }); }, ratio);
                continue;
            }
            const QColor colour = argb(stone == StrategyBoardEngine::player ? config_.p1Color : config_.p2Color);
            const std::string& icon = stone == StrategyBoardEngine::player ? config_.p1Icon : config_.p2Icon;
            // The picture's name carries the colour and icon, so stones that look alike share one
            // picture, and a different colour or icon gets its own.
            drawCellSprite(painter, QStringLiteral("strategy_board_stone:%1:%2").arg(colour.rgba()).arg(QString::fromStdString(icon)), cell, cellBleed,
                [&](QPainter& p, const QRectF& box) {
                    const QRectF face = box.adjusted(0, 0, 0, -3.5);
                    paintCartoonBlock(p, face, { colour, 9, 3.5, 1.8 });
                    // The icon is at most 22 across and keeps 3 clear on each side of the face; on
                    // faces too small for an icon wider than 2 it is left out.
                    const double side = std::min({ 22.0, face.width() - 6, face.height() - 6 });
                    if (side > 2)
                        paintFamilySymbol(p, QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), icon, inkOn(colour));
                },
                ratio);
        }
    // The cursor is drawn only while the view has focus, which is why the focus handlers repaint
    // its cell.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellFace(inner, cursor_->row, cursor_->col), 8);
}

QRect StrategyBoardView::cellArea(int row, int col) const
{
    const QRectF face = cellFace(boardInner(layout()), row, col);
    return cellSpriteReach(face, cellBleed) | cellCursorReach(face);
}

void StrategyBoardView::mousePressEvent(QMouseEvent* event)
{
    if (const auto cell = cellAt(event->position()))
        place(cell->first, cell->second);
}

// A move repaints the old and the new cursor cells, with cell (0,0) repainted when there was no
// cursor before. Opening places a stone at the cursor, and any other key goes to the base view.
void StrategyBoardView::keyPressEvent(QKeyEvent* event)
{
    const auto before = cursor_;
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), config_.size, config_.size)) {
    case CellKeyAction::moved:
        update(QRegion(cellArea(before ? before->row : 0, before ? before->col : 0)) + cellArea(cursor_->row, cursor_->col));
        return;
    case CellKeyAction::open:
        place(cursor_->row, cursor_->col);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    FamilyView::keyPressEvent(event);
}

// Copies the board and the pill layout before playing, because the computer's answer and captures
// can change cells far from the tapped one. Only cells that differ afterwards, plus the old and
// new pill boxes, are repainted; a refused move repaints nothing.
void StrategyBoardView::place(int row, int col)
{
    const auto board = engine_->board();
    const PillsOverBoard before = layout();
    if (!engine_->play(row, col))
        return;
    // The stones the move, the computer's answer and their captures changed, and the pills.
    QRegion changed;
    for (int r = 0; r < config_.size; ++r)
        for (int c = 0; c < config_.size; ++c)
            if (engine_->board()[std::size_t(r)][std::size_t(c)] != board[std::size_t(r)][std::size_t(c)])
                changed += cellArea(r, c);
    for (const PillsOverBoard& l : { before, layout() })
        for (const QRectF& box : l.boxes)
            changed += familyPillReach(box);
    // The engine's winner code becomes the session result, with none while the game runs.
    const int winner = engine_->winner();
    report(engine_->score(),
        winner == StrategyBoardEngine::player         ? Result::won
            : winner == StrategyBoardEngine::computer ? Result::lost
            : winner == StrategyBoardEngine::draw     ? Result::draw
                                                      : Result::none,
        changed);
}

} // namespace tavlorin::families
