// The whack-a-mole playing view and its catalogue entry.
#include "games/whack_a_mole/ui/whack_a_mole_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/moving_area.h"
#include "l10n/qt_text.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace tavlorin {
namespace {

// The lawn frame's colours, margins and corner radius.
const BoardStyle lawn { QColor::fromRgba(0xFF16A34A), QColor::fromRgba(0xFF86EFAC), { 10, 10, 10, 10 }, 22 };
constexpr double holeGap = 10;
// The board is a square no larger than this many pixels on a side.
constexpr double maxBoard = 410;

// Every pixel a mole drawn in `hole` may touch: it rises from inside the hole, its shadow included.
QRect moleReach(const QRectF& hole) { return paintedBox(hole); }

struct HoleLook {
    QRgb color;
    const char* icon;
    double iconSize;
    QRgb ink;
};

HoleLook lookOf(HoleContent content)
{
    switch (content) {
    case HoleContent::goldenMole:
        return { 0xFFFACC15, "round/star", 32, 0xFF0F172A };
    case HoleContent::bomb:
        return { 0xFFEF4444, "round/flare", 28, 0xFFFFFFFF };
    default:
        break;
    }
    // A plain mole; empty holes also land here, but paintEvent never draws them.
    return { 0xFFD97706, "round/pest_control_rodent", 30, 0xFFFFFFFF };
}

} // namespace

WhackAMoleView::WhackAMoleView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , timeLabel_(l10n::toQString(viewTexts(context).gameTime()))
{
    // Each key is its own action; the cursor's keys move it on while held, a whack needs a press of its own.
    std::vector<ArcadeKey> keys;
    for (const int key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_W, Qt::Key_A, Qt::Key_S, Qt::Key_D })
        keys.push_back({ key, true, key });
    keys.push_back({ ArcadeKey::act, false, ArcadeKey::act });
    setKeyTable(std::move(keys));
    start(false);
    // The frame loop clamps each frame to the engine's step range, and it does not start until the
    // first input.
    startFrameLoop({ WhackAMoleEngine::minStep, WhackAMoleEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void WhackAMoleView::initFresh()
{
    engine_
        = std::make_unique<WhackAMoleEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    // One shown hole per engine hole, all sunk, so a new game never shows moles from the previous
    // one.
    shown_.assign(engine_->holes().size(), {});
    // A keyboard cursor that falls outside a smaller new grid is dropped, for example one at row 3
    // when a 4×4 grid becomes 3×3.
    if (cursor_ && (cursor_->row >= engine_->gridSize() || cursor_->col >= engine_->gridSize()))
        cursor_.reset();
    // drawn_ matches shown_ from the start, so the first frame repaints only what actually
    // changed.
    drawn_ = shown_;
    drawnTime_ = timePill();
}

void WhackAMoleView::onFrame(double seconds)
{
    engine_->step(seconds);
    // The same clamp as the engine, so a mole's rise keeps pace with the game clock.
    const double change
        = std::clamp(seconds, WhackAMoleEngine::minStep, WhackAMoleEngine::maxStep) / riseSeconds;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        ShownHole& hole = shown_[i];
        const HoleContent now = engine_->holes()[i];
        // A hole that turns empty keeps its old content while it sinks and only clears once its
        // rise reaches 0.
        if (now != HoleContent::empty) {
            // A new content replaces the old at once and rises from where the hole stood.
            hole.content = now;
            hole.rise = std::min(1.0, hole.rise + change);
        } else if ((hole.rise = std::max(0.0, hole.rise - change)) == 0) {
            hole.content = HoleContent::empty;
        }
    }
    if (engine_->isOver())
        session().finish(engine_->score(), GameSessionStatus::won);
    // Only a mole that pops, rises, sinks or turns into another, and the clock's second, are drawn again.
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].content != drawn_[i].content || shown_[i].rise != drawn_[i].rise) {
            drawn_[i] = shown_[i];
            update(moleReach(holeRect(int(i))));
        }
    // The pill's text is compared, not the time, so the pill is repainted only when the shown
    // second changes.
    if (const QString time = timePill(); time != drawnTime_) {
        drawnTime_ = time;
        update(arcadePillRowArea(width()));
    }
}

QString WhackAMoleView::timePill() const
{
    // The small epsilon keeps rounding error from adding a second: a time of 34 + 1e-10 shows 34,
    // not 35.
    return QStringLiteral("⏱️ %1: %2s").arg(timeLabel_).arg(int(std::ceil(engine_->timeLeft() - 1e-9)));
}

QRectF WhackAMoleView::boardRect() const
{
    const double top = arcadeHudTop + arcadePillRowHeight() + 12;
    // The board sits 12 px below the pill row, with 16 px side margins and 12 px below it; the
    // frame's margins are taken out before a square is fitted, capped at maxBoard.
    const QRectF space
        = QRectF(16, top, width() - 32, height() - top - 12).marginsRemoved(boardFrameMargins(lawn));
    return fitAspect(space, 1.0, maxBoard, maxBoard);
}

QRectF WhackAMoleView::holeRect(int index) const
{
    const QRectF board = boardRect();
    const int n = engine_->gridSize();
    // Cells are square, and the gaps come out of the board width; a 410 px board with 3 columns
    // gives cells of (410 - 20) / 3 = 130 px.
    const double cell = (board.width() - holeGap * (n - 1)) / n;
    // Holes are numbered row by row, so index 5 on a 3×3 grid is row 1, column 2.
    const int row = index / n, col = index % n;
    return { board.left() + col * (cell + holeGap), board.top() + row * (cell + holeGap), cell, cell };
}

void WhackAMoleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isPlaying())
        return;
    for (int i = 0; i < int(engine_->holes().size()); ++i) {
        const QRectF hole = holeRect(i);
        const QPointF d = event->position() - hole.center();
        // A tap counts only inside the circle that fills the hole's cell, so a tap in a cell's
        // corner whacks nothing.
        if (std::hypot(d.x(), d.y()) <= hole.width() / 2) {
            whack(i);
            return;
        }
    }
}

QRect WhackAMoleView::cursorArea(games::GridCell at) const
{
    return cellCursorReach(holeRect(at.row * engine_->gridSize() + at.col));
}

void WhackAMoleView::onKeyAction(int key)
{
    if (!isPlaying())
        return;
    const int n = engine_->gridSize();
    // When the key moves the cursor to a new cell, both the old and the new cursor areas are
    // repainted; when it gives no new cell and a cursor is shown, it whacks the hole under the
    // cursor.
    if (const auto moved = cursorAfterKey(cursor_, key, n, n)) {
        for (const auto& at : { cursor_, moved })
            if (at)
                update(cursorArea(*at));
        cursor_ = moved;
    } else if (cursor_) {
        whack(cursor_->row * n + cursor_->col);
    }
}

void WhackAMoleView::whack(int index)
{
    const int points = engine_->whack(index);
    // Points gained are reported through reportGain; a bomb plays the error sound; an empty or
    // negative result just updates the session's score.
    if (points > 0) {
        reportGain(session(), engine_->score());
    } else {
        if (points < 0)
            session().audio().playError();
        session().updateScore(engine_->score());
    }
    // The whacked mole sinks over the next frames, which repaint its hole; the score is in the pills.
    update(arcadePillRowArea(width()));
}

void WhackAMoleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pills are painted only when the repainted region reaches the pill row.
    if (event->region().intersects(arcadePillRowArea(width())))
        paintArcadePills(painter, width(), arcadeHudTop,
            { { timePill(), QColor::fromRgba(0xFFFDE047) },
                { QStringLiteral("🔨 %1").arg(engine_->score()), QColor::fromRgba(paleYellowPill) } });
    const QRectF board = boardRect();
    // When the view is too small to give the board any width, nothing else is painted.
    if (board.width() <= 0)
        return;
    paintFramedField(
        painter, board, lawn, 14, isDark(),
        [&](QPainter& p) {
            // Hole rectangles are in view coordinates, so the field painter is shifted back by the
            // board's corner.
            p.translate(-board.topLeft());
            for (int i = 0; i < int(shown_.size()); ++i) {
                const QRectF hole = holeRect(i);
                const ShownHole& shown = shown_[std::size_t(i)];
                if (shown.content == HoleContent::empty || !event->region().intersects(moleReach(hole)))
                    continue;
                const HoleLook look = lookOf(shown.content);
                // A mole grows from 55% of the hole's inner box at rise 0 to full size at rise 1;
                // rise 0.5 gives 0.775.
                const double scale = 0.55 + 0.45 * shown.rise;
                const QRectF inner = hole.adjusted(5, 5, -5, -8);
                const QRectF body(inner.center() - QPointF(inner.width(), inner.height()) * scale / 2,
                    inner.size() * scale);
                paintCartoonBlock(p, body, { QColor::fromRgba(look.color), 99, 3.5, 2 });
                // The icon is capped at 60% of the body's width and shrinks further while scale is
                // below 0.9.
                const double icon = std::min(look.iconSize, body.width() * 0.6) * std::min(1.0, scale / 0.9);
                paintTintedIcon(p, arcadeGlyph(QString::fromLatin1(look.icon)),
                    QRectF(body.center() - QPointF(icon / 2, icon / 2 + 1.5), QSizeF(icon, icon)),
                    QColor::fromRgba(look.ink));
            }
        },
        &board_,
        [&](QPainter& c) {
            c.translate(-board.topLeft());
            for (int i = 0; i < int(shown_.size()); ++i) {
                const QRectF hole = holeRect(i);
                QLinearGradient dirt(hole.topLeft(), hole.bottomLeft());
                dirt.setColorAt(0, QColor::fromRgba(0xFF451A03));
                dirt.setColorAt(1, QColor::fromRgba(0xFF78350F));
                paintCartoonShape(
                    c, { hole.adjusted(0, 0, 0, -3), pillRadius, dirt, 2.4, inkQColor, 3, inkQColor });
            }
        });
    // The cursor is drawn only when the repainted region reaches it, as a ring with the hole's
    // radius.
    if (cursor_ && event->region().intersects(cursorArea(*cursor_))) {
        const QRectF hole = holeRect(cursor_->row * engine_->gridSize() + cursor_->col);
        paintCellCursor(painter, hole, hole.width() / 2);
    }
}

GameModulePtr makeWhackAMoleModule(std::string_view gameId)
{
    return makeArcadeGameModuleOf<WhackAMoleView>(gameId);
}

} // namespace tavlorin
