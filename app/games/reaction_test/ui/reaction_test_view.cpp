// The reaction test's playing view and its catalogue entry.
#include "games/reaction_test/ui/reaction_test_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/arcade_hud.h"
#include "games/common/ui/moving_area.h"
#include "l10n/qt_text.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {

// The one key action; onKeyAction ignores its argument and taps.
enum ReactionAction { tapAction };
const BoardStyle panelBoard { QColor::fromRgba(0xFF334155), QColor::fromRgba(0xFF1E293B), { 8, 8, 8, 8 },
    24 };

// The panel's fill colour, its icon's name, and whether icon and text use dark ink rather than
// white.
struct PanelLook {
    QRgb color;
    const char* icon;
    bool darkInk;
};

PanelLook lookOf(ReactionPhase phase)
{
    switch (phase) {
    case ReactionPhase::idle:
        return { 0xFF38BDF8, "round/bolt", true };
    case ReactionPhase::waitingRed:
        return { 0xFFEF4444, "round/hourglass_empty", false };
    case ReactionPhase::goGreen:
        return { 0xFF22C55E, "round/touch_app", false };
    case ReactionPhase::tooEarly:
        return { 0xFFFACC15, "round/warning", true };
    // Both result phases break out to the purple timer look below.
    case ReactionPhase::roundResult:
    case ReactionPhase::finished:
        break;
    }
    return { 0xFF8B5CF6, "round/timer", false };
}

} // namespace

// Uses the clock given in timing, else the steady frame clock; clock_ is a reference, so a given
// clock has to outlive the view.
ReactionTestView::ReactionTestView(
    const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, timing)
    , clock_(timing.clock ? *timing.clock : steadyFrameClock())
    , tapNow_(l10n::toQString(viewTexts(context).gameTapNow()))
    , wait_(l10n::toQString(viewTexts(context).gameWait()))
    , tooEarly_(l10n::toQString(viewTexts(context).gameTooEarly()))
{
    setKeyTable({ { ArcadeKey::act, false, tapAction } });
    start(false);
}

void ReactionTestView::initFresh()
{
    // Stops any pending signal timer and drops its due time before the engine is replaced, so no
    // old timer can turn the new engine green.
    stopTimerDriver();
    greenDueUs_.reset();
    engine_ = std::make_unique<ReactionTestEngine>(
        engineDifficulty(session().difficulty()), engineSeed(session()));
    // Starts or ends a pause to match the session's status.
    followStatus();
}

qint64 ReactionTestView::playUs() const
{
    const qint64 now = clock_.nowUs();
    // Play time is the clock minus finished pauses minus the running one: at 10,000,000 µs with
    // 2,000,000 paused before and a pause since 9,500,000, it reads 7,500,000 and stays there
    // while paused.
    return now - pausedUs_ - (pauseStartUs_ ? now - *pauseStartUs_ : 0);
}

// A pause stops the stopwatch and holds a pending signal back; the signal comes when its remaining wait has
// run in play, so paused time never counts in a reaction.
void ReactionTestView::followStatus()
{
    const bool playing = session().status() == GameSessionStatus::playing;
    // Only the first notification of a pause records its start; repeats while paused change
    // nothing.
    if (!playing && !pauseStartUs_) {
        pauseStartUs_ = clock_.nowUs();
        stopTimerDriver();
    } else if (playing && pauseStartUs_) {
        // Ending a pause adds its length to the total left out of play time.
        pausedUs_ += clock_.nowUs() - *pauseStartUs_;
        pauseStartUs_.reset();
        // Rearms only a signal still pending, with what remains of its wait in play time, never
        // below 0: due at 5,000,000 and paused at 4,200,000, it is rearmed with 800,000 µs.
        if (greenDueUs_ && engine_->phase() == ReactionPhase::waitingRed)
            armWait(std::max<qint64>(0, *greenDueUs_ - playUs()));
    }
}

void ReactionTestView::onSessionNotified()
{
    followStatus();
}

void ReactionTestView::armWait(qint64 delayUs)
{
    // The due time is kept in play time, so a pause can work out the remaining wait.
    greenDueUs_ = playUs() + delayUs;
    // Rounds up to whole milliseconds so the timer does not fire before the due time: 800,001 µs
    // becomes 801 ms.
    driveOnce(std::chrono::milliseconds((delayUs + 999) / 1000), [this] {
        // When the session is not playing the due time is kept, so followStatus rearms the signal
        // on resume.
        if (!isPlaying())
            return;
        // The signal is stamped on the same stopwatch that tap reads, so paused time never counts
        // in a reaction.
        engine_->triggerGreen(playUs());
        greenDueUs_.reset();
        update(paintedBox(panelRect()));
    });
}

void ReactionTestView::onKeyAction(int)
{
    tap();
}

void ReactionTestView::mousePressEvent(QMouseEvent* event)
{
    // Only a left press inside the panel counts as a tap.
    if (event->button() == Qt::LeftButton && panelRect().contains(event->position()))
        tap();
}

void ReactionTestView::tap()
{
    if (!isPlaying())
        return;
    // The phase and pill text before the tap decide the sound, the report and whether the pill
    // needs repainting.
    const ReactionPhase before = engine_->phase();
    const QString pillBefore = pillText();
    engine_->handleTap(playUs());
    const ReactionPhase now = engine_->phase();
    // A tap during the wait was early: the timer is stopped and the due time cleared so the signal
    // never comes.
    if (before == ReactionPhase::waitingRed) {
        stopTimerDriver();
        greenDueUs_.reset();
        session().audio().playError();
    } else if (now == ReactionPhase::waitingRed) {
        session().audio().playTap();
        armWait(qint64(engine_->nextWaitDuration()) * 1000);
    } else if (now == ReactionPhase::roundResult || now == ReactionPhase::finished) {
        // Each recorded time reports the score of the current mean; the last one also ends the
        // session as won with that score.
        reportGain(session(), engine_->score());
        if (now == ReactionPhase::finished)
            session().finish(engine_->score(), GameSessionStatus::won);
    }
    // The panel takes the new phase's colour whole; its frame and the pill stay unless a result came.
    update(paintedBox(panelRect()));
    if (pillText() != pillBefore)
        update(arcadePillRowArea(width()));
}

QString ReactionTestView::pillText() const
{
    // Results so far over the round count, and the mean once any result exists.
    QString text = QStringLiteral("⚡ %1 / %2").arg(engine_->results().size()).arg(ReactionTestEngine::rounds);
    if (!engine_->results().empty())
        text += QStringLiteral("  •  Avg %1 ms").arg(engine_->averageMs());
    return text;
}

QRectF ReactionTestView::panelRect() const
{
    const QMarginsF frame = boardFrameMargins(panelBoard);
    // The panel sits 12 below the pill row, 16 in from each side and 12 above the bottom; removing
    // the frame margins leaves the inner area.
    const double top = arcadeHudTop + arcadePillRowHeight() + 12;
    return QRectF(16, top, width() - 32, height() - top - 12).marginsRemoved(frame);
}

void ReactionTestView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every phase repaints the view whole, and the pill's emoji is slow to draw: the pill is kept as a picture
    // until its text changes with a result.
    if (const QRect pillRow = arcadePillRowArea(width()); event->region().intersects(pillRow)) {
        const QString pill = pillText();
        drawKeptPicture(painter, QStringLiteral("reaction_test_pill|%1|%2").arg(pill).arg(width()), pillRow,
            [&](QPainter& p) { paintArcadePills(p, width(), arcadeHudTop, { { pill, QColor::fromRgba(paleYellowPill) } }); });
    }
    const QRectF panel = panelRect();
    // A view too small for the panel paints only the pill.
    if (panel.width() <= 0 || panel.height() <= 0)
        return;
    const PanelLook look = lookOf(engine_->phase());
    QString text;
    switch (engine_->phase()) {
    case ReactionPhase::idle:
    case ReactionPhase::goGreen:
        text = tapNow_;
        break;
    case ReactionPhase::waitingRed:
        text = wait_;
        break;
    case ReactionPhase::tooEarly:
        text = tooEarly_;
        break;
    case ReactionPhase::roundResult:
        // roundResult is only reached after a time is stored, so the fallback 0 does not show
        // there.
        text = QStringLiteral("%1 ms").arg(engine_->lastResultMs().value_or(0));
        break;
    case ReactionPhase::finished:
        text = QStringLiteral("%1 ms avg").arg(engine_->averageMs());
        break;
    }
    paintFramedField(painter, panel, panelBoard, 18, isDark(), [&](QPainter& p) {
        const QRectF block = QRectF(QPointF(0, 0), panel.size()).adjusted(4, 4, -4, -10);
        paintCartoonBlock(p, block, { QColor::fromRgba(look.color), 20, 6, 2.6 });
        const QColor ink = look.darkInk ? inkQColor : QColor(Qt::white);
        // Text size follows the block's width, clamped to 22..44: a block 360 wide gets 30.
        const QFont font = cartoonFont(std::clamp(block.width() / 12, 22.0, 44.0), QFont::Black);
        const double textHeight = QFontMetricsF(font).height();
        // Centres the 56-pixel icon, a 12-pixel gap and one text line as one group; the text
        // starts 68 below the icon's top.
        const double top = block.center().y() - (56 + 12 + textHeight) / 2;
        const QIcon icon(materialIcon(QString::fromLatin1(look.icon), 56, Qt::black, 1.0));
        paintTintedIcon(p, icon, QRectF(block.center().x() - 28, top, 56, 56), ink);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(block.left() + 8, top + 68, block.width() - 16, textHeight), Qt::AlignCenter, text);
    }, &board_);
}

GameModulePtr makeReactionTestModule(std::string_view gameId)
{
    return makeArcadeGameModuleOf<ReactionTestView>(gameId);
}

} // namespace tavlorin
