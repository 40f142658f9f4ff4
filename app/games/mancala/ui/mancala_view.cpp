// The mancala playing view and its catalogue entry.
#include "games/mancala/ui/mancala_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double margin = 12, chipHeight = 38, chipWidth = 130, gap = 10;

    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF92400E);
        style.surfaceColor = QColor::fromRgba(0xFFB45309);
        style.padding = { 12, 12, 12, 12 };
        return style;
    }

} // namespace

MancalaView::MancalaView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , engine_(std::make_unique<MancalaEngine>(engineLevelSeed(session)))
{
    start();
}

MancalaView::~MancalaView() = default;

bool MancalaView::isTouched() const
{
    return engine_->pits()[MancalaEngine::playerStore] > 0 || engine_->pits()[MancalaEngine::aiStore] > 0;
}

void MancalaView::resetGame()
{
    engine_->reset();
    update();
}

QRectF MancalaView::chipRect(int index) const
{
    const double left = width() / 2.0 - chipWidth - gap / 2;
    return { left + index * (chipWidth + gap), margin, chipWidth, chipHeight };
}

QRectF MancalaView::boardRect() const
{
    const double top = margin + chipHeight + 16;
    const double boardWidth = std::min(maxBoardWidth, width() - 2 * margin);
    const double boardHeight = 2 * pitHeight + gap + 24 + boardShadow + 8;
    const double available = std::max(0.0, height() - top - margin);
    return { width() / 2.0 - boardWidth / 2, top + std::max(0.0, (available - boardHeight) / 2), boardWidth, boardHeight };
}

QRectF MancalaView::pitRect(int pit) const
{
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle());
    const bool top = pit >= 7;
    // The computer's pits run 12 down to 7 from the left so that each stands above its opposite.
    const int column = top ? 12 - pit : pit;
    const double w = (content.width() - 5 * gap) / 6;
    return { content.left() + column * (w + gap), content.top() + (top ? 0 : pitHeight + gap), w, pitHeight };
}

bool MancalaView::pitEnabled(int pit) const
{
    return pit >= 0 && pit <= 5 && !engine_->gameOver() && engine_->humanTurn() && engine_->pits()[std::size_t(pit)] > 0;
}

void MancalaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& pits = engine_->pits();
    const QString chips[2] = { QStringLiteral("%1: %2").arg(aiLabel_).arg(pits[MancalaEngine::aiStore]),
        QStringLiteral("%1: %2").arg(youLabel_).arg(pits[MancalaEngine::playerStore]) };
    for (int i = 0; i < 2; ++i) {
        SurfaceStyle chip;
        chip.color = QColor::fromRgba(i == 0 ? 0xFFFEE2E2 : 0xFFDCFCE7);
        chip.depth = 2.5;
        paintCartoonSurface(painter, chipRect(i), chip, isDark());
        paintFittedText(painter, chipRect(i).adjusted(0, 0, 0, -2.5), chips[i], 15, QFont::Black, QColor::fromRgba(ink::dark), 6);
    }
    paintCartoonBoard(painter, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle(), isDark());
    for (int pit = 0; pit <= 12; ++pit) {
        if (pit == MancalaEngine::playerStore)
            continue;
        const bool enabled = pitEnabled(pit);
        BlockStyle block { QColor::fromRgba(enabled ? 0xFFFEF3C7 : 0xFFD6A76A) };
        block.depth = enabled ? 5 : 1.5;
        const QRectF face = pitRect(pit).adjusted(0, 0, 0, -block.depth);
        paintCartoonBlock(painter, face, block);
        paintFittedText(painter, face, QString::number(pits[std::size_t(pit)]), 26, QFont::Black, QColor::fromRgba(ink::dark), 4);
    }
}

void MancalaView::mousePressEvent(QMouseEvent* event)
{
    for (int pit = 0; pit <= 5; ++pit) {
        if (!pitRect(pit).contains(event->position()) || !pitEnabled(pit))
            continue;
        if (!engine_->playHumanPit(pit))
            return;
        reportMove(engine_->score(), !engine_->gameOver() ? MoveOutcome::continues : engine_->humanWon() ? MoveOutcome::won : MoveOutcome::lost);
        return;
    }
}

GameModulePtr makeMancalaModule(std::string_view gameId)
{
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new MancalaView(context, session);
    });
}

} // namespace tavlorin
