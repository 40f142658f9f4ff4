// The Simon sequence playing view and its icon.
#include "games/simon_sequence/ui/simon_sequence_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double padding = 16, pillGap = 14, gap = 14, padShadowRoom = 4;
    // The disc's diameter, out and lit, on a 150 px pad.
    constexpr double minDisc = 22, maxDisc = 34;
    // The steps a disc's light is drawn in: finer than its 120 ms allow at 60 frames a second.
    constexpr int discLevels = 12;
    constexpr QRgb padColors[SimonSequenceEngine::padCount] { 0xFFEF4444, 0xFF2563EB, 0xFF10B981, 0xFFFACC15 };
    const BoardStyle boardStyle { QColor::fromRgba(0xFF7C3AED), QColor::fromRgba(0xFFEDE9FE), { 8, 8, 8, 8 }, 22 };
    QFont pillFont() { return cartoonFont(13.5, QFont::Black); }
    SurfaceStyle pillStyle()
    {
        SurfaceStyle style;
        style.color = QColor::fromRgba(0xFFFEF9C3);
        style.padding = { 14, 6, 14, 6 };
        return style;
    }

    // The keys of the parts changedArea tells apart.
    constexpr int pillPart = 0;
    int padPart(int pad) { return 1 + pad; }
    int discPart(int pad) { return 1 + SimonSequenceEngine::padCount + pad; }
    // Every pixel a pad's block may touch, lit (pressed in) or out: it and its shadow lie in the pad's box.
    QRectF padBounds(const QRectF& pad) { return paintedBounds(pad); }
    QRectF boardShape(const QRectF& board) { return board.adjusted(0, 0, 0, -boardShadow); }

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
    , scheduler_(session.scheduler())
    , discDriver_(this, [this] {
        const qint64 now = discDriver_.now();
        return std::any_of(discs_.begin(), discs_.end(), [now](const AnimatedDouble& disc) { return disc.isRunning(now); });
    })
{
    // A flash repaints the pads whose light changed, not the board and the pill around them.
    discDriver_.setArea([this] { return changedArea(); });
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
    cursor_.reset();
    playSequence();
}

QString SimonSequenceView::roundText() const
{
    return QStringLiteral("🧠 %1: %2/%3").arg(roundLabel_).arg(engine_.sequence().size()).arg(engine_.targetLength());
}

void SimonSequenceView::playSequence()
{
    replayWhenFree_ = false;
    playingBack_ = true;
    // The tap that completed the round keeps its flash; the lead-in is longer than the flash.
    if (!flash_)
        setLit(std::nullopt);
    // A new round or a restart changes the pill's count.
    update(changedArea());
    if (sequenceHeld()) {
        step_.reset();
        replayWhenFree_ = true;
        return;
    }
    step_ = scheduler_->startOneShot(leadIn, [this] { showStep(0); });
}

bool SimonSequenceView::sequenceHeld()
{
    // The guide holds the clock too, as it holds the games that wait for the player's first input; its
    // button, or the first pad pressed, starts play.
    if (session().guideShown() && isPlaying())
        session().awaitFirstInput();
    return !isPlaying() || session().awaitsFirstInput();
}

void SimonSequenceView::showStep(std::size_t index)
{
    // The timers belong to the view: a view that is gone, or a playback that was replaced, runs no step.
    setLit(engine_.sequence()[index]);
    step_ = scheduler_->startOneShot(padLit, [this, index] {
        setLit(std::nullopt);
        // The player answers as soon as the last pad goes out; a tap in a gap after it would be dropped.
        if (index + 1 >= engine_.sequence().size()) {
            step_.reset();
            playingBack_ = false;
            return;
        }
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
    if (playingBack_ && step_ && sequenceHeld()) {
        stopPlayback();
        replayWhenFree_ = true;
    } else if (replayWhenFree_ && !sequenceHeld()) {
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

int SimonSequenceView::discLevel(int pad) const { return int(std::lround(discLight(pad) * discLevels)); }

const SimonSequenceView::Layout& SimonSequenceView::layout() const
{
    // Kept while the size and the round stand: a frame of the discs asks for it several times, and measuring
    // the pill's text is what it would cost most.
    const int round = int(engine_.sequence().size());
    if (layout_.size == size() && layout_.round == round)
        return layout_;
    Layout& l = layout_;
    l.size = size();
    l.round = round;
    l.text = roundText();
    const QFontMetricsF metrics(pillFont());
    const QSizeF pillSize(textWidth(pillFont(), l.text) + 28, metrics.height() + 12);
    l.pill = { QPointF(width() / 2.0 - pillSize.width() / 2, padding), pillSize };
    const double top = l.pill.bottom() + 3 + pillGap;
    const double w = std::min(maxWidth, width() - 2 * padding);
    const double h = height() - padding - top;
    l.board = topCentredSquare(QRectF(width() / 2.0 - w / 2, top, w, h), maxWidth, h);
    const SquareGrid grid = boardGrid(l.board, 2, gap);
    for (int pad = 0; pad < SimonSequenceEngine::padCount; ++pad)
        l.pads[std::size_t(pad)] = grid.cell(pad / 2, pad % 2).adjusted(0, 0, 0, -padShadowRoom);
    return l;
}

QRectF SimonSequenceView::padRect(int pad) const { return layout().pads[std::size_t(pad)]; }

QRectF SimonSequenceView::padFace(int pad, bool lit) const
{
    // A lit pad is pressed in: its face sits lower by the depth it lost.
    return padRect(pad).adjusted(0, lit ? 3 : 0, 0, -5);
}

QRectF SimonSequenceView::discBounds(int pad, bool lit) const
{
    const QRectF face = padFace(pad, lit);
    const double half = maxDisc * face.width() / 150 / 2;
    return paintedBounds(QRectF(face.center() - QPointF(half, half), QSizeF(2 * half, 2 * half)));
}

SimonSequenceView::Parts SimonSequenceView::partsNow() const
{
    const Layout& l = layout();
    Parts parts { { pillPart, { paintedSurfaceReach(l.pill, pillStyle()), l.text } } };
    for (int pad = 0; pad < SimonSequenceEngine::padCount; ++pad) {
        const bool lit = litPad_ == pad;
        const QString padLook = lit ? QStringLiteral("lit") : QString();
        parts[padPart(pad)] = { padBounds(l.pads[std::size_t(pad)]).toAlignedRect(), padLook };
        parts[discPart(pad)] = { discBounds(pad, lit).toAlignedRect(), QString::number(discLevel(pad)) };
    }
    return parts;
}

// A pad that lights or goes out is drawn anew; while its disc grows or shrinks only the disc is.
QRegion SimonSequenceView::changedArea() const { return changedParts(shown_, partsNow()); }

void SimonSequenceView::paintEvent(QPaintEvent* event)
{
    const Layout& l = layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRegion& area = event->region();
    // Every part is copied from a picture kept per look: a frame of a flash copies the board, its pad and its
    // disc within the pad's box, or within the disc's alone.
    const Parts parts = partsNow();
    if (area.intersects(parts.at(pillPart).reach)) {
        const QString look = QStringLiteral("simon-pill|%1|%2").arg(isDark()).arg(l.text);
        drawKeptPicture(painter, look, cartoonSurfaceBounds(l.pill, pillStyle()), [&](QPainter& p) {
            paintCartoonSurface(p, l.pill, pillStyle(), isDark());
            p.setFont(pillFont());
            p.setPen(QColor::fromRgba(ink::dark));
            p.drawText(l.pill, Qt::AlignCenter, l.text);
        });
        shown_[pillPart] = parts.at(pillPart);
    }

    const QRectF boardBounds = cartoonBoardBounds(boardShape(l.board));
    if (area.intersects(boardBounds.toAlignedRect()))
        drawKeptPicture(painter, QStringLiteral("simon-board|%1").arg(isDark()), boardBounds, [&](QPainter& p) {
            paintCartoonBoard(p, boardShape(l.board), boardStyle, isDark());
        });
    for (int pad = 0; pad < SimonSequenceEngine::padCount; ++pad) {
        if (!area.intersects(parts.at(padPart(pad)).reach))
            continue;
        const bool lit = litPad_ == pad;
        const QColor color = QColor::fromRgba(padColors[pad]);
        // A dim pad is its colour at 42 % over the board, blended here so its shadow does not show through.
        const QColor boardColor = isDark() ? QColor::fromRgba(0xFF1E293B) : boardStyle.surfaceColor;
        const BlockStyle style { lit ? color : lerpColor(boardColor, color, 0.42), 22, lit ? 2.0 : 5.0, lit ? 3.0 : 2.4 };
        const QRectF face = padFace(pad, lit);
        const QString padLook = QStringLiteral("simon-pad|%1|%2|%3").arg(pad).arg(lit).arg(isDark());
        drawKeptPicture(painter, padLook, padBounds(l.pads[std::size_t(pad)]),
            [&](QPainter& p) { paintCartoonBlock(p, face, style); });
        // The disc sizes are those of a 150 px pad, scaled with the pad; the disc grows and brightens as
        // the pad lights.
        const int level = discLevel(pad);
        const double light = double(level) / discLevels;
        const double disc = (minDisc + (maxDisc - minDisc) * light) * face.width() / 150;
        drawKeptPicture(painter, QStringLiteral("simon-disc|%1").arg(level), discBounds(pad, lit), [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(Qt::white, 0.22 + 0.43 * light));
            p.drawEllipse(face.center(), disc / 2, disc / 2);
        });
        shown_[padPart(pad)] = parts.at(padPart(pad));
        shown_[discPart(pad)] = parts.at(discPart(pad));
    }
    if (cursor_ && hasFocus())
        paintCellCursor(painter, padRect(cursor_->row * 2 + cursor_->col), 22);
}

QRect SimonSequenceView::ringArea(int pad) const { return cellCursorReach(padRect(pad)); }

// A pad pressed while the guide holds the sequence starts play, as the guide's button does.
void SimonSequenceView::startHeldPlay()
{
    if (replayWhenFree_ && isPlaying())
        session().beginPlay();
}

void SimonSequenceView::tapPad(int pad)
{
    if (playingBack_) {
        startHeldPlay();
        return;
    }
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
    // Space or Enter with no cursor shown yet puts it on the first pad, for the next to press, and starts a
    // sequence the guide holds as a pad pressed would: a blind press would answer on a pad the player never
    // chose.
    if (GameInputAdapter::isActKey(event->key()) && !cursor_) {
        if (!event->isAutoRepeat()) {
            cursor_ = games::GridCell { 0, 0 };
            update(ringArea(0));
            startHeldPlay();
        }
        return;
    }
    // The cursor may move during the playback, to be on the first pad to answer when it ends.
    const auto ring = [this](games::GridCell at) { return ringArea(at.row * 2 + at.col); };
    const auto open = [this](games::GridCell at) {
        if (isPlaying())
            tapPad(at.row * 2 + at.col);
    };
    if (!playCellKey(*this, cursor_, *event, 2, 2, ring, open))
        QWidget::keyPressEvent(event);
}

void SimonSequenceView::mousePressEvent(QMouseEvent* event)
{
    for (int pad = 0; pad < SimonSequenceEngine::padCount; ++pad)
        if (padRect(pad).contains(event->position()))
            return tapPad(pad);
}

} // namespace tavlorin
