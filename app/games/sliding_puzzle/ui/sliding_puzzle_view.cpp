// The sliding puzzle playing view and its icon.
#include "games/sliding_puzzle/ui/sliding_puzzle_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/moving_area.h"
#include "games/common/ui/shown_parts.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Pixel spacing: around the view, between the moves pill and the board, and between cells.
    constexpr double margin = 16, pillGap = 10, cellGap = 8;
    // Used for the icon's digits and for the tint of the blank cell.
    const QColor teal = QColor::fromRgba(0xFF0F766E);

    // Every pixel a tile or an empty cell drawn into `cell` may touch: both lie inside the cell.
    QRect tileReach(const QRectF& cell) { return paintedBox(cell); }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

SlidingPuzzleIcon::SlidingPuzzleIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF0D9488), QColor::fromRgba(0xFF0284C7), size, parent)
{
}

void SlidingPuzzleIcon::paintTile(QPainter& painter, const QRectF& cell, int number)
{
    painter.fillPath(roundedRectPath(cell, 4), Qt::white);
    // The digit's size scales with the cell's width, so the glyph keeps its proportions at any
    // icon size.
    paintTileText(painter, cell, QString::number(number), 9.68 * cell.width() / 14.34, QFont::Black, teal);
}

void SlidingPuzzleIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double inset = tile.width() * 0.14;
    const SquareGrid grid { tile.adjusted(inset, inset, -inset, -inset), 2, 3 };
    // The tiles 1, 2 and 3 go to cells (0,0), (0,1) and (1,0), leaving (1,1) empty in place of the
    // blank.
    for (int i = 0; i < 3; ++i)
        paintTile(painter, grid.cell(i / 2, i % 2), i + 1);
}

// ---- board ---------------------------------------------------------------------------------------------

SquareGrid paintSlidingPuzzleBoard(QPainter& painter, const QRectF& board, const SlidingPuzzleEngine& engine, bool dark)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintCartoonBoard(painter, board.adjusted(0, 0, 0, -boardShadow), BoardStyle {}, dark);
    const int n = engine.size();
    const SquareGrid grid = boardGrid(board, n, cellGap);
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const QRectF cell = grid.cell(row, col);
            const int tile = engine.tileAt(row, col);
            // The blank is drawn as a faint teal outline rather than a block.
            if (tile == 0) {
                paintCartoonShape(painter, { cell, 14, withOpacity(teal, 0.14), 1, withOpacity(teal, 0.25) });
                continue;
            }
            // A tile is home in its solved cell: on 3×3, tile 5 at (1,1) since 1·3+1+1 = 5. Home
            // tiles are green with white digits, others blue with dark digits.
            const bool home = tile == row * n + col + 1;
            const BlockStyle style { QColor::fromRgba(home ? 0xFF22C55E : 0xFF38BDF8), 14, 4, 2 };
            // The face is raised off the cell's bottom by the block's depth plus 3, leaving room
            // for its side.
            const QRectF face = cell.adjusted(0, 0, 0, -3 - style.depth);
            paintCartoonBlock(painter, face, style);
            paintFittedText(painter, face, QString::number(tile), 28, QFont::Black,
                home ? QColor(Qt::white) : QColor::fromRgba(ink::dark), 6);
        }
    }
    // The returned grid matches the cells painted, for hit tests by the caller.
    return grid;
}

// ---- view ----------------------------------------------------------------------------------------------

SlidingPuzzleView::SlidingPuzzleView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , movesLabel_(l10n::toQString(viewTexts(context).gameMoves()))
{
    // Strong focus lets the arrow keys reach this view.
    setFocusPolicy(Qt::StrongFocus);
    start(true);
}

SlidingPuzzleView::~SlidingPuzzleView() = default;

void SlidingPuzzleView::initFresh()
{
    engine_ = std::make_unique<SlidingPuzzleEngine>(
        engineDifficulty(session().difficulty()), SlidingPuzzleEngine::Options { .seed = engineSeed(session()) });
    // A fresh engine is shown by a whole repaint.
    rememberShown();
}

std::vector<int> SlidingPuzzleView::tiles() const
{
    // Row by row, in the engine's own order, so index i maps to cell (i / n, i % n).
    std::vector<int> all;
    for (int row = 0; row < engine_->size(); ++row)
        for (int col = 0; col < engine_->size(); ++col)
            all.push_back(engine_->tileAt(row, col));
    return all;
}

void SlidingPuzzleView::rememberShown()
{
    shownTiles_ = tiles();
    shownPill_ = movesPill();
}

void SlidingPuzzleView::repaintAfterMove()
{
    const std::vector<int> now = tiles();
    // A different tile count means a different board, so everything is repainted.
    if (now.size() != shownTiles_.size()) {
        update();
    } else {
        const SquareGrid cells = grid();
        const int n = engine_->size();
        QRegion changed = changedParts(
            shownTiles_, now, [&](std::size_t i) { return tileReach(cells.cell(int(i) / n, int(i) % n)); });
        for (const QRectF& pill : { shownPill_, movesPill() })
            changed += countPillBounds(pill).toAlignedRect();
        update(changed);
    }
    rememberShown();
}

std::optional<nlohmann::ordered_json> SlidingPuzzleView::restoreSave(const nlohmann::json& save)
{
    // A save of another difficulty or with wrong types is rejected and the current engine is kept.
    auto restored = SlidingPuzzleEngine::fromJson(save, engineDifficulty(session().difficulty()));
    if (!restored)
        return std::nullopt;
    engine_ = std::make_unique<SlidingPuzzleEngine>(std::move(*restored));
    rememberShown();
    // The restored engine's own JSON is answered, so the kept state matches what the engine holds.
    return engine_->toJson();
}

QString SlidingPuzzleView::movesText() const
{
    // The localized label, then the engine's move count.
    return QStringLiteral("🧩 %1: %2").arg(movesLabel_).arg(engine_->moves());
}

QRectF SlidingPuzzleView::movesPill() const { return countPillRect(width() / 2.0, margin, movesText()); }

QRectF SlidingPuzzleView::boardRect() const
{
    const QRectF pill = movesPill();
    // Everything below the pill, inside the margins.
    const QRectF available(margin, pill.bottom() + pillGap, width() - 2 * margin, height() - margin - pill.bottom() - pillGap);
    // The board is the largest square fitting there, top-centred and no wider than maxBoardSide.
    return topCentredSquare(available, maxBoardSide, available.height());
}

// Recomputed from the current size on each call, so it follows resizes.
SquareGrid SlidingPuzzleView::grid() const { return boardGrid(boardRect(), engine_->size(), cellGap); }

void SlidingPuzzleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCountPill(painter, movesPill(), movesText(), QColor::fromRgba(0xFFFEF9C3));
    paintSlidingPuzzleBoard(painter, boardRect(), *engine_, isDark());
}

void SlidingPuzzleView::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        // A held key slides one tile, not one per repeat.
        event->accept();
        return;
    }
    const auto direction = GameInputAdapter::directionFromKey(event->key());
    if (!direction) {
        // Keys that are not directions go to the base handler.
        QWidget::keyPressEvent(event);
        return;
    }
    if (isPlaying())
        afterMove(engine_->slideDirection(engineDirection(*direction)));
}

void SlidingPuzzleView::mousePressEvent(QMouseEvent* event)
{
    const auto cell = grid().cellAt(event->position());
    // Clicks outside every cell, or when not playing, are ignored.
    if (cell && isPlaying())
        afterMove(engine_->tapTile(cell->first, cell->second));
}

void SlidingPuzzleView::afterMove(bool moved)
{
    // A refused move makes no sound and reports nothing.
    if (!moved)
        return;
    session().audio().playTap();
    // Each move reports the score, whether the board is solved, and the engine's JSON as the state
    // to keep.
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues, engine_->toJson());
}

} // namespace tavlorin
