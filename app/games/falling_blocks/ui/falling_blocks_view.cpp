// The falling blocks playing view and its catalogue entry.
#include "games/falling_blocks/ui/falling_blocks_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/pad_targets.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QPainter>

#include <array>

namespace tavlorin {
namespace {

// Action codes carried by the key table into onKeyAction; dropAction falls to its default case.
enum BlockAction { moveLeft, moveRight, rotateAction, softDrop, dropAction };
const BoardStyle wellBoard { QColor::fromRgba(0xFF312E81), QColor::fromRgba(0xFF0F172A), { 4, 4, 4, 4 }, 20 };
// Piece colours indexed by type minus one.
constexpr std::array<QRgb, 7> typeColors { 0xFF06B6D4, 0xFFEAB308, 0xFFA855F7, 0xFF22C55E, 0xFFEF4444,
    0xFF3B82F6, 0xFFF97316 };
// Vertical space between the well's frame and the pad, used both to size the well and to place the
// pad.
constexpr double padGap = 8;

} // namespace

FallingBlocksView::FallingBlocksView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    // Arrows and WASD move and turn, the down keys soft-drop, and the shared act key hard-drops.
    setKeyTable(
        { { Qt::Key_Left, true, moveLeft }, { Qt::Key_A, true, moveLeft }, { Qt::Key_Right, true, moveRight },
            { Qt::Key_D, true, moveRight }, { Qt::Key_Up, true, rotateAction },
            { Qt::Key_W, true, rotateAction }, { Qt::Key_Down, true, softDrop },
            { Qt::Key_S, true, softDrop }, { ArcadeKey::act, true, dropAction } });
    // The pad's move and turn keys go to the engine whatever the session's status; the engine refuses them
    // once the game is over. The pad plays: its first press starts a waiting game.
    pad_ = new CartoonDPad3D([this] { turn(); }, [this] { hardDrop(); }, [this] { moveBy(-1); }, [this] { moveBy(1); }, this);
    // Pad presses count as play, so the first one starts a waiting game.
    ControlPresses::markPlays(*pad_);
    // With no child taking focus, key presses stay with the view and reach its key table.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    start(false);
}

void FallingBlocksView::initFresh()
{
    // A fresh game builds a new engine from the session's difficulty and seed, discarding the old
    // well and score.
    engine_ = std::make_unique<FallingBlocksEngine>(
        engineDifficulty(session().difficulty()), engineSeed(session()));
    // The first gravity timer is armed right away; gravityTick moves nothing until isPlaying
    // holds.
    holdForFirstInput();
    scheduleTimer();
}

void FallingBlocksView::scheduleTimer()
{
    // A one-shot timer read each time from the engine, so a faster tick after a line clear applies
    // from the next tick.
    driveOnce(std::chrono::milliseconds(engine_->tickDurationMs()), [this] { gravityTick(); });
}

// While paused (or after a hard drop ended the game) the timer keeps firing without moving the piece.
void FallingBlocksView::gravityTick()
{
    if (isPlaying()) {
        // A lock that clears rows goes through reportGain; otherwise only the score is pushed.
        if (engine_->stepDown() > 0)
            reportGain(session(), engine_->score());
        else
            session().updateScore(engine_->score());
        // On game over the session finishes and the timer is not re-armed, so gravity stops for
        // good.
        if (engine_->isGameOver()) {
            session().finish(engine_->score(), GameSessionStatus::lost);
            update();
            return;
        }
        update();
    }
    scheduleTimer();
}

void FallingBlocksView::moveBy(int dx)
{
    // Repaints only when the engine accepted the move.
    if (engine_->moveHorizontal(dx))
        update();
}

void FallingBlocksView::turn()
{
    if (engine_->rotate())
        update();
}

void FallingBlocksView::hardDrop()
{
    // A drop before the game plays, while paused or after the end, is ignored.
    if (!isPlaying())
        return;
    if (engine_->hardDrop() > 0) {
        reportGain(session(), engine_->score());
    } else {
        // A drop that clears nothing still plays a tap, since reportGain is not called for it.
        session().audio().playTap();
        session().updateScore(engine_->score());
    }
    update();
    // The session finishes after the repaint, so the final well is what shows at the end.
    if (engine_->isGameOver())
        session().finish(engine_->score(), GameSessionStatus::lost);
}

void FallingBlocksView::onKeyAction(int action)
{
    // Keys while not playing are dropped here, so pad moves are the only input that reaches the
    // engine then.
    if (!isPlaying())
        return;
    switch (action) {
    case moveLeft:
        moveBy(-1);
        break;
    case moveRight:
        moveBy(1);
        break;
    case rotateAction:
        turn();
        break;
    case softDrop:
        // A soft drop that tops out the well is reported by the next gravity tick.
        engine_->stepDown();
        // The soft drop's cleared rows are not looked at; only the score is pushed.
        session().updateScore(engine_->score());
        update();
        break;
    default:
        hardDrop();
        break;
    }
}

// The targets are the pad's key centres, mapped into this view.
std::vector<QPointF> FallingBlocksView::playTargets() const { return padKeyCentres(*pad_, this); }

std::string FallingBlocksView::playState() const
{
    const std::optional<FallingPiece>& piece = engine_->current();
    // After game over there is no piece, and the state carries an empty piece text.
    return stateText(engine_->well(), piece ? stateText(piece->cells, piece->row, piece->col) : std::string());
}

QRectF FallingBlocksView::wellRect() const
{
    const QSize padSize = pad_->sizeHint();
    // The space leaves 16 px each side, 4 at the top, and 14 plus the pad and its gap at the
    // bottom, less the frame's margins.
    const QRectF space = QRectF(16, 4, width() - 32, height() - 14 - padSize.height() - padGap)
                             .marginsRemoved(boardFrameMargins(wellBoard));
    // An aspect of 0.5 gives the well a cell shape that stays square for 10 columns by 20 rows.
    const QRectF well = fitAspect(space, 0.5);
    // The fitted well is moved up to the top of the space, leaving any spare height below it,
    // above the pad.
    return well.translated(0, space.top() - well.top());
}

void FallingBlocksView::resizeEvent(QResizeEvent*)
{
    const QSize padSize = pad_->sizeHint();
    const QRectF well = wellRect();
    const double bottom = well.bottom() + boardFrameMargins(wellBoard).bottom();
    // The pad is centred across and set one padGap below the bottom of the well's frame.
    pad_->setGeometry(int(std::round(width() / 2.0 - padSize.width() / 2.0)), int(bottom + padGap),
        padSize.width(), padSize.height());
}

void FallingBlocksView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF well = wellRect();
    // A view too small to hold a well paints nothing.
    if (well.width() <= 0)
        return;
    paintFramedField(
        painter, well, wellBoard, 12, isDark(),
        [&](QPainter& p) {
            const double w = well.width(), h = well.height();
            const double cw = w / FallingBlocksEngine::cols, ch = h / FallingBlocksEngine::rows;
            const auto square = [&](int row, int col, int type) {
                // Each square is inset from its cell, more at the bottom than the top, leaving
                // room for its extruded depth.
                Cartoon3D::drawExtrudedBox(p, QRectF(col * cw + 1, row * ch + 1, cw - 2, ch - 3.5),
                    QColor::fromRgba(typeColors[std::size_t(type - 1)]), 2.5, 4.5);
            };
            for (int r = 0; r < FallingBlocksEngine::rows; ++r)
                for (int c = 0; c < FallingBlocksEngine::cols; ++c)
                    if (const int type = engine_->well()[std::size_t(r)][std::size_t(c)])
                        square(r, c, type);
            // The falling piece is drawn over the settled cells at its own row and column.
            if (const auto& piece = engine_->current())
                for (const auto& cell : piece->cells)
                    square(piece->row + cell.row, piece->col + cell.col, piece->type);
        },
        &board_,
        [&](QPainter& c) {
            // The backdrop and grid lines are painted into board_, which paintFramedField keeps
            // between frames.
            const double w = well.width(), h = well.height();
            QLinearGradient night(0, 0, 0, h);
            night.setColorAt(0, QColor::fromRgba(0xFF1E1B4B));
            night.setColorAt(1, QColor::fromRgba(0xFF0F172A));
            c.fillRect(QRectF(0, 0, w, h), night);
            c.setPen(QPen(withOpacity(Qt::white, 0.06), 1));
            // Lines are drawn only between cells, nine across and nineteen down, none on the
            // well's edges.
            for (int col = 1; col < FallingBlocksEngine::cols; ++col)
                c.drawLine(QPointF(col * w / FallingBlocksEngine::cols, 0),
                    QPointF(col * w / FallingBlocksEngine::cols, h));
            for (int row = 1; row < FallingBlocksEngine::rows; ++row)
                c.drawLine(QPointF(0, row * h / FallingBlocksEngine::rows),
                    QPointF(w, row * h / FallingBlocksEngine::rows));
        });
}

GameModulePtr makeFallingBlocksModule(std::string_view gameId)
{
    // The catalogue entry builds a FallingBlocksView for gameId.
    return makeArcadeGameModuleOf<FallingBlocksView>(gameId);
}

} // namespace tavlorin
