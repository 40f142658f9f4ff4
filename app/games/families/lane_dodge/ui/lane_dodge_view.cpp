// The lane dodge road.
#include "games/families/lane_dodge/ui/lane_dodge_view.h"

#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>

namespace tavlorin::families {
namespace {
    // Spacing used in layoutBoard and resizeEvent: gap separates the pill line, the road and the
    // buttons, and the margins inset the content from the widget's edges on each side.
    constexpr double gap = 10, marginX = 12, marginY = 6;
    // The content at its largest: the road takes the height, so a taller game area scales it all up.
    constexpr QSizeF maxContent(440, 580);
    // Its padding (5 on each side) is read back in layoutBoard as the inset around the fitted
    // lanes × rows grid.
    const BoardStyle roadStyle { argb(0xFF334155), argb(0xFF1E293B), { 5, 5, 5, 5 }, 22 };

    // Draws dashed lines between lanes in coordinates local to the road, 11 long every 22, from 16
    // % of the height down to 6 short of the bottom; with 4 lanes they sit at a quarter, a half
    // and three quarters of the width.
    void paintDividers(QPainter& painter, QSizeF size, int lanes)
    {
        QPen pen(withOpacity(Qt::white, 0.45), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        for (int i = 1; i < lanes; ++i) {
            const double x = size.width() * i / lanes;
            for (double y = 0.16 * size.height(); y < size.height() - 6; y += 22)
                painter.drawLine(QPointF(x, y), QPointF(x, y + 11));
        }
    }

    // The badge is a circle as wide as the cell's shorter side less 6, lifted 1.25; a dark copy
    // 2.5 lower reads as its shadow, and the symbol is at most 18 or 60 % of the badge.
    void paintBonus(QPainter& painter, const QRectF& cell, const std::string& icon)
    {
        const double side = std::min(cell.width(), cell.height()) - 6;
        const QRectF badge(cell.center().x() - side / 2, cell.center().y() - side / 2 - 1.25, side, side);
        const QColor ink = argb(0xFF0F172A);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(badge.translated(0, 2.5));
        QRadialGradient fill(badge.center() + QPointF(-0.35 * side / 2, -0.4 * side / 2), 0.9 * side / 2);
        fill.setColorAt(0, argb(0xFFFEF08A));
        fill.setColorAt(0.5, argb(0xFFFACC15));
        fill.setColorAt(1, argb(0xFFF97316));
        painter.setBrush(fill);
        painter.setPen(QPen(ink, 1.8));
        painter.drawEllipse(badge);
        const double size = std::min(18.0, side * 0.6);
        paintFamilySymbol(painter, QRectF(badge.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), icon, ink);
    }
}

LaneDodgeView::LaneDodgeView(const GameBuildContext& context, GameSessionController& session, LaneDodgeConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine plays the level-scaled copy, while config_ stays as given; only the target
    // differs between them, so the pill's goal is read from the engine's config.
    engine_ = std::make_unique<LaneDodgeEngine>(laneDodgeForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    // Both buttons feed their move's result to input, so a press that changes nothing (already at
    // the edge) repaints nothing.
    left_ = compactIconPillButton(l10n::toQString(texts().hudLeft()), QStringLiteral("round/chevron_left"), 0xFFFACC15,
        [this] { input(engine_->moveLeft()); }, this);
    right_ = compactIconPillButton(l10n::toQString(texts().hudRight()), QStringLiteral("round/chevron_right"),
        0xFFFACC15, [this] { input(engine_->moveRight()); }, this);
    // The buttons never keep the focus, so the keys stay with the road; they play, so either starts a run.
    for (CartoonPillButton* button : { left_, right_ }) {
        button->setFocusPolicy(Qt::NoFocus);
        ControlPresses::markPlays(*button);
    }
    // The run starts before the frame steps begin, which call tick every tickMs. The design size
    // is the largest content plus both margins: 464 × 592.
    start();
    startFrameSteps(config_.tickMs, [this] { tick(); });
    setViewDesignSize(this, maxContent + QSizeF(2 * marginX, 2 * marginY));
}

QRectF LaneDodgeView::contentRect() const
{
    return boundedContent(rect(), marginX, marginY, marginX, marginY, maxContent.width(), maxContent.height());
}

QRectF LaneDodgeView::boardRect() const
{
    // Laid out once per size: the pill line's and the buttons' heights come from text measures.
    if (boardFor_ != size()) {
        boardFor_ = size();
        board_ = layoutBoard();
    }
    return board_;
}

QRectF LaneDodgeView::layoutBoard() const
{
    const QRectF content = contentRect();
    // The road's area lies below the pill line and a gap and leaves room for a gap, the buttons
    // and the board's shadow, but is never under 40 high. The grid is fitted inside the padding,
    // then the padding is added back around it.
    const double buttons = left_->sizeHint().height();
    const QRectF area(content.left(), content.top() + pillRowHeight() + gap, content.width(),
        std::max(40.0, content.height() - pillRowHeight() - 2 * gap - buttons - boardShadow));
    const double pad = roadStyle.padding.left();
    return fitAspect(area.adjusted(pad, pad, -pad, -pad), config_.lanes, LaneDodgeEngine::rows)
        .adjusted(-pad, -pad, pad, pad);
}

LaneGrid LaneDodgeView::road() const
{
    // Built anew on each call from the cached board rect, so it follows every resize.
    return { cartoonBoardContent(boardRect(), roadStyle), config_.lanes, LaneDodgeEngine::rows, 0 };
}

void LaneDodgeView::resizeEvent(QResizeEvent*)
{
    // boardRect lays the board out again here, since the size just changed. The buttons sit
    // centred under the board 12 apart, one gap below its shadow: with widths 100 and 110 the
    // total is 222, so the left one starts 111 left of the board's centre.
    const QRectF board = boardRect();
    const QSize l = left_->sizeHint(), r = right_->sizeHint();
    const double total = l.width() + 12 + r.width();
    const double top = board.bottom() + boardShadow + gap;
    left_->setGeometry(int(board.center().x() - total / 2), int(top), l.width(), l.height());
    right_->setGeometry(int(board.center().x() - total / 2 + l.width() + 12), int(top), r.width(), r.height());
}

// Taking the focus on show lets the arrow keys and A and D reach the road without a first click.
void LaneDodgeView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

std::vector<LaneDodgeView::Shown> LaneDodgeView::cellsShown() const
{
    const LaneDodgeEngine& engine = *engine_;
    const int lanes = config_.lanes;
    // Cells are indexed row * lanes + lane; items outside the grid, such as any given through
    // setObstacles, are skipped.
    std::vector<Shown> cells(std::size_t(lanes * LaneDodgeEngine::rows), Shown::empty);
    auto at = [&](int lane, int row) -> Shown& { return cells[std::size_t(row * lanes + lane)]; };
    // Only the first item of a cell shows, and the player hides any item in its own cell.
    for (const LaneObstacle& item : engine.obstacles()) {
        if (item.lane >= 0 && item.lane < lanes && item.row >= 0 && item.row < LaneDodgeEngine::rows
            && at(item.lane, item.row) == Shown::empty)
            at(item.lane, item.row) = item.isBonus ? Shown::bonus : Shown::hazard;
    }
    // The player is written last, so it replaces whatever item shares its cell.
    at(engine.playerLane(), LaneDodgeEngine::playerRow) = Shown::player;
    return cells;
}

QRect LaneDodgeView::pillBand() const
{
    const QRectF content = contentRect();
    // The band runs from the content's top down to the board's top, widened to whole pixels so the
    // repaint covers the pills' edges.
    return QRectF(content.topLeft(), QPointF(content.right(), boardRect().top())).toAlignedRect();
}

void LaneDodgeView::tick()
{
    // A tick moves things from cell to cell and may take a life: only the cells whose look changed and, with
    // a life lost, the pills are painted again.
    const std::vector<Shown> before = cellsShown();
    const int lives = engine_->lives();
    engine_->step();
    const std::vector<Shown> after = cellsShown();
    QRegion changed = road().changedCells(before, after);
    if (engine_->lives() != lives)
        changed += pillBand();
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

void LaneDodgeView::input(bool moved)
{
    // A move changes only the player's row.
    const LaneGrid grid = road();
    // The whole player row is repainted, from lane 0 to the last lane, because a tap can jump from
    // one end of the road to the other in one move.
    if (moved)
        update(grid.cell(0, LaneDodgeEngine::playerRow).united(grid.cell(config_.lanes - 1, LaneDodgeEngine::playerRow)).toAlignedRect());
}

void LaneDodgeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool left = key == Qt::Key_Left || key == Qt::Key_A;
    const bool right = key == Qt::Key_Right || key == Qt::Key_D;
    if (!left && !right) {
        // Keys other than the four lane keys go to the base class.
        QWidget::keyPressEvent(event);
        return;
    }
    // Auto-repeats are ignored, so holding a key moves one lane per press.
    if (event->isAutoRepeat())
        return;
    input(left ? engine_->moveLeft() : engine_->moveRight());
}

void LaneDodgeView::mousePressEvent(QMouseEvent* event)
{
    // laneAt is negative outside the road. A tap moves straight to the tapped lane, however far it
    // is.
    const int lane = road().laneAt(event->position());
    if (lane >= 0)
        input(engine_->setLane(lane));
}

void LaneDodgeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LaneDodgeEngine& engine = *engine_;
    const QRectF content = contentRect();
    // The pills are repainted only when the region reaches their band, so ticks that move items
    // without taking a life leave them alone.
    if (event->region().intersects(pillBand())) {
        pills_.paint(painter, content.center().x(), content.top(),
            { { l10n::toQString(texts().gameLives()) + QStringLiteral(": ") + QString::number(engine.lives()), argb(0xFFFEE2E2) },
                { l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore),
                    argb(0xFFFEF9C3) } },
            8, layoutDirection() == Qt::RightToLeft);
    }
    const QRectF board = boardRect();
    // The painted area is extended by the board's shadow so the callback's board, arena and
    // dividers are painted together.
    backdrop_.paint(painter, board.adjusted(0, 0, 0, boardShadow), 0, [&](QPainter& p) {
        const QRectF inner = paintCartoonBoard(p, board, roadStyle, isDark());
        paintArena(p, inner, 14, { argb(0xFF334155), argb(0xFF475569), argb(0xFF60A5FA), argb(0xFF1D4ED8), 0.14, { .isRoad = true } });
        p.save();
        // The clip keeps the dashes inside the road's rounded corners, and the translation lets
        // paintDividers work from (0, 0).
        p.setClipPath(roundedRectPath(inner, 14));
        p.translate(inner.topLeft());
        paintDividers(p, inner.size(), config_.lanes);
        p.restore();
    });
    // Cells are painted only where they meet the event's region. The player is inset less (3, 2)
    // than bonuses and hazards (4, 3), so it draws larger.
    road().paintCells(cellsShown(), Shown::empty, event->region(), [&](const QRectF& cell, Shown shown) {
        if (shown == Shown::player)
            paintIconBlock(painter, cell.adjusted(3, 2, -3, -2), argb(config_.accentColor), 3.5, 2, config_.icon, 22);
        else if (shown == Shown::bonus)
            paintBonus(painter, cell.adjusted(4, 3, -4, -3), config_.bonusIcon);
        else
            paintIconBlock(painter, cell.adjusted(4, 3, -4, -3), argb(0xFFEF4444), 3, 1.8, config_.hazardIcon, 18);
    });
}

} // namespace tavlorin::families
