// The mancala playing view and its catalogue entry.
#include "games/mancala/ui/mancala_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>

namespace tavlorin {
namespace {

    // Layout lengths in view units. The store chips are chipWidth wide and gap apart, and the
    // board starts chipHeight + 16 below the top margin; the constructor's design size adds up the
    // same terms, so a change here moves both the drawing and the size the stage scales.
    constexpr double margin = 12, chipHeight = 38, chipWidth = 130, gap = 10;
    constexpr QRgb glowColor = 0xFFFDE047;

    // Built anew on each call. pitRect uses it to find the board's content rectangle and
    // paintEvent uses it to draw the frame, so the padding set here decides where the pits sit on
    // the wooden surface.
    BoardStyle boardStyle()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFF92400E);
        style.surfaceColor = QColor::fromRgba(0xFFB45309);
        style.padding = { 12, 12, 12, 12 };
        return style;
    }

    // The ring is drawn glowGap outside the face with a pen glowWidth wide. The pen straddles its
    // path, so half its width reaches further out, which glowBounds must cover.
    constexpr double glowGap = 2, glowWidth = 3.5;

    // The ring round a pit or a store chip that a seed just fell into or a capture changed.
    void paintGlow(QPainter& painter, const QRectF& face, double radius)
    {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(glowColor), glowWidth));
        // The corner radius is capped at half the face's height so a short face does not get
        // corners larger than itself. It is then grown by the gap so the ring's corners follow the
        // face's corners at an even distance.
        const double r = std::min(radius, face.height() / 2) + glowGap;
        painter.drawRoundedRect(face.adjusted(-glowGap, -glowGap, glowGap, glowGap), r, r);
        painter.restore();
    }
    // Every pixel that ring may touch around `face`.
    QRectF glowBounds(const QRectF& face)
    {
        // With glowGap 2 and glowWidth 3.5 this grows the face by 3.75 on every side: the gap plus
        // the half of the pen that lies outside its path.
        const double out = glowGap + glowWidth / 2;
        return paintedBounds(face.adjusted(-out, -out, out, out));
    }

    // The board a sowing shows once its first `dropped` seeds fell.
    MancalaEngine::Pits sownPits(const MancalaEngine::Sowing& sowing, const std::vector<int>& path, std::size_t dropped)
    {
        // Starts from the board before the sowing, with the start pit emptied first, so a long
        // sowing that laps back into its own pit still counts those seeds. The capture and the
        // end's sweep are not applied; comparing the result with `after` reveals them.
        MancalaEngine::Pits pits = sowing.before;
        pits[std::size_t(sowing.pit)] = 0;
        // Each seed adds one to the next pit on the path. For example, pit 2 holding 4 seeds with
        // path 3, 4, 5, 6 and dropped = 2 leaves pit 2 at 0 and adds one each to pits 3 and 4. The
        // min keeps a count past the path's end from reading beyond it.
        for (std::size_t i = 0; i < std::min(dropped, path.size()); ++i)
            ++pits[std::size_t(path[i])];
        return pits;
    }

} // namespace

MancalaView::MancalaView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , engine_(std::make_unique<MancalaEngine>(engineLevelSeed(session)))
    , animation_(*this, session, [this] { onSowingEnd(); })
{
    // For the widest board the design width is 520 + 2 × 12 = 544. The height sums the same chip,
    // gap and board terms that boardRect uses.
    start();
    // The chips and the board at its widest; the stage scales them up to the game area.
    setViewDesignSize(this, QSizeF(maxBoardWidth + 2 * margin, margin + chipHeight + 16 + 2 * pitHeight + gap + 24 + boardShadow + 8 + margin));
}

MancalaView::~MancalaView() = default;

bool MancalaView::isTouched() const
{
    // A fresh board holds every seed in the pits, so the view counts as touched only once a seed
    // lies in either store.
    return engine_->pits()[MancalaEngine::playerStore] > 0 || engine_->pits()[MancalaEngine::aiStore] > 0;
}

void MancalaView::resetGame()
{
    // The animation is cancelled and sowings_ emptied along with the engine reset. shownPits and
    // paintEvent read sowings_[playing_] only while the animation runs, so once it stops they fall
    // back to the engine's fresh pits.
    engine_->reset();
    animation_.cancel();
    sowings_.clear();
    update();
}

MancalaEngine::Pits MancalaView::shownPits() const
{
    // When idle, the engine's pits already hold the end of the whole move, the computer's answer
    // included.
    if (!isAnimating())
        return engine_->pits();
    const MancalaEngine::Sowing& sowing = sowings_[playing_];
    // Once the hold after the last seed has passed, the sowing's final board (its capture or sweep
    // applied) is shown. Before that, only the seeds dropped so far are added to the `before`
    // board.
    return sweepShown() ? sowing.after : sownPits(sowing, path_, std::size_t(seedsDropped()));
}

int MancalaView::seedsDropped() const
{
    // For example, a 4-seed path at 230 ms shows 230 / 75 = 3 seeds. Past 300 ms the count stays
    // at 4.
    return std::min(int(path_.size()), animation_.elapsedMs() / seedMs);
}

bool MancalaView::sweepShown() const
{
    const MancalaEngine::Sowing& sowing = sowings_[playing_];
    // True only after every seed has fallen plus holdMs, and only for a sowing whose result
    // differs from the plain drop. A 4-seed sowing with a capture switches to its `after` board at
    // 4 × 75 + 160 = 460 ms; one without a capture never does.
    return animation_.elapsedMs() >= int(path_.size()) * seedMs + holdMs && sownPits(sowing, path_, path_.size()) != sowing.after;
}

void MancalaView::playSowing(std::size_t index)
{
    playing_ = index;
    const MancalaEngine::Sowing& sowing = sowings_[index];
    // The path is rebuilt from the seed count the start pit held before this sowing, so it matches
    // what the engine sowed.
    path_ = MancalaEngine::sowingPath(sowing.pit, sowing.before[std::size_t(sowing.pit)], sowing.byHuman);
    const bool sweeps = sownPits(sowing, path_, path_.size()) != sowing.after;
    // For example, 4 seeds with no capture run 300 + 140 = 440 ms. With a capture or the end's
    // sweep they run 300 + 160 + 320 = 780 ms, long enough for the hold and then the changed
    // board.
    animation_.start(int(path_.size()) * seedMs + (sweeps ? holdMs + sweepMs : restMs));
}

void MancalaView::onSowingEnd()
{
    // Each finished sowing starts the next one from this callback, so a move's sowings play back
    // to back in the engine's order.
    if (playing_ + 1 < sowings_.size()) {
        playSowing(playing_ + 1);
        return;
    }
    // The move counts once the player has seen all of it, the computer's answer included.
    sowings_.clear();
    // The game goes on unless the engine says it is over. At the end, humanWon decides between won
    // and lost, and a tie counts as won.
    reportMove(engine_->score(), !engine_->gameOver() ? MoveOutcome::continues : engine_->humanWon() ? MoveOutcome::won : MoveOutcome::lost);
}

QRectF MancalaView::chipRect(int index) const
{
    // Chip 0 (the computer's store) sits left of the centre and chip 1 (the player's) right of it.
    // At width 544 they span 137–267 and 277–407, centred on 272.
    const double left = width() / 2.0 - chipWidth - gap / 2;
    return { left + index * (chipWidth + gap), margin, chipWidth, chipHeight };
}

QRectF MancalaView::boardRect() const
{
    const double top = margin + chipHeight + 16;
    // The board keeps its full 520 width while the view allows it and narrows with the view below
    // that. The available height is clamped at zero, so a short view pins the board just under the
    // chips instead of pushing it upward.
    const double boardWidth = std::min(maxBoardWidth, width() - 2 * margin);
    const double boardHeight = 2 * pitHeight + gap + 24 + boardShadow + 8;
    const double available = std::max(0.0, height() - top - margin);
    return { width() / 2.0 - boardWidth / 2, top + std::max(0.0, (available - boardHeight) / 2), boardWidth, boardHeight };
}

QRectF MancalaView::pitRect(int pit) const
{
    // The pits are laid out inside the board's content area, with the shadow strip left off the
    // bottom.
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle());
    // Pits 7 to 12 form the top row and pits 0 to 5 the bottom row. The stores, 6 and 13, are
    // shown in the chips, not on the board.
    const bool top = pit >= 7;
    // The computer's pits run 12 down to 7 from the left so that each stands above its opposite.
    const int column = top ? 12 - pit : pit;
    // Six equal columns share the content width less the five gaps between them.
    const double w = (content.width() - 5 * gap) / 6;
    return { content.left() + column * (w + gap), content.top() + (top ? 0 : pitHeight + gap), w, pitHeight };
}

bool MancalaView::pitEnabled(int pit) const
{
    // Only the player's non-empty pits, on the player's turn, with the game running and no sowing
    // playing. The same test raises a pit in paintEvent and gates sowPit, so what looks tappable
    // is what can be sowed.
    return pit >= 0 && pit <= 5 && !isAnimating() && !engine_->gameOver() && engine_->humanTurn()
        && engine_->pits()[std::size_t(pit)] > 0;
}

void MancalaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pits are read once, so the chips and the pits of this frame all show the same moment of
    // the sowing.
    const MancalaEngine::Pits pits = shownPits();
    // What glows: the pit the last seed fell into, or every pit and store a capture or the sweep changed.
    std::array<bool, 14> glows {};
    if (isAnimating()) {
        const MancalaEngine::Sowing& sowing = sowings_[playing_];
        // During the hold after the last seed, every pit or store whose count differs between the
        // plain drop and the final board glows.
        if (sweepShown()) {
            const MancalaEngine::Pits sown = sownPits(sowing, path_, path_.size());
            for (std::size_t pit = 0; pit < pits.size(); ++pit)
                glows[pit] = sown[pit] != sowing.after[pit];
        } else if (const int dropped = seedsDropped(); dropped > 0) {
            // While seeds are falling, only the pit of the latest seed glows. For example, with 3
            // seeds dropped that is path_[2].
            glows[std::size_t(path_[std::size_t(dropped - 1)])] = true;
        }
    }
    // The chips, the board and each pit are kept pictures per look: the view is drawn enlarged, and a sowing
    // repaints it at every seed.
    const int stores[2] = { MancalaEngine::aiStore, MancalaEngine::playerStore };
    for (int i = 0; i < 2; ++i) {
        const QRectF box = chipRect(i);
        // stores lists the computer's store first to match chipRect's order: chip 0 shows the
        // computer's label and store, chip 1 the player's.
        const QString text = QStringLiteral("%1: %2").arg(i == 0 ? aiLabel_ : youLabel_).arg(pits[std::size_t(stores[i])]);
        const bool glow = glows[std::size_t(stores[i])];
        SurfaceStyle chip;
        chip.color = QColor::fromRgba(i == 0 ? 0xFFFEE2E2 : 0xFFDCFCE7);
        chip.depth = 2.5;
        const QRectF face = box.adjusted(0, 0, 0, -chip.depth);
        // The picture's key holds the chip index, the theme, the glow and the text, so each look
        // the chip can take gets its own picture.
        drawKeptPicture(painter, QStringLiteral("mancala-chip|%1|%2|%3|%4").arg(i).arg(isDark()).arg(glow).arg(text),
            cartoonSurfaceBounds(box, chip) | glowBounds(face), [&](QPainter& p) {
                paintCartoonSurface(p, box, chip, isDark());
                paintFittedText(p, face, text, 15, QFont::Black, QColor::fromRgba(ink::dark), 6);
                if (glow)
                    paintGlow(p, face, chip.radius);
            });
    }
    const QRectF board = boardRect();
    const QRectF boardShape = board.adjusted(0, 0, 0, -boardShadow);
    drawKeptPicture(painter, QStringLiteral("mancala-board|%1").arg(isDark()), cartoonBoardBounds(boardShape),
        [&](QPainter& p) { paintCartoonBoard(p, boardShape, boardStyle(), isDark()); });
    // The loop stops at 12 so the computer's store (13) is skipped, and the player's store (6) is
    // skipped inside it. Both stores are shown only in the chips.
    for (int pit = 0; pit <= 12; ++pit) {
        if (pit == MancalaEngine::playerStore)
            continue;
        const bool enabled = pitEnabled(pit);
        const bool glow = glows[std::size_t(pit)];
        const int seeds = pits[std::size_t(pit)];
        const QRectF box = pitRect(pit);
        // An enabled pit is drawn light and raised (depth 5); any other is darker and nearly flat
        // (depth 1.5).
        BlockStyle block { QColor::fromRgba(enabled ? 0xFFFEF3C7 : 0xFFD6A76A) };
        block.depth = enabled ? 5 : 1.5;
        const QRectF face = box.adjusted(0, 0, 0, -block.depth);
        drawKeptPicture(painter, QStringLiteral("mancala-pit|%1|%2|%3").arg(enabled).arg(glow).arg(seeds),
            cartoonBlockBounds(face, block) | glowBounds(face), [&](QPainter& p) {
                paintCartoonBlock(p, face, block);
                paintFittedText(p, face, QString::number(seeds), 26, QFont::Black, QColor::fromRgba(ink::dark), 4);
                if (glow)
                    paintGlow(p, face, block.radius);
            });
    }
    // The keyboard cursor is drawn only while the view has focus and after a cursor key has placed
    // it.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, pitRect(*cursor_), 12);
}

void MancalaView::mousePressEvent(QMouseEvent* event)
{
    // Only the player's six pits are hit-tested, so taps on the computer's row do nothing. sowPit
    // still decides whether the pit may be sowed.
    for (int pit = 0; pit <= 5; ++pit)
        if (pitRect(pit).contains(event->position())) {
            sowPit(pit);
            return;
        }
}

void MancalaView::keyPressEvent(QKeyEvent* event)
{
    std::optional<games::GridCell> cell;
    if (cursor_)
        cell = games::GridCell { 0, *cursor_ };
    const auto ring = [this](games::GridCell at) { return cellCursorReach(pitRect(at.col)); };
    // playCellKey may place or move the cell and may sow the pit under it. The cell it leaves
    // behind becomes the new cursor column.
    const bool taken = playCellKey(*this, cell, *event, 1, 6, ring, [this](games::GridCell at) { sowPit(at.col); });
    if (cell)
        cursor_ = cell->col;
    // Keys playCellKey did not take go to the base view.
    if (!taken)
        GuardedResetGameView::keyPressEvent(event);
}

void MancalaView::sowPit(int pit)
{
    // The view's checks come before the engine call, so a tap during an animation or outside play
    // never reaches the engine. The engine refusing the pit also leaves the view unchanged.
    if (!pitEnabled(pit) || !isPlaying() || !engine_->playHumanPit(pit))
        return;
    // The engine has already played the computer's whole turn, so the accepted move is replayed
    // from its first sowing. The move is reported only when the last sowing ends.
    sowings_ = engine_->lastSowings();
    playSowing(0);
}

GameModulePtr makeMancalaModule(std::string_view gameId)
{
    // Each request builds a new MancalaView for the given context and session.
    return makeBoardGameModule(gameId, [](const GameBuildContext& context, GameSessionController& session) {
        return new MancalaView(context, session);
    });
}

} // namespace tavlorin
