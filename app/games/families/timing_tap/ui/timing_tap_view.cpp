// The timing tap board.
#include "games/families/timing_tap/ui/timing_tap_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/frame_loop.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    constexpr double gap = 10;
    constexpr double stageHeight = 112;
    constexpr double barHeight = 46;
    constexpr double buttonHeight = 52;
    constexpr double buttonDepth = 4;
    constexpr double zoneDepth = 3;
    constexpr double markerRadius = 13;
    constexpr double pillGap = 8;
    constexpr double blockSize = 68;
    constexpr double starburstRadius = 48;

    BoardStyle boardStyle(const TimingTapConfig& config)
    {
        return { argb(config.accentColor), argb(0xFFFFF7ED), { 8, 8, 8, 8 }, 22 };
    }

    ArenaLook stageLook(const TimingTapConfig& config)
    {
        const QColor accent = argb(config.accentColor);
        return { argb(0xFFF59E0B), argb(0xFFFEF08A), shiftLightness(accent, 0.14, 0.2, 0.92),
            shiftLightness(accent, -0.16, 0.1, 0.85), 0.54, {} };
    }
}

TimingTapView::TimingTapView(const GameBuildContext& context, GameSessionController& session, TimingTapConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<TimingTapEngine>(timingTapForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    // The marker moves on every frame; only taps report to the session (and repaint what they change),
    startFrameSteps(16, [this] { engine_->tick(); });
    // so a frame repaints the marker where it is and was, not the whole view.
    frameLoop()->setRepaint([this] { repaintFrame(); });
    // The column at its widest; the stage scales it up to the game area.
    const QRectF board = boardRect(QRectF(0, 0, 464, 2000));
    setViewDesignSize(this, QSizeF(464, std::ceil(board.bottom() + boardShadow + 12)));
}

QRectF TimingTapView::contentRect() const { return contentRect(rect()); }

QRectF TimingTapView::contentRect(const QRectF& area) const { return boundedContent(area, 12, 8, 12, 12, 440, 2000); }

QRectF TimingTapView::boardRect() const { return boardRect(rect()); }

QRectF TimingTapView::boardRect(const QRectF& area) const
{
    const QRectF content = contentRect(area);
    // The frame and the padding around the stage, bar and button, as the board takes them from its box.
    const QRectF probe(0, 0, 100, 100);
    const double frame = probe.height() - cartoonBoardContent(probe, boardStyle(config_)).height();
    const double height = frame + stageHeight + gap + barHeight + gap + buttonHeight;
    return QRectF(content.left(), content.top() + pillRow_ + gap, content.width(), height);
}

QRect TimingTapView::pillBand() const { return QRectF(0, contentRect().top() - 2, width(), pillRow_ + gap).toAlignedRect(); }

QRect TimingTapView::pillsArea(double width) const
{
    const QRectF content = contentRect();
    return paintedBox(QRectF(content.center().x() - width / 2, content.top(), width, pillRow_));
}

std::vector<FamilyPill> TimingTapView::pills() const
{
    const TimingTapEngine& engine = *engine_;
    return { { l10n::toQString(texts().hudStreak()) + QStringLiteral(": ") + QString::number(engine.streak()) + QStringLiteral("x"),
                 argb(0xFFFACC15) },
        { l10n::toQString(texts().gameLives()) + QStringLiteral(": ") + QString::number(engine.lives()), argb(0xFFFEE2E2) },
        { l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore),
            argb(0xFFFEF9C3) } };
}

// The rays reach past the block on every side; the stage is higher than both.
QRect TimingTapView::stageMarkArea() const
{
    const QRectF stage = stageRect();
    const double reach = std::max(starburstRadius + 1.5, blockSize / 2 + 4);
    return paintedBox(QRectF(stage.center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)) & stage);
}

QRectF TimingTapView::stageRect() const
{
    const QRectF inner = cartoonBoardContent(boardRect(), boardStyle(config_));
    return QRectF(inner.left(), inner.top(), inner.width(), stageHeight);
}

QRectF TimingTapView::barRect() const
{
    const QRectF stage = stageRect();
    return QRectF(stage.left(), stage.bottom() + gap, stage.width(), barHeight);
}

QRectF TimingTapView::buttonRect() const
{
    const QRectF bar = barRect();
    return QRectF(bar.left(), bar.bottom() + gap, bar.width(), buttonHeight);
}

void TimingTapView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

void TimingTapView::trigger()
{
    const double pillsBefore = pillRowWidth(pills(), pillGap);
    const QRect zoneBefore = zoneArea();
    engine_->tap();
    // A tap changes the pills (their row as wide as it was or is now), may move the zone and turn the stage's
    // block, and leaves the marker, the rest of the bar and the button alone.
    const QRegion changed = QRegion(pillsArea(std::max(pillsBefore, pillRowWidth(pills(), pillGap)))) + stageMarkArea()
        + zoneBefore + zoneArea();
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
}

QRect TimingTapView::zoneArea() const
{
    const BarPieces pieces = barPieces();
    return pieces.marker ? paintedBox(Cartoon3D::extrudedBoxBounds(pieces.zone, zoneDepth)) : QRect();
}

void TimingTapView::keyPressEvent(QKeyEvent* event)
{
    if (!GameInputAdapter::isActKey(event->key())) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat() && !startsPlay())
        trigger();
}

// The key or press that starts a round starts the marker from the bar's left end; judged there, it would
// always miss.
void TimingTapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && buttonRect().contains(event->position()) && !startsPlay())
        trigger();
}

TimingTapView::BarPieces TimingTapView::barPieces() const
{
    const QRectF bar = barRect();
    const double track = bar.width() - 16;
    if (track < 18)
        return {};
    const TimingTapEngine& engine = *engine_;
    const double zw = std::clamp(engine.config().zoneWidth * track, 18.0, track);
    const double left
        = std::clamp((engine.zoneCenter() - engine.config().zoneWidth / 2) * track + 8, 8.0, bar.width() - 8 - zw);
    const double x = std::clamp(engine.markerPos() * track + 8, 16.0, track);
    return { QRectF(left, 7, zw, bar.height() - 17).translated(bar.topLeft()),
        QPointF(x, bar.height() / 2 - 1) + bar.topLeft() };
}

QRegion TimingTapView::markerArea() const
{
    const BarPieces pieces = barPieces();
    if (!pieces.marker)
        return {};
    // A sprite stands within half a pixel of its place.
    return paintedBox(Cartoon3D::sphereBounds(*pieces.marker, markerRadius));
}

void TimingTapView::repaintFrame()
{
    QRegion dirty = moved_.dirty(markerArea());
    // The stage's block turns yellow, with its starburst, while the marker is in the zone.
    if (engine_->inZone() != stageInZone_)
        dirty += stageMarkArea();
    update(dirty);
}

void TimingTapView::paintEvent(QPaintEvent* event)
{
    const QRegion& exposed = event->region();
    moved_.painted(exposed, markerArea());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TimingTapEngine& engine = *engine_;
    const QRectF content = contentRect();
    const bool inZone = engine.inZone();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF board = boardRect();
    const QRectF stage = stageRect();
    const QRectF bar = barRect();

    // The board with the stage's arena, the bar and the tap button stand still; a frame copies only the part
    // it repaints.
    still_.paint(painter, size(), quint64(isDark()) | quint64(rtl) << 1, [&](QPainter& p) {
        paintCartoonBoard(p, board, boardStyle(config_), isDark());
        paintArena(p, stage, 14, stageLook(config_));
        SurfaceStyle barStyle;
        barStyle.color = argb(0xFF1E293B);
        barStyle.depth = 2;
        paintCartoonSurface(p, bar, barStyle, isDark());
        paintTapButton(p, rtl);
    });
    // The pills change only with a tap.
    if (exposed.intersects(pillBand()))
        pills_.paint(painter, content.center().x(), content.top(), pills(), pillGap, rtl);

    // The stage: a starburst while the marker is in the zone, and the round block in the middle, one picture
    // per look about the stage's centre: drawn in place, a repaint of the mark alone rounded its blends
    // otherwise than a whole one. The look is taken as shown only where all of it was painted.
    if (const QRect mark = stageMarkArea(); exposed.intersects(mark)) {
        if (QRegion(mark).subtracted(exposed).isEmpty())
            stageInZone_ = inZone;
        const QPointF centre = stage.center();
        const QRectF own = stage.translated(-centre);
        const QRectF reach = QRectF(mark).translated(-centre) & own;
        const QString look = QStringLiteral("timing_tap_mark:%1:%2:%3:%4x%5")
                                 .arg(inZone)
                                 .arg(config_.accentColor, 8, 16)
                                 .arg(QString::fromStdString(config_.icon))
                                 .arg(own.width())
                                 .arg(own.height());
        drawSprite(painter, look, centre, reach, [&](QPainter& p) {
            if (inZone) {
                p.save();
                p.setClipPath(roundedRectPath(own, 14), Qt::IntersectClip);
                Cartoon3D::drawStarburst(p, QPointF(0, 0), starburstRadius, 10);
                p.restore();
            }
            const double block = blockSize;
            const QRectF face(-block / 2, -block / 2 - 2, block, block);
            paintCartoonBlock(p, face, { inZone ? argb(0xFFFACC15) : argb(config_.accentColor), block / 2, 4, 2 });
            paintFamilySymbol(p, QRectF(face.center() - QPointF(20, 20), QSizeF(40, 40)), config_.icon,
                inZone ? argb(0xFF0F172A) : QColor(Qt::white));
        });
    }

    // The bar: the zone as an extruded box and the marker as a ball.
    const BarPieces pieces = barPieces();
    if (pieces.marker) {
        const QRectF zone(QPointF(0, 0), pieces.zone.size());
        if (exposed.intersects(zoneArea())) {
            const QString look = QStringLiteral("timing_tap_zone:%1:%2x%3")
                                     .arg(config_.accentColor, 8, 16)
                                     .arg(zone.width())
                                     .arg(zone.height());
            drawSprite(painter, look, pieces.zone.topLeft(), Cartoon3D::extrudedBoxBounds(zone, zoneDepth), [&](QPainter& p) {
                Cartoon3D::drawExtrudedBox(p, zone, argb(config_.accentColor), zoneDepth, 12);
            });
        }
        drawSprite(painter, QStringLiteral("timing_tap_marker"), *pieces.marker,
            Cartoon3D::sphereBounds(QPointF(0, 0), markerRadius),
            [](QPainter& p) { Cartoon3D::drawSphere(p, QPointF(0, 0), argb(0xFFFACC15), markerRadius); });
    }
}

// The tap button: a raised pill with the icon and the label side by side.
void TimingTapView::paintTapButton(QPainter& painter, bool rtl) const
{
    const QRectF button = buttonRect().adjusted(0, 0, 0, -buttonDepth);
    paintCartoonBlock(painter, button, { argb(config_.accentColor), button.height() / 2, buttonDepth, 2 });
    const QString label = l10n::toQString(texts().hudSubmit());
    const QFont font = cartoonFont(16, QFont::Black);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label);
    const double icon = 24, spacing = 8;
    const double start = button.center().x() - (icon + spacing + textWidth) / 2;
    const double iconLeft = rtl ? start + textWidth + spacing : start;
    const double textLeft = rtl ? start : start + icon + spacing;
    paintFamilySymbol(painter, QRectF(iconLeft, button.center().y() - icon / 2, icon, icon), config_.icon, Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, button.top(), textWidth + 1, button.height()), Qt::AlignCenter, label);
}

} // namespace tavlorin::families
