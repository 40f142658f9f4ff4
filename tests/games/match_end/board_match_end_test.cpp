// Every match against the computer on a board ends: a seeded player who picks at random among its legal
// moves (with a little sense where random play never wins) meets the computer at each difficulty over a run
// of seeds; every match reaches a winner or a draw within a bound of moves, and the player wins some of them
// at the easiest difficulty.
#include "core/random/seeded_random.h"
#include "games/checkers/logic/checkers_engine.h"
#include "games/chess/logic/chess_engine.h"
#include "games/families/dice_board/logic/dice_board_engine.h"
#include "games/families/strategy_board/logic/strategy_board_engine.h"
#include "games/dominoes/logic/dominoes_engine.h"
#include "games/four_in_a_row/logic/four_in_a_row_engine.h"
#include "games/go_baduk/logic/go_baduk_engine.h"
#include "games/gomoku/logic/gomoku_engine.h"
#include "games/ludo/logic/ludo_engine.h"
#include "games/mancala/logic/mancala_engine.h"
#include "games/reversi/logic/reversi_engine.h"
#include "games/tic_tac_toe/logic/tic_tac_toe_engine.h"
#include "games/xiangqi/logic/xiangqi_engine.h"
#include "game_solvers.h"
#include "match_end_support.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using namespace tavlorin::matchend;
using namespace tavlorin::families;
using tavlorin::winnability::FamilyEntry;
using games::Difficulty;
using tavlorin::SeededRandom;

namespace {

// Each round, the player marks a random empty cell of the nine, and the computer answers unless
// the game is already decided. The bound of 20 rounds is far above the five a game can take.
Match ticTacToe(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    TicTacToeEngine engine(difficulty);
    Match match;
    while (engine.winner() == 0 && match.moves < 20) {
        std::vector<int> free;
        for (int i = 0; i < 9; ++i)
            if (engine.cells()[std::size_t(i)] == TicTacToeEngine::empty)
                free.push_back(i);
        engine.play(pick(random, free));
        if (engine.winner() == 0)
            engine.play(engine.pickAiMove());
        ++match.moves;
    }
    return match.endedBy(engine.winner(), TicTacToeEngine::markX, TicTacToeEngine::drawn);
}

Match fourInARow(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    FourInARowEngine engine(difficulty, seed);
    Match match;
    while (engine.winner() == 0 && match.moves < 50) {
        std::vector<int> open;
        for (int col = 0; col < FourInARowEngine::cols; ++col)
            if (engine.canDrop(col))
                open.push_back(col);
        // A column that wins at once is taken.
        int column = pick(random, open);
        for (const int col : open) {
            // Each column is tried on a copy, so the real board is not changed by the look-ahead.
            FourInARowEngine ahead = engine;
            ahead.drop(col);
            if (ahead.winner() == FourInARowEngine::red)
                column = col;
        }
        engine.drop(column);
        if (engine.winner() == 0)
            engine.drop(engine.pickAiColumn());
        ++match.moves;
    }
    return match.endedBy(engine.winner(), FourInARowEngine::red, FourInARowEngine::drawn);
}

Match gomoku(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    GomokuEngine engine(difficulty, seed);
    Match match;
    constexpr int n = GomokuEngine::size;
    while (engine.winner() == 0 && match.moves < n * n) {
        // The point that makes the best line of one's own or spoils the computer's, ties at random.
        std::vector<std::pair<int, int>> best;
        int bestWorth = -1;
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                if (engine.cell(row, col) != GomokuEngine::empty)
                    continue;
                // A point's worth adds its value for black's lines and for white's, so points that
                // block the computer count as much as points that build the player's own lines.
                const int worth = engine.scoreCell(row, col, GomokuEngine::black) + engine.scoreCell(row, col, GomokuEngine::white);
                if (worth > bestWorth)
                    best.clear(), bestWorth = worth;
                if (worth == bestWorth)
                    best.push_back({ row, col });
            }
        const auto [row, col] = pick(random, best);
        engine.play(row, col);
        // The computer plays only when pickAiMove offers a point.
        if (engine.winner() == 0)
            if (const auto reply = engine.pickAiMove())
                engine.play(reply->first, reply->second);
        ++match.moves;
    }
    return match.endedBy(engine.winner(), GomokuEngine::black, GomokuEngine::drawn);
}

Match reversi(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    ReversiEngine engine(difficulty, seed);
    Match match;
    // Each loop pass makes one move, by whichever side is to move. A player turn with no legal
    // move is reported as stuck.
    while (engine.winner() == 0 && match.moves < 100) {
        if (engine.turn() == ReversiEngine::black) {
            const auto moves = engine.legalMoves(ReversiEngine::black);
            if (moves.empty())
                return match.stuckAt();
            const auto [row, col] = pick(random, moves);
            engine.play(row, col);
        } else if (const auto reply = engine.pickAiMove()) {
            engine.play(reply->first, reply->second);
        } else {
            return match.stuckAt();
        }
        ++match.moves;
    }
    return match.endedBy(engine.winner(), ReversiEngine::black, ReversiEngine::drawn);
}

Match checkers(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    CheckersEngine engine(difficulty, seed);
    Match match;
    // Checkers is driven by whose turn it is, as in reversi, with a bound of 400 single moves.
    while (engine.winner() == 0 && match.moves < 400) {
        if (engine.turn() == CheckersEngine::red) {
            const auto moves = engine.legalMoves(CheckersEngine::red);
            if (moves.empty())
                return match.stuckAt();
            engine.applyMove(pick(random, moves));
        } else if (const auto reply = engine.pickAiMove()) {
            engine.applyMove(*reply);
        } else {
            return match.stuckAt();
        }
        ++match.moves;
    }
    return match.endedBy(engine.winner(), CheckersEngine::red, CheckersEngine::drawn);
}

// Random moves lose to the searching computer and rarely mate its random easy self, so the player opens with
// two seeded random moves, then searches as the normal computer does, from white's side.
Match chess(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    ChessEngine engine(difficulty);
    Match match;
    // Squares are numbered row*8+column. flip keeps the column and mirrors the row, taking a move
    // found on the mirrored board back to the real one; for example, square 12 (row 1, column 4)
    // becomes 52 (row 6, column 4).
    const auto flip = [](int square) { return (7 - square / 8) * 8 + square % 8; };
    while (!engine.isOver() && match.moves < 150) {
        auto reply = ChessEngine::computeBestMove(
            engine.turn() == ChessColor::white ? solvers::mirrored(engine.board()) : engine.board(),
            engine.turn() == ChessColor::white ? Difficulty::normal : difficulty);
        if (reply && engine.turn() == ChessColor::white)
            reply = match.moves < 2 ? pick(random, engine.allLegalMoves(ChessColor::white))
                                    : ChessMove { flip(reply->from), flip(reply->to) };
        if (!reply || !engine.makeMove(*reply))
            return match.stuckAt();
        // The counter rises only when a move hands the turn to black, so it counts white's moves,
        // and the bound of 150 applies to them.
        match.moves += engine.turn() == ChessColor::black;
    }
    // The result code is 3 for a draw, 1 when white wins, 2 when black wins and 0 while the game
    // is unfinished.
    return match.endedBy(engine.isDraw() ? 3 : engine.winner() == ChessColor::white ? 1 : engine.winner() ? 2 : 0, 1, 3);
}

// The player tries each of its moves on a copy, which shows the computer's answer to come, and plays the one
// that leaves it most material ahead.
Match xiangqi(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    XiangqiEngine engine(seed, true);
    Match match;
    while (engine.winner() == 0 && match.moves < 300) {
        std::vector<std::pair<XqCell, XqCell>> best;
        // The starting lead is far below any reachable value, so the first tried move always
        // enters the tie list.
        int bestLead = -2'000'000;
        for (int row = 0; row < XiangqiEngine::rows; ++row)
            for (int col = 0; col < XiangqiEngine::cols; ++col)
                if (const auto& piece = engine.board()[std::size_t(row)][std::size_t(col)]; piece && piece->isRed)
                    for (const XqCell to : engine.getLegalMoves(row, col)) {
                        XiangqiEngine ahead = engine;
                        // Each move is two taps, one selecting the piece and one choosing its
                        // target. The copy then shows the lead after the computer's answer.
                        ahead.tapCell(row, col);
                        ahead.tapCell(to.row, to.col);
                        const int lead = solvers::xiangqiLead(ahead);
                        if (lead > bestLead)
                            best.clear(), bestLead = lead;
                        if (lead == bestLead)
                            best.push_back({ { row, col }, to });
                    }
        if (best.empty())
            return match.stuckAt();
        const auto [from, to] = pick(random, best);
        // The chosen move is replayed with the same two taps, and a refused tap ends the match as
        // stuck.
        if (!engine.tapCell(from.row, from.col) || !engine.tapCell(to.row, to.col))
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.winner(), 1, 99);
}

// The player tries each point on a copy, which shows the computer's answer to come, and keeps the one that
// leaves it furthest ahead by the final count (stones, and two for a capture).
Match goBaduk(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    GoBadukEngine engine(seed);
    Match match;
    constexpr int n = GoBadukEngine::size;
    while (engine.winner() == 0 && match.moves < 100) {
        std::vector<int> best;
        int bestLead = -2000;
        for (int point = 0; point < n * n; ++point) {
            GoBadukEngine ahead = engine;
            // Points the rules refuse are skipped on the copy. If every point is refused, the list
            // stays empty and the match is stuck.
            if (!ahead.playHuman(point / n, point % n))
                continue;
            const int lead = solvers::goLead(ahead);
            if (lead > bestLead)
                best.clear(), bestLead = lead;
            if (lead == bestLead)
                best.push_back(point);
        }
        if (best.empty())
            return match.stuckAt();
        const int point = pick(random, best);
        engine.playHuman(point / n, point % n);
        ++match.moves;
    }
    return match.endedBy(engine.winner(), GoBadukEngine::human, 99);
}

Match mancala(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    MancalaEngine engine(seed);
    Match match;
    while (!engine.gameOver() && match.moves < 200) {
        std::vector<int> pits;
        // The player picks at random from pits 0 to 5 that hold seeds.
        for (int pit = 0; pit < 6; ++pit)
            if (engine.pits()[std::size_t(pit)] > 0)
                pits.push_back(pit);
        // A refused pit, no playable pit, or a turn that is not the human's all end the match as
        // stuck.
        if (pits.empty() || !engine.humanTurn() || !engine.playHumanPit(pick(random, pits)))
            return match.stuckAt();
        ++match.moves;
    }
    // A finished game counts as 1 only when humanWon is true. Any other finished game counts as 2.
    return match.endedBy(!engine.gameOver() ? 0 : engine.humanWon() ? 1 : 2, 1, 99);
}

Match ludo(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    LudoEngine engine(seed);
    Match match;
    while (!engine.winner() && match.moves < 2000) {
        // The view runs every computer turn in a row before it hands the dice back.
        while (!engine.winner() && engine.turn() == LudoEngine::computer)
            engine.runAiTurn();
        if (engine.winner())
            break;
        // One round is counted whether or not the roll let the player move.
        const int roll = engine.rollDice();
        // A token is moved only if the turn is still the player's and dice() is non-zero after the
        // roll. Otherwise the round passes with no move.
        if (engine.turn() == LudoEngine::player && engine.dice()) {
            const auto tokens = engine.movableTokens(LudoEngine::player, roll);
            if (tokens.empty() || !engine.moveToken(pick(random, tokens)))
                return match.stuckAt();
        }
        ++match.moves;
    }
    return match.endedBy(!engine.winner() ? 0 : *engine.winner() == LudoEngine::player ? 1 : 2, 1, 99);
}

Match dominoes(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    DominoesEngine engine(difficulty, seed);
    Match match;
    while (engine.winner() == DominoesEngine::none && match.moves < 200) {
        std::vector<int> fitting;
        // fitting holds hand indices, not tiles, because playFromPlayer takes an index.
        for (int i = 0; i < int(engine.playerHand().size()); ++i)
            if (engine.canPlayTile(engine.playerHand()[std::size_t(i)]))
                fitting.push_back(i);
        // With no fitting tile, the player draws or passes. Otherwise a random fitting tile is
        // played. A refusal of either ends the match as stuck.
        if (!(fitting.empty() ? engine.drawOrPassPlayer() : engine.playFromPlayer(pick(random, fitting))))
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.winner(), DominoesEngine::player, DominoesEngine::draw);
}

// The family boards: a stone on a random free point, which the rules may refuse (then another is tried).
Match strategyBoard(const StrategyBoardConfig& config, std::uint64_t seed)
{
    SeededRandom random(seed);
    StrategyBoardEngine engine(config, seed);
    Match match;
    const int n = config.size;
    while (engine.winner() == 0 && match.moves < n * n) {
        std::vector<int> points;
        for (int point = 0; point < n * n; ++point)
            if (engine.board()[std::size_t(point / n)][std::size_t(point % n)] == StrategyBoardEngine::empty)
                points.push_back(point);
        // The empty points are shuffled, and none_of stops at the first point that play accepts.
        // It returns true only when every empty point was refused.
        random.shuffle(points);
        if (std::none_of(points.begin(), points.end(), [&](int point) { return engine.play(point / n, point % n); }))
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.winner(), StrategyBoardEngine::player, StrategyBoardEngine::draw);
}

// A dice race: the player rolls on or banks at random.
Match diceBoard(const DiceBoardConfig& config, std::uint64_t seed)
{
    SeededRandom random(seed);
    // The seed picks the level from 1 to 30; for example, seed 31 plays level 2.
    DiceBoardEngine engine(diceBoardForLevel(config, 1 + int(seed % 30)), seed);
    Match match;
    while (!engine.won() && !engine.lost() && match.moves < 2000) {
        // With chance one in three the player tries to bank. Short-circuit evaluation rolls
        // instead when banking is not tried or is refused.
        if (!((random.nextInt(3) == 0 && engine.bank()) || engine.roll()))
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.won() ? 1 : engine.lost() ? 2 : 0, 1, 99);
}

const std::vector<MatchGame> boardGames {
    { "tic_tac_toe", ticTacToe, true },
    { "four_in_a_row", fourInARow, true },
    { "gomoku", gomoku, true },
    { "reversi", reversi, true },
    { "checkers", checkers, true },
    { "xiangqi_chess", xiangqi, false, true },
    { "go_baduk", goBaduk, false },
    { "mancala_kalah", mancala, false },
    { "ludo", ludo, false },
    { "dominoes", dominoes, true },
};

TEST(MatchEnd, EveryBoardMatchAgainstTheComputerEnds)
{
    for (const MatchGame& game : boardGames)
        expectEveryMatchEnds(game, 40);
    // The player searches before each move, which is slow: fewer matches.
    expectEveryMatchEnds({ "chess", chess, true, true }, 8);
}

// Random stones lose most family boards; how they are won is shown by the families' own winnability checks.
TEST(MatchEnd, EveryFamilyMatchAgainstTheComputerEnds)
{
    for (const FamilyEntry& entry : winnability::familyEntries("strategy_board")) {
        // The mode is territory capture only when the entry says territoryCapture. Any other value
        // plays connect-N.
        const StrategyBoardConfig config { .size = entry.intField("size"), .connectTarget = entry.intField("connectTarget"),
            .mode = entry.fields.at("mode") == "territoryCapture" ? StrategyBoardMode::territoryCapture : StrategyBoardMode::connectN };
        // The lambda keeps its own copy of the config and ignores the difficulty, so each family
        // entry runs the same board at every level.
        expectEveryMatchEnds({ entry.id, [config](Difficulty, std::uint64_t seed) { return strategyBoard(config, seed); }, false }, 20, false);
    }
    for (const FamilyEntry& entry : winnability::familyEntries("dice_board")) {
        // Only the dice count and the points target come from the entry. The level is taken from
        // the seed inside diceBoard.
        const DiceBoardConfig config { .diceCount = entry.intField("diceCount"), .targetPoints = entry.intField("targetPoints") };
        expectEveryMatchEnds({ entry.id, [config](Difficulty, std::uint64_t seed) { return diceBoard(config, seed); }, false }, 20, false);
    }
}

} // namespace
