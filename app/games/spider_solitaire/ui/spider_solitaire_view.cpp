// The spider solitaire view and its catalogue entry.
#include "games/spider_solitaire/ui/spider_solitaire_view.h"

#include "games/common/ui/card_game_module.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"

#include <algorithm>

namespace tavlorin {
namespace {
    constexpr double pillGap = 8, pillTextSize = 14, iconSide = 16;
}

SpiderSolitaireView::SpiderSolitaireView(const GameBuildContext& context, GameSessionController& session)
    : PaintedCardView(context, session, 0xFF059669, 0xFF064E3B)
    , drawLabel_(l10n::toQString(viewTexts(context).gameDraw()))
{
    start(false);
    // Laid out for the widest table; on a desktop the stage scales it up to the game area.
    setTableDesignSize({ maxBoardWidth, designHeight });
}

SpiderSolitaireView::~SpiderSolitaireView() = default;

void SpiderSolitaireView::initFresh()
{
    engine_ = std::make_unique<SpiderSolitaireEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
}

QString SpiderSolitaireView::runsText() const { return QStringLiteral("🕷️ %1 / 8").arg(engine_->completedRuns()); }

QString SpiderSolitaireView::drawText() const { return QStringLiteral("%1 (%2)").arg(drawLabel_).arg(engine_->dealsLeft()); }

void SpiderSolitaireView::layoutScene(CardTapTargets& targets)
{
    const QRectF area = content();
    const double boardWidth = std::min(area.width(), maxBoardWidth);
    const QRectF board(area.center().x() - boardWidth / 2, area.top(), boardWidth, area.height());

    const double runsWidth = tablePillWidth(runsText(), pillTextSize);
    const double drawWidth = tablePillWidth(drawText(), pillTextSize) + iconSide + 4;
    const double left = board.center().x() - (runsWidth + pillGap + drawWidth) / 2;
    // The whole table mirrors in a right-to-left language, as the other card tables do.
    runsPill_ = place(QRectF(left, board.top(), runsWidth, barHeight));
    drawPill_ = place(QRectF(left + runsWidth + pillGap, board.top(), drawWidth, barHeight));
    targets.add(drawPill_, [this] { tapDraw(); }, canDraw());

    const double columnWidth = board.width() / SpiderSolitaireEngine::columnCount;
    // Cards keep the proportions of a 40-wide column on a wider table.
    const double scale = std::max(1.0, (columnWidth - 4) / 40);
    const double upHeight = faceUpHeight * scale, downHeight = faceDownHeight * scale;
    const double top = board.top() + barHeight + 10;
    const double available = std::max(upHeight, board.bottom() - top);
    for (int c = 0; c < SpiderSolitaireEngine::columnCount; ++c) {
        const auto& pile = engine_->tableau()[std::size_t(c)];
        const int n = int(pile.size());
        // A covered face-up card shows its rank and suit (the kit's corner index is two lines high); a covered
        // back needs less. A long column closes up to stay on the table rather than scroll.
        const double upStep = std::max(columnStep * scale, faceUpStrip), downStep = columnStep * scale * 0.7;
        std::vector<double> steps;
        double total = 0;
        for (int i = 0; i + 1 < n; ++i) {
            steps.push_back(pile[std::size_t(i)].card.faceUp ? upStep : downStep);
            total += steps.back();
        }
        const double shrink = total > available - upHeight && total > 0 ? std::max(0.0, available - upHeight) / total : 1.0;
        const double x = board.left() + c * columnWidth + 2;
        columns_[std::size_t(c)] = place(QRectF(x, top, columnWidth - 4, upHeight));
        auto& rects = cards_[std::size_t(c)];
        rects.clear();
        double y = top;
        for (int i = 0; i < n; ++i) {
            rects.push_back(place(QRectF(x, y, columnWidth - 4, pile[std::size_t(i)].card.faceUp ? upHeight : downHeight)));
            if (i + 1 < n)
                y += steps[std::size_t(i)] * shrink;
        }
        // The last target added wins a tap, so a covered card answers on its visible strip.
        for (int i = 0; i < n; ++i)
            targets.add(rects[std::size_t(i)], [this, c, i] { tapCard(c, i); }, pile[std::size_t(i)].card.faceUp);
    }
}

std::vector<QPointF> SpiderSolitaireView::playTargets() const
{
    // The boxes come from the table's layout, which is made on demand.
    auto& view = const_cast<SpiderSolitaireView&>(*this);
    std::vector<QPointF> targets;
    for (int column = 0; column < SpiderSolitaireEngine::columnCount; ++column)
        if (const int count = int(engine_->tableau()[std::size_t(column)].size()); count > 0)
            targets.push_back(view.cardRect(column, count - 1).center());
    targets.push_back(view.drawPillRect().center());
    return targets;
}

std::string SpiderSolitaireView::playState() const
{
    std::vector<std::size_t> columns;
    for (const auto& column : engine_->tableau())
        columns.push_back(column.size());
    return stateText(columns, engine_->stock().size(), engine_->completedRuns());
}

QRectF SpiderSolitaireView::runsPillRect()
{
    relayout();
    return runsPill_;
}

QRectF SpiderSolitaireView::drawPillRect()
{
    relayout();
    return drawPill_;
}

QRectF SpiderSolitaireView::columnRect(int column)
{
    relayout();
    return columns_[std::size_t(column)];
}

QRectF SpiderSolitaireView::cardRect(int column, int index)
{
    relayout();
    const auto& rects = cards_[std::size_t(column)];
    if (index < 0 || index >= int(rects.size()))
        return {};
    const QRectF card = rects[std::size_t(index)];
    if (index + 1 == int(rects.size()))
        return card;
    return QRectF(card.topLeft(), QPointF(card.right(), rects[std::size_t(index) + 1].top()));
}

bool SpiderSolitaireView::listScene(std::vector<ScenePart>& parts)
{
    // The pills' and places' own numbers, clear of the cards' ids.
    enum : int { runsPart = 1000, drawPart, columnPlace = 1010 };
    const QString runs = runsText();
    parts.push_back({ runsPart, runsPill_, quint64(engine_->completedRuns()), false, [runs](QPainter& p, const QRectF& r) {
                         paintTablePill(p, r, runs, QColor::fromRgba(0xFFFEF9C3), true, pillTextSize);
                     } });
    // The draw pill: a card-stack icon before its label, dimmed while a deal would be refused.
    const QString label = drawText();
    const bool enabled = canDraw();
    parts.push_back({ drawPart, drawPill_, quint64(engine_->dealsLeft()) * 2 + quint64(enabled), false,
        [label, enabled](QPainter& p, const QRectF& r) {
            paintTablePill(p, r, QString(), QColor::fromRgba(0xFFFACC15), enabled, pillTextSize);
            p.save();
            if (!enabled)
                p.setOpacity(0.45);
            const QRectF face = r.adjusted(15, 0, -15, -3);
            paintMaterialIcon(p, QRectF(face.left(), face.center().y() - iconSide / 2, iconSide, iconSide),
                QStringLiteral("round/style"), inkQColor);
            p.setFont(cartoonFont(pillTextSize, QFont::Black));
            p.setPen(inkQColor);
            p.drawText(face.adjusted(iconSide + 4, 0, 0, 0), Qt::AlignCenter, label);
            p.restore();
        } });

    for (int c = 0; c < SpiderSolitaireEngine::columnCount; ++c) {
        const auto& pile = engine_->tableau()[std::size_t(c)];
        if (pile.empty())
            parts.push_back({ columnPlace + c, columns_[std::size_t(c)], 0, false,
                [](QPainter& p, const QRectF& r) { paintEmptyCardPlace(p, r, {}); } });
        for (std::size_t i = 0; i < pile.size(); ++i) {
            const PlayingCard card = pile[i].card;
            parts.push_back({ pile[i].id, cards_[std::size_t(c)][i], quint64(card.faceUp), true,
                [card](QPainter& p, const QRectF& r) { paintTableCard(p, r, card); } });
        }
    }
    return true;
}

bool SpiderSolitaireView::handleShortcut(int key)
{
    if (key != Qt::Key_D)
        return false;
    tapDraw();
    return true;
}

void SpiderSolitaireView::tapCard(int column, int index)
{
    if (!isPlaying())
        return;
    relayout();
    motion().remember();
    if (!engine_->tryAutoMove(column, index))
        return;
    session().audio().playTap();
    reportMove(engine_->score(), engine_->isWon() ? MoveOutcome::won : MoveOutcome::continues);
}

void SpiderSolitaireView::tapDraw()
{
    if (!isPlaying() || !canDraw())
        return;
    relayout();
    motion().remember();
    const QRectF from = drawPill_;
    std::vector<int> dealt;
    for (std::size_t i = 0; i < SpiderSolitaireEngine::columnCount; ++i)
        dealt.push_back(engine_->stock()[engine_->stock().size() - 1 - i].id);
    engine_->dealRowFromStock();
    // The dealt cards fly out of the draw pill; points of a run completed by the deal reach the session with
    // the next move.
    for (int id : dealt)
        motion().launchFrom(id, QRectF(from.center() - QPointF(15, 20), QSizeF(30, 40)));
    session().audio().playTap();
    updateScene();
}

GameModulePtr makeSpiderSolitaireModule(std::string_view gameId) { return makeCardGameModuleOf<SpiderSolitaireView>(gameId); }

} // namespace tavlorin
