// The gold miner playing view and its catalogue entry.
#include "games/gold_miner/ui/gold_miner_view.h"

#include "core/input/game_input_adapter.h"
#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/shown_parts.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

#include <chrono>
#include <tuple>

namespace tavlorin {
namespace {

const BoardStyle mine { QColor::fromRgba(0xFF92400E), QColor::fromRgba(0xFF78350F), { 0, 0, 0, 0 }, 22 };
constexpr double fieldAspect = 0.92;
constexpr double ropeWidth = 3.5;
constexpr double pivotRadius = 11;
constexpr double tipRadius = 8;

// What the pills show.
std::tuple<int, int, int> shownPills(const GoldMinerEngine& engine) { return { engine.score(), engine.target(), engine.clawsLeft() }; }

std::vector<bool> takenItems(const GoldMinerEngine& engine)
{
    std::vector<bool> taken;
    for (const MinerItem& item : engine.items())
        taken.push_back(item.taken);
    return taken;
}

QRectF itemBounds(const MinerItem& item, double w, double h)
{
    const QPointF at(item.x * w, item.y * h);
    if (item.value < 200)
        return Cartoon3D::sphereBounds(at, item.radius * w);
    const QSizeF size(1.9 * item.radius * w, 1.6 * item.radius * w);
    return Cartoon3D::extrudedBoxBounds(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size), 4);
}

} // namespace

GoldMinerView::GoldMinerView(const GameBuildContext& context, GameSessionController& session,
    std::shared_ptr<SessionScheduler> scheduler)
    : GuardedResetGameView(context, session)
    , goalLabel_(l10n::toQString(viewTexts(context).hudGoal()))
    , roundLabel_(l10n::toQString(viewTexts(context).hudRound()))
    , engine_(std::make_unique<GoldMinerEngine>(session.currentLevel(), engineLevelSeed(session)))
    , shownPills_(shownPills(*engine_))
    , shownTaken_(takenItems(*engine_))
{
    setFocusPolicy(Qt::StrongFocus);
    // The session's timers: the frame and the tests drive the claw on the same clock as the session.
    if (!scheduler)
        scheduler = session.scheduler();
    timer_ = scheduler->startPeriodic(std::chrono::milliseconds(tickMs), [this] { tick(); });
    // The claw swings on its own: it hangs still, with the clock held, until the player's first tap or key
    // (or the guide's start button).
    if (isPlaying())
        session.awaitFirstInput();
    start();
}

// The timer goes first, so no tick reaches a half-destroyed view.
GoldMinerView::~GoldMinerView()
{
    timer_.reset();
}

// A reset in place happens only while the session plays: the new round waits like the first.
void GoldMinerView::resetGame()
{
    engine_->reset();
    session().awaitFirstInput();
}

void GoldMinerView::tick()
{
    if (!isVisible() || !isPlaying() || session().awaitsFirstInput())
        return;
    engine_->step();
    session().updateScore(engine_->score());
    if (engine_->won())
        session().finish(engine_->score(), GameSessionStatus::won);
    else if (engine_->lost())
        session().finish(engine_->score(), GameSessionStatus::lost);
    // A frame repaints the claw where it is and was, the pills when a figure changed, and an item where it lay
    // when the claw took it.
    QRegion dirty = moved_.dirty(clawArea());
    if (const auto pills = shownPills(*engine_); pills != shownPills_) {
        shownPills_ = pills;
        dirty += arcadePillRowArea(width());
    }
    if (const std::vector<bool> taken = takenItems(*engine_); taken != shownTaken_) {
        const QRectF field = mineRect();
        const auto& items = engine_->items();
        dirty += changedParts(shownTaken_, taken, [&](std::size_t i) {
            return i < items.size() ? paintedBox(itemBounds(items[i], field.width(), field.height()).translated(field.topLeft())) : QRect();
        });
        shownTaken_ = taken;
    }
    update(dirty);
}

QRegion GoldMinerView::clawArea() const
{
    const QRectF field = mineRect();
    const double w = field.width(), h = field.height();
    if (w <= 0)
        return {};
    const QPointF pivot(GoldMinerEngine::pivotX * w, GoldMinerEngine::pivotY * h), tip(engine_->tipX() * w, engine_->tipY() * h);
    const QPointF at = field.topLeft();
    QRegion area = segmentArea(pivot + at, tip + at, ropeWidth / 2) + paintedBox(Cartoon3D::sphereBounds(pivot + at, pivotRadius))
        + paintedBox(Cartoon3D::sphereBounds(tip + at, tipRadius));
    if (const auto& hooked = engine_->hookedItem())
        area += paintedBox(Cartoon3D::sphereBounds(tip + at, 0.85 * hooked->radius * w));
    return area;
}

QRectF GoldMinerView::mineRect() const
{
    const double top = arcadeHudTop + arcadePillRowHeight() + 12;
    const QRectF space
        = QRectF(16, top, width() - 32, height() - top - 12).marginsRemoved(boardFrameMargins(mine));
    return fitAspect(space, fieldAspect, 440, 520 - top);
}

// A launch is not held back by a pause: the claw starts moving when the game resumes.
void GoldMinerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mineRect().contains(event->position()))
        launch();
}

void GoldMinerView::keyPressEvent(QKeyEvent* event)
{
    if (!GameInputAdapter::isActKey(event->key()) && event->key() != Qt::Key_Down) {
        GuardedResetGameView::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        launch();
    event->accept();
}

// The claw hangs straight down while a round waits, so the round's first tap or key only sets it swinging
// (and starts the clock): thrown at once, every round's first claw would go straight down unaimed.
void GoldMinerView::launch()
{
    if (isPlaying() && session().awaitsFirstInput()) {
        session().beginPlay();
        return;
    }
    engine_->launchClaw();
}

void GoldMinerView::showEvent(QShowEvent* event)
{
    GuardedResetGameView::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

// The items, the pivot and the claw are drawn once as pictures and copied where they stand: a repaint of the
// whole mine drew every sphere's gradients again.
void GoldMinerView::paintEvent(QPaintEvent* event)
{
    const QRegion& exposed = event->region();
    moved_.painted(exposed, clawArea());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (exposed.intersects(arcadePillRowArea(width())))
        paintArcadePills(painter, width(), arcadeHudTop,
            { { QStringLiteral("%1: %2/%3").arg(goalLabel_).arg(engine_->score()).arg(engine_->target()),
                  QColor::fromRgba(paleYellowPill) },
                { QStringLiteral("%1: %2").arg(roundLabel_).arg(engine_->clawsLeft()),
                    QColor::fromRgba(0xFFFDE047) } });
    const QRectF field = mineRect();
    if (field.width() <= 0)
        return;
    const auto sphere = [](QPainter& p, QPointF at, QRgb color, double radius) {
        drawSprite(p, QStringLiteral("miner-sphere:%1:%2").arg(color).arg(radius), at, Cartoon3D::sphereBounds(QPointF(0, 0), radius),
            [&](QPainter& s) { Cartoon3D::drawSphere(s, QPointF(0, 0), QColor::fromRgba(color), radius); });
    };
    paintFramedField(
        painter, field, mine, 16, isDark(),
        [&](QPainter& p) {
            const double w = field.width(), h = field.height();
            const QRegion shown = exposed.translated(-field.topLeft().toPoint());
            for (const MinerItem& item : engine_->items()) {
                if (item.taken || !shown.intersects(paintedBox(itemBounds(item, w, h))))
                    continue;
                const QPointF at(item.x * w, item.y * h);
                if (item.value < 200) {
                    sphere(p, at, item.color, item.radius * w);
                } else {
                    const QSizeF size(1.9 * item.radius * w, 1.6 * item.radius * w);
                    const QRectF box(QPointF(-size.width() / 2, -size.height() / 2), size);
                    drawSprite(p, QStringLiteral("miner-block:%1:%2x%3").arg(item.color).arg(size.width()).arg(size.height()), at,
                        Cartoon3D::extrudedBoxBounds(box, 4),
                        [&](QPainter& s) { Cartoon3D::drawExtrudedBox(s, box, QColor::fromRgba(item.color), 4, 6); });
                }
            }
            const QPointF pivot(GoldMinerEngine::pivotX * w, GoldMinerEngine::pivotY * h),
                tip(engine_->tipX() * w, engine_->tipY() * h);
            p.setPen(QPen(inkQColor, ropeWidth, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(pivot, tip);
            sphere(p, pivot, 0xFFFACC15, pivotRadius);
            sphere(p, tip, 0xFFE2E8F0, tipRadius);
            if (const auto& hooked = engine_->hookedItem())
                sphere(p, tip, hooked->color, 0.85 * hooked->radius * w);
        },
        &board_,
        [&](QPainter& c) {
            Cartoon3D::drawPerspectiveArena(c, field.size(), QColor::fromRgba(0xFF78350F),
                QColor::fromRgba(0xFFB45309), QColor::fromRgba(0xFFBAE6FD), QColor::fromRgba(0xFF0284C7),
                0.2);
        });
}

GameModulePtr makeGoldMinerModule(std::string_view gameId)
{
    return makeArcadeGameModuleOf<GoldMinerView>(gameId);
}

} // namespace tavlorin
