// The go playing view and its catalogue entry.
#include "games/go_baduk/ui/go_baduk_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double margin = 12, sectionGap = 14;
    constexpr int n = GoBadukEngine::size;

    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF8B5A2B);
        style.surfaceColor = QColor::fromRgba(0xFFF1DDB5);
        style.padding = { 8, 8, 8, 8 };
        style.radius = 16;
        return style;
    }

    QColor stoneColor(int stone) { return QColor::fromRgba(stone == GoBadukEngine::human ? 0xFF334155 : 0xFFF8FAFC); }

} // namespace

GoBadukView::GoBadukView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , engine_(std::make_unique<GoBadukEngine>(engineLevelSeed(session)))
    , driver_(this, [this] { return change_.isRunning(driver_.now()); })
{
    setFocusPolicy(Qt::StrongFocus);
    start();
}

GoBadukView::~GoBadukView() = default;

bool GoBadukView::isTouched() const { return engine_->humanMoves() > 0; }

void GoBadukView::resetGame()
{
    engine_->reset();
    change_.stop();
    cursor_.reset();
    update();
}

std::vector<QRectF> GoBadukView::chipRects() const
{
    return layoutGameChips({ { youLabel_ + " ●: 0/5" }, { aiLabel_ + " ○: 0/5" } }, width() / 2.0, margin);
}

QRectF GoBadukView::boardRect() const
{
    const double top = chipRects().front().bottom() + sectionGap;
    const double side = std::max(0.0, std::min({ maxBoardSide, width() - 2 * margin, height() - top - margin }));
    return { width() / 2.0 - side / 2, top, side, side };
}

QRectF GoBadukView::cellRect(int row, int col) const { return boardGrid(boardRect(), n, 0).cell(row, col); }

void GoBadukView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<QRectF> chips = chipRects();
    paintGameChip(painter, chips[0], { QStringLiteral("%1 ●: %2/5").arg(youLabel_).arg(engine_->humanCaptures()) }, isDark());
    paintGameChip(painter, chips[1], { QStringLiteral("%1 ○: %2/5").arg(aiLabel_).arg(engine_->aiCaptures()) }, isDark());

    paintCartoonBoard(painter, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
    const SquareGrid grid = boardGrid(boardRect(), n, 0);
    painter.setPen(QPen(QColor(0x8B, 0x5A, 0x2B, 110), 1));
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            painter.drawRect(grid.cell(row, col));

    // The player's stone grows in during the first half, the computer's reply during the second; stones
    // captured by the move shrink away meanwhile.
    const double t = change_.isRunning(driver_.now()) ? change_.value(driver_.now()) : 1.0;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const int stone = engine_->cell(row, col), was = before_[std::size_t(row * n + col)];
            double scale = 1;
            int shown = stone;
            if (t < 1 && stone != was) {
                if (stone == GoBadukEngine::empty) {
                    shown = was;
                    scale = 1 - std::min(1.0, 2 * t);
                } else {
                    const double phase = stone == GoBadukEngine::human ? std::min(1.0, 2 * t) : std::max(0.0, 2 * t - 1);
                    scale = curves::easeOutBack(phase);
                }
            }
            if (shown == GoBadukEngine::empty || scale <= 0.01)
                continue;
            const QRectF cell = grid.cell(row, col);
            Cartoon3D::drawSphere(painter, cell.center(), stoneColor(shown), 0.42 * std::min(cell.width(), cell.height()) * scale);
        }
    if (cursor_ && hasFocus())
        paintCellCursor(painter, grid.cell(cursor_->row, cursor_->col), 4);
}

void GoBadukView::mousePressEvent(QMouseEvent* event)
{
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
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    GuardedResetGameView::keyPressEvent(event);
}

void GoBadukView::tapPoint(int row, int col)
{
    std::array<int, n * n> board {};
    for (int point = 0; point < n * n; ++point)
        board[std::size_t(point)] = engine_->cell(point / n, point % n);
    // The engine refuses every move once its game is over, so the session's status needs no look here.
    if (!engine_->playHuman(row, col))
        return;
    before_ = board;
    change_.start(driver_.now());
    driver_.kick();
    const int winner = engine_->winner();
    reportMove(engine_->score(), winner == GoBadukEngine::human ? MoveOutcome::won
            : winner == GoBadukEngine::ai                       ? MoveOutcome::lost
                                                                : MoveOutcome::continues);
}

GameModulePtr makeGoBadukModule(std::string_view gameId) { return makeBoardGameModuleOf<GoBadukView>(gameId); }

} // namespace tavlorin
