// The tower stack playing view and its catalogue entry.
#include "games/tower_stack/ui/tower_stack_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

// Shows a TowerStackEngine in an arcade view. The frame loop steps the engine. A left click on the
// board, or either mapped key, drops the slab: a hit reports the new score, and a miss finishes
// the session as lost. Painting draws at most the top 12 stacked slabs plus the sliding one. The
// engine's 360-wide field is scaled to the board's width. movingArea keeps the repaints between
// drops to the sliding slab.
enum TowerAction { dropAction };
const BoardStyle indigo { QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF1E1B4B), { 0, 0, 0, 0 }, 22 };
constexpr int visibleSlabs = 12;
constexpr double slabDepth = 5;

// The hue steps 24 degrees per slab index, so colours repeat every 15 slabs.
QColor slabColor(int index, double saturation, double lightness)
{
    return QColor::fromHslF(double((24 * index) % 360) / 360.0, saturation, lightness);
}

} // namespace

TowerStackView::TowerStackView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
{
    // Both keys map to the one drop action, so onKeyAction ignores which action arrived.
    setKeyTable({ { ArcadeKey::act, false, dropAction }, { Qt::Key_Down, false, dropAction } });
    start(false);
    // The loop's step bounds match the engine's own clamp on dt.
    startFrameLoop({ TowerStackEngine::minStep, TowerStackEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void TowerStackView::initFresh()
{
    engine_ = std::make_unique<TowerStackEngine>(engineDifficulty(session().difficulty()));
}

void TowerStackView::onFrame(double seconds)
{
    engine_->step(seconds);
}

void TowerStackView::onKeyAction(int)
{
    dropSlab();
}

void TowerStackView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && boardRect().contains(event->position()))
        dropSlab();
}

void TowerStackView::dropSlab()
{
    // A drop outside play, before the start or after the finish, does nothing.
    if (!isPlaying())
        return;
    if (engine_->drop()) {
        reportGain(session(), engine_->score());
    } else {
        session().finish(engine_->score(), GameSessionStatus::lost);
    }
    update();
}

QRectF TowerStackView::boardRect() const
{
    const QRectF space
        = QRectF(16, 12, width() - 32, height() - 24).marginsRemoved(boardFrameMargins(indigo));
    return fitAspect(space, 0.75);
}

QRectF TowerStackView::slabBox(double x, double width, int level) const
{
    const QRectF board = boardRect();
    const double s = board.width() / TowerStackEngine::fieldWidth;
    // Only x and width scale with the board. Each level sits 26 units above the one below, the
    // face is 20 tall, and there is a 14-unit margin at the bottom; level 0's face starts at the
    // board height minus 40.
    return QRectF(x * s, board.height() - (level + 1) * 26.0 - 14, width * s, 20);
}

// With 15 slabs stacked this gives 3, so slab 3 is drawn at level 0 and the tower scrolls down as
// it grows.
int TowerStackView::lowestShown() const { return std::max(0, int(engine_->stack().size()) - visibleSlabs); }

// Between drops only the sliding slab moves: a drop repaints the whole view itself.
std::optional<QRegion> TowerStackView::movingArea() const
{
    // After the game ends nothing moves, so the region is empty.
    if (engine_->over())
        return QRegion();
    // The sliding slab is one level above the top stacked slab shown, which is the stack size
    // minus the lowest shown.
    const QRectF face = slabBox(engine_->movingX(), engine_->movingWidth(), int(engine_->stack().size()) - lowestShown());
    return QRegion(paintedBox(Cartoon3D::extrudedBoxBounds(face, slabDepth).translated(boardRect().topLeft())));
}

void TowerStackView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF board = boardRect();
    // A view too small for any board paints nothing.
    if (board.width() <= 0)
        return;
    paintFramedField(
        painter, board, indigo, 14, isDark(),
        [&](QPainter& p) {
            const auto& stack = engine_->stack();
            const int count = int(stack.size());
            const int lowest = lowestShown();
            for (int i = lowest; i < count; ++i)
                Cartoon3D::drawExtrudedBox(p, slabBox(stack[std::size_t(i)].x, stack[std::size_t(i)].width, i - lowest),
                    slabColor(i, 0.78, 0.56), slabDepth, 7);
            // The sliding slab uses the hue of index count, which is the hue it keeps once it
            // lands, but a little more saturated and lighter.
            if (!engine_->over())
                Cartoon3D::drawExtrudedBox(p, slabBox(engine_->movingX(), engine_->movingWidth(), count - lowest),
                    slabColor(count, 0.84, 0.6), slabDepth, 7);
        },
        &board_,
        [&](QPainter& c) {
            Cartoon3D::drawPerspectiveArena(c, board.size(), QColor::fromRgba(0xFFF59E0B),
                QColor::fromRgba(0xFFFEF08A), QColor::fromRgba(0xFF38BDF8), QColor::fromRgba(0xFF312E81),
                0.78);
        });
}

GameModulePtr makeTowerStackModule(std::string_view gameId)
{
    return makeArcadeGameModuleOf<TowerStackView>(gameId);
}

} // namespace tavlorin
