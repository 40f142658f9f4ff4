// The checkers playing view and its catalogue entry.
#include "games/checkers/ui/checkers_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double sectionGap = 14;

    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF78350F);
        style.surfaceColor = QColor::fromRgba(0xFF451A03);
        return style;
    }

} // namespace

CheckersView::CheckersView(const GameBuildContext& context, GameSessionController& session)
    : TwoPlayerGameView(context, session, PlayerModeSwitch::Style::segmented)
{
    start(false);
}

CheckersView::~CheckersView() = default;

void CheckersView::initFresh()
{
    engine_ = std::make_unique<CheckersEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    selected_.reset();
}

QRectF CheckersView::boardRect() const { return squareBoardBelow(modeSwitch()->geometry().bottom() + sectionGap, maxBoardSide); }

QRectF CheckersView::cellRect(int row, int col) const { return boardGrid(boardRect(), 8, 0).cell(row, col); }

void CheckersView::resizeEvent(QResizeEvent*) { placeSwitch(0, true); }

void CheckersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCartoonBoard(painter, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
    std::vector<std::pair<int, int>> targets;
    if (selected_)
        for (const CheckerMove& move : engine_->legalMoves(engine_->turn()))
            if (move.fromRow == selected_->first && move.fromCol == selected_->second)
                targets.emplace_back(move.toRow, move.toCol);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const QRectF cell = cellRect(row, col);
            const bool isSelected = selected_ == std::pair(row, col);
            painter.fillRect(cell, QColor::fromRgba(isSelected ? 0xFF6366F1 : (row + col) % 2 ? 0xFF92400E : 0xFFFEF3C7));
            if (std::find(targets.begin(), targets.end(), std::pair(row, col)) != targets.end()) {
                painter.setBrush(QColor::fromRgba(0xFF22C55E));
                painter.setPen(QPen(QColor::fromRgba(ink::dark), 1.5));
                painter.drawEllipse(cell.center(), 7, 7);
                continue;
            }
            const int piece = engine_->piece(row, col);
            if (piece == 0)
                continue;
            const QRectF area = cell.adjusted(4, 4, -4, -4);
            const double radius = std::clamp(0.44 * std::min(area.width(), area.height()), 6.0, 24.0);
            Cartoon3D::drawSphere(painter, area.center(), QColor::fromRgba(piece > 0 ? 0xFFEF4444 : 0xFF1E293B), radius);
            if (piece == CheckersEngine::redKing || piece == CheckersEngine::darkKing)
                paintFittedText(painter, area, QStringLiteral("★"), 18, QFont::Black, QColor::fromRgba(0xFFFACC15), 0);
        }
}

void CheckersView::mousePressEvent(QMouseEvent* event)
{
    if (const auto cell = boardGrid(boardRect(), 8, 0).cellAt(event->position()))
        onTap(cell->first, cell->second);
}

void CheckersView::onTap(int row, int col)
{
    if (!isPlaying())
        return;
    if (selected_) {
        const CheckerMove move { selected_->first, selected_->second, row, col, std::nullopt, std::nullopt };
        if (engine_->applyMove(move)) {
            session().audio().playTap();
            selected_.reset();
            update();
            checkEnd();
            if (engine_->winner() == 0 && vsAi() && engine_->turn() == CheckersEngine::dark) {
                if (const auto reply = engine_->pickAiMove(); reply && engine_->applyMove(*reply)) {
                    update();
                    checkEnd();
                }
            }
            return;
        }
    }
    const int piece = engine_->piece(row, col);
    if (piece != 0 && (piece > 0 ? 1 : -1) == engine_->turn())
        selected_ = std::pair(row, col);
    else
        selected_.reset();
    update();
}

void CheckersView::checkEnd()
{
    if (engine_->winner() == 0)
        return;
    if (!vsAi() || engine_->winner() == CheckersEngine::red)
        reportEnd(800, MoveOutcome::won);
    else
        reportEnd(100, MoveOutcome::lost);
}

GameModulePtr makeCheckersModule(std::string_view gameId)
{
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new CheckersView(context, session);
    });
}

} // namespace tavlorin
