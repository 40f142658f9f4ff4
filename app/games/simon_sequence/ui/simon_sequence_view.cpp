// The Simon sequence playing view and its icon.
#include "games/simon_sequence/ui/simon_sequence_view.h"

#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double padding = 16, pillGap = 14, gap = 14, padShadowRoom = 4;
    constexpr QRgb padColors[SimonSequenceEngine::padCount] { 0xFFEF4444, 0xFF2563EB, 0xFF10B981, 0xFFFACC15 };
    const BoardStyle boardStyle { QColor::fromRgba(0xFF7C3AED), QColor::fromRgba(0xFFEDE9FE), { 8, 8, 8, 8 }, 22 };
    QFont pillFont() { return cartoonFont(13.5, QFont::Black); }

} // namespace

SimonSequenceIcon::SimonSequenceIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFFEC4899), QColor::fromRgba(0xFF8B5CF6), QStringLiteral("round/psychology"),
        0.56, Qt::white, size, parent)
{
    setHorizontalGradient(true);
}

SimonSequenceView::SimonSequenceView(const GameBuildContext& context, GameSessionController& session)
    : LevelDrivenGameView(context, session)
    , roundLabel_(l10n::toQString(viewTexts(context).hudRound()))
    , engine_(level(), seed())
    , scheduler_(SessionScheduler::qtTimers())
    , discDriver_(this, [this] {
        const qint64 now = discDriver_.now();
        return std::any_of(discs_.begin(), discs_.end(), [now](const AnimatedDouble& disc) { return disc.isRunning(now); });
    })
{
    setFocusPolicy(Qt::StrongFocus);
    start();
    statusListener_ = session.addListener([this] { onSessionStatus(); });
    playSequence();
}

SimonSequenceView::~SimonSequenceView()
{
    session().removeListener(statusListener_);
}

void SimonSequenceView::setScheduler(std::shared_ptr<SessionScheduler> scheduler)
{
    scheduler_ = std::move(scheduler);
    flash_.reset();
    if (playingBack_)
        playSequence();
}

void SimonSequenceView::resetInPlace()
{
    engine_.reset();
    flash_.reset();
    playSequence();
}

QString SimonSequenceView::roundText() const
{
    return QStringLiteral("🧠 %1: %2/%3").arg(roundLabel_).arg(engine_.sequence().size()).arg(engine_.targetLength());
}

void SimonSequenceView::playSequence()
{
    replayOnResume_ = false;
    playingBack_ = true;
    // The tap that completed the round keeps its flash; the lead-in is longer than the flash.
    if (!flash_)
        setLit(std::nullopt);
    update();
    if (!isPlaying()) {
        // A paused game shows no sequence; it plays once the game resumes.
        step_.reset();
        replayOnResume_ = true;
        return;
    }
    step_ = scheduler_->startOneShot(leadIn, [this] { showStep(0); });
}

void SimonSequenceView::showStep(std::size_t index)
{
    // The timers belong to the view: a view that is gone, or a playback that was replaced, runs no step.
    if (index >= engine_.sequence().size()) {
        step_.reset();
        playingBack_ = false;
        update();
        return;
    }
    setLit(engine_.sequence()[index]);
    step_ = scheduler_->startOneShot(padLit, [this, index] {
        setLit(std::nullopt);
        step_ = scheduler_->startOneShot(padGap, [this, index] { showStep(index + 1); });
    });
}

void SimonSequenceView::stopPlayback()
{
    step_.reset();
    flash_.reset();
    setLit(std::nullopt);
}

void SimonSequenceView::onSessionStatus()
{
    if (session().status() == GameSessionStatus::paused && playingBack_ && step_) {
        stopPlayback();
        replayOnResume_ = true;
    } else if (isPlaying() && replayOnResume_) {
        playSequence();
    }
}

void SimonSequenceView::setLit(std::optional<int> pad)
{
    litPad_ = pad;
    const qint64 now = discDriver_.now();
    for (int each = 0; each < SimonSequenceEngine::padCount; ++each)
        discs_[std::size_t(each)].setTarget(pad == each ? 1 : 0, now);
    discDriver_.kick();
}

double SimonSequenceView::discLight(int pad) const { return discs_[std::size_t(pad)].value(discDriver_.now()); }

QRectF SimonSequenceView::pillRect() const
{
    const QFontMetricsF metrics(pillFont());
    const QSizeF size(textWidth(pillFont(), roundText()) + 28, metrics.height() + 12);
    return { QPointF(width() / 2.0 - size.width() / 2, padding), size };
}

QRectF SimonSequenceView::boardRect() const
{
    const double top = pillRect().bottom() + 3 + pillGap;
    const double w = std::min(maxWidth, width() - 2 * padding);
    const double h = height() - padding - top;
    return topCentredSquare(QRectF(width() / 2.0 - w / 2, top, w, h), maxWidth, h);
}

QRectF SimonSequenceView::padRect(int pad) const
{
    return boardGrid(boardRect(), 2, gap).cell(pad / 2, pad % 2).adjusted(0, 0, 0, -padShadowRoom);
}

void SimonSequenceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    SurfaceStyle pillStyle;
    pillStyle.color = QColor::fromRgba(0xFFFEF9C3);
    pillStyle.padding = { 14, 6, 14, 6 };
    paintCartoonSurface(painter, pill, pillStyle, isDark());
    painter.setFont(pillFont());
    painter.setPen(QColor::fromRgba(ink::dark));
    painter.drawText(pill, Qt::AlignCenter, roundText());

    paintCartoonBoard(painter, boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle, isDark());
    for (int pad = 0; pad < SimonSequenceEngine::padCount; ++pad) {
        const bool lit = litPad_ == pad;
        const QColor color = QColor::fromRgba(padColors[pad]);
        // A dim pad is its colour at 42 % over the board, blended here so its shadow does not show through.
        const QColor board = isDark() ? QColor::fromRgba(0xFF1E293B) : boardStyle.surfaceColor;
        const BlockStyle style { lit ? color : lerpColor(board, color, 0.42), 22, lit ? 2.0 : 5.0, lit ? 3.0 : 2.4 };
        const QRectF box = padRect(pad);
        // A lit pad is pressed in: its face sits lower by the depth it lost.
        const QRectF face = box.adjusted(0, 5 - style.depth, 0, -5);
        paintCartoonBlock(painter, face, style);
        // The disc sizes are those of a 150 px pad, scaled with the pad; the disc grows and brightens as
        // the pad lights.
        const double light = discLight(pad);
        const double disc = (22 + 12 * light) * face.width() / 150;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::white, 0.22 + 0.43 * light));
        painter.drawEllipse(face.center(), disc / 2, disc / 2);
    }
}

void SimonSequenceView::tapPad(int pad)
{
    if (playingBack_)
        return;
    const auto result = engine_.tapPad(pad);
    session().updateScore(engine_.score());
    setLit(pad);
    flash_ = scheduler_->startOneShot(tapFlash, [this] {
        flash_.reset();
        setLit(std::nullopt);
    });
    if (engine_.isWon())
        reportMove(engine_.score(), MoveOutcome::won);
    else if (engine_.isLost())
        reportMove(engine_.score(), MoveOutcome::lost);
    else if (result == SimonSequenceEngine::Tap::roundComplete)
        playSequence();
}

void SimonSequenceView::keyPressEvent(QKeyEvent* event)
{
    const int pad = event->key() - Qt::Key_1;
    if (pad >= 0 && pad < SimonSequenceEngine::padCount && !event->isAutoRepeat()) {
        if (isPlaying())
            tapPad(pad);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SimonSequenceView::mousePressEvent(QMouseEvent* event)
{
    for (int pad = 0; pad < SimonSequenceEngine::padCount; ++pad)
        if (padRect(pad).contains(event->position()))
            return tapPad(pad);
}

} // namespace tavlorin
