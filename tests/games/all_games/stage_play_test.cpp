// Games of each kind of view (grid, board, card table, arcade, family) opened in the real frame over a real
// database and played through the stage as the window delivers input: mouse events to the stage's viewport
// where the player sees the target, keys to the focus widget. Each case is a move a player makes and the
// answer they must see.
#include "core/providers/app_container.h"
#include "core/registry/game_targets.h"
#include "games/block_puzzle/ui/block_puzzle_view.h"
#include "games/bubble_shooter/ui/bubble_shooter_view.h"
#include "games/common/ui/climbing_card_view.h"
#include "games/families/word_guess/ui/word_guess_view.h"
#include "games/four_in_a_row/ui/four_in_a_row_view.h"
#include "games/game_2048/ui/game_2048_view.h"
#include "games/hangman/ui/hangman_view.h"
#include "games/match_3/ui/match_3_view.h"
#include "games/reversi/ui/reversi_view.h"
#include "games/run_fast/ui/run_fast_view.h"
#include "games/simon_sequence/ui/simon_sequence_view.h"
#include "games/solitaire/ui/solitaire_view.h"
#include "games/sokoban/ui/sokoban_view.h"
#include "games/tractor/ui/tractor_view.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/stage/game_3d_stage.h"
#include "shared/widgets/frame_controls.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGraphicsItem>
#include <optional>
#include <random>
#include <gtest/gtest.h>

#include "session_fakes.h"
#include "staged_game.h"
#include "stage_pictures.h"
#include "probes.h"

namespace tavlorin {
namespace {

using stagetest::StageInput;

class StagePlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { home_ = new stagetest::TempContainer; }
    static void TearDownTestSuite() { delete home_; }
    void TearDown() override { game_.reset(); }

    // The game `id` in the frame at 1280 × 720 (or `size`), on the hand-driven scheduler, its stage's entrance over;
    // a game that deals from a seed deals from `seed` when given.
    template <class View> View* open(const char* id, QSize size = QSize(1280, 720), std::optional<qint64> seed = std::nullopt)
    {
        game_ = std::make_unique<stagetest::StagedGame>(home_->container(), QString::fromLatin1(id), size, scheduler_, seed);
        auto* view = game_->viewAs<View>();
        EXPECT_NE(view, nullptr) << id;
        return view;
    }

    // Play time on the session's scheduler, which runs the board games' move animations.
    void play(qint64 ms)
    {
        scheduler_->advance(ms);
        StageInput::flush();
    }

    StageInput& input() { return game_->input(); }
    GameSessionController& session() { return game_->session(); }
    GameScaffold& frame() { return game_->frame(); }

    static stagetest::TempContainer* home_;
    std::shared_ptr<testing::ManualScheduler> scheduler_ = std::make_shared<testing::ManualScheduler>();
    std::unique_ptr<stagetest::StagedGame> game_;
};

stagetest::TempContainer* StagePlay::home_ = nullptr;

// Whether the window's buffer shows what a whole repaint shows. On a real X server the buffer is kept
// premultiplied and a grab without alpha, and the two round a translucent edge (a board's corner, a chip's
// shadow) a level apart; a stale band left by a partial repaint differs by far more.
::testing::AssertionResult showsAWholeRepaint(const QImage& shown, const QImage& whole)
{
    if (shown.size() != whole.size())
        return ::testing::AssertionFailure() << "the buffer is " << shown.width() << " x " << shown.height();
    constexpr int tolerance = 2;
    QRect differing;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = whole.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
                || std::abs(qBlue(a) - qBlue(b)) > tolerance)
                differing |= QRect(x, y, 1, 1);
        }
    if (differing.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the buffer differs from a whole repaint within " << differing.x() << ","
                                         << differing.y() << " " << differing.width() << " x " << differing.height();
}

// ---- card table ----------------------------------------------------------------------------------------

TEST_F(StagePlay, CardTableTractorPlaysTheClickedCard)
{
    auto* view = open<TractorView>("tractor_cards");
    ASSERT_NE(view, nullptr);
    const std::size_t held = view->engine().hand(0).size();
    input().click(view->handRow()->cardRect(0).center(), view->handRow());
    EXPECT_EQ(view->engine().hand(0).size(), held - 1) << "the click played the card";
    EXPECT_EQ(view->engine().trickCount(), 1);
}

TEST_F(StagePlay, CardTableRunFastStillExplainsARefusalAfterTheEnd)
{
    auto* view = open<RunFastView>("run_fast_cards");
    ASSERT_NE(view, nullptr);
    const auto beating = view->engine().findHintForHuman();
    ASSERT_TRUE(beating.has_value());
    session().finish(0, GameSessionStatus::lost);
    StageInput::flush();

    // The ended game's keys go to the result card over it; what the view's Play does after the end is
    // asked of the view itself. The hint's cards would beat the table: refused without a word, as no turn is
    // left to play them in.
    std::set<int> ids;
    for (const DdzCard& card : *beating)
        ids.insert(card.id);
    view->setSelection(ids);
    view->attemptPlay();
    EXPECT_FALSE(view->feedback().has_value()) << view->feedback().value_or(QString()).toStdString();

    view->setSelection({});
    view->attemptPlay();
    ASSERT_TRUE(view->feedback().has_value()) << "an empty selection is still explained";
    EXPECT_TRUE(view->feedbackIsError());
    EXPECT_TRUE(view->feedback()->startsWith(QStringLiteral("❌ Tap or drag cards to select")))
        << view->feedback()->toStdString();
}

// A card drawn from the stock and played on from the waste before it has landed: nothing of it stays where it
// was drawn on its way from the stock, and it shows whole as it sets off from the waste again. Each deal plays
// the first card the stock gives that can be played on: in one to a place whose way from the waste passes clear
// of the stock (the first column's passes over it, and would repaint a trace there), in the other to the first
// column, whose cards are wider than the waste's: a card travels at the size it lands at, so it sets off
// reaching past the waste on the side away from its way.
TEST_F(StagePlay, CardTableSolitaireCardPlayedOnBeforeItLandsLeavesNoTraceOnTheWay)
{
    const struct {
        const char* name;
        qint64 seed;
        bool toFirstColumn;
    } deals[] = { { "to a place clear of the stock", 2, false }, { "to the first column", 107, true } };
    for (const auto& deal : deals) {
        SCOPED_TRACE(deal.name);
        auto* view = open<SolitaireView>("solitaire", QSize(1280, 720), deal.seed);
        ASSERT_NE(view, nullptr);
        ManualClock cards;
        view->motion().setClock(cards);
        // A stage at rest for a while draws the view straight into the window, so a grab of the frame paints the
        // view whole; a stage that keeps the view as a picture copies that picture into a grab too, trace and all.
        // The taps are the view's own: a press through the stage would lean it.
        const QGraphicsItem* proxy = game_->stage().scene()->items().value(0);
        ASSERT_NE(proxy, nullptr);
        ASSERT_TRUE(stagetest::waitFor([&] { return proxy->cacheMode() == QGraphicsItem::NoCache; }));
        const QRect table(game_->stage().viewport()->mapTo(&frame(), QPoint(0, 0)) * frame().devicePixelRatioF(),
            game_->stage().viewport()->size() * frame().devicePixelRatioF());
        const auto playable = [&](const PlayingCard& card) {
            for (int place = 0; place < 7; ++place)
                if ((place < 4 && view->engine().canMoveToFoundation(card, place)) || view->engine().canMoveToTableau(card, place))
                    return true;
            return false;
        };
        const auto shown = [&] { return showsAWholeRepaint(test::shownPicture(frame()).copy(table), test::wholePicture(frame()).copy(table)); };
        // Cards are drawn until one can be played on: shown leaving the stock, it is played on from the waste at
        // once. Each card that can't is shown landed before the next is drawn, so that no repaint of its way passes
        // over the stock after the card played on has left it.
        std::optional<PlayingCard> played;
        for (int draw = 0; draw < 80 && !played; ++draw) {
            view->tapStock();
            StageInput::flush();
            ASSERT_TRUE(stagetest::waitFor([&] { return view->motion().isMoving() || view->engine().waste().empty(); }));
            if (!view->engine().waste().empty() && playable(view->engine().waste().back())) {
                played = view->engine().waste().back();
                view->tapWaste();
            }
            cards.advance(CardMotion::durationMs);
            StageInput::flush();
            if (!played) {
                ASSERT_TRUE(stagetest::waitFor([&] { return bool(shown()); }, 10000)) << shown().message();
            }
        }
        ASSERT_TRUE(played) << "no card of the stock could be played on";
        const auto& firstColumn = view->engine().tableau()[0];
        ASSERT_EQ(!firstColumn.empty() && firstColumn.back().index() == played->index(), deal.toFirstColumn)
            << "the deal plays its card elsewhere now: pick a seed that plays it " << deal.name;
        game_->rest();
        ASSERT_EQ(proxy->cacheMode(), QGraphicsItem::NoCache) << "the stage moved";
        // The repaints reach the window on its own turns; only a hang is bounded.
        stagetest::waitFor([&] { return bool(shown()); }, 10000);
        EXPECT_TRUE(shown());
        game_.reset();
    }
}

// ---- board ---------------------------------------------------------------------------------------------

TEST_F(StagePlay, BoardFourInARowShowsThePlayersDiscFallBeforeTheReply)
{
    auto* view = open<FourInARowView>("four_in_a_row");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->vsAi());
    const auto discs = [&] {
        int count = 0;
        for (int row = 0; row < FourInARowEngine::rows; ++row)
            for (int col = 0; col < FourInARowEngine::cols; ++col)
                count += view->engine().cell(row, col) != FourInARowEngine::empty;
        return count;
    };
    input().click(view->cellRect(2, 3).center());
    EXPECT_EQ(discs(), 1) << "the reply waits until the player's disc has landed";
    EXPECT_TRUE(view->isAnimating());
    input().click(view->cellRect(2, 4).center());
    EXPECT_EQ(discs(), 1) << "no second disc while the first falls";
    play(1000);
    EXPECT_EQ(discs(), 2) << "the reply fell after it";
    play(1000);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(StagePlay, BoardFourInARowReportsTheWinOnceTheLastDiscHasLandedAndItsLineWasShown)
{
    auto* view = open<FourInARowView>("four_in_a_row");
    ASSERT_NE(view, nullptr);
    // Two players at one table: red stacks column 0, yellow column 1.
    input().click(view->modeSwitch()->sideRect(false).center(), view->modeSwitch());
    ASSERT_FALSE(view->vsAi());
    for (int move = 0; move < 7; ++move) {
        input().click(view->cellRect(0, move % 2).center());
        if (move < 6)
            play(1000);
    }
    EXPECT_EQ(session().status(), GameSessionStatus::playing) << "the fourth red disc is still falling";
    EXPECT_FALSE(frame().overlayCard());
    play(FourInARowView::lineShownMs / 2);
    EXPECT_EQ(session().status(), GameSessionStatus::playing) << "the winning line is being shown";
    play(FourInARowView::lineShownMs);
    EXPECT_EQ(session().status(), GameSessionStatus::won);
}

TEST_F(StagePlay, BoardReversiShowsThePlayersFlipsBeforeTheReply)
{
    auto* view = open<ReversiView>("reversi");
    ASSERT_NE(view, nullptr);
    // Black's opening moves each turn one disc.
    const auto moves = view->engine().legalMoves(ReversiEngine::black);
    ASSERT_FALSE(moves.empty());
    input().click(view->cellRect(moves.front().first, moves.front().second).center());
    EXPECT_EQ(view->engine().countDiscs(ReversiEngine::black), 4);
    EXPECT_EQ(view->engine().countDiscs(ReversiEngine::white), 1) << "the reply waits for the flip to show";
    EXPECT_TRUE(view->isAnimating());
    play(1000);
    EXPECT_EQ(view->engine().countDiscs(ReversiEngine::black) + view->engine().countDiscs(ReversiEngine::white), 6)
        << "the reply followed";
    EXPECT_EQ(view->engine().turn(), ReversiEngine::black);
}

TEST_F(StagePlay, BoardReversiReportsTheEndOnceTheLastDiscsHaveTurned)
{
    auto* view = open<ReversiView>("reversi");
    ASSERT_NE(view, nullptr);
    // Black's first legal move each turn, against the computer, until the board is decided.
    bool endSeenTurning = false;
    for (int move = 0; move < 70 && view->engine().winner() == 0; ++move) {
        const auto moves = view->engine().legalMoves(view->engine().turn());
        ASSERT_FALSE(moves.empty());
        input().click(view->cellRect(moves.front().first, moves.front().second).center());
        // The player's discs turn, then the reply's: the end may come with either.
        for (const int shown : { 0, 200 }) {
            play(shown);
            if (view->engine().winner() != 0 && view->isAnimating()) {
                endSeenTurning = true;
                EXPECT_EQ(session().status(), GameSessionStatus::playing) << "the last discs are still turning";
                EXPECT_FALSE(frame().overlayCard());
            }
        }
        play(1000);
        ASSERT_FALSE(view->isAnimating());
    }
    ASSERT_NE(view->engine().winner(), 0);
    EXPECT_TRUE(endSeenTurning);
    EXPECT_NE(session().status(), GameSessionStatus::playing) << "reported once they have turned";
}

// ---- grid ----------------------------------------------------------------------------------------------

TEST_F(StagePlay, GridBlockPuzzlePieceLandsWhereItIsDrawn)
{
    auto* view = open<BlockPuzzleView>("block_puzzle");
    ASSERT_NE(view, nullptr);
    const auto widest = [&] {
        int cols = 0;
        for (const auto& shape : view->engine().tray())
            cols = std::max(cols, shape ? shape->cols() : 0);
        return cols;
    };
    // Deals until one holds a piece two or more cells wide.
    for (int deal = 0; deal < 20 && widest() < 2; ++deal) {
        const int nonce = session().restartNonce();
        session().restart();
        ASSERT_TRUE(stagetest::waitFor([&] { return session().restartNonce() == nonce + 1 && frame().gameView() != view; }));
        game_->follow();
        view = game_->viewAs<BlockPuzzleView>();
        ASSERT_NE(view, nullptr);
    }
    // The widest piece of the deal, grabbed by the last cell of its top row.
    int slot = -1;
    for (int each = 0; each < 3; ++each) {
        const auto& shape = view->engine().tray()[std::size_t(each)];
        if (shape && (slot < 0 || shape->cols() > view->engine().tray()[std::size_t(slot)]->cols()))
            slot = each;
    }
    ASSERT_GE(slot, 0);
    const BlockShape shape = *view->engine().tray()[std::size_t(slot)];
    ASSERT_GE(shape.cols(), 2) << "the deal of this seed holds a piece two or more cells wide";
    int lastInTopRow = 0;
    for (const auto& cell : shape.cells)
        if (cell.row == 0)
            lastInTopRow = std::max(lastInTopRow, cell.col);
    const QRectF box = view->traySlotRect(slot);
    const double pitch = BlockPuzzleView::trayCell + 3;
    const QPointF pieceTopLeft(box.center().x() - shape.cols() * pitch / 2, box.center().y() - shape.rows() * pitch / 2);
    const QPointF grabbed = pieceTopLeft + QPointF((lastInTopRow + 0.5) * pitch, 0.5 * pitch);
    const QPointF target = view->grid().cell(3, 5).center();
    input().press(grabbed);
    for (int step = 1; step <= 8; ++step)
        input().move(grabbed + (target - grabbed) * (step / 8.0));
    const auto preview = view->previewCells();
    input().release(target);
    std::set<int> placed;
    for (int index = 0; index < 64; ++index)
        if (view->engine().board()[std::size_t(index)] != 0)
            placed.insert(index);
    ASSERT_EQ(placed.size(), shape.cells.size()) << "the piece was placed";
    EXPECT_EQ(placed, preview) << "where the preview showed it";
    EXPECT_TRUE(placed.count(3 * 8 + 5)) << "under the pointer, which holds the grabbed cell";
    EXPECT_FALSE(placed.count(3 * 8 + 5 + shape.cols() - 1)) << "not pushed right by the grabbed cell's offset";
}

// An Undo with nothing to take back is shown faded, not left out of the picture: the player learns where it
// is before the first move.
TEST_F(StagePlay, GridUndoShowsFadedThroughTheStageBeforeTheFirstMove)
{
    auto* game2048 = open<Game2048View>("game_2048");
    ASSERT_NE(game2048, nullptr);
    ASSERT_FALSE(game2048->undoButton()->isEnabled());
    EXPECT_TRUE(stagetest::showsFadedThroughStage(game_->stage(), game2048->undoButton())) << "2048";

    auto* sokoban = open<SokobanView>("sokoban");
    ASSERT_NE(sokoban, nullptr);
    ASSERT_FALSE(sokoban->undoButton()->isEnabled());
    EXPECT_TRUE(stagetest::showsFadedThroughStage(game_->stage(), sokoban->undoButton())) << "sokoban";
}

TEST_F(StagePlay, GridMatch3IsPlayedByTheKeyboardCursor)
{
    auto* view = open<Match3View>("match_3");
    ASSERT_NE(view, nullptr);
    input().key(Qt::Key_Right); // the cursor appears on the middle cell
    input().key(Qt::Key_Space);
    ASSERT_TRUE(view->selected().has_value()) << "Space picks the gem under the cursor";
    const games::GridCell picked = *view->selected();
    input().key(Qt::Key_Right);
    input().key(Qt::Key_Space);
    EXPECT_FALSE(view->selected().has_value()) << "Space on a neighbour swaps";
    EXPECT_TRUE(view->isAnimating()) << "the swap (or its refusal) is shown";
    EXPECT_EQ(view->cursor(), (games::GridCell { picked.row, picked.col + 1 }));
}

TEST_F(StagePlay, GridSimonFlashesTheCompletingTapAndEasesItsDisc)
{
    auto* view = open<SimonSequenceView>("simon_sequence");
    ASSERT_NE(view, nullptr);
    ManualClock discs;
    view->setClock(discs);
    view->setScheduler(scheduler_);
    // The first visit's guide holds the sequence until its button is pressed.
    ASSERT_NE(frame().guideBanner(), nullptr);
    QTest::mouseClick(frame().guideBanner()->dismissButton(), Qt::LeftButton);
    play(3000);
    ASSERT_FALSE(view->playingBack());
    const std::vector<int> sequence = view->engine().sequence();
    ASSERT_EQ(sequence.size(), 2u);
    input().click(view->padRect(sequence[0]).center());
    play(1000);
    input().click(view->padRect(sequence[1]).center());
    EXPECT_EQ(view->litPad(), sequence[1]) << "the tap that completes the round flashes too";
    EXPECT_DOUBLE_EQ(view->discLight(sequence[1]), 0) << "the disc starts to grow";
    discs.advance(SimonSequenceView::discMs / 2);
    EXPECT_NEAR(view->discLight(sequence[1]), 0.5, 0.01);
    discs.advance(SimonSequenceView::discMs);
    EXPECT_DOUBLE_EQ(view->discLight(sequence[1]), 1);
    play(SimonSequenceView::tapFlash.count());
    EXPECT_FALSE(view->litPad().has_value());
    EXPECT_TRUE(view->playingBack()) << "then the next round plays";
}

TEST_F(StagePlay, GridHangmanKeepsTheWordInSightAfterALossAndNoChipUnderTheCard)
{
    // At the narrowest window the first visit's guide leaves no room above the card; once it is gone the row
    // on top stays in sight.
    for (const QSize size : { QSize(1280, 720), QSize(420, 640) }) {
        SCOPED_TRACE(size.width());
        if (size.width() == 420)
            frame::markGuideSeen(home_->store(), QStringLiteral("hangman_classic"));
        auto* view = open<HangmanView>("hangman_classic", size);
        ASSERT_NE(view, nullptr);
        int misses = 0;
        for (char letter = 'Z'; letter >= 'A' && misses < 6; --letter)
            if (!view->engine().inSecret(letter)) {
                input().key(Qt::Key(Qt::Key_A + (letter - 'A')));
                ++misses;
            }
        ASSERT_EQ(session().status(), GameSessionStatus::lost);
        ASSERT_TRUE(stagetest::waitFor([&] { return frame().overlayCard() != nullptr; }));
        game_->rest();
        const frame::OverlayCard* card = frame().overlayCard();
        const QRectF cardOnFrame = QRectF(card->cardRect()).translated(card->mapTo(&frame(), QPoint(0, 0)));
        const auto onFrame = [&](const QRectF& rect) {
            return QRectF(QPointF(input().viewport()->mapTo(&frame(), input().toViewport(rect.topLeft()))),
                QPointF(input().viewport()->mapTo(&frame(), input().toViewport(rect.bottomRight()))));
        };
        for (int index = 0; index < int(view->engine().secret().size()); ++index)
            EXPECT_FALSE(onFrame(view->tileRect(index)).intersects(cardOnFrame)) << "letter " << index << " lies under the result card";
        const QRectF chip = view->livesChipRect();
        EXPECT_TRUE(chip.isEmpty() || !onFrame(chip).intersects(cardOnFrame)) << "the lives chip peeks out from under the card";
    }
}

// ---- arcade --------------------------------------------------------------------------------------------

TEST_F(StagePlay, ArcadeBubbleShooterSwapShowsThroughTheStageAndSwaps)
{
    auto* view = open<BubbleShooterView>("bubble_shooter");
    ASSERT_NE(view, nullptr);
    QWidget* swap = view->swapButton();
    ASSERT_TRUE(swap->isEnabled());
    EXPECT_TRUE(stagetest::showsThroughStage(game_->stage(), swap)) << "the usable Swap button is drawn";
    const int current = view->engine().currentColor(), next = view->engine().nextColor();
    input().click(swap);
    EXPECT_EQ(view->engine().currentColor(), next);
    EXPECT_EQ(view->engine().nextColor(), current);
}

// ---- family --------------------------------------------------------------------------------------------

TEST_F(StagePlay, FamilyWordGuessTakesATypedAndATappedGuess)
{
    auto* view = open<families::WordGuessView>("word_guess_5");
    ASSERT_NE(view, nullptr);
    for (const Qt::Key key : { Qt::Key_C, Qt::Key_R, Qt::Key_A, Qt::Key_N, Qt::Key_E })
        input().key(key);
    input().key(Qt::Key_Return);
    ASSERT_EQ(view->engine().guesses().size(), 1u) << "typed";
    for (const char letter : { 'S', 'L', 'A', 'T', 'E' })
        input().click(view->keyRect(letter).center());
    input().click(view->submitRect().center());
    EXPECT_EQ(view->engine().guesses().size(), 2u) << "tapped";
}

// A guess of the word's first letter in every place: the copies the word holds are exact, and with those
// used up every other copy is grey, not amber.
TEST_F(StagePlay, FamilyWordGuessMarksARepeatedLetterOnlyAsOftenAsTheWordHoldsIt)
{
    auto* view = open<families::WordGuessView>("word_guess_5");
    ASSERT_NE(view, nullptr);
    const std::string secret = view->engine().secret();
    const char letter = secret.front();
    for (std::size_t i = 0; i < secret.size(); ++i)
        input().key(Qt::Key(Qt::Key_A + (letter - 'A')));
    input().key(Qt::Key_Return);
    ASSERT_EQ(view->engine().guesses().size(), 1u);
    const QImage picture = view->grab().toImage();
    // Inside the tile, clear of its letter: the nearest of the three marks' colours.
    const auto mark = [&](int position) {
        const QRectF tile = view->tileRect(0, position);
        const QPointF inside = tile.topLeft() + QPointF(tile.width() * 0.2, tile.height() * 0.25);
        const QColor seen = picture.pixelColor((inside * picture.devicePixelRatio()).toPoint());
        const std::pair<QRgb, const char*> marks[]
            = { { 0xFF22C55E, "exact" }, { 0xFFF59E0B, "present" }, { 0xFF64748B, "absent" } };
        const auto distance = [&](QRgb colour) {
            return std::abs(seen.red() - qRed(colour)) + std::abs(seen.green() - qGreen(colour))
                + std::abs(seen.blue() - qBlue(colour));
        };
        return std::min_element(std::begin(marks), std::end(marks), [&](const auto& a, const auto& b) {
            return distance(a.first) < distance(b.first);
        })->second;
    };
    for (int position = 0; position < int(secret.size()); ++position)
        EXPECT_STREQ(mark(position), secret[std::size_t(position)] == letter ? "exact" : "absent")
            << secret << " at " << position;
}

// Board and card tables played in the frame by mouse and keys, in both themes at a desktop and at the narrowest
// window: with the stage at rest, the stage's part of the window shows what a whole repaint shows after every few
// moves, so no partial repaint of a move, a hint, a dealt card or the result card leaves a stale band behind.
TEST_F(StagePlay, BoardsAndCardTablesPlayedByMouseAndKeysShowWhatAWholeRepaintShows)
{
    const Qt::Key keys[] = { Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space, Qt::Key_Left, Qt::Key_Up };
    for (const char* id : { "reversi", "mancala_kalah", "solitaire", "freecell", "sevens_fan_tan", "tractor_cards" })
        for (const QSize size : { QSize(1280, 720), QSize(420, 640) })
            for (const bool dark : { false, true }) {
                SCOPED_TRACE(::testing::Message() << id << " at " << size.width() << " x " << size.height()
                                                  << (dark ? " dark" : " light"));
                home_->container().setDarkTheme(dark);
                QWidget* view = open<QWidget>(id, size);
                ASSERT_NE(view, nullptr);
                // The stage's part of the window, in device pixels: the frame's own buttons fade on the real clock.
                QWidget* viewport = game_->stage().viewport();
                const qreal ratio = frame().devicePixelRatioF();
                const QRect table(viewport->mapTo(&frame(), QPoint(0, 0)) * ratio, viewport->size() * ratio);
                std::mt19937 random(7);
                int changes = 0;
                for (int action = 0; action < 40; ++action) {
                    const QImage before = test::wholePicture(frame()).copy(table);
                    auto* reversi = dynamic_cast<ReversiView*>(game_->view());
                    if (action % 4 == 3) {
                        input().key(keys[random() % std::size(keys)]);
                    } else if (const auto moves = reversi ? reversi->engine().legalMoves(reversi->engine().turn())
                                                           : std::vector<ReversiEngine::Square> {};
                               !moves.empty()) {
                        const auto& move = moves[random() % moves.size()];
                        input().click(reversi->cellRect(move.first, move.second).center());
                    } else if (const auto* targets = dynamic_cast<const GameTargets*>(game_->view());
                               targets && !targets->playTargets().empty()) {
                        const std::vector<QPointF> points = targets->playTargets();
                        input().click(points[random() % points.size()]);
                    } else {
                        const QSizeF area = game_->view()->size();
                        input().click(QPointF(area.width() * (random() % 1000) / 1000.0, area.height() * (random() % 1000) / 1000.0));
                    }
                    play(2000);
                    // Frame by frame until the press's sparks have gone: a frame moves them a frame's step at most.
                    for (int step = 0; step < 100; ++step) {
                        game_->clock().advance(30);
                        game_->stage().advanceFrame();
                    }
                    StageInput::flush();
                    changes += test::wholePicture(frame()).copy(table) != before;
                    if (action % 5 == 4) {
                        // The stage at rest on the hand clock; what moves on the real clock may still be in
                        // flight on a loaded machine, so the window is waited for until it shows a whole repaint.
                        // A part of it left stale would stay as it is and still differ; only a hang is bounded.
                        const auto shownWhole = [&] {
                            return bool(showsAWholeRepaint(test::shownPicture(frame()).copy(table), test::wholePicture(frame()).copy(table)));
                        };
                        game_->rest();
                        EXPECT_TRUE(QTest::qWaitFor(shownWhole, 10000))
                            << showsAWholeRepaint(test::shownPicture(frame()).copy(table), test::wholePicture(frame()).copy(table)).message()
                            << " after action " << action;
                    }
                }
                EXPECT_GE(changes, 2) << "the play changed the table";
            }
    home_->container().setDarkTheme(false);
}

} // namespace
} // namespace tavlorin
