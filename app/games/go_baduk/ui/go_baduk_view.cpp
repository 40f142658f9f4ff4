// The go playing view and its catalogue entry.
#include "games/go_baduk/ui/go_baduk_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/animation.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Pixel spacing for the layout: the margin keeps the chips and board off the view's edges, and
    // the gap separates the chip row from the board.
    constexpr double margin = 12, sectionGap = 14;
    constexpr int n = GoBadukEngine::size;

    // The board's frame and surface style, built anew on each call; it is used only inside the
    // board's kept picture.
    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF8B5A2B);
        style.surfaceColor = QColor::fromRgba(0xFFF1DDB5);
        style.padding = { 8, 8, 8, 8 };
        style.radius = 16;
        return style;
    }

    // Only the player's stone value gets the first colour and every other value the second, so
    // callers skip empty cells before asking.
    QColor stoneColor(int stone) { return QColor::fromRgba(stone == GoBadukEngine::human ? 0xFF334155 : 0xFFF8FAFC); }

} // namespace

// The animation's callback runs onTurnShown once a shown turn ends, so results are reported only
// after the player has seen the move.
GoBadukView::GoBadukView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , engine_(std::make_unique<GoBadukEngine>(engineLevelSeed(session)))
    , animation_(*this, session, [this] { onTurnShown(); })
{
    // Strong focus lets the arrow keys and the cell cursor work without a click first.
    setFocusPolicy(Qt::StrongFocus);
    start();
}

GoBadukView::~GoBadukView() = default;

// The game counts as touched once the player has placed at least one stone.
bool GoBadukView::isTouched() const { return engine_->humanMoves() > 0; }

// Cancelling the animation and dropping the cursor keeps a half-shown turn or an old keyboard
// position from carrying into the fresh game.
void GoBadukView::resetGame()
{
    engine_->reset();
    animation_.cancel();
    cursor_.reset();
    update();
}

std::vector<QRectF> GoBadukView::chipRects() const
{
    // Measured on the zero-count texts, so the chips keep one size whatever the counts become.
    return layoutGameChips({ { youLabel_ + " ●: 0/5" }, { aiLabel_ + " ○: 0/5" } }, width() / 2.0, margin);
}

QRectF GoBadukView::boardRect() const
{
    const double top = chipRects().front().bottom() + sectionGap;
    // The side is the smallest of the cap, the width inside both margins and the height left below
    // the chips, and never below zero. For example, a 400 × 600 view with chips ending at 50 gives
    // top 64 and side min(440, 376, 524) = 376, centred at x = 12.
    const double side = std::max(0.0, std::min({ maxBoardSide, width() - 2 * margin, height() - top - margin }));
    return { width() / 2.0 - side / 2, top, side, side };
}

// The same grid as painting and hit-testing, so play targets land on the painted cells.
QRectF GoBadukView::cellRect(int row, int col) const { return boardGrid(boardRect(), n, 0).cell(row, col); }

void GoBadukView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<QRectF> chips = chipRects();
    // The chips, the board with its lines and the stones at rest are kept pictures, so a whole repaint costs
    // copies; only a stone growing in is drawn afresh.
    const QString counts[2] = { QStringLiteral("%1 ●: %2/5").arg(youLabel_).arg(engine_->humanCaptures()),
        QStringLiteral("%1 ○: %2/5").arg(aiLabel_).arg(engine_->aiCaptures()) };
    // Each chip's picture is keyed by theme and text, so a changed capture count makes a new
    // picture.
    for (std::size_t i = 0; i < 2; ++i)
        drawKeptPicture(painter, QStringLiteral("go-chip|%1|%2").arg(isDark()).arg(counts[i]), paintedBounds(chips[i]),
            [&](QPainter& p) { paintGameChip(p, chips[i], { counts[i] }, isDark()); });

    const QRectF board = boardRect();
    const SquareGrid grid = boardGrid(board, n, 0);
    drawKeptPicture(painter, QStringLiteral("go-board|%1").arg(isDark()), paintedBounds(board), [&](QPainter& p) {
        paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
        p.setPen(QPen(QColor(0x8B, 0x5A, 0x2B, 110), 1));
        p.setBrush(Qt::NoBrush);
        // Stones sit in cell centres, so the cells' outlines form the board's lines.
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                p.drawRect(grid.cell(row, col));
    });

    // The player's stone grows in and what it takes fades out, then the same for the computer's answer.
    const GoBadukEngine::Turn& turn = engine_->lastTurn();
    const int elapsed = animation_.elapsedMs();
    // The two phases split the elapsed time. At 180 ms with stoneMs 120, first is 1 and second is
    // 0.5.
    const double first = std::clamp(double(elapsed) / stoneMs, 0.0, 1.0);
    const double second = std::clamp(double(elapsed - stoneMs) / stoneMs, 0.0, 1.0);
    const auto took = [](const std::vector<int>& points, int point) {
        return std::find(points.begin(), points.end(), point) != points.end();
    };
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // The flat index the turn's point lists use: row 2, col 3 on a 9-wide board is 21.
            const int point = row * n + col;
            int shown = engine_->cell(row, col);
            double scale = 1, opacity = 1;
            // The engine already holds the board after both moves, so each case rebuilds the
            // earlier look. The player's stone grows in phase one, and the stones it took fade in
            // phase one. The computer's point stays empty until phase two, when its stone grows
            // and its captures fade.
            if (isAnimating()) {
                if (point == turn.humanPoint) {
                    shown = GoBadukEngine::human;
                    scale = curves::easeOutBack(first);
                    opacity = took(turn.aiTook, point) ? 1 - second : 1;
                } else if (point == turn.aiPoint && second > 0) {
                    scale = curves::easeOutBack(second);
                } else if (took(turn.humanTook, point)) {
                    shown = GoBadukEngine::ai;
                    opacity = 1 - first;
                } else if (point == turn.aiPoint) {
                    shown = GoBadukEngine::empty;
                } else if (took(turn.aiTook, point)) {
                    shown = GoBadukEngine::human;
                    opacity = 1 - second;
                }
            }
            // Cells with nothing visible are skipped before any drawing.
            if (shown == GoBadukEngine::empty || scale <= 0.01 || opacity <= 0.01)
                continue;
            const QRectF cell = grid.cell(row, col);
            const double radius = 0.42 * std::min(cell.width(), cell.height());
            painter.setOpacity(opacity);
            // A growing stone changes size every frame, so it is drawn directly rather than
            // filling the sprite cache with one entry per size.
            if (scale != 1) {
                Cartoon3D::drawSphere(painter, cell.center(), stoneColor(shown), radius * scale);
                continue;
            }
            drawSprite(painter, QStringLiteral("go-stone|%1|%2").arg(shown).arg(radius), cell.center(),
                QRectF(-1.1 * radius, -1.1 * radius, 2.3 * radius, 2.4 * radius),
                [&](QPainter& p) { Cartoon3D::drawSphere(p, QPointF(0, 0), stoneColor(shown), radius); });
        }
    // Opacity is restored so the cursor is drawn fully opaque.
    painter.setOpacity(1);
    if (cursor_ && hasFocus())
        paintCellCursor(painter, grid.cell(cursor_->row, cursor_->col), 4);
}

void GoBadukView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside the grid give no cell and are ignored.
    if (const auto cell = boardGrid(boardRect(), n, 0).cellAt(event->position()))
        tapPoint(cell->first, cell->second);
}

void GoBadukView::keyPressEvent(QKeyEvent* event)
{
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), n, n)) {
    case CellKeyAction::moved:
        update();
        return;
    case CellKeyAction::open:
        tapPoint(cursor_->row, cursor_->col);
        return;
    // Go has no flag action, so it falls through to the base view's key handling like an unused
    // key.
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    GuardedResetGameView::keyPressEvent(event);
}

void GoBadukView::tapPoint(int row, int col)
{
    // The engine refuses every move once its game is over; a pause or a turn still being shown refuses here.
    if (!isPlaying() || isAnimating() || !engine_->playHuman(row, col))
        return;
    // The animation spans two stone times when aiPoint is non-zero, and one otherwise.
    animation_.start(engine_->lastTurn().aiPoint ? 2 * stoneMs : stoneMs);
}

void GoBadukView::onTurnShown()
{
    const int winner = engine_->winner();
    // A winner of neither side means play continues.
    reportMove(engine_->score(), winner == GoBadukEngine::human ? MoveOutcome::won
            : winner == GoBadukEngine::ai                       ? MoveOutcome::lost
                                                                : MoveOutcome::continues);
}

GameModulePtr makeGoBadukModule(std::string_view gameId) { return makeBoardGameModuleOf<GoBadukView>(gameId); }

} // namespace tavlorin
