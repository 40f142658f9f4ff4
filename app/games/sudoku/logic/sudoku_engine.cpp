// The rules of sudoku and its puzzle generator.
#include "games/sudoku/logic/sudoku_engine.h"

#include "games/common/logic/save_reading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace tavlorin {

using games::Difficulty;

namespace {

// Holds the number of cells emptied for a difficulty and the score before deductions;
// games::forDifficulty picks the entry.
struct Level {
    int holes;
    int baseScore;
};

constexpr std::array<Level, 4> levels { { { 32, 800 }, { 42, 1200 }, { 50, 1800 }, { 56, 2500 } } };

} // namespace

int SudokuEngine::holesFor(Difficulty difficulty)
{
    return games::forDifficulty(levels, difficulty).holes;
}

int SudokuEngine::baseScoreFor(Difficulty difficulty)
{
    return games::forDifficulty(levels, difficulty).baseScore;
}

SudokuEngine::SudokuEngine(Difficulty difficulty)
    : SudokuEngine(difficulty, Options {})
{
}

// A saved board is used only when all three lists are present and each has cellCount entries;
// otherwise a puzzle is generated from options.seed. Mistakes come from options in both cases,
// hints start at zero and every cell starts with no notes.
SudokuEngine::SudokuEngine(Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , random_(options.seed)
    , notes_(cellCount)
    , mistakes_(options.initialMistakes)
{
    const auto fits
        = [](const auto& list) { return list && list->size() == static_cast<std::size_t>(cellCount); };
    if (fits(options.initialBoard) && fits(options.initialSolution) && fits(options.initialFixed)) {
        board_ = std::move(*options.initialBoard);
        solution_ = std::move(*options.initialSolution);
        fixed_ = std::move(*options.initialFixed);
    } else {
        generatePuzzle();
    }
}

void SudokuEngine::generatePuzzle()
{
    // Digging keeps the puzzle to one solution, and a grid that cannot lose enough cells that way is
    // replaced by a fresh one. Without this the player's digits, checked against one stored solution, would
    // be counted as mistakes on boards where the rules allow them.
    do {
        generateSolvedBoard();
        board_ = solution_;
    } while (!digHoles());
    // The givens are exactly the cells that digging left filled.
    fixed_.assign(cellCount, false);
    for (std::size_t i = 0; i < board_.size(); ++i)
        fixed_[i] = board_[i] != 0;
}

// The rest of the grid is filled in row order by backtracking with shuffled digits. Its result is
// ignored because a diagonal start always completes.
void SudokuEngine::generateSolvedBoard()
{
    solution_.assign(cellCount, 0);
    // The three diagonal boxes share no row or column, so any fill of them can be completed.
    for (int box = 0; box < 3; ++box) {
        std::vector<int> digits(9);
        std::iota(digits.begin(), digits.end(), 1);
        random_.shuffle(digits);
        for (int i = 0; i < 9; ++i)
            solution_[indexOf(box * 3 + i / 3, box * 3 + i % 3)] = digits[static_cast<std::size_t>(i)];
    }
    solveBacktrack(0);
}

// Cells are visited in order 0..cellCount-1, and filled cells are skipped. When every digit fails,
// the cell is reset to 0 so the caller can try its own next digit.
bool SudokuEngine::solveBacktrack(std::size_t cell)
{
    if (cell == static_cast<std::size_t>(cellCount))
        return true;
    if (solution_[cell] != 0)
        return solveBacktrack(cell + 1);
    std::vector<int> digits(9);
    std::iota(digits.begin(), digits.end(), 1);
    random_.shuffle(digits);
    for (int digit : digits) {
        if (!isValidPlacement(cell, digit))
            continue;
        solution_[cell] = digit;
        if (solveBacktrack(cell + 1))
            return true;
        solution_[cell] = 0;
    }
    return false;
}

// The check runs against solution_, where the cell itself is still 0. One loop covers the row, the
// column and the box, with i / 3 and i % 3 walking the 3×3 box. For example, cell 40 is row 4,
// column 4, and its box starts at (3,3).
bool SudokuEngine::isValidPlacement(std::size_t cell, int digit) const
{
    const int row = static_cast<int>(cell) / side;
    const int col = static_cast<int>(cell) % side;
    const int boxRow = row / 3 * 3;
    const int boxCol = col / 3 * 3;
    for (int i = 0; i < side; ++i) {
        if (solution_[indexOf(row, i)] == digit || solution_[indexOf(i, col)] == digit
            || solution_[indexOf(boxRow + i / 3, boxCol + i % 3)] == digit)
            return false;
    }
    return true;
}

// Cells are tried in random order, and a removal is kept only if exactly one solution remains; a
// limit of 2 stops counting at the second solution. The function returns false when every cell has
// been tried without reaching the target.
bool SudokuEngine::digHoles()
{
    std::vector<std::size_t> cells(cellCount);
    std::iota(cells.begin(), cells.end(), std::size_t { 0 });
    random_.shuffle(cells);
    const int holes = holesFor(difficulty_);
    int dug = 0;
    for (std::size_t cell : cells) {
        if (dug == holes)
            break;
        const int digit = board_[cell];
        board_[cell] = 0;
        if (countSolutions(board_, 2) == 1)
            ++dug;
        else
            board_[cell] = digit;
    }
    return dug == holes;
}

namespace {

// Bit d of rows[r], cols[c] or boxes[b] marks digit d as used there. Bit 0 is never used, hence
// the mask 0x3FE, which covers bits 1..9.
struct SolutionCounter {
    std::array<int, 81> grid {};
    std::array<int, 9> rows {}, cols {}, boxes {};
    int limit = 0;
    int found = 0;

    // cell / 27 gives the band and cell % 9 / 3 gives the stack. For example, cell 40 gives 1 * 3
    // + 1 = box 4.
    static int boxOf(int cell) { return cell / 27 * 3 + cell % 9 / 3; }

    // The masks are toggled with XOR, so placing the same digit twice undoes them. search relies
    // on this and then clears the grid cell itself.
    void place(int cell, int digit)
    {
        grid[static_cast<std::size_t>(cell)] = digit;
        const int bit = 1 << digit;
        rows[static_cast<std::size_t>(cell / 9)] ^= bit;
        cols[static_cast<std::size_t>(cell % 9)] ^= bit;
        boxes[static_cast<std::size_t>(boxOf(cell))] ^= bit;
    }

    int freeDigits(int cell) const
    {
        return ~(rows[static_cast<std::size_t>(cell / 9)] | cols[static_cast<std::size_t>(cell % 9)]
                   | boxes[static_cast<std::size_t>(boxOf(cell))])
            & 0x3FE;
    }

    // Picks the empty cell with the fewest candidates, and stops scanning once a cell has at most
    // one. A cell with no candidates becomes best with a count of 0, and trying no digits ends
    // that branch. When no cell is empty, one solution is counted.
    void search()
    {
        int best = -1;
        int bestFree = 0;
        int bestCount = 10;
        for (int cell = 0; cell < 81 && bestCount > 1; ++cell) {
            if (grid[static_cast<std::size_t>(cell)] != 0)
                continue;
            const int free = freeDigits(cell);
            const int count = std::popcount(static_cast<unsigned>(free));
            if (count < bestCount) {
                best = cell;
                bestFree = free;
                bestCount = count;
            }
        }
        if (best < 0) {
            ++found;
            return;
        }
        // Once found reaches limit, no more digits are tried at any depth, so the result never
        // exceeds limit.
        for (int digit = 1; digit <= 9 && found < limit; ++digit) {
            if ((bestFree & (1 << digit)) == 0)
                continue;
            place(best, digit);
            search();
            place(best, digit);
            grid[static_cast<std::size_t>(best)] = 0;
        }
    }
};

} // namespace

int SudokuEngine::countSolutions(const std::vector<int>& grid, int limit)
{
    SolutionCounter counter;
    counter.limit = limit;
    for (int cell = 0; cell < cellCount; ++cell) {
        const int digit = grid[static_cast<std::size_t>(cell)];
        if (digit == 0)
            continue;
        // A given that repeats in its row, column or box leaves no solution.
        if ((counter.freeDigits(cell) & (1 << digit)) == 0)
            return 0;
        counter.place(cell, digit);
    }
    counter.search();
    return counter.found;
}

// Cells off the grid read as 0, not fixed, with empty notes, rather than failing.
int SudokuEngine::valueAt(int row, int col) const
{
    return onGrid(row, col) ? board_[indexOf(row, col)] : 0;
}

bool SudokuEngine::isFixed(int row, int col) const
{
    return onGrid(row, col) && fixed_[indexOf(row, col)];
}

const std::vector<int>& SudokuEngine::notesAt(int row, int col) const
{
    static const std::vector<int> none;
    return onGrid(row, col) ? notes_[indexOf(row, col)] : none;
}

// A conflict means the value differs from the stored solution, not that it clashes with a
// neighbour.
bool SudokuEngine::isConflict(int row, int col) const
{
    if (!onGrid(row, col))
        return false;
    const std::size_t i = indexOf(row, col);
    return board_[i] != 0 && board_[i] != solution_[i];
}

// A value of 0 clears the cell, even in notes mode. Otherwise, notes mode toggles the digit in an
// empty cell's notes. Fixed cells refuse both.
bool SudokuEngine::setNumber(int row, int col, int value, bool notes)
{
    if (!onGrid(row, col) || value < 0 || value > 9)
        return false;
    const std::size_t i = indexOf(row, col);
    if (fixed_[i])
        return false;
    if (notes && value != 0) {
        if (board_[i] != 0)
            return false;
        auto& cellNotes = notes_[i];
        const auto it = std::find(cellNotes.begin(), cellNotes.end(), value);
        if (it != cellNotes.end())
            cellNotes.erase(it);
        else
            cellNotes.push_back(value);
        return true;
    }
    board_[i] = value;
    notes_[i].clear();
    // Every wrong entry counts, even the same wrong digit again; a later correct digit takes nothing back.
    if (value != 0 && value != solution_[i])
        ++mistakes_;
    return true;
}

// Fills the first cell in row order that is empty or wrong, and clears its notes. Returns nothing
// once the board matches the solution.
std::optional<SudokuEngine::Cell> SudokuEngine::applyHint()
{
    for (std::size_t i = 0; i < board_.size(); ++i) {
        if (board_[i] == solution_[i])
            continue;
        board_[i] = solution_[i];
        notes_[i].clear();
        ++hintsUsed_;
        return Cell { static_cast<int>(i) / side, static_cast<int>(i) % side };
    }
    return std::nullopt;
}

// For example, a base of 1200 with 3 mistakes and 2 hints gives 1200 − 180 − 200 = 820. The score
// never goes below 100.
int SudokuEngine::score() const
{
    return std::max(100, baseScoreFor(difficulty_) - 60 * mistakes_ - 100 * hintsUsed_);
}

// Notes and hints used are not saved, so a restored game starts with none of either.
nlohmann::ordered_json SudokuEngine::toJson() const
{
    return {
        { "difficulty", games::difficultyName(difficulty_) },
        { "board", board_ },
        { "solution", solution_ },
        { "fixed", fixed_ },
        { "mistakes", mistakes_ },
    };
}

// A save is refused when its difficulty differs or any list or the mistakes value cannot be read.
// Lists of the wrong length reach the constructor, which then generates a fresh puzzle.
std::optional<SudokuEngine> SudokuEngine::fromJson(const nlohmann::json& json, Difficulty difficulty)
{
    using namespace games;
    if (!savedDifficultyIs(json, difficulty))
        return std::nullopt;
    auto board = savedIntList(json, "board");
    auto solution = savedIntList(json, "solution");
    auto fixed = savedBoolList(json, "fixed");
    const auto mistakes = savedIntOr(json, "mistakes", 0);
    if (!board || !solution || !fixed || !mistakes)
        return std::nullopt;
    return SudokuEngine(difficulty,
        { .initialBoard = std::move(board),
            .initialSolution = std::move(solution),
            .initialFixed = std::move(fixed),
            .initialMistakes = *mistakes });
}

} // namespace tavlorin
