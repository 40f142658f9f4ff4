// The battleship playing view and its catalogue entry.
#include "games/battleship/ui/battleship_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Layout sizes in widget units: the outer margin, the height and width of each chip, and the
    // gap between the two chips.
    constexpr double margin = 12, chipHeight = 38, chipWidth = 130, gap = 10;

    BoardStyle seaStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF1E3A8A);
        style.surfaceColor = QColor::fromRgba(0xFF172554);
        return style;
    }

} // namespace

BattleshipView::BattleshipView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , goalLabel_(l10n::toQString(viewTexts(context).hudGoal()))
    , shotsLabel_(l10n::toQString(viewTexts(context).hudRound()))
    , engine_(std::make_unique<BattleshipEngine>(session.currentLevel(), engineLevelSeed(session)))
{
    start();
}

BattleshipView::~BattleshipView() = default;

// The game counts as touched once a shot was spent; refused shots leave shotsLeft() unchanged.
bool BattleshipView::isTouched() const { return engine_->shotsLeft() < engine_->maxShots(); }

void BattleshipView::resetGame()
{
    engine_->reset();
    update();
}

QRectF BattleshipView::chipRect(int index) const
{
    // The two chips are centred as a pair. Example: at width 400, left = 200 − 130 − 5 = 65, so
    // chip 0 spans 65 to 195 and chip 1 spans 205 to 335.
    const double left = width() / 2.0 - chipWidth - gap / 2;
    return { left + index * (chipWidth + gap), margin, chipWidth, chipHeight };
}

QRectF BattleshipView::boardRect() const
{
    const double top = margin + chipHeight + 16;
    // The square side is the smallest of the caps and the room left, and never negative. Example:
    // at 400 × 500, top = 66 and the candidates are 420, 376, 446 and 422, giving a side of 376.
    const double side = std::max(0.0, std::min({ maxWidth, width() - 2 * margin, maxHeight - chipHeight - 16, height() - top - margin }));
    const double available = std::max(0.0, height() - top - margin);
    // The square is centred in the space below the chips. In the example, available = 422, so the
    // board's top is 66 + (422 − 376) / 2 = 89.
    return { width() / 2.0 - side / 2, top + (available - side) / 2, side, side };
}

QRectF BattleshipView::cellRect(int row, int col) const { return boardGrid(boardRect(), BattleshipEngine::size, cellGap).cell(row, col); }

void BattleshipView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The chips, the sea and each cell's look are kept pictures: the hits hold an emoji, which Qt decodes at
    // every draw, and a hundred blocks cost far more than their copies.
    const QString chips[2] = { QStringLiteral("%1: %2/%3").arg(goalLabel_).arg(engine_->hits()).arg(engine_->shipCells()),
        QStringLiteral("%1: %2").arg(shotsLabel_).arg(engine_->shotsLeft()) };
    for (int i = 0; i < 2; ++i) {
        const QRectF box = chipRect(i);
        SurfaceStyle chip;
        chip.color = QColor::fromRgba(i == 0 ? 0xFFFEE2E2 : 0xFFE0F2FE);
        chip.depth = 2.5;
        // The key holds the chip index, the theme and the text, so a chip's picture is shared only
        // while its count and theme match.
        drawKeptPicture(painter, QStringLiteral("battleship-chip|%1|%2|%3").arg(i).arg(isDark()).arg(chips[i]),
            cartoonSurfaceBounds(box, chip), [&](QPainter& p) {
                paintCartoonSurface(p, box, chip, isDark());
                paintFittedText(p, box.adjusted(0, 0, 0, -2.5), chips[i], 15, QFont::Black, QColor::fromRgba(ink::dark), 6);
            });
    }
    const QRectF board = boardRect();
    drawKeptPicture(painter, QStringLiteral("battleship-sea|%1").arg(isDark()), paintedBounds(board),
        [&](QPainter& p) { paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), seaStyle(), isDark()); });
    for (int row = 0; row < BattleshipEngine::size; ++row)
        for (int col = 0; col < BattleshipEngine::size; ++col) {
            const int shot = engine_->shot(row, col);
            const QRectF cell = cellRect(row, col);
            // The key holds only the shot state, so the view uses three cell looks: dark when
            // unfired, light blue with a white cross for a miss, and red with a flame for a hit.
            drawKeptPicture(painter, QStringLiteral("battleship-cell|%1").arg(shot), paintedBounds(cell), [&](QPainter& p) {
                BlockStyle block { QColor::fromRgba(shot == BattleshipEngine::hit ? 0xFFEF4444 : shot == BattleshipEngine::miss ? 0xFF7DD3FC : 0xFF1E293B) };
                block.radius = 6;
                block.depth = 3;
                // The bottom strip of block.depth is left for the block's raised edge.
                const QRectF face = cell.adjusted(0, 0, 0, -block.depth);
                paintCartoonBlock(p, face, block);
                if (shot == BattleshipEngine::miss) {
                    // Each arm of the cross is 14% of the face width; on a face 40 wide it reaches
                    // 5.6 from the centre each way.
                    const double arm = face.width() * 0.14;
                    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(face.center() + QPointF(-arm, -arm), face.center() + QPointF(arm, arm));
                    p.drawLine(face.center() + QPointF(-arm, arm), face.center() + QPointF(arm, -arm));
                } else if (shot == BattleshipEngine::hit) {
                    paintFittedText(p, face, QStringLiteral("🔥"), 22, QFont::Normal, QColor::fromRgba(0xFFF59E0B), 3);
                }
            });
        }
    // The cursor shows only after a cursor key has placed it and while the view has keyboard
    // focus.
    if (cursor_ && hasFocus())
        // White over the dark sea, where the default indigo hardly shows.
        paintCellCursor(painter, cellRect(cursor_->row, cursor_->col), 6, Qt::white);
}

void BattleshipView::mousePressEvent(QMouseEvent* event)
{
    // A press that lands on no cell yields nothing and is ignored.
    const auto cell = boardGrid(boardRect(), BattleshipEngine::size, cellGap).cellAt(event->position());
    if (cell)
        fireAt(cell->first, cell->second);
}

void BattleshipView::keyPressEvent(QKeyEvent* event)
{
    const auto ring = [this](games::GridCell at) { return cellCursorReach(cellRect(at.row, at.col)); };
    const auto fire = [this](games::GridCell at) {
        // Keyboard firing is ignored unless isPlaying() holds.
        if (isPlaying())
            fireAt(at.row, at.col);
    };
    // Keys that playCellKey does not consume go on to the base view.
    if (!playCellKey(*this, cursor_, *event, BattleshipEngine::size, BattleshipEngine::size, ring, fire))
        GuardedResetGameView::keyPressEvent(event);
}

void BattleshipView::fireAt(int row, int col)
{
    // A refused shot reports no move, which covers a finished game, a cell off the sea or a cell
    // already fired at.
    if (!engine_->fire(row, col))
        return;
    // The engine's running score is reported with the outcome. Won is tested before lost, matching
    // fire(), which never sets both.
    reportMove(engine_->score(), engine_->won() ? MoveOutcome::won : engine_->lost() ? MoveOutcome::lost : MoveOutcome::continues);
}

GameModulePtr makeBattleshipModule(std::string_view gameId)
{
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new BattleshipView(context, session);
    });
}

} // namespace tavlorin
