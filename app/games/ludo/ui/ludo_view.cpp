// The ludo playing view and its catalogue entry.
#include "games/ludo/ui/ludo_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/kept_picture.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/card_table.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Layout sizes in pixels, shared by layout and painting so that hits and drawing agree.
    constexpr double margin = 12, dieRowHeight = 46, dieChipWidth = 76, listGap = 14, panelGap = 16;
    constexpr double titleHeight = 30, rowHeight = 44, rowGap = 6, tokenSide = 30;
    // Panel and token colours, indexed by side.
    constexpr QRgb sideColor[2] = { 0xFFEF4444, 0xFF3B82F6 };
    constexpr int tokens = LudoEngine::tokens;

    BoardStyle panelStyle(int side)
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(sideColor[side]);
        style.surfaceColor = Qt::white;
        style.padding = { 10, 6, 10, 10 };
        style.radius = 18;
        return style;
    }

    // The frame size comes from what cartoonBoardContent takes off a probe rect. Four rows of 44
    // with three gaps of 6 plus a 30 title give 224 pixels of content, to which the frame and
    // shadow are added.
    double panelHeight()
    {
        const QRectF probe(0, 0, 400, 1000);
        const double chrome = probe.height() - cartoonBoardContent(probe, panelStyle(0)).height();
        return chrome + titleHeight + tokens * rowHeight + (tokens - 1) * rowGap + boardShadow;
    }

    // Progress as a share of the way home: the yard gives 0, 22 gives 0.5 and home gives 1.
    double fraction(int progress) { return progress <= LudoEngine::yard ? 0.0 : progress / double(LudoEngine::home); }

} // namespace

// The driver keeps running frames only while some progress bar is still animating.
LudoView::LudoView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , driver_(this, [this] {
        const qint64 now = driver_.now();
        return std::any_of(bars_.begin(), bars_.end(), [now](const AnimatedDouble& bar) { return bar.isRunning(now); });
    })
{
    const auto& texts = viewTexts(context);
    // The player's panel always reads as the player's turn, the computer's names the computer, whoever moves.
    title_[0] = QStringLiteral("🔴 ") + l10n::toQString(texts.gameYourTurn());
    title_[1] = QStringLiteral("🔵 ") + l10n::toQString(texts.hudAi());
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/casino"), 24, Qt::white));
    options.color = QColor::fromRgba(0xFF22C55E);
    options.foregroundColor = Qt::white;
    rollButton_ = new CartoonPillButton(l10n::toQString(texts.gameRollDice()), [this] { roll(); }, options, this);
    setFocusPolicy(Qt::StrongFocus);
    start(false);
    // Both panels whole: the stage scales them down to a lower game area rather than cut the last rows.
    setViewDesignSize(this, QSizeF(maxWidth + 2 * margin, std::ceil(listArea().top() + contentHeight())), true);
}

LudoView::~LudoView() = default;

// A new game gets a fresh engine from the session's seed, and refresh(false) makes the bars jump
// to their places instead of sliding.
void LudoView::initFresh()
{
    engine_ = std::make_unique<LudoEngine>(engineSeed(session()));
    lastRoll_.reset();
    cursor_.reset();
    // One bar per token of both sides, at index side * tokens + token.
    bars_.assign(2 * tokens, AnimatedDouble(0, barMs, curves::easeOutCubic));
    refresh(false);
}

void LudoView::onSessionNotified()
{
    // The session speaks at every tick of its clock too; of all it tells, the view shows only whether play goes
    // on (the roll button), and a whole repaint each second would cost a game at rest a frame a second.
    if (isPlaying() != shownPlaying_)
        refresh(true);
}

// The chip and the roll button are centred together as one row, with the same 12-pixel gap that
// resizeEvent uses. The 40-pixel chip sits centred in the 46-pixel row, so its top is 12 + 3 = 15.
QRectF LudoView::dieChipRect() const
{
    const double total = dieChipWidth + 12 + rollButton_->sizeHint().width();
    return { width() / 2.0 - total / 2, margin + (dieRowHeight - 40) / 2, dieChipWidth, 40 };
}

// The scrolling panel area starts below the die row; its height never goes below zero.
QRectF LudoView::listArea() const
{
    const double top = margin + dieRowHeight + listGap;
    return { 0, top, double(width()), std::max(0.0, height() - top) };
}

double LudoView::contentHeight() const { return 2 * panelHeight() + panelGap + margin; }

// Panels are at most maxWidth wide and move up by scroll_; the computer's panel follows the
// player's after one gap.
QRectF LudoView::panelRect(int side) const
{
    const double w = std::min(maxWidth, width() - 2 * margin);
    const double top = listArea().top() - scroll_ + side * (panelHeight() + panelGap);
    return { width() / 2.0 - w / 2, top, w, panelHeight() };
}

// Rows are laid out inside the panel's content, under the title, with the shadow taken off first
// as paintPanel does.
QRectF LudoView::rowRect(int side, int token) const
{
    const QRectF content = cartoonBoardContent(panelRect(side).adjusted(0, 0, 0, -boardShadow), panelStyle(side));
    return { content.left(), content.top() + titleHeight + token * (rowHeight + rowGap), content.width(), rowHeight };
}

// The roll button first, then the player's four rows in token order.
std::vector<QPointF> LudoView::playTargets() const
{
    std::vector<QPointF> targets { rollButton_->geometry().center() };
    for (int token = 0; token < LudoEngine::tokens; ++token)
        targets.push_back(rowRect(LudoEngine::player, token).center());
    return targets;
}

// A row can be played only on the player's turn with a roll waiting and when that roll can move
// this token.
bool LudoView::rowEnabled(int token) const
{
    if (engine_->winner() || engine_->turn() != LudoEngine::player || !engine_->dice())
        return false;
    const auto movable = engine_->movableTokens(LudoEngine::player, *engine_->dice());
    return std::find(movable.begin(), movable.end(), token) != movable.end();
}

// The button sits just after the chip. scrollBy(0) pulls the scroll back into range for the new
// height.
void LudoView::resizeEvent(QResizeEvent*)
{
    const QSize button = rollButton_->sizeHint();
    const QRectF chip = dieChipRect();
    rollButton_->setGeometry(int(chip.right() + 12), int(margin + (dieRowHeight - button.height()) / 2), button.width(), button.height());
    scrollBy(0);
}

void LudoView::scrollBy(double delta)
{
    // Scrolling runs from 0 to the part of the content that does not fit.
    const double most = std::max(0.0, contentHeight() - listArea().height());
    scroll_ = std::clamp(scroll_ + delta, 0.0, most);
    update();
}

void LudoView::wheelEvent(QWheelEvent* event)
{
    // Wheel-up brings the content down; a usual notch of 120 scrolls 60 pixels.
    scrollBy(-event->angleDelta().y() / 2.0);
    event->accept();
}

void LudoView::refresh(bool animate)
{
    // This is kept so that onSessionNotified can tell when the playing state changed.
    shownPlaying_ = isPlaying();
    const bool canRoll = shownPlaying_ && !engine_->winner() && engine_->turn() == LudoEngine::player && !engine_->dice();
    setDimmedWhileDisabled(rollButton_, canRoll);
    const qint64 now = driver_.now();
    for (int side = 0; side < 2; ++side)
        for (int token = 0; token < tokens; ++token) {
            AnimatedDouble& bar = bars_[std::size_t(side * tokens + token)];
            const double target = fraction(engine_->positions()[std::size_t(side)][std::size_t(token)]);
            // Without animation each bar is replaced at its target. With animation a bar is
            // retargeted only when its target moved, so a running slide is not restarted.
            if (!animate)
                bar = AnimatedDouble(target, barMs, curves::easeOutCubic);
            else if (bar.target() != target)
                bar.setTarget(target, now);
        }
    // A cursor on a row that can no longer move is dropped and moved to the first playable row, if
    // there is one.
    if (cursor_ && !rowEnabled(*cursor_))
        cursor_.reset();
    if (!cursor_)
        for (int token = 0; token < tokens && !cursor_; ++token)
            if (rowEnabled(token))
                cursor_ = token;
    // The driver is started so new bar slides get frames.
    driver_.kick();
    update();
}

void LudoView::roll()
{
    if (!isPlaying() || engine_->winner() || engine_->turn() != LudoEngine::player || engine_->dice())
        return;
    // The roll may pass the turn at once when nothing can move, and then the computer plays below.
    lastRoll_ = engine_->rollDice();
    session().audio().playTap();
    refresh(true);
    runAiIfNeeded();
}

void LudoView::tapToken(int token)
{
    if (!isPlaying() || engine_->turn() != LudoEngine::player || !engine_->dice())
        return;
    if (!engine_->moveToken(token))
        return;
    session().audio().playMerge();
    // The score reported is 250 for each of the player's tokens at home.
    reportMove(250 * engine_->tokensHome(LudoEngine::player), MoveOutcome::continues);
    refresh(true);
    checkEnd();
    if (!engine_->winner())
        runAiIfNeeded();
}

void LudoView::runAiIfNeeded()
{
    // Every computer turn in a row, sixes included, so the player is always left with a control or an ended game.
    while (!engine_->winner() && engine_->turn() == LudoEngine::computer)
        engine_->runAiTurn();
    refresh(true);
    checkEnd();
}

void LudoView::checkEnd()
{
    // A win is worth 1000 and a loss 100.
    if (const auto winner = engine_->winner())
        reportEnd(*winner == LudoEngine::player ? 1000 : 100, *winner == LudoEngine::player ? MoveOutcome::won : MoveOutcome::lost);
}

void LudoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The die chip holds an emoji, which Qt decodes at every draw: it is a kept picture per roll, as are the
    // panels and each token row's block, token and status, so a whole repaint costs copies and the bars. It
    // shows no number before the first roll: a face shown then would hide a first roll of that face that
    // passes the turn, and the player would see nothing answer the roll.
    const QRectF die = dieChipRect();
    const QString face = lastRoll_ ? QStringLiteral("🎲 %1").arg(*lastRoll_) : QStringLiteral("🎲");
    // The face is part of the key, so each face has its own kept picture.
    drawKeptPicture(painter, QStringLiteral("ludo-die|%1").arg(face), paintedBounds(die), [&](QPainter& p) {
        BlockStyle chip { QColor::fromRgba(0xFFFACC15) };
        chip.radius = 12;
        paintCartoonBlock(p, die.adjusted(0, 0, 0, -chip.depth), chip);
        paintFittedText(p, die.adjusted(0, 0, 0, -chip.depth), face, 18, QFont::Black,
            QColor::fromRgba(ink::dark), 4);
    });

    // The clip keeps panels that scroll up from drawing over the die row.
    painter.setClipRect(listArea());
    for (int side = 0; side < 2; ++side)
        paintPanel(painter, side);
    const double most = std::max(0.0, contentHeight() - listArea().height());
    paintScrollCue(painter, listArea().adjusted(0, 0, -3, 0), scroll_, most, layoutDirection() == Qt::RightToLeft);
}

void LudoView::paintPanel(QPainter& painter, int side) const
{
    const QRectF panel = panelRect(side);
    // Panels scrolled wholly out of view are skipped.
    if (!panel.intersects(listArea()))
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor ink = isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark);
    // The key holds everything the picture depends on, so a change of theme, direction or title
    // draws it again.
    drawKeptPicture(painter, QStringLiteral("ludo-panel|%1|%2|%3|%4").arg(side).arg(isDark()).arg(rtl).arg(title_[side]),
        paintedBounds(panel), [&](QPainter& p) {
            const QRectF content = paintCartoonBoard(p, panel.adjusted(0, 0, 0, -boardShadow), panelStyle(side), isDark());
            p.setFont(cartoonFont(15, QFont::Black));
            p.setPen(ink);
            p.drawText(QRectF(content.left() + 4, content.top(), content.width() - 8, titleHeight - 4),
                Qt::AlignVCenter | Qt::AlignLeading, title_[side]);
        });

    const QColor colour = QColor::fromRgba(sideColor[side]);
    const qint64 now = driver_.now();
    for (int token = 0; token < tokens; ++token) {
        // Only the player's rows light up, and only those the waiting roll can move.
        const bool lit = side == LudoEngine::player && rowEnabled(token);
        BlockStyle block { QColor::fromRgba(lit ? 0xFFFEF08A : 0xFFF8FAFC) };
        block.depth = lit ? 4.5 : 1.5;
        block.borderWidth = lit ? 2.6 : 1.4;
        block.radius = 12;
        const QRectF row = rowRect(side, token);
        // A lit row keeps its full height with a deeper block, so it stands higher than the unlit
        // rows.
        const QRectF face = row.adjusted(0, lit ? 0 : 3, 0, -block.depth);
        // In right-to-left layout the token goes to the right edge and the status to the left.
        const QPointF centre(rtl ? face.right() - 8 - tokenSide / 2 : face.left() + 8 + tokenSide / 2, face.center().y());
        const double tokenRadius = 0.45 * tokenSide;
        const int progress = engine_->positions()[std::size_t(side)][std::size_t(token)];
        const QString status = progress == LudoEngine::yard ? QStringLiteral("Yard")
            : progress == LudoEngine::home                  ? QStringLiteral("Home")
                                                            : QStringLiteral("%1/%2").arg(progress).arg(LudoEngine::home);
        constexpr double statusWidth = 62;
        const QRectF statusBox = rtl ? QRectF(face.left() + 8, face.top(), statusWidth - 4, face.height())
                                     : QRectF(face.right() - statusWidth - 4, face.top(), statusWidth, face.height());
        // The status is in the key, so a move redraws the row. The bar stays outside the kept
        // picture because it changes every frame of a slide.
        drawKeptPicture(painter, QStringLiteral("ludo-row|%1|%2|%3|%4|%5").arg(side).arg(token).arg(lit).arg(rtl).arg(status),
            paintedBounds(row) | paintedBounds(Cartoon3D::sphereBounds(centre, tokenRadius)), [&](QPainter& p) {
                paintCartoonBlock(p, face, block);
                Cartoon3D::drawSphere(p, centre, colour, tokenRadius);
                paintFittedText(p, QRectF(centre - QPointF(tokenSide / 2, tokenSide / 2), QSizeF(tokenSide, tokenSide)),
                    QString::number(token + 1), 12, QFont::Black, Qt::white, 0);
                paintFittedText(p, statusBox, status, 13, QFont::Bold, QColor::fromRgba(ink::dark), 2);
            });
        if (lit && cursor_ == token && hasFocus())
            paintCellCursor(painter, face, block.radius);

        // The bar spans from the token to the status box, with the sides swapped in right-to-left
        // layout.
        const double barLeft = face.left() + (rtl ? 10 + statusWidth : 16 + tokenSide);
        const double barRight = face.right() - (rtl ? 16 + tokenSide : 10 + statusWidth);
        const QRectF bar(barLeft, face.center().y() - 5, std::max(0.0, barRight - barLeft), 10);
        QPainterPath track;
        track.addRoundedRect(bar, 5, 5);
        painter.fillPath(track, QColor::fromRgba(0xFFE2E8F0));
        const double filled = std::clamp(bars_[std::size_t(side * tokens + token)].value(now), 0.0, 1.0) * bar.width();
        // A fill under half a pixel is not drawn.
        if (filled > 0.5) {
            QPainterPath fill;
            fill.addRoundedRect(rtl ? QRectF(bar.right() - filled, bar.top(), filled, bar.height()) : QRectF(bar.topLeft(), QSizeF(filled, bar.height())), 5, 5);
            painter.fillPath(fill, colour);
        }
    }
}

void LudoView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside the panel area, such as on the die row, do nothing here.
    if (!listArea().contains(event->position()))
        return;
    for (int token = 0; token < tokens; ++token)
        if (rowRect(LudoEngine::player, token).contains(event->position()) && rowEnabled(token)) {
            tapToken(token);
            return;
        }
}

void LudoView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Keys 1 to 4 play tokens 0 to 3 when their rows are playable.
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        if (rowEnabled(key - Qt::Key_1))
            tapToken(key - Qt::Key_1);
        return;
    }
    if (GameInputAdapter::isActKey(key)) {
        // Holding the key does not repeat it, so one press cannot both roll and move.
        if (event->isAutoRepeat())
            return;
        // With a roll waiting, the key moves the cursor's token; otherwise it rolls.
        if (engine_->dice() && cursor_)
            tapToken(*cursor_);
        else
            roll();
        return;
    }
    const bool down = key == Qt::Key_Down || key == Qt::Key_S, up = key == Qt::Key_Up || key == Qt::Key_W;
    if ((down || up) && cursor_) {
        for (int step = 1; step < tokens; ++step) {
            // Searching down or up wraps around and skips rows that cannot move. Going up adds
            // tokens − step, so it never goes negative: from 0 one step up gives (0 + 3) % 4 = 3.
            const int token = (*cursor_ + (down ? step : tokens - step)) % tokens;
            if (rowEnabled(token)) {
                cursor_ = token;
                break;
            }
        }
        update();
        return;
    }
    // Other keys go to the base view.
    FreshEngineGameView::keyPressEvent(event);
}

// Builds the ludo catalogue module from this view.
GameModulePtr makeLudoModule(std::string_view gameId) { return makeBoardGameModuleOf<LudoView>(gameId); }

} // namespace tavlorin
