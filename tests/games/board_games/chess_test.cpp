// Chess: legal moves on crafted positions, the ends, and the computer's choices pinned on fixed positions.
#include "games/chess/logic/chess_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Turns a square name into an index with rank 8 as row 0 and file a as column 0: e2 gives (8 - 2)
// * 8 + 4 = 52 and e4 gives 36, the e2-e4 move used elsewhere. It expects a lower-case file and a
// digit rank and checks neither.
int sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

// Builds an engine from board text for the given side and difficulty. A text that fails to parse
// records a test failure and goes on with a value-initialised board, so the rest of the test still
// runs.
ChessEngine position(const char* text, ChessColor turn = ChessColor::white, Difficulty difficulty = Difficulty::normal)
{
    const auto squares = chessSquaresFromText(text);
    EXPECT_TRUE(squares) << text;
    return ChessEngine(difficulty, squares.value_or(ChessSquares {}), turn);
}

// Lists the destinations of the piece on from as square names, the inverse of sq: 36 gives file 36
// % 8 = 4, which is 'e', and rank 8 - 36 / 8 = 4. The names are sorted and joined by single
// spaces, so a piece with no moves gives an empty string.
std::string targetsOf(const ChessEngine& engine, const char* from)
{
    std::vector<std::string> names;
    for (const ChessMove& move : engine.legalMovesFor(sq(from)))
        names.push_back({ char('a' + move.to % 8), char('8' - move.to / 8) });
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// Counts the positions reached after exactly depth plies by copying the engine for each legal move
// of the side to move, so the caller's engine never changes; depth 0 counts the position itself.
std::int64_t perft(const ChessEngine& engine, int depth)
{
    if (depth == 0)
        return 1;
    std::int64_t total = 0;
    for (const ChessMove& move : engine.allLegalMoves(engine.turn())) {
        ChessEngine next = engine;
        EXPECT_TRUE(next.makeMove(move));
        total += perft(next, depth - 1);
    }
    return total;
}

std::string name(ChessMove move)
{
    // Joins the origin and destination names, so { 52, 36 } reads "e2e4".
    return { char('a' + move.from % 8), char('8' - move.from / 8), char('a' + move.to % 8), char('8' - move.to / 8) };
}

} // namespace

TEST(Chess, TheOpeningPositionCountsTheKnownNumbersOfLines)
{
    const ChessEngine engine(Difficulty::normal);
    EXPECT_EQ(chessSquaresToText(engine.board()), "rnbqkbnr/pppppppp/......../......../......../......../PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(engine.turn(), ChessColor::white);
    // Neither castling nor en passant can occur this early, so the standard counts hold.
    EXPECT_EQ(perft(engine, 1), 20);
    EXPECT_EQ(perft(engine, 2), 400);
    EXPECT_EQ(perft(engine, 3), 8902);
}

TEST(Chess, LegalMovesOnCraftedPositions)
{
    // Each case names the square to ask about, the side to move and the expected targets in the
    // sorted form targetsOf gives. Board text runs from rank 8 down, with upper case for white.
    struct Case {
        const char* what;
        const char* board;
        ChessColor turn;
        const char* from;
        const char* targets;
    };
    const Case cases[] = {
        { "a pinned bishop cannot move", "....r... ........ ........ ........ ........ ........ ....B... ....K...",
            ChessColor::white, "e2", "" },
        { "a pinned rook slides along the pin", "....r... ........ ........ ........ ........ ........ ....R... ....K...",
            ChessColor::white, "e2", "e3 e4 e5 e6 e7 e8" },
        { "in check only the block or capture is legal", "....r..k ........ ........ ........ ........ ........ .....N.. ....K.B.",
            ChessColor::white, "f2", "e4" },
        { "the king keeps off the other king's squares", "........ ........ ........ ...k.... ........ ...K.... ........ ........",
            ChessColor::white, "d3", "c2 c3 d2 e2 e3" },
        { "pawns step twice from the start, capture diagonally, never straight", "........ ........ ........ ........ ........ ...p.r.. ....P... ....K...",
            ChessColor::white, "e2", "d3 e3 e4 f3" },
        { "a blocked pawn has no move", "........ ........ ........ ........ ........ ....p... ....P... ....K...",
            ChessColor::white, "e2", "" },
        { "black pawns move down the board", "....k... ...p.... ........ ........ ........ ........ ........ ....K...",
            ChessColor::black, "d7", "d5 d6" },
        { "knights jump over pieces", "....k... ........ ........ ........ ........ ........ PPP..... .N..K...",
            ChessColor::white, "b1", "a3 c3 d2" },
        { "the side not to move has no moves", "....k... ........ ........ ........ ........ ........ ........ ....K...",
            ChessColor::black, "e1", "" },
        { "no castling", "r...k..r ........ ........ ........ ........ ........ ........ R...K..R",
            ChessColor::white, "e1", "d1 d2 e2 f1 f2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetsOf(position(c.board, c.turn), c.from), c.targets) << c.what;
}

TEST(Chess, PawnsPromoteToAQueenAlsoByCapture)
{
    // Both a straight step to a8 and the capture of the knight on b8 must leave a white queen on
    // the target square.
    for (const char* to : { "a8", "b8" }) {
        ChessEngine engine = position(".n..k... P....... ........ ........ ........ ........ ........ ....K...");
        ASSERT_TRUE(engine.makeMove({ sq("a7"), sq(to) })) << to;
        EXPECT_EQ(engine.board()[std::size_t(sq(to))], (ChessPiece { ChessColor::white, ChessPieceType::queen })) << to;
    }
    ChessEngine black = position("....k... ........ ........ ........ ........ ........ p....... ....K...", ChessColor::black);
    ASSERT_TRUE(black.makeMove({ sq("a2"), sq("a1") }));
    EXPECT_EQ(black.board()[std::size_t(sq("a1"))], (ChessPiece { ChessColor::black, ChessPieceType::queen }));
}

TEST(Chess, CheckDetection)
{
    EXPECT_TRUE(position("....k... ........ ........ ........ ........ ........ ........ ....R..K", ChessColor::black)
                    .isKingInCheck(ChessColor::black));
    EXPECT_TRUE(position("....k... ...P.... ........ ........ ........ ........ ........ .......K").isKingInCheck(ChessColor::black))
        << "a white pawn captures up the board";
    EXPECT_FALSE(position("....k... ....P... ........ ........ ........ ........ ........ .......K").isKingInCheck(ChessColor::black))
        << "but never straight ahead";
    EXPECT_TRUE(position("........ ........ ........ ........ ........ ........ ........ .......K").isKingInCheck(ChessColor::black))
        << "a missing king counts as in check";
}

TEST(Chess, FoolsMateWinsForBlackAndTheGameRefusesEverythingAfter)
{
    ChessEngine engine(Difficulty::normal);
    // Fool's mate: white weakens the king's diagonal with f3 and g4, and black's queen mates on
    // h4.
    for (const auto& [from, to] : { std::pair("f2", "f3"), std::pair("e7", "e5"), std::pair("g2", "g4"), std::pair("d8", "h4") })
        ASSERT_TRUE(engine.makeMove({ sq(from), sq(to) })) << from << to;
    EXPECT_EQ(engine.winner(), ChessColor::black);
    EXPECT_FALSE(engine.isDraw());
    // After mate every move is refused, even one that is legal in the opening position.
    EXPECT_FALSE(engine.makeMove({ sq("a2"), sq("a3") }));
}

TEST(Chess, StalemateIsADraw)
{
    // The queen's step to b6 leaves black's king on a8 with no move and not in check.
    ChessEngine engine = position("k....... ........ ........ .Q...... ........ ........ ........ ....K...");
    ASSERT_TRUE(engine.makeMove({ sq("b5"), sq("b6") }));
    EXPECT_TRUE(engine.isDraw());
    EXPECT_FALSE(engine.winner());
    EXPECT_TRUE(engine.isOver());
}

TEST(Chess, RefusedMovesChangeNothing)
{
    ChessEngine engine(Difficulty::normal);
    const std::string before = chessSquaresToText(engine.board());
    // Refused in order: a black move on white's turn, a pawn jumping three squares, a move from an
    // empty square, a knight onto its own pawn, and two indexes outside the 64 squares.
    const ChessMove refused[] = { { sq("e7"), sq("e5") }, { sq("e2"), sq("e5") }, { sq("e3"), sq("e4") }, { sq("b1"), sq("d2") },
        { -1, 3 }, { 70, 3 } };
    for (const ChessMove& move : refused)
        EXPECT_FALSE(engine.makeMove(move)) << move.from << "-" << move.to;
    EXPECT_EQ(chessSquaresToText(engine.board()), before);
    EXPECT_EQ(engine.turn(), ChessColor::white);
}

// The computer's choices on fixed positions, so a faster search provably keeps them.
TEST(Chess, TheSearchChoosesThePinnedMoves)
{
    struct Case {
        const char* board;
        const char* normal;
        const char* expert;
    };
    const Case cases[] = {
#include "chess_search_positions.inc"
    };
    for (const Case& c : cases) {
        const auto squares = chessSquaresFromText(c.board);
        ASSERT_TRUE(squares);
        // Hard has to choose the same move as normal; only expert has its own expected column.
        for (const auto& [difficulty, expected] : { std::pair(Difficulty::normal, c.normal), std::pair(Difficulty::hard, c.normal),
                 std::pair(Difficulty::expert, c.expert) }) {
            const auto move = ChessEngine::computeBestMove(*squares, difficulty);
            ASSERT_TRUE(move) << c.board;
            // The difficulty is printed as its number, so a failure names the level that chose
            // differently.
            EXPECT_EQ(name(*move), expected) << c.board << " difficulty " << int(difficulty);
        }
    }
}

TEST(Chess, TheComputerMatesInOneTakesAHangingQueenAndHasNoMoveWhenMated)
{
    // Back rank: black's rook mates on a1.
    const auto mate = chessSquaresFromText("r.....k. .....ppp ........ ........ ........ ........ .....PPP ......K.");
    // Each position in this test asks for black's move, as the expected moves show.
    EXPECT_EQ(name(*ChessEngine::computeBestMove(*mate, Difficulty::expert)), "a8a1");
    const auto hanging = chessSquaresFromText("....k... ........ ....p... ...Q.... ........ ........ ........ ....K...");
    // The pawn on e6 takes the undefended queen on d5.
    EXPECT_EQ(name(*ChessEngine::computeBestMove(*hanging, Difficulty::normal)), "e6d5");
    const auto mated = chessSquaresFromText("k....... .Q...... .K...... ........ ........ ........ ........ ........");
    // Black's king on a8 is checked by the queen on b7, which the white king on b6 guards, so
    // there is no move to return.
    EXPECT_FALSE(ChessEngine::computeBestMove(*mated, Difficulty::expert));
    // Easy draws any legal move instead of searching: over many draws it plays several, not just the capture.
    std::set<std::string> easyMoves;
    for (int i = 0; i < 200; ++i) {
        const auto easy = ChessEngine::computeBestMove(*hanging, Difficulty::easy);
        ASSERT_TRUE(easy);
        EXPECT_TRUE(easy->from == sq("e8") || easy->from == sq("e6"));
        easyMoves.insert(name(*easy));
    }
    // At least four different moves in 200 draws shows that easy does not simply take the queen
    // each time.
    EXPECT_GE(easyMoves.size(), 4u);
}
