// The board games against the computer played to a win (in a 1280 × 720 window) and to a loss (in the
// narrowest, 420 × 640) in the frame, by clicks on the stage where the board shows its squares, and some of
// them by keys alone. The player's move is chosen by a short search over copies of the engine,
// which also show the computer's reply to come.
#include "games/battleship/ui/battleship_view.h"
#include "games/checkers/ui/checkers_view.h"
#include "games/chess/ui/chess_view.h"
#include "games/four_in_a_row/ui/four_in_a_row_view.h"
#include "games/go_baduk/ui/go_baduk_view.h"
#include "games/gomoku/ui/gomoku_view.h"
#include "games/mancala/ui/mancala_view.h"
#include "games/reversi/ui/reversi_view.h"
#include "games/tic_tac_toe/ui/tic_tac_toe_view.h"
#include "games/xiangqi/ui/xiangqi_view.h"
#include "shared/frame/guide_and_rules.h"

#include "game_solvers.h"
#include "play_fixture.h"

#include <algorithm>
#include <climits>

namespace tavlorin::play {
namespace {

using Board = PlayThrough;

// ---- checkers ---------------------------------------------------------------------------------------------

// Red's lead: the game's end outright, else material (a king is worth more than a man), then men nearer the
// crowning row and every red piece nearer the dark ones, so kings chase rather than walk about until the
// quiet-move draw.
int checkersLead(const CheckersEngine& engine)
{
    // A decided game outweighs any material: twelve kings add up to only 60,000, so a red win at
    // 1,000,000 always ranks above every undecided position.
    if (engine.winner() == CheckersEngine::red)
        return 1'000'000;
    // Any other nonzero winner value is scored as red's loss, so a search that is seeking a loss
    // with sign -1 ranks it highest.
    if (engine.winner() != 0)
        return -1'000'000;
    // Material counts in thousands and the positional terms below in single figures, so the
    // positional terms only break ties between positions of equal material. For example, a red
    // king against a dark man gives 5000 - 3000 = 2000 before any distances.
    int lead = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // Red pieces are positive and dark pieces negative, as the tests below for piece > 0
            // and piece < 0 show.
            const int piece = engine.piece(row, col);
            // A red man is worth 3000 and a red king 5000, and the same weights are taken off for
            // dark pieces on the next line.
            lead += 1000 * (piece == CheckersEngine::redMan ? 3 : piece == CheckersEngine::redKing ? 5 : 0);
            lead -= 1000 * (piece == CheckersEngine::darkMan ? 3 : piece == CheckersEngine::darkKing ? 5 : 0);
            // Red men score 7 - row, so they gain as they move toward row 0. A man on row 1 adds
            // 6, and one on row 6 adds 1.
            if (piece == CheckersEngine::redMan)
                lead += 7 - row;
            // The distance to the nearest dark piece is taken off for every red piece, men and
            // kings alike. This draws them toward the enemy.
            if (piece > 0) {
                // The start value 16 is above the largest distance of 7 on an 8×8 board, so 16 is
                // what gets taken off only when no dark piece is left.
                int nearest = 16;
                // The distance is the king-move (Chebyshev) distance. From (2,3) to (5,1) it is
                // max(3,2) = 3.
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c)
                        if (engine.piece(r, c) < 0)
                            nearest = std::min(nearest, std::max(std::abs(r - row), std::abs(c - col)));
                lead -= nearest;
            }
        }
    // Mixing the terms this way means a capture always beats any amount of walking.
    return lead;
}

// Red's move, then the computer's reply as the view plays it.
CheckersEngine afterCheckersTurn(const CheckersEngine& engine, const CheckerMove& move)
{
    // The engine is copied, so looking ahead never touches the engine the view plays on.
    CheckersEngine ahead = engine;
    ahead.applyMove(move);
    // The computer's reply is added only when the game is still open and the turn has passed to
    // dark. If the move leaves red to move again, the red board is returned as it stands.
    if (ahead.winner() == 0 && ahead.turn() == CheckersEngine::dark)
        if (const auto reply = ahead.pickAiMove())
            ahead.applyMove(*reply);
    // The test compares the view's board against this result, so it depends on the view choosing
    // the same reply that pickAiMove gives here.
    return ahead;
}

// The best (or worst) lead red can reach in `depth` turns.
int checkersSearch(const CheckersEngine& engine, int depth, int sign)
{
    // Only red's moves branch. Dark's answer is folded into each step by afterCheckersTurn, so
    // each level of depth is a whole turn and there is no minimising layer.
    const auto moves = engine.legalMoves(CheckersEngine::red);
    // Leaves are the spent depth, a decided game, or a red side with no move left. Multiplying by
    // sign lets the same maximisation find the worst lead when the aim is to lose.
    if (depth == 0 || engine.winner() != 0 || moves.empty())
        return sign * checkersLead(engine);
    // INT_MIN is never returned, because this point is reached only when moves is not empty.
    int best = INT_MIN;
    for (const CheckerMove& move : moves)
        best = std::max(best, checkersSearch(afterCheckersTurn(engine, move), depth - 1, sign));
    // With depth 2 below the candidate turn chosen in checkersChoice, every move is judged three
    // full turns ahead.
    return best;
}

// The max_element result is dereferenced, so red must have a legal move. The tests call this only
// while the game is open and red is to move.
CheckerMove checkersChoice(const CheckersEngine& engine, bool toWin)
{
    // On ties, std::max_element keeps the first of the equal moves in legalMoves order.
    const auto moves = engine.legalMoves(CheckersEngine::red);
    // With sign set to -1, the same search steers toward the lowest lead, and so toward losing.
    const int sign = toWin ? 1 : -1;
    // The comparator reruns both searches on every comparison. This costs time but keeps the
    // choice a plain function of the engine.
    return *std::max_element(moves.begin(), moves.end(), [&](const CheckerMove& a, const CheckerMove& b) {
        // Each side of the comparison applies the candidate turn and then searches two more turns.
        return checkersSearch(afterCheckersTurn(engine, a), 2, sign) < checkersSearch(afterCheckersTurn(engine, b), 2, sign);
    });
}

// Both outcomes run in one test, each in a freshly opened view.
TEST_F(Board, CheckersIsWonAndLostByClicksOnTheBoard)
{
    // The win is played in the 1280 × 720 window and the loss in the narrowest 420 × 640 one, so
    // cellRect is exercised in both layouts.
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        // The view must not be null, or every later step would dereference it.
        auto* view = open<CheckersView>("checkers", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        // The expected boards include the computer's reply, so the view must be playing against
        // the computer.
        ASSERT_TRUE(view->vsAi());
        // The 150-turn cap ends a game that never finishes. The winner assertion after the loop
        // then reports the failure.
        for (int turn = 0; turn < 150 && view->engine().winner() == 0; ++turn) {
            // Red must be to move at the start of every turn, which shows the view has already
            // played the computer's reply from the last turn.
            ASSERT_EQ(view->engine().turn(), CheckersEngine::red);
            // The move is chosen before any input is sent, from the same engine state the view
            // holds.
            const CheckerMove move = checkersChoice(view->engine(), toWin);
            // The expected board is worked out first, because the clicks change the view's engine.
            const CheckersEngine expected = afterCheckersTurn(view->engine(), move);
            // The first click picks the piece and the second click picks its target square.
            input().click(view->cellRect(move.fromRow, move.fromCol).center());
            input().click(view->cellRect(move.toRow, move.toCol).center());
            // settle is given the view's animation flag, so the comparison below waits until the
            // move and the reply have been shown.
            settle([&] { return view->isAnimating(); });
            // The whole board is compared, so a wrong piece, a wrong target or a different reply
            // all fail here.
            ASSERT_EQ(view->engine().board(), expected.board()) << "turn " << turn << ": the move and its reply were played";
        }
        // The final winner must match the aim of the run.
        ASSERT_EQ(view->engine().winner(), toWin ? CheckersEngine::red : CheckersEngine::dark);
        // The status matches the outcome, and the figure passed with it is 800 after a win and 100
        // after a loss.
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, toWin ? 800 : 100);
    }
}

// The same win by keys alone: the arrows bring the cursor onto the piece and then its square, Space takes each.
TEST_F(Board, CheckersIsWonByKeys)
{
    // This test opens the view without a size, so it runs in the fixture's default window.
    auto* view = open<CheckersView>("checkers");
    ASSERT_NE(view, nullptr);
    // walkTo steers the cursor onto one square and presses Space there. It is called once for the
    // piece and once for its target.
    const auto walkTo = [&](int row, int col) {
        if (!view->keyCursor())
            input().key(Qt::Key_Right); // the first arrow only shows the cursor
        // The row is corrected before the column. From (5,2) to (3,4) the keys are Up, Up, Right,
        // Right. The 16-step cap is above the 14 steps of the longest walk on an 8×8 board, so a
        // cursor that never arrives stops here.
        for (int step = 0; step < 16 && view->keyCursor() && *view->keyCursor() != games::GridCell { row, col }; ++step) {
            const games::GridCell at = *view->keyCursor();
            input().key(at.row < row ? Qt::Key_Down : at.row > row ? Qt::Key_Up : at.col < col ? Qt::Key_Right : Qt::Key_Left);
        }
        // The cursor must end on the target square before Space is pressed.
        ASSERT_EQ(view->keyCursor(), (games::GridCell { row, col }));
        input().key(Qt::Key_Space);
    };
    // The search is always run with toWin set, so this run must end in red's win.
    for (int turn = 0; turn < 150 && view->engine().winner() == 0; ++turn) {
        const CheckerMove move = checkersChoice(view->engine(), true);
        const CheckersEngine expected = afterCheckersTurn(view->engine(), move);
        // Going through the cursor, the two walkTo calls stand in for the two clicks of the mouse
        // test.
        walkTo(move.fromRow, move.fromCol);
        walkTo(move.toRow, move.toCol);
        settle([&] { return view->isAnimating(); });
        // The board check matches the clicking test: both the move and the computer's reply must
        // appear.
        ASSERT_EQ(view->engine().board(), expected.board()) << "turn " << turn;
    }
    ASSERT_EQ(view->engine().winner(), CheckersEngine::red);
    expectEnd(GameSessionStatus::won, 800);
}

// ---- four in a row ----------------------------------------------------------------------------------------

FourInARowEngine afterDrop(const FourInARowEngine& engine, int col)
{
    // The engine is copied, and the player's disc is dropped first.
    FourInARowEngine ahead = engine;
    ahead.drop(col);
    // The computer drops only when the player's disc has not ended the game.
    if (ahead.winner() == 0)
        ahead.drop(ahead.pickAiColumn());
    return ahead;
}

// +1 when red can force a win within `depth` turns against the computer's replies, -1 when every way loses
// (or, seeking a loss, the other way round), 0 otherwise.
int fourSearch(const FourInARowEngine& engine, int depth, int sign)
{
    // A red win scores +sign, so with sign -1 it counts as a loss.
    if (engine.winner() == FourInARowEngine::red)
        return sign;
    // A yellow win scores -sign, and any other nonzero winner value scores 0.
    if (engine.winner() != 0)
        return engine.winner() == FourInARowEngine::yellow ? -sign : 0;
    // Reaching the depth with no result is neutral.
    if (depth == 0)
        return 0;
    // -2 is returned only when no column is open, which ranks it below a loss.
    int best = -2;
    for (int col = 0; col < FourInARowEngine::cols; ++col)
        if (engine.canDrop(col))
            best = std::max(best, fourSearch(afterDrop(engine, col), depth - 1, sign));
    return best;
}

// Returns -1 only when no column is open.
int fourChoice(const FourInARowEngine& engine, bool toWin)
{
    // Starting at -3, below every fourSearch result including -2, makes sure the first open column
    // is always taken.
    int chosen = -1, chosenWorth = -3;
    // Ties go to the middle columns: they make the most lines.
    for (const int col : { 3, 2, 4, 1, 5, 0, 6 })
        if (engine.canDrop(col))
            if (const int worth = fourSearch(afterDrop(engine, col), 3, toWin ? 1 : -1); worth > chosenWorth)
                chosen = col, chosenWorth = worth;
    return chosen;
}

// The test follows the checkers one: a win in the wide window and a loss in the narrow one.
TEST_F(Board, FourInARowIsWonAndLostByClicksOnTheColumns)
{
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        auto* view = open<FourInARowView>("four_in_a_row", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        // A 7×6 grid of 42 cells fills in at most 21 turns of two discs each, so 30 turns always
        // leave room for the game to end.
        for (int turn = 0; turn < 30 && view->engine().winner() == 0; ++turn) {
            const int col = fourChoice(view->engine(), toWin);
            const FourInARowEngine expected = afterDrop(view->engine(), col);
            // The top cell of the column: a click anywhere in it drops there.
            input().click(view->cellRect(0, col).center());
            settle([&] { return view->isAnimating(); });
            // Comparing the grid checks both the player's disc and the computer's reply.
            ASSERT_EQ(view->engine().grid(), expected.grid()) << "turn " << turn;
        }
        ASSERT_EQ(view->engine().winner(), toWin ? FourInARowEngine::red : FourInARowEngine::yellow);
        // The figure passed is 600 after a win and 80 after a loss.
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, toWin ? 600 : 80);
    }
}

// The same win by keys alone: the arrows walk the cursor along the columns, Space drops.
TEST_F(Board, FourInARowIsWonByKeys)
{
    // This test opens the view in the default window.
    auto* view = open<FourInARowView>("four_in_a_row");
    ASSERT_NE(view, nullptr);
    // cursorPlace is given two things: how to read the view's cursor, and where each cursor place
    // lies on screen. pressAt then uses these to reach a target point.
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->columnRect(at).center(); });
    for (int turn = 0; turn < 30 && view->engine().winner() == 0; ++turn) {
        const int col = fourChoice(view->engine(), true);
        const FourInARowEngine expected = afterDrop(view->engine(), col);
        // The target is the centre of the chosen column, the same place the cursor's column
        // rectangle gives.
        pressAt(cursor, view->columnRect(col).center());
        settle([&] { return view->isAnimating(); });
        ASSERT_EQ(view->engine().grid(), expected.grid()) << "turn " << turn;
    }
    // The run always seeks a win, so only red may be the winner.
    ASSERT_EQ(view->engine().winner(), FourInARowEngine::red);
    expectEnd(GameSessionStatus::won, 600);
}

// ---- tic-tac-toe ------------------------------------------------------------------------------------------

// Lost by keys alone against the computer's perfect play: each X where O then does best, the cursor walked
// there and Space.
TEST_F(Board, TicTacToeIsLostByKeys)
{
    // The hard difficulty is set before any move is made.
    auto* view = atDifficulty(open<TicTacToeView>("tic_tac_toe"), GameDifficulty::hard);
    ASSERT_NE(view, nullptr);
    // Cells are numbered row-major, so (row 1, col 2) is cell 5.
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->cellRect(at.row * 3 + at.col).center(); });
    // X makes at most five marks on nine cells, so five turns cover every game.
    for (int turn = 0; turn < 5 && view->engine().winner() == 0; ++turn) {
        // Starting worst at INT_MIN means the first empty cell is always taken.
        int cell = -1, worst = INT_MIN;
        for (int each = 0; each < 9; ++each) {
            // Each trial works on a copy of the cells, so the view's grid is never written.
            TicTacToeEngine::Cells grid = view->engine().cells();
            if (grid[std::size_t(each)] != TicTacToeEngine::empty)
                continue;
            grid[std::size_t(each)] = TicTacToeEngine::markX;
            // An X that completes a line itself scores -100, so that cell ranks low. Otherwise
            // minimax scores the grid with O to move, and the code chooses the cell with the
            // greatest score.
            const int forO = TicTacToeEngine::evaluateWinner(grid) ? -100 : TicTacToeEngine::minimax(grid, true);
            // The strict > keeps the lowest-numbered cell on a tie.
            if (forO > worst)
                cell = each, worst = forO;
        }
        // A free cell must exist while the game is still open.
        ASSERT_GE(cell, 0);
        pressAt(cursor, view->cellRect(cell).center());
        // Only the X is checked, because this test does not predict where O will answer.
        ASSERT_EQ(view->engine().cells()[std::size_t(cell)], TicTacToeEngine::markX) << "turn " << turn;
    }
    // The computer's O must have won by the end.
    ASSERT_EQ(view->engine().winner(), TicTacToeEngine::markO);
    expectEnd(GameSessionStatus::lost, 50);
}

// ---- battleship -------------------------------------------------------------------------------------------

// Played to its end by keys alone: the cursor walks the sea row by row and fires at each cell.
TEST_F(Board, BattleshipIsPlayedToItsEndByKeys)
{
    // This test opens the view in the default window.
    auto* view = open<BattleshipView>("battleship");
    ASSERT_NE(view, nullptr);
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->cellRect(at.row, at.col).center(); });
    // The cells are fired at one each in row-major order, and the walk stops as soon as the game
    // is won or lost. Cell 0 is the top-left, and cell size is the first cell of the second row.
    for (int cell = 0; cell < BattleshipEngine::size * BattleshipEngine::size && !view->engine().won() && !view->engine().lost(); ++cell) {
        const int row = cell / BattleshipEngine::size, col = cell % BattleshipEngine::size;
        // The shot count is read before the press, so the press can be shown to spend exactly one
        // shot.
        const int shotsLeft = view->engine().shotsLeft();
        pressAt(cursor, view->cellRect(row, col).center());
        // The cell must be marked as fired after the press.
        ASSERT_NE(view->engine().shot(row, col), BattleshipEngine::unfired);
        // One shot less per press shows that no press fired twice or went unused.
        ASSERT_EQ(view->engine().shotsLeft(), shotsLeft - 1);
    }
    ASSERT_TRUE(view->engine().won() || view->engine().lost());
    // The outcome is whatever the sweep reached, and the expected figure is read from the engine's
    // score.
    expectEnd(view->engine().won() ? GameSessionStatus::won : GameSessionStatus::lost, view->engine().score());
}

// ---- gomoku -----------------------------------------------------------------------------------------------

// Black's stone, then the computer's answer as the view plays it.
GomokuEngine afterStone(const GomokuEngine& engine, std::pair<int, int> point)
{
    // The engine is copied, so the view's game is untouched while looking ahead.
    GomokuEngine ahead = engine;
    ahead.play(point.first, point.second);
    // The computer answers only while the game is still open.
    if (ahead.winner() == 0)
        if (const auto reply = ahead.pickAiMove())
            ahead.play(reply->first, reply->second);
    return ahead;
}

// The free points that most build black's lines or spoil white's, best first.
std::vector<std::pair<int, int>> gomokuCandidates(const GomokuEngine& engine, std::size_t count)
{
    // Every free point is ranked by how useful it is to both sides.
    constexpr int n = GomokuEngine::size;
    // The score is stored negated, so the ascending sort below puts the highest-scoring points
    // first.
    std::vector<std::pair<int, std::pair<int, int>>> ranked;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            if (engine.cell(row, col) == GomokuEngine::empty)
                ranked.push_back({ -(engine.scoreCell(row, col, GomokuEngine::black) + engine.scoreCell(row, col, GomokuEngine::white)),
                    { row, col } });
    // The stable sort keeps row-major order among equal scores, so ties go to the upper-left.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, int>> points;
    // At most count points are returned, and fewer when the board has fewer free points.
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        points.push_back(ranked[i].second);
    return points;
}

// Black's standing: five made, or the strongest point black has to play against the strongest white has.
long long gomokuStanding(const GomokuEngine& engine)
{
    // A decided game is ±1,000,000,000, which puts it outside the range of the point scores.
    if (engine.winner() != 0)
        return engine.winner() == GomokuEngine::black ? 1'000'000'000 : -1'000'000'000;
    // The scores are widened to long long, so the two maxima and their difference cannot overflow.
    long long black = 0, white = 0;
    for (int row = 0; row < GomokuEngine::size; ++row)
        for (int col = 0; col < GomokuEngine::size; ++col)
            if (engine.cell(row, col) == GomokuEngine::empty) {
                // Only the single strongest point for each side counts, not a sum over the board.
                black = std::max<long long>(black, engine.scoreCell(row, col, GomokuEngine::black));
                white = std::max<long long>(white, engine.scoreCell(row, col, GomokuEngine::white));
            }
    // If black's best point scores 500 and white's scores 800, the standing is -300.
    return black - white;
}

// The best standing black can reach in `depth` stones against the computer's answers.
long long gomokuSearch(const GomokuEngine& engine, int depth)
{
    // A decided game or a spent depth is scored as it stands.
    if (engine.winner() != 0 || depth == 0)
        return gomokuStanding(engine);
    long long best = LLONG_MIN;
    // Limiting each level to the top 8 candidates keeps a depth-2 search at 64 leaves.
    for (const auto& point : gomokuCandidates(engine, 8))
        best = std::max(best, gomokuSearch(afterStone(engine, point), depth - 1));
    return best;
}

// With toWin false, the function skips the search and places stones far from the centre.
std::pair<int, int> gomokuChoice(const GomokuEngine& engine, bool toWin)
{
    constexpr int n = GomokuEngine::size;
    // The loss path plays far from the action, so the computer's lines meet no resistance.
    if (!toWin) {
        // Far from every line: in the first free corner cell.
        std::pair<int, int> point { -1, -1 };
        int farthest = -1;
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                if (const int far = std::abs(row - n / 2) + std::abs(col - n / 2);
                    engine.cell(row, col) == GomokuEngine::empty && far > farthest)
                    point = { row, col }, farthest = far;
        return point;
    }
    // For a win, the top 8 points are each searched two stones deep after being played, so three
    // stones ahead in all.
    const auto candidates = gomokuCandidates(engine, 8);
    // The first largest candidate is kept on ties, and the candidates must not be empty for the
    // dereference.
    return *std::max_element(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        return gomokuSearch(afterStone(engine, a), 2) < gomokuSearch(afterStone(engine, b), 2);
    });
}

// The test follows the checkers one: a win in the wide window and a loss in the narrow one.
TEST_F(Board, GomokuIsWonAndLostByClicksOnThePoints)
{
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        auto* view = open<GomokuView>("gomoku", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        for (int turn = 0; turn < 100 && view->engine().winner() == 0; ++turn) {
            const auto point = gomokuChoice(view->engine(), toWin);
            const GomokuEngine expected = afterStone(view->engine(), point);
            // Stones go on the intersections, so the click lands on pointCentre rather than the
            // centre of a cell.
            input().click(view->pointCentre(point.first, point.second));
            settle([&] { return view->isAnimating(); });
            // Comparing the cells checks both the player's stone and the computer's answer.
            ASSERT_EQ(view->engine().cells(), expected.cells()) << "turn " << turn;
        }
        ASSERT_EQ(view->engine().winner(), toWin ? GomokuEngine::black : GomokuEngine::white);
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, toWin ? 800 : 100);
    }
}

// ---- go ---------------------------------------------------------------------------------------------------

// The best (or worst) lead the player can reach in `depth` stones, each answered by the computer.
int goSearch(const GoBadukEngine& engine, int depth, int sign)
{
    // Points are numbered row-major, from 0 to n*n - 1.
    constexpr int n = GoBadukEngine::size;
    // Multiplying by sign lets the same maximisation seek the worst lead when the aim is to lose.
    if (depth == 0 || engine.winner() != 0)
        return sign * solvers::goLead(engine);
    int best = INT_MIN;
    for (int point = 0; point < n * n; ++point) {
        GoBadukEngine ahead = engine;
        // playHuman works on a copy and reports whether the point was accepted. Refused points are
        // skipped.
        if (ahead.playHuman(point / n, point % n))
            best = std::max(best, goSearch(ahead, depth - 1, sign));
    }
    // When no point is accepted, the position itself is scored instead of returning INT_MIN.
    return best == INT_MIN ? sign * solvers::goLead(engine) : best;
}

TEST_F(Board, GoIsWonAndLostByClicksOnThePoints)
{
    constexpr int n = GoBadukEngine::size;
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        auto* view = open<GoBadukView>("go_baduk", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        for (int turn = 0; turn < 100 && view->engine().winner() == 0; ++turn) {
            // point stays -1 only if no stone is accepted, and the assertion below catches that
            // case.
            int point = -1, bestLead = INT_MIN;
            // expected keeps the copy reached by the chosen stone, so the view can be checked
            // against it.
            GoBadukEngine expected = view->engine();
            for (int each = 0; each < n * n; ++each) {
                GoBadukEngine ahead = view->engine();
                if (!ahead.playHuman(each / n, each % n))
                    continue;
                // Each first stone is followed by a search one turn deeper, so two turns ahead in
                // all. The strict > keeps the lowest-numbered point on a tie.
                if (const int lead = goSearch(ahead, 1, toWin ? 1 : -1); lead > bestLead)
                    point = each, bestLead = lead, expected = ahead;
            }
            ASSERT_GE(point, 0);
            // One click per turn places the stone at the centre of the point's cell.
            input().click(view->cellRect(point / n, point % n).center());
            settle([&] { return view->isAnimating(); });
            // The view is checked by its record of the player's moves and by the lead
            // solvers::goLead reads, not by the board.
            ASSERT_EQ(view->engine().humanMoves(), expected.humanMoves()) << "turn " << turn;
            ASSERT_EQ(solvers::goLead(view->engine()), solvers::goLead(expected)) << "turn " << turn;
        }
        ASSERT_EQ(view->engine().winner(), toWin ? GoBadukEngine::human : GoBadukEngine::ai);
        // The expected figure is read from the engine's score.
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, view->engine().score());
    }
}

// ---- xiangqi ----------------------------------------------------------------------------------------------

TEST_F(Board, XiangqiIsWonAndLostByClicksOnThePoints)
{
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        // Each run opens a fresh view, with the win in the wide window and the loss in the narrow
        // one.
        auto* view = open<XiangqiView>("xiangqi_chess", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        // 300 turns bounds a game that never ends.
        for (int turn = 0; turn < 300 && view->engine().winner() == 0; ++turn) {
            std::optional<std::pair<XqCell, XqCell>> move;
            int bestLead = INT_MIN;
            XiangqiEngine expected = view->engine();
            for (int row = 0; row < XiangqiEngine::rows; ++row)
                for (int col = 0; col < XiangqiEngine::cols; ++col)
                    if (const auto& piece = view->engine().board()[std::size_t(row)][std::size_t(col)]; piece && piece->isRed)
                        for (const XqCell to : view->engine().getLegalMoves(row, col)) {
                            XiangqiEngine ahead = view->engine();
                            // Two taps on the copy, selecting and then targeting, mirror the two
                            // clicks the view will receive.
                            ahead.tapCell(row, col);
                            ahead.tapCell(to.row, to.col);
                            // The choice is greedy over one turn, with no deeper search. The sign
                            // flips it toward the lowest lead for a loss.
                            if (const int lead = (toWin ? 1 : -1) * solvers::xiangqiLead(ahead); lead > bestLead)
                                move = { XqCell { row, col }, to }, bestLead = lead, expected = ahead;
                        }
            // A red move must exist while the game is still open.
            ASSERT_TRUE(move.has_value());
            // The first click selects the piece and the second click selects its target.
            input().click(view->cellRect(move->first.row, move->first.col).center());
            input().click(view->cellRect(move->second.row, move->second.col).center());
            settle([] { return false; });
            // The view's board must equal the copy reached by the same two taps.
            ASSERT_EQ(view->engine().board(), expected.board()) << "turn " << turn;
        }
        // The winner is compared as a number: 1 for the player's win and 2 for the computer's.
        ASSERT_EQ(view->engine().winner(), toWin ? 1 : 2);
        // The expected figure is read from the engine's score.
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, view->engine().score());
    }
}

// ---- chess ------------------------------------------------------------------------------------------------

// White's material lead.
int chessLead(const ChessEngine& engine)
{
    // The six weights are read by the piece type's integer value, so their order must follow the
    // engine's order of types.
    static constexpr int worth[] = { 1, 3, 3, 5, 9, 0 };
    int lead = 0;
    for (const auto& piece : engine.board())
        if (piece)
            lead += (piece->color == ChessColor::white ? 1 : -1) * worth[int(piece->type)];
    return lead;
}

// To win, white searches as the computer does at its deepest, from white's side; to lose, it plays the move
// that leaves most material to the computer's answer.
ChessMove chessChoice(const ChessEngine& engine, bool toWin)
{
    // flip mirrors the row and keeps the column: square 12 (row 1, col 4) becomes (7 - 1) × 8 + 4
    // = 52.
    const auto flip = [](int square) { return (7 - square / 8) * 8 + square % 8; };
    if (toWin) {
        // The search runs on solvers::mirrored of the board, and flip maps the chosen squares back
        // onto the real board.
        const auto move = ChessEngine::computeBestMove(solvers::mirrored(engine.board()), games::Difficulty::expert);
        return { flip(move->from), flip(move->to) };
    }
    // The loss path looks at every legal white move.
    const auto moves = engine.allLegalMoves(ChessColor::white);
    // Taking the smallest score means picking the move that leaves white least after the
    // computer's answer.
    return *std::min_element(moves.begin(), moves.end(), [&](const ChessMove& a, const ChessMove& b) {
        const auto after = [&](const ChessMove& move) {
            ChessEngine ahead = engine;
            ahead.makeMove(move);
            // The reply is searched at normal difficulty, the same level the test expects from the
            // view.
            if (const auto reply = ChessEngine::computeBestMove(ahead.board(), games::Difficulty::normal); reply && !ahead.isOver())
                ahead.makeMove(*reply);
            // A black win scores -1000, below any material count, so min_element prefers it.
            return ahead.winner() == ChessColor::black ? -1000 : chessLead(ahead);
        };
        // The score is recomputed for both moves on every comparison. On ties, min_element keeps
        // the first move.
        return after(a) < after(b);
    });
}

// Each run opens a fresh view, with the win in the wide window and the loss in the narrow one.
TEST_F(Board, ChessIsWonAndLostByClicksOnTheSquares)
{
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        auto* view = open<ChessView>("chess", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        // 150 turns bounds a game that never ends, and the loop stops once the engine reports the
        // game over.
        for (int turn = 0; turn < 150 && !view->engine().isOver(); ++turn) {
            const ChessMove move = chessChoice(view->engine(), toWin);
            ChessEngine expected = view->engine();
            // The chosen move must be legal on a copy before any click is sent.
            ASSERT_TRUE(expected.makeMove(move));
            if (!expected.isOver())
                expected.makeMove(*ChessEngine::computeBestMove(expected.board(), games::Difficulty::normal));
            // Squares are clicked by their index, first the piece and then its target.
            input().click(view->squareRect(move.from).center());
            input().click(view->squareRect(move.to).center());
            // The computer's search runs on a worker thread and answers through the event queue; only a hang
            // is bounded, as a loaded machine can hold the search back for seconds.
            ASSERT_TRUE(stagetest::waitFor([&] { return !view->isThinking(); }, 60000));
            // The board must show both white's move and the reply.
            ASSERT_EQ(view->engine().board(), expected.board()) << "turn " << turn;
        }
        ASSERT_EQ(view->engine().winner(), toWin ? ChessColor::white : ChessColor::black);
        // The figure passed is 1000 after a win and 100 after a loss.
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, toWin ? 1000 : 100);
    }
}

// ---- reversi ----------------------------------------------------------------------------------------------

// Black's disc, then the computer's answers as the view plays them: every one while black has none to play.
ReversiEngine afterDisc(const ReversiEngine& engine, ReversiEngine::Square square)
{
    // The engine is copied, and black's disc is placed first.
    ReversiEngine ahead = engine;
    ahead.play(square.first, square.second);
    // While white stays to move, black has no move, so white plays again.
    while (ahead.winner() == 0 && ahead.turn() == ReversiEngine::white)
        if (const auto reply = ahead.pickAiMove(); !reply || !ahead.play(reply->first, reply->second))
            break;
    return ahead;
}

// Black's standing: the end outright, else discs, a corner counting for ten.
int reversiLead(const ReversiEngine& engine)
{
    // A drawn game scores 0, between a win and a loss.
    if (engine.winner() != 0)
        return engine.winner() == ReversiEngine::black ? 100'000 : engine.winner() == ReversiEngine::drawn ? 0 : -100'000;
    int lead = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // row % 7 == 0 is true only for rows 0 and 7, and the same holds for columns, so only
            // the four corners weigh 10. Black holding (0,7) plus five other discs against four
            // white edge discs scores 10 + 5 - 4 = 11.
            const int weight = (row % 7 == 0 && col % 7 == 0) ? 10 : 1;
            lead += engine.cell(row, col) == ReversiEngine::black ? weight : engine.cell(row, col) == ReversiEngine::white ? -weight : 0;
        }
    return lead;
}

// The search maximises over black's moves, with white's answers folded into afterDisc.
int reversiSearch(const ReversiEngine& engine, int depth, int sign)
{
    // Black's legal moves are the branches of the search.
    const auto moves = engine.legalMoves(ReversiEngine::black);
    // The leaves are a spent depth, a decided game, or a black side with no move.
    if (depth == 0 || engine.winner() != 0 || moves.empty())
        return sign * reversiLead(engine);
    // INT_MIN is never returned, because moves is not empty at this point.
    int best = INT_MIN;
    for (const auto& move : moves)
        best = std::max(best, reversiSearch(afterDisc(engine, move), depth - 1, sign));
    return best;
}

TEST_F(Board, ReversiIsWonAndLostByClicksOnTheBoard)
{
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        auto* view = open<ReversiView>("reversi", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        // 64 turns is a bound on the board's 64 squares.
        for (int turn = 0; turn < 64 && view->engine().winner() == 0; ++turn) {
            const auto moves = view->engine().legalMoves(ReversiEngine::black);
            // afterDisc hands the turn back only when black can move or the game has ended, so
            // black has a move here.
            ASSERT_FALSE(moves.empty());
            const auto move = *std::max_element(moves.begin(), moves.end(), [&](const auto& a, const auto& b) {
                // Each candidate is searched one turn deeper after itself, so two turns ahead. On
                // ties, the first move in legalMoves order is kept.
                return reversiSearch(afterDisc(view->engine(), a), 1, toWin ? 1 : -1)
                    < reversiSearch(afterDisc(view->engine(), b), 1, toWin ? 1 : -1);
            });
            const ReversiEngine expected = afterDisc(view->engine(), move);
            input().click(view->cellRect(move.first, move.second).center());
            settle([&] { return view->isAnimating(); });
            // The board must show black's disc and every white answer played by afterDisc.
            ASSERT_EQ(view->engine().board(), expected.board()) << "turn " << turn;
        }
        ASSERT_EQ(view->engine().winner(), toWin ? ReversiEngine::black : ReversiEngine::white);
        // The expected figure is 20 times black's disc count.
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, 20 * view->engine().countDiscs(ReversiEngine::black));
    }
}

// ---- mancala ----------------------------------------------------------------------------------------------

// The pit whose sowing, with the computer's answer, leaves the player's store furthest ahead of the
// computer's (or behind it), and the pits it leaves; -1 when no pit can be sown.
std::pair<int, MancalaEngine> mancalaChoice(const MancalaEngine& engine, bool toWin)
{
    // The lead is the player's store minus the computer's store.
    const auto lead = [](const MancalaEngine& e) { return e.pits()[MancalaEngine::playerStore] - e.pits()[MancalaEngine::aiStore]; };
    int pit = -1, best = INT_MIN;
    MancalaEngine expected = engine;
    // The player's pits are numbered 0 to 5.
    for (int each = 0; each < 6; ++each) {
        MancalaEngine ahead = engine;
        // Pits that playHumanPit refuses are skipped. The strict > keeps the lowest pit on a tie,
        // so pits 2 and 4 both leading by +3 gives pit 2.
        if (ahead.playHumanPit(each))
            if (const int worth = (toWin ? 1 : -1) * lead(ahead); worth > best)
                pit = each, best = worth, expected = ahead;
    }
    // When no pit can be sown, -1 is returned with the engine unchanged.
    return { pit, expected };
}

TEST_F(Board, MancalaIsWonAndLostByClicksOnThePits)
{
    for (const bool toWin : { true, false }) {
        SCOPED_TRACE(toWin ? "to a win" : "to a loss");
        auto* view = open<MancalaView>("mancala_kalah", toWin ? QSize(1280, 720) : QSize(420, 640));
        ASSERT_NE(view, nullptr);
        // 100 turns bounds a game that never ends.
        for (int turn = 0; turn < 100 && !view->engine().gameOver(); ++turn) {
            // The player must be to move at the start of every turn.
            ASSERT_TRUE(view->engine().humanTurn());
            const auto [pit, expected] = mancalaChoice(view->engine(), toWin);
            ASSERT_GE(pit, 0);
            input().click(view->pitRect(pit).center());
            settle([&] { return view->isAnimating(); }, 200);
            // The pits are compared after the animation is settled.
            ASSERT_EQ(view->engine().pits(), expected.pits()) << "turn " << turn;
        }
        ASSERT_TRUE(view->engine().gameOver());
        // humanWon must match the aim of the run.
        ASSERT_EQ(view->engine().humanWon(), toWin);
        expectEnd(toWin ? GameSessionStatus::won : GameSessionStatus::lost, view->engine().score());
    }
}

// The same win by keys alone: the arrows walk the cursor along the player's pits, Space sows.
TEST_F(Board, MancalaIsWonByKeys)
{
    auto* view = open<MancalaView>("mancala_kalah");
    ASSERT_NE(view, nullptr);
    // The cursor's places are pits, and each place maps to the centre of its pit on screen.
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->pitRect(at).center(); });
    for (int turn = 0; turn < 100 && !view->engine().gameOver(); ++turn) {
        ASSERT_TRUE(view->engine().humanTurn());
        const auto [pit, expected] = mancalaChoice(view->engine(), true);
        ASSERT_GE(pit, 0);
        // The press reaches the chosen pit through the cursor and sows it.
        pressAt(cursor, view->pitRect(pit).center());
        settle([&] { return view->isAnimating(); }, 200);
        ASSERT_EQ(view->engine().pits(), expected.pits()) << "turn " << turn;
    }
    // The run always seeks a win, so the player must have won.
    ASSERT_TRUE(view->engine().humanWon());
    expectEnd(GameSessionStatus::won, view->engine().score());
}

} // namespace
} // namespace tavlorin::play
