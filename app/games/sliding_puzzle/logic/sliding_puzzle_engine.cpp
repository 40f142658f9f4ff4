// The rules of the sliding puzzle.
#include "games/sliding_puzzle/logic/sliding_puzzle_engine.h"

#include "games/common/logic/save_reading.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tavlorin {

using games::Difficulty;
using games::Direction;

namespace {

struct Level {
    int size;
    int shuffleSteps;
};

constexpr std::array<Level, 4> levels { { { 3, 45 }, { 4, 120 }, { 4, 240 }, { 5, 360 } } };

} // namespace

int SlidingPuzzleEngine::sizeFor(Difficulty difficulty)
{
    return games::forDifficulty(levels, difficulty).size;
}

int SlidingPuzzleEngine::shuffleStepsFor(Difficulty difficulty)
{
    return games::forDifficulty(levels, difficulty).shuffleSteps;
}

SlidingPuzzleEngine::SlidingPuzzleEngine(Difficulty difficulty)
    : SlidingPuzzleEngine(difficulty, Options {})
{
}

SlidingPuzzleEngine::SlidingPuzzleEngine(Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , size_(sizeFor(difficulty))
    , random_(options.seed)
    , moves_(options.initialMoves)
{
    const auto cells = static_cast<std::size_t>(size_ * size_);
    // A saved board is taken only when it has exactly size × size entries, and its numbers are
    // used as they stand; any other length falls through to a freshly shuffled puzzle.
    if (options.initialBoard && options.initialBoard->size() == cells) {
        board_ = std::move(*options.initialBoard);
        return;
    }
    board_.resize(cells);
    // The solved order is 1, 2, … row by row with the blank (0) in the last cell; on a 3×3 board
    // that is 1…8 then 0.
    std::iota(board_.begin(), board_.end(), 1);
    board_.back() = 0;
    // Shuffling starts from the solved board, so every dealt position can be slid back to it.
    shuffleSolvable();
}

void SlidingPuzzleEngine::shuffleSolvable()
{
    // Walking the blank only ever reaches solvable positions, which a shuffle of the tiles would not.
    std::optional<Cell> cameFrom;
    for (int step = 0; step < shuffleStepsFor(difficulty_); ++step) {
        // The board built just above always holds a 0, so blankPos has a value here.
        const Cell blank = *blankPos();
        std::vector<Cell> neighbours;
        for (Direction direction : { Direction::up, Direction::down, Direction::left, Direction::right }) {
            const auto offset = games::stepOf(direction);
            const Cell next { blank.row + offset.row, blank.col + offset.col };
            // Skipping the cell the blank just left keeps the walk from undoing its last step. A
            // corner has two neighbours, so at least one candidate always remains.
            if (onBoard(next.row, next.col) && next != cameFrom)
                neighbours.push_back(next);
        }
        const Cell next
            = neighbours[static_cast<std::size_t>(random_.nextInt(static_cast<int>(neighbours.size())))];
        // The blank swaps with the chosen tile, and its old cell becomes the one the next step may
        // not go back to.
        std::swap(board_[indexOf(blank.row, blank.col)], board_[indexOf(next.row, next.col)]);
        cameFrom = blank;
    }
    // A walk can end where it began; the player must never be dealt a finished board.
    if (isWon())
        std::swap(board_[board_.size() - 1], board_[board_.size() - 2]);
}

bool SlidingPuzzleEngine::tapTile(int row, int col)
{
    const std::optional<Cell> blank = blankPos();
    // A tap is refused with no blank, off the board, on a solved board, or on the blank itself.
    if (!blank || !onBoard(row, col) || isWon() || Cell { row, col } == *blank)
        return false;
    // Only tiles in the blank's row or column can slide.
    if (row != blank->row && col != blank->col)
        return false;
    // The unit step points from the blank towards the tapped cell: blank (1,0) and tap (1,3) give
    // (0,1).
    const Cell step { row == blank->row ? 0 : (row > blank->row ? 1 : -1),
        col == blank->col ? 0 : (col > blank->col ? 1 : -1) };
    // Walking from the blank towards the tap, each cell takes the tile of the next one, shifting
    // the run one cell towards the blank: a row 0,5,6,7 tapped at column 3 becomes 5,6,7,0.
    for (Cell at = *blank; at != Cell { row, col }; at = { at.row + step.row, at.col + step.col })
        board_[indexOf(at.row, at.col)] = board_[indexOf(at.row + step.row, at.col + step.col)];
    board_[indexOf(row, col)] = 0;
    // One move is counted however many tiles slid.
    ++moves_;
    return true;
}

bool SlidingPuzzleEngine::slideDirection(Direction direction)
{
    const std::optional<Cell> blank = blankPos();
    if (!blank)
        return false;
    // The tile that moves sits on the far side of the blank from where it goes.
    const auto offset = games::stepOf(direction);
    // The tile is the blank minus the direction's step, so a refused slide from the board's edge
    // moves nothing.
    const Cell tile { blank->row - offset.row, blank->col - offset.col };
    return onBoard(tile.row, tile.col) && tapTile(tile.row, tile.col);
}

int SlidingPuzzleEngine::score() const
{
    // A 4×4 board starts at 1280 and loses 4 per move, for example 880 after 100 moves; the floor
    // of 100 is reached after 295 moves.
    return std::max(100, size_ * size_ * 80 - 4 * moves_);
}

bool SlidingPuzzleEngine::isWon() const
{
    // Solved means tiles 1 to n²−1 in row order with the blank last.
    for (std::size_t i = 0; i + 1 < board_.size(); ++i) {
        if (board_[i] != static_cast<int>(i) + 1)
            return false;
    }
    return board_.back() == 0;
}

int SlidingPuzzleEngine::blankIndex() const
{
    const auto it = std::find(board_.begin(), board_.end(), 0);
    return it == board_.end() ? -1 : static_cast<int>(it - board_.begin());
}

std::optional<SlidingPuzzleEngine::Cell> SlidingPuzzleEngine::blankPos() const
{
    const int index = blankIndex();
    if (index < 0)
        return std::nullopt;
    // Row-major index: 7 on a 4×4 board is row 1, column 3.
    return Cell { index / size_, index % size_ };
}

int SlidingPuzzleEngine::tileAt(int row, int col) const
{
    return onBoard(row, col) ? board_[indexOf(row, col)] : 0;
}

nlohmann::ordered_json SlidingPuzzleEngine::toJson() const
{
    // This is the shape fromJson reads back: difficulty name, the flat board and the move count.
    return {
        { "difficulty", games::difficultyName(difficulty_) },
        { "board", board_ },
        { "moves", moves_ },
    };
}

std::optional<SlidingPuzzleEngine> SlidingPuzzleEngine::fromJson(
    const nlohmann::json& json, Difficulty difficulty)
{
    using namespace games;
    if (!savedDifficultyIs(json, difficulty))
        return std::nullopt;
    auto board = savedIntList(json, "board");
    // A save without "moves" counts as 0 moves.
    const auto moves = savedIntOr(json, "moves", 0);
    if (!board || !moves)
        return std::nullopt;
    // The board's length is checked only by the constructor, so a saved board of the wrong length
    // becomes a new shuffled puzzle that keeps the saved move count.
    return SlidingPuzzleEngine(difficulty, { .initialBoard = std::move(board), .initialMoves = *moves });
}

} // namespace tavlorin
