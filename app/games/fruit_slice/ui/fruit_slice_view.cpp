// The fruit slice playing view and its catalogue entry.
#include "games/fruit_slice/ui/fruit_slice_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/moving_area.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <array>
#include <cmath>

namespace tavlorin {
namespace {

// The field's frame: an orange board with a deep indigo outline.
const BoardStyle orange { QColor::fromRgba(0xFFEA580C), QColor::fromRgba(0xFF1E1B4B), { 0, 0, 0, 0 }, 22 };
// Indexed by a fruit's kind, 0 to 4.
constexpr std::array<QRgb, 5> fruitColors { 0xFFEF4444, 0xFFF97316, 0xFFEAB308, 0xFF22C55E, 0xFFA855F7 };

// The blade's trail: a wide pale stroke under a thin white one, round at its ends and joints.
constexpr double trailWidth = 9;
void paintTrail(QPainter& painter, const std::deque<QPointF>& trail)
{
    // A single point makes no segment, so nothing is drawn.
    if (trail.size() < 2)
        return;
    // The wide pale stroke is drawn first, so the thin white one lies on top of it.
    for (const auto& [width, color] : { std::pair { trailWidth, withOpacity(QColor::fromRgba(0xFF38BDF8), 0.45) },
             std::pair { 4.0, withOpacity(Qt::white, 0.92) } }) {
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (std::size_t i = 1; i < trail.size(); ++i)
            painter.drawLine(trail[i - 1], trail[i]);
    }
}
// Every pixel that trail may touch, with its points moved by `offset`.
QRegion trailReach(const std::deque<QPointF>& trail, QPointF offset)
{
    QRegion area;
    for (std::size_t i = 1; i < trail.size(); ++i)
        area += segmentArea(trail[i - 1] + offset, trail[i] + offset, trailWidth / 2);
    return area;
}

} // namespace

FruitSliceView::FruitSliceView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , livesLabel_(l10n::toQString(viewTexts(context).gameLives()))
{
    start(false);
    // The frame loop starts only at the first input, so the first toss waits for the player.
    startFrameLoop({ FruitSliceEngine::minStep, FruitSliceEngine::maxStep }, FrameLoop::Start::onFirstInput);
}

void FruitSliceView::initFresh()
{
    engine_
        = std::make_unique<FruitSliceEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    // A trail from the last game would otherwise show over the new field.
    trail_.clear();
}

void FruitSliceView::onFrame(double seconds)
{
    const int lives = engine_->lives();
    engine_->step(seconds);
    // A fruit let fall costs a heart in the pill, which a repaint of what moves leaves alone.
    if (engine_->lives() != lives)
        update(pillRowArea());
    // One trail point is dropped each frame, so a still pointer's trail shrinks away.
    if (!trail_.empty())
        trail_.pop_front();
    if (engine_->isGameOver())
        session().finish(engine_->score(), GameSessionStatus::lost);
}

QString FruitSliceView::livesText() const
{
    QString text = livesLabel_ + QStringLiteral(": ");
    // One heart per life left; with no lives the pill shows only the label.
    for (int i = 0; i < engine_->lives(); ++i)
        text += QStringLiteral("❤️");
    return text;
}

// The top margin of 4 plus the pill row plus the 8-pixel gap below it, rounded up so no pixel of
// the row is missed.
QRect FruitSliceView::pillRowArea() const { return QRect(0, 0, width(), int(std::ceil(4 + arcadePillRowHeight() + 8))); }

QRectF FruitSliceView::fieldRect() const
{
    // The field starts 4 pixels below the pill row's area; the space inside the board's frame is
    // then fitted to the 380:500 aspect.
    const double top = 4 + arcadePillRowHeight() + 8 + 4;
    const QRectF space
        = QRectF(16, top, width() - 32, height() - top - 12).marginsRemoved(boardFrameMargins(orange));
    return fitAspect(space, FruitSliceEngine::width / FruitSliceEngine::height);
}

void FruitSliceView::mousePressEvent(QMouseEvent* event)
{
    // Only a left press inside the field starts a cut; later moves cut wherever the left button is
    // held.
    if (event->button() == Qt::LeftButton && fieldRect().contains(event->position()))
        slice(event->position());
}

void FruitSliceView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        slice(event->position());
}

void FruitSliceView::slice(QPointF position)
{
    if (!isPlaying())
        return;
    const QRectF field = fieldRect();
    // A view too small for a field has no scale to convert by.
    if (field.width() <= 0)
        return;
    const QPointF local = position - field.topLeft();
    trail_.push_back(local);
    // The trail keeps at most trailLength points, dropping the oldest.
    if (trail_.size() > trailLength)
        trail_.pop_front();
    // Pixels to field units, per axis: a field 190 pixels wide has 0.5 pixels per unit, so a local
    // x of 95 is x 190.
    const int sliced = engine_->sliceAt(local.x() / (field.width() / FruitSliceEngine::width),
        local.y() / (field.height() / FruitSliceEngine::height));
    if (sliced < 0) {
        session().finish(engine_->score(), GameSessionStatus::lost);
    } else if (sliced > 0) {
        // Gains are reported only when a fruit was cut, not on every move.
        reportGain(session(), engine_->score());
    }
}

std::optional<QRegion> FruitSliceView::movingArea() const
{
    const QRectF field = fieldRect();
    QRegion area;
    // An empty region, not none, when there is no field, so nothing moving is repainted.
    if (field.width() <= 0)
        return area;
    const double s = field.width() / FruitSliceEngine::width, sy = field.height() / FruitSliceEngine::height;
    // The radius takes the horizontal scale only, as the painting does, so these bounds match the
    // drawn spheres.
    const double radius = FruitSliceEngine::itemRadius * s;
    for (const TossItem& item : engine_->items())
        area += Cartoon3D::sphereBounds(QPointF(item.x * s, item.y * sy), radius).translated(field.topLeft()).toAlignedRect();
    return area + trailReach(trail_, field.topLeft());
}

void FruitSliceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (event->region().intersects(pillRowArea()))
        paintArcadePills(painter, width(), 4, { { livesText(), QColor::fromRgba(paleYellowPill) } });
    const QRectF field = fieldRect();
    if (field.width() <= 0)
        return;
    paintFramedField(
        painter, field, orange, 16, isDark(),
        [&](QPainter& p) {
            const double s = field.width() / FruitSliceEngine::width,
                         sy = field.height() / FruitSliceEngine::height;
            const double radius = FruitSliceEngine::itemRadius * s;
            for (const TossItem& item : engine_->items()) {
                const QPointF at(item.x * s, item.y * sy);
                // Items below the field's bottom, just tossed or falling out, are not drawn.
                if (at.y() - radius > field.height())
                    continue;
                if (item.isBomb) {
                    Cartoon3D::drawSphere(p, at, QColor::fromRgba(0xFF334155), radius);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor::fromRgba(0xFFEF4444));
                    // A red dot on the dark sphere tells a bomb from a fruit.
                    p.drawEllipse(at, 0.36 * radius, 0.36 * radius);
                } else {
                    Cartoon3D::drawSphere(
                        p, at, QColor::fromRgba(fruitColors[std::size_t(item.kind)]), radius);
                }
            }
            // Drawn after the items, so the blade's trail lies over them.
            paintTrail(p, trail_);
        },
        &board_,
        [&](QPainter& c) {
            Cartoon3D::drawPerspectiveArena(c, field.size(), QColor::fromRgba(0xFFD97706),
                QColor::fromRgba(0xFFFDE68A), QColor::fromRgba(0xFF4338CA), QColor::fromRgba(0xFF1E1B4B),
                0.72);
        });
}

GameModulePtr makeFruitSliceModule(std::string_view gameId)
{
    // The arcade module makes FruitSliceView for this game id.
    return makeArcadeGameModuleOf<FruitSliceView>(gameId);
}

} // namespace tavlorin
