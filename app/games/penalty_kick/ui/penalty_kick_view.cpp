// The penalty kick playing view and its catalogue entry.
#include "games/penalty_kick/ui/penalty_kick_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/moving_area.h"
#include "l10n/qt_text.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/stage/view_hints.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

// One frame style is shared by the design size, goalRect and paintFramedField, so all three agree
// on the frame margins.
const BoardStyle goalFrame { QColor::fromRgba(0xFFF8FAFC), QColor::fromRgba(0xFF22C55E), { 0, 0, 0, 0 }, 22 };
// Each zone keeps this strip at its bottom for the block's shadow. zoneFace trims it off, and
// paintCartoonBlock is given the same depth.
constexpr double zoneDepth = 4;

// The face of a zone's block, whose shadow fills the rest of the zone.
QRectF zoneFace(const QRectF& zone) { return zone.adjusted(0, 0, 0, -zoneDepth); }
// Every pixel a zone may touch: its block and shadow, and the icon on its face.
QRect zoneReach(const QRectF& zone) { return paintedBox(zone); }
// The goal's edge to the outer zones, and the space between neighbouring zones, in pixels.
constexpr double zoneInset = 12, zoneGap = 10;
const QColor green = QColor::fromRgba(0xFF22C55E);
// The zones' own shape (three cells 1.25 times as wide as high by two) sets the goal's.
constexpr double goalAspect = (2 * zoneInset + 3 * 1.25 * 100 + 2 * zoneGap) / (2 * zoneInset + 2 * 100 + zoneGap);
// goalAspect works out to 419/234, about 1.79. Under these caps the width binds: min(460, 320 ×
// 1.79 ≈ 573) gives 460.
constexpr double goalMaxWidth = 460, goalMaxHeight = 320;

} // namespace

PenaltyKickView::PenaltyKickView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , shotsLabel_(l10n::toQString(viewTexts(context).gameShotsLeft()))
{
    start(false);
    // The goal at its largest; the stage scales it up to the game area.
    const QMarginsF frame = boardFrameMargins(goalFrame);
    // The goal's width at its largest, 460 with the current constants.
    const double goalWidth = std::min(goalMaxWidth, goalMaxHeight * goalAspect);
    // This follows goalRect's layout: 16 px at each side plus the frame, and in height the HUD,
    // the pill row, a 12 px gap, the goal (floor(460 / 1.79) = 256), the frame and a 12 px bottom
    // margin.
    setViewDesignSize(this, QSizeF(std::ceil(goalWidth + 32 + frame.left() + frame.right()),
        std::ceil(arcadeHudTop + arcadePillRowHeight() + 12 + std::floor(goalWidth / goalAspect) + frame.top() + frame.bottom() + 12)));
}

void PenaltyKickView::initFresh()
{
    // Each fresh round builds a new engine, so shots, goals, score and the keeper's last zone all
    // start over.
    engine_ = std::make_unique<PenaltyKickEngine>(
        engineDifficulty(session().difficulty()), engineSeed(session()));
}

QString PenaltyKickView::pillText() const
{
    // shoot compares this text before and after a shot to decide whether the pill row needs a
    // repaint.
    return QStringLiteral("⚽ %1  •  %2: %3").arg(engine_->goals()).arg(shotsLabel_).arg(engine_->shotsLeft());
}

QRectF PenaltyKickView::goalRect() const
{
    // These are the same sums as the constructor's design height, so at design size the space just
    // holds the largest goal.
    const double top = arcadeHudTop + arcadePillRowHeight() + 12;
    const QRectF space
        = QRectF(16, top, width() - 32, height() - top - 12).marginsRemoved(boardFrameMargins(goalFrame));
    return fitAspect(space, goalAspect, goalMaxWidth, goalMaxHeight);
}

QRectF PenaltyKickView::zoneRect(int zone) const
{
    const QRectF goal = goalRect();
    // Three columns with two gaps, and two rows with one gap. For a 460 × 256 goal: w = (460 − 24
    // − 20) / 3 ≈ 138.7 and h = (256 − 24 − 10) / 2 = 111, close to the 1.25 ratio.
    const double w = (goal.width() - 2 * zoneInset - 2 * zoneGap) / 3,
                 h = (goal.height() - 2 * zoneInset - zoneGap) / 2;
    // zone % 3 is the column and zone / 3 is the row, so zone 4 is the bottom middle.
    return { goal.left() + zoneInset + (zone % 3) * (w + zoneGap),
        goal.top() + zoneInset + (zone / 3) * (h + zoneGap), w, h };
}

void PenaltyKickView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Zones never overlap, so a press shoots at most once. A press in a gap shoots nothing, and
    // one on a zone's shadow strip still counts.
    for (int zone = 0; zone < PenaltyKickEngine::zones; ++zone)
        if (zoneRect(zone).contains(event->position()))
            shoot(zone);
}

void PenaltyKickView::keyPressEvent(QKeyEvent* event)
{
    // The ring's pen reaches past its zone.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(zoneFace(zoneRect(at.row * 3 + at.col))); };
    // Two rows by three columns match the engine's row * 3 + col zone numbers. Keys playCellKey
    // does not take fall through to the base view.
    if (!playCellKey(*this, cursor_, *event, 2, 3, ring, [this](games::GridCell at) { shoot(at.row * 3 + at.col); }))
        ArcadeGameView::keyPressEvent(event);
}

// The keys work as soon as the goal is shown.
void PenaltyKickView::showEvent(QShowEvent* event)
{
    ArcadeGameView::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void PenaltyKickView::shoot(int zone)
{
    // Outside play nothing reaches the engine, so no shot is spent.
    if (!isPlaying())
        return;
    // The old keeper and ball zones are kept so their highlights can be cleared. Before the first
    // shot both are empty.
    const std::optional<int> keeperBefore = engine_->keeperZone(), shotBefore = engine_->lastShotZone();
    const QString pillBefore = pillText();
    const bool goal = engine_->shootZone(zone);
    if (goal) {
        // A miss still reports the score, which stays unchanged, alongside the error sound.
        reportGain(session(), engine_->score());
    } else {
        session().audio().playError();
        session().updateScore(engine_->score());
    }
    // A shot changes the zones the keeper and the ball left and reached, and the pill's count.
    QRegion changed;
    // The four zones may repeat, for example when the keeper stays put; the region union simply
    // absorbs the duplicates.
    for (const auto at : { keeperBefore, shotBefore, engine_->keeperZone(), engine_->lastShotZone() })
        if (at)
            changed += zoneReach(zoneRect(*at));
    if (pillText() != pillBefore)
        changed += arcadePillRowArea(width());
    update(changed);
    // The session ends after the fifth shot, as a win with three or more goals.
    if (engine_->isOver())
        session().finish(
            engine_->score(), engine_->isWon() ? GameSessionStatus::won : GameSessionStatus::lost);
}

void PenaltyKickView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pills repaint only when the dirty region reaches their row, and shoot adds that row only
    // when the text changed.
    if (event->region().intersects(arcadePillRowArea(width())))
        paintArcadePills(painter, width(), arcadeHudTop, { { pillText(), QColor::fromRgba(paleYellowPill) } });
    const QRectF goal = goalRect();
    // A view too small for the goal leaves the width at zero or below; then only the pills are
    // drawn.
    if (goal.width() <= 0)
        return;
    paintFramedField(
        painter, goal, goalFrame, 16, false,
        [&](QPainter& p) {
            // zoneRect is in view coordinates, so it is shifted into the field's goal-local
            // painter.
            p.translate(-goal.topLeft());
            const auto keeper = engine_->keeperZone(), shot = engine_->lastShotZone();
            for (int zone = 0; zone < PenaltyKickEngine::zones; ++zone) {
                const QRectF box = zoneFace(zoneRect(zone));
                QColor color = green;
                // The shot's colour wins over the keeper's, so a save on the shot zone shows red.
                // The icon checks the keeper first, so that same zone shows the hand.
                if (shot == zone)
                    color = QColor::fromRgba(*engine_->lastWasGoal() ? 0xFF22C55E : 0xFFEF4444);
                else if (keeper == zone)
                    color = QColor::fromRgba(0xFFFACC15);
                paintCartoonBlock(p, box, { color, 14, zoneDepth, 2 });
                QString icon = QStringLiteral("round/gps_fixed");
                double size = 30;
                QColor ink = withOpacity(Qt::white, 0.8);
                if (keeper == zone) {
                    icon = QStringLiteral("round/back_hand");
                    size = 32;
                    ink = inkQColor;
                } else if (shot == zone) {
                    icon = QStringLiteral("round/sports_soccer");
                    ink = Qt::white;
                }
                // Icons are capped at 60% of the face's height, so small zones keep a margin.
                size = std::min(size, box.height() * 0.6);
                paintTintedIcon(p, arcadeGlyph(icon),
                    QRectF(box.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), ink);
            }
        },
        &board_,
        [&](QPainter& c) {
            Cartoon3D::drawPerspectiveArena(c, goal.size(), QColor::fromRgba(0xFF15803D),
                QColor::fromRgba(0xFF22C55E), QColor::fromRgba(0xFF38BDF8), QColor::fromRgba(0xFF1D4ED8),
                0.35, { true, false });
        });
    // The cursor ring is drawn last, so it sits over the framed goal.
    if (const auto zone = cursorZone())
        paintCellCursor(painter, zoneFace(zoneRect(*zone)), 14);
}

GameModulePtr makePenaltyKickModule(std::string_view gameId)
{
    return makeArcadeGameModuleOf<PenaltyKickView>(gameId);
}

} // namespace tavlorin
