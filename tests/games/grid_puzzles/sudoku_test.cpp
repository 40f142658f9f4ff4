// The rules of sudoku: generated puzzles, entries, notes, hints, scores and saves.
#include "puzzle_players.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavlorin;
using games::Difficulty;
using nlohmann::json;

namespace {


// Reads the 81-cell answer, row by row, from the engine's own save, so these helpers see exactly
// what a save holds.
std::vector<int> solutionOf(const SudokuEngine& engine)
{
    return engine.toJson()["solution"].get<std::vector<int>>();
}

// The save's board lists the 81 cells row by row, with 0 for an empty cell; the hole counts below
// rely on that.
std::vector<int> boardOf(const SudokuEngine& engine)
{
    return engine.toJson()["board"].get<std::vector<int>>();
}

// The first empty cell of the board, and the digit that belongs there.
std::pair<SudokuEngine::Cell, int> firstHole(const SudokuEngine& engine)
{
    const std::vector<int> board = boardOf(engine);
    // The index is row-major, so index 40 becomes row 4, column 4. Callers need a board with an
    // empty cell left: with none, find returns the end and the index is 81, past the grid.
    const auto i = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
    return { { i / 9, i % 9 }, solutionOf(engine)[static_cast<std::size_t>(i)] };
}

// Scans row by row for the first given cell. It returns {-1, -1} only when no cell is fixed.
SudokuEngine::Cell firstGiven(const SudokuEngine& engine)
{
    for (int i = 0; i < 81; ++i) {
        if (engine.isFixed(i / 9, i % 9))
            return { i / 9, i % 9 };
    }
    return { -1, -1 };
}

// True when every row, column and box holds exactly the digits 1 to 9. Comparing sets catches a
// repeat, a 0 or any value outside that range in one check.
bool isSolvedGrid(const std::vector<int>& grid)
{
    for (int unit = 0; unit < 9; ++unit) {
        std::set<int> row, col, box;
        for (int i = 0; i < 9; ++i) {
            row.insert(grid[static_cast<std::size_t>(unit * 9 + i)]);
            col.insert(grid[static_cast<std::size_t>(i * 9 + unit)]);
            // Box `unit` starts at row unit / 3 * 3 and column unit % 3 * 3, and i walks its nine
            // cells. For unit 5 that is cells 33 to 53, in rows 3 to 5 and columns 6 to 8.
            box.insert(grid[static_cast<std::size_t>((unit / 3 * 3 + i / 3) * 9 + unit % 3 * 3 + i % 3)]);
        }
        for (const auto& digits : { row, col, box }) {
            if (digits != std::set<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9 })
                return false;
        }
    }
    return true;
}

} // namespace

TEST(Sudoku, GeneratedPuzzlesHaveTheirHolesAndOneSolution)
{
    // The number of empty cells each difficulty must leave, checked on twelve seeds each.
    const std::pair<Difficulty, int> holes[] { { Difficulty::easy, 32 }, { Difficulty::normal, 42 },
        { Difficulty::hard, 50 }, { Difficulty::expert, 56 } };
    for (const auto& [difficulty, expectedHoles] : holes) {
        for (std::uint64_t seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(std::string(games::difficultyName(difficulty)) + " seed " + std::to_string(seed));
            const SudokuEngine engine(difficulty, { .seed = seed });
            const std::vector<int> board = boardOf(engine);
            const std::vector<int> solution = solutionOf(engine);
            ASSERT_TRUE(isSolvedGrid(solution));
            EXPECT_EQ(std::count(board.begin(), board.end(), 0), expectedHoles);
            for (int i = 0; i < 81; ++i) {
                const auto cell = static_cast<std::size_t>(i);
                // A cell is fixed exactly when the puzzle shows a digit there, and every shown
                // digit agrees with the answer.
                EXPECT_EQ(engine.isFixed(i / 9, i % 9), board[cell] != 0);
                if (board[cell] != 0) {
                    EXPECT_EQ(board[cell], solution[cell]);
                }
            }
            // Exactly one solution, equal to the stored answer, shows that the givens allow no
            // other grid.
            const auto solutions = players::sudokuSolutions(board, 2);
            ASSERT_EQ(solutions.size(), 1u);
            EXPECT_EQ(solutions[0], solution);
            EXPECT_FALSE(engine.isWon());
            // An untouched puzzle is not won and scores the full base for its difficulty.
            EXPECT_EQ(engine.score(), SudokuEngine::baseScoreFor(difficulty));
        }
    }
}

TEST(Sudoku, GoldenSeedGeneratesTheSamePuzzle)
{
    // A change here alters every daily-challenge puzzle.
    const SudokuEngine engine(Difficulty::normal, { .seed = 20261214 });
    std::string digits;
    for (int value : boardOf(engine))
        digits += static_cast<char>('0' + value);
    // Each character is one cell, row by row, with '0' for an empty cell.
    EXPECT_EQ(digits, "103075060794160250006030070000507384347002591980400020009000000078000910600000730");
    // The same seed must rebuild the whole save, and the next seed must give a different one.
    EXPECT_EQ(SudokuEngine(Difficulty::normal, { .seed = 20261214 }).toJson(), engine.toJson());
    EXPECT_NE(SudokuEngine(Difficulty::normal, { .seed = 20261215 }).toJson(), engine.toJson());
}

TEST(Sudoku, EveryWrongEntryCostsSixtyAndIsNeverTakenBack)
{
    SudokuEngine engine(Difficulty::normal, { .seed = 3 });
    const auto [cell, right] = firstHole(engine);
    // A digit never equal to the answer, yet always within 1 to 9: an answer of 9 gives 1, and an
    // answer of 4 gives 5.
    const int wrong = right % 9 + 1;
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, wrong, false));
    EXPECT_TRUE(engine.isConflict(cell.row, cell.col));
    EXPECT_EQ(engine.mistakes(), 1);
    // Normal starts at 1200, and each wrong digit takes 60 off.
    EXPECT_EQ(engine.score(), 1200 - 60);
    // Entering the same wrong digit again counts as a second mistake.
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, wrong, false));
    EXPECT_EQ(engine.score(), 1200 - 120);
    // The right digit clears the conflict but gives back neither the mistakes nor the points.
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, right, false));
    EXPECT_FALSE(engine.isConflict(cell.row, cell.col));
    EXPECT_EQ(engine.valueAt(cell.row, cell.col), right);
    EXPECT_EQ(engine.mistakes(), 2);
    EXPECT_EQ(engine.score(), 1200 - 120);
    // 0 erases an entry the player made, and the mistake count stays at two.
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, 0, false));
    EXPECT_EQ(engine.valueAt(cell.row, cell.col), 0);
    EXPECT_FALSE(engine.isConflict(cell.row, cell.col));
    EXPECT_EQ(engine.mistakes(), 2);
}

TEST(Sudoku, RefusedEntriesChangeNothing)
{
    SudokuEngine engine(Difficulty::easy, { .seed = 4 });
    const auto given = firstGiven(engine);
    // The hole is filled first, so there is a player's digit to test a note against.
    const auto [hole, right] = firstHole(engine);
    ASSERT_TRUE(engine.setNumber(hole.row, hole.col, right, false));
    // Every refusal is compared with this save, so none of them may change the board, the mistakes
    // or anything else the save holds.
    const json before = engine.toJson();
    struct Case {
        const char* name;
        int row, col, value;
        bool notes;
    };
    // Givens refuse every change and a filled cell refuses notes. Values outside 0 to 9 and cells
    // outside the grid are refused everywhere.
    const Case cases[] {
        { "digit on a given cell", given.row, given.col, right % 9 + 1, false },
        { "erase on a given cell", given.row, given.col, 0, false },
        { "note on a given cell", given.row, given.col, 1, true },
        { "note on a filled cell", hole.row, hole.col, 1, true },
        { "value above nine", hole.row, hole.col, 10, false },
        { "negative value", hole.row, hole.col, -1, false },
        { "row off the grid", 9, 0, 1, false },
        { "column off the grid", 0, -1, 1, false },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine.setNumber(c.row, c.col, c.value, c.notes)) << c.name;
        EXPECT_EQ(json(engine.toJson()), before) << c.name;
    }
    // The refused note left the filled cell with no notes.
    EXPECT_EQ(engine.notesAt(hole.row, hole.col), std::vector<int> {});
    // Reads outside the grid answer 0, not fixed and no notes, rather than failing.
    EXPECT_EQ(engine.valueAt(9, 9), 0);
    EXPECT_FALSE(engine.isFixed(-1, 0));
    EXPECT_TRUE(engine.notesAt(12, 0).empty());
}

TEST(Sudoku, NotesToggleInOrderAndGiveWayToDigits)
{
    SudokuEngine engine(Difficulty::normal, { .seed = 5 });
    const auto [cell, right] = firstHole(engine);
    // Sends a digit in notes mode to the one cell this test works on.
    const auto note = [&](int digit) { return engine.setNumber(cell.row, cell.col, digit, true); };
    ASSERT_TRUE(note(5));
    ASSERT_TRUE(note(3));
    ASSERT_TRUE(note(8));
    // Notes keep the order they were entered in; they are not sorted.
    EXPECT_EQ(engine.notesAt(cell.row, cell.col), (std::vector<int> { 5, 3, 8 }));
    // Entering a note that is already there takes it out.
    ASSERT_TRUE(note(5));
    EXPECT_EQ(engine.notesAt(cell.row, cell.col), (std::vector<int> { 3, 8 }));
    // Notes set no value and count no mistake.
    EXPECT_EQ(engine.valueAt(cell.row, cell.col), 0);
    EXPECT_EQ(engine.mistakes(), 0);

    // Erasing, with or without notes mode, empties the cell and its notes.
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, 0, true));
    EXPECT_TRUE(engine.notesAt(cell.row, cell.col).empty());
    ASSERT_TRUE(note(2));
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, 0, false));
    EXPECT_TRUE(engine.notesAt(cell.row, cell.col).empty());

    // A digit clears the notes.
    ASSERT_TRUE(note(1));
    // This is the right digit, so the clearing of notes is not mixed up with a conflict.
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, right, false));
    EXPECT_TRUE(engine.notesAt(cell.row, cell.col).empty());
    EXPECT_EQ(engine.valueAt(cell.row, cell.col), right);
}

TEST(Sudoku, HintsFillTheFirstDifferingCellAndCostAHundred)
{
    SudokuEngine engine(Difficulty::hard, { .seed = 6 });
    const std::vector<int> solution = solutionOf(engine);
    const std::vector<int> board = boardOf(engine);
    // A wrong digit in a later hole comes before the holes after it, but not before an earlier one.
    std::vector<int> holes;
    for (int i = 0; i < 81; ++i) {
        if (board[static_cast<std::size_t>(i)] == 0)
            holes.push_back(i);
    }
    // The first hole gets only a note, the second a wrong digit, and the third its right digit.
    const int first = holes[0], second = holes[1], third = holes[2];
    ASSERT_TRUE(engine.setNumber(first / 9, first % 9, 1, true));
    ASSERT_TRUE(
        engine.setNumber(second / 9, second % 9, solution[static_cast<std::size_t>(second)] % 9 + 1, false));
    ASSERT_TRUE(engine.setNumber(third / 9, third % 9, solution[static_cast<std::size_t>(third)], false));

    // A cell with only notes still counts as differing, so the first hint lands there and clears
    // its notes.
    EXPECT_EQ(engine.applyHint(), (SudokuEngine::Cell { first / 9, first % 9 }));
    EXPECT_TRUE(engine.notesAt(first / 9, first % 9).empty());
    // The wrong digit in the second hole is replaced, and its conflict is cleared.
    EXPECT_EQ(engine.applyHint(), (SudokuEngine::Cell { second / 9, second % 9 }));
    EXPECT_FALSE(engine.isConflict(second / 9, second % 9));
    EXPECT_EQ(engine.hintsUsed(), 2);
    EXPECT_EQ(engine.mistakes(), 1);
    // Hard starts at 1800: one mistake at 60 and two hints at 100 each leave 1540.
    EXPECT_EQ(engine.score(), 1800 - 60 - 200);
    // The third hole already holds its right digit, so the next hint skips it and goes to the
    // fourth.
    EXPECT_EQ(engine.applyHint(), (SudokuEngine::Cell { holes[3] / 9, holes[3] % 9 }));

    // Hints to the end: the last one wins, the score stops at 100 and a finished grid gives no hint.
    std::optional<SudokuEngine::Cell> hinted;
    // Each hint returns its cell until none is left. The puzzle is won only on the last hint,
    // after one hint for every hole except the third, which the player filled.
    while ((hinted = engine.applyHint()))
        EXPECT_EQ(engine.isWon(), engine.hintsUsed() == static_cast<int>(holes.size()) - 1);
    EXPECT_TRUE(engine.isWon());
    // Hard has 50 holes, so 49 hints and one mistake would take 4960 off 1800; the score stops at
    // 100 instead.
    EXPECT_EQ(engine.score(), 100);
    // On a finished grid, applyHint returns an empty optional.
    EXPECT_FALSE(engine.applyHint());
}

TEST(Sudoku, ScriptedPlayerSolvesByTheRulesAlone)
{
    for (Difficulty difficulty : everyDifficulty) {
        SCOPED_TRACE(std::string(games::difficultyName(difficulty)));
        SudokuEngine engine(difficulty, { .seed = 77 });
        const auto plan = players::sudokuPlan(engine);
        // The plan has one entry per hole, so each empty cell is filled once.
        ASSERT_EQ(static_cast<int>(plan.size()), SudokuEngine::holesFor(difficulty));
        for (const auto& entry : plan) {
            EXPECT_FALSE(engine.isWon());
            // Each entry is a correct digit, so no conflict arises and the puzzle is won only
            // after the last entry.
            ASSERT_TRUE(engine.setNumber(entry.row, entry.col, entry.digit, false));
            EXPECT_FALSE(engine.isConflict(entry.row, entry.col));
        }
        EXPECT_TRUE(engine.isWon());
        // With no mistakes and no hints, the full base score remains.
        EXPECT_EQ(engine.score(), SudokuEngine::baseScoreFor(difficulty));
    }
}

TEST(Sudoku, SaveRoundTripsWithoutNotesOrHints)
{
    SudokuEngine engine(Difficulty::expert, { .seed = 8 });
    const auto [cell, right] = firstHole(engine);
    // A wrong digit followed by the right one leaves one mistake on an otherwise correct cell.
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, right % 9 + 1, false));
    ASSERT_TRUE(engine.setNumber(cell.row, cell.col, right, false));
    // The hint fills the next hole, so firstHole below finds the one after it.
    ASSERT_TRUE(engine.applyHint());
    const auto [noted, unused] = firstHole(engine);
    ASSERT_TRUE(engine.setNumber(noted.row, noted.col, 4, true));

    const json save = engine.toJson();
    // A save has exactly these five keys; notes and the number of hints are not stored.
    EXPECT_EQ(save.size(), 5u);
    for (const char* key : { "difficulty", "board", "solution", "fixed", "mistakes" })
        EXPECT_TRUE(save.contains(key)) << key;
    EXPECT_EQ(save["difficulty"], "expert");
    // Fixed cells are saved as booleans; numbers there are refused on load, as the next test
    // checks.
    EXPECT_TRUE(save["fixed"][0].is_boolean());

    // The save goes to text and back before loading, as it would through a file.
    const auto restored = SudokuEngine::fromJson(json::parse(save.dump()), Difficulty::expert);
    ASSERT_TRUE(restored);
    EXPECT_EQ(json(restored->toJson()), save);
    EXPECT_EQ(restored->mistakes(), 1);
    // Hints are not saved, so the loaded game counts none, and expert's 2500 loses only the
    // mistake's 60.
    EXPECT_EQ(restored->hintsUsed(), 0);
    EXPECT_EQ(restored->score(), 2500 - 60);
    // The note on the third hole is gone, while the corrected digit stays.
    EXPECT_TRUE(restored->notesAt(noted.row, noted.col).empty());
    EXPECT_EQ(restored->valueAt(cell.row, cell.col), right);
}

TEST(Sudoku, BrokenSavesGiveNothingOrAFreshPuzzle)
{
    // A valid normal save carrying three mistakes; every broken save below is made from it.
    const json good = SudokuEngine(Difficulty::normal, { .initialMistakes = 3, .seed = 9 }).toJson();
    const auto with
        = [&](const char* key, json value) { return players::withField(good, key, std::move(value)); };
    const auto without = [&](const char* key) { return players::withoutField(good, key); };
    json boardWithText = good;
    boardWithText["board"][40] = "5";
    json fixedWithNumber = good;
    fixedWithNumber["fixed"][0] = 1;
    struct Case {
        const char* name;
        json save;
    };
    // Each of these must load as nothing at all. The cases are a difficulty other than the one
    // asked for, a name in other case, a missing list, or a value of the wrong JSON type.
    const std::vector<Case> cases {
        { "not an object", json::array() },
        { "another difficulty", with("difficulty", "hard") },
        { "difficulty in other case", with("difficulty", "Normal") },
        { "difficulty as a number", with("difficulty", 1) },
        { "no difficulty", without("difficulty") },
        { "no board", without("board") },
        { "no solution", without("solution") },
        { "no fixed cells", without("fixed") },
        { "board with a text digit", boardWithText },
        { "fixed cells as numbers", fixedWithNumber },
        { "solution as text", with("solution", "123") },
        { "mistakes as text", with("mistakes", "3") },
        { "mistakes as a fraction", with("mistakes", 1.5) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(SudokuEngine::fromJson(c.save, Difficulty::normal)) << c.name;

    // Only the mistakes field is optional: missing or null loads as 0, and the saved board is
    // kept.
    for (const json& save : { without("mistakes"), with("mistakes", nullptr) }) {
        const auto restored = SudokuEngine::fromJson(save, Difficulty::normal);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->mistakes(), 0);
        EXPECT_EQ(boardOf(*restored), good["board"].get<std::vector<int>>());
    }

    // Lists of the wrong length: a fresh puzzle of the session's difficulty keeps the saved mistakes.
    json shortBoard = good;
    shortBoard["board"].erase(80);
    // A board of 80 cells is not refused; it yields a new puzzle of the requested difficulty.
    const auto fresh = SudokuEngine::fromJson(shortBoard, Difficulty::normal);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->mistakes(), 3);
    const std::vector<int> board = boardOf(*fresh);
    EXPECT_EQ(board.size(), 81u);
    // 42 holes is normal's count, so the puzzle was generated anew rather than read from the short
    // list.
    EXPECT_EQ(std::count(board.begin(), board.end(), 0), 42);
}
