// The rules of the arrow puzzle.
#include "games/arrow_puzzle/logic/arrow_puzzle_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <array>

namespace tavlorin {

using games::Direction;

namespace {
    // Free directions are collected in this order before one is picked at random. Reordering this
    // list changes which board a given seed yields.
    constexpr std::array<Direction, 4> allDirections { Direction::up, Direction::down, Direction::left,
        Direction::right };
}

int ArrowPuzzleEngine::sizeFor(games::Difficulty difficulty)
{
    // Side lengths by difficulty: 4 for easy up to 7 for expert, which gives 49 cells.
    static constexpr std::array<int, 4> sizes { 4, 5, 6, 7 };
    return games::forDifficulty(sizes, difficulty);
}

int ArrowPuzzleEngine::maxMistakesFor(games::Difficulty difficulty)
{
    // Only expert ends the game on mistakes, at the third. Every other level allows 999.
    return difficulty == games::Difficulty::expert ? 3 : 999;
}

ArrowPuzzleEngine::ArrowPuzzleEngine(games::Difficulty difficulty)
    : ArrowPuzzleEngine(difficulty, Options {})
{
}

ArrowPuzzleEngine::ArrowPuzzleEngine(games::Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , size_(sizeFor(difficulty))
    , maxMistakes_(maxMistakesFor(difficulty))
    , random_(options.seed)
    , score_(options.initialScore)
    , mistakes_(options.initialMistakes)
{
    // Score and mistakes come from the options whether the grid is taken or generated. Generation
    // draws on random_, so a fixed seed always rebuilds the same board.
    if (options.initialGrid && options.initialGrid->size() == std::size_t(size_ * size_))
        grid_ = std::move(*options.initialGrid);
    else
        generateSolvableGrid();
}

bool ArrowPuzzleEngine::isRayClear(int row, int col, Direction direction) const
{
    const games::GridStep step = games::stepOf(direction);
    // The walk starts at the neighbour, so the arrow's own cell never blocks itself. An arrow on
    // the edge pointing outward runs no iteration and is clear.
    for (int r = row + step.row, c = col + step.col; onBoard(r, c); r += step.row, c += step.col)
        if (grid_[indexOf(r, c)])
            return false;
    return true;
}

void ArrowPuzzleEngine::generateSolvableGrid()
{
    // Each arrow's ray is free of every arrow placed before it, so clearing in the reverse order of
    // placement always works.
    grid_.assign(std::size_t(size_ * size_), std::nullopt);
    std::vector<games::GridCell> cells;
    for (int row = 0; row < size_; ++row)
        for (int col = 0; col < size_; ++col)
            cells.push_back({ row, col });
    // Cells are listed row by row and then shuffled, so the placement order is random.
    random_.shuffle(cells);
    for (const games::GridCell& cell : cells) {
        std::vector<Direction> free;
        for (const Direction direction : allDirections)
            if (isRayClear(cell.row, cell.col, direction))
                free.push_back(direction);
        // A cell whose four rays are already blocked stays empty, so a board can hold fewer than
        // size² arrows.
        if (!free.empty())
            grid_[indexOf(cell.row, cell.col)] = free[std::size_t(random_.nextInt(int(free.size())))];
    }
}

ArrowPuzzleEngine::Cell ArrowPuzzleEngine::cellAt(int row, int col) const
{
    // Positions off the board read as empty, so tap and canClear treat them like empty cells.
    return onBoard(row, col) ? grid_[indexOf(row, col)] : std::nullopt;
}

int ArrowPuzzleEngine::remainingCount() const
{
    int count = 0;
    for (const Cell& cell : grid_)
        count += cell ? 1 : 0;
    return count;
}

bool ArrowPuzzleEngine::canClear(int row, int col) const
{
    const Cell cell = cellAt(row, col);
    return cell && isRayClear(row, col, *cell);
}

std::optional<games::GridCell> ArrowPuzzleEngine::findHint() const
{
    // On a generated board this finds nothing only when it is empty. Among the remaining arrows,
    // the one placed last had a ray free of every earlier arrow, and no remaining arrow came after
    // it.
    for (int row = 0; row < size_; ++row)
        for (int col = 0; col < size_; ++col)
            if (canClear(row, col))
                return games::GridCell { row, col };
    return std::nullopt;
}

ArrowTapResult ArrowPuzzleEngine::tap(int row, int col)
{
    // A finished game changes nothing and only repeats its outcome.
    if (isWon() || isLost())
        return { .won = isWon(), .lost = isLost() };
    // Tapping an empty cell is neither a clear nor a mistake.
    if (!cellAt(row, col))
        return {};
    if (canClear(row, col)) {
        grid_[indexOf(row, col)].reset();
        score_ += pointsPerArrow;
        return { .cleared = true, .won = isWon() };
    }
    // On expert, the third blocked tap sets lost.
    ++mistakes_;
    return { .mistake = true, .lost = isLost() };
}

nlohmann::ordered_json ArrowPuzzleEngine::toJson() const
{
    nlohmann::json grid = nlohmann::json::array();
    for (const Cell& cell : grid_)
        grid.push_back(cell ? nlohmann::json(static_cast<int>(*cell)) : nlohmann::json(nullptr));
    return { { "difficulty", games::difficultyName(difficulty_) }, { "grid", std::move(grid) },
        { "score", score_ }, { "mistakes", mistakes_ } };
}

std::optional<ArrowPuzzleEngine> ArrowPuzzleEngine::fromJson(const nlohmann::json& save, games::Difficulty difficulty)
{
    if (!games::savedDifficultyIs(save, difficulty))
        return std::nullopt;
    const auto entries = games::savedOptionalIntList(save, "grid");
    const auto score = games::savedIntOr(save, "score", 0);
    const auto mistakes = games::savedIntOr(save, "mistakes", 0);
    // A grid of another size would be replaced by a fresh board; carrying the saved score onto it would
    // hand out points for arrows never cleared, so such a save is not used at all.
    const int size = sizeFor(difficulty);
    if (!entries || !score || !mistakes || entries->size() != std::size_t(size * size))
        return std::nullopt;
    std::vector<Cell> grid;
    for (const auto& entry : *entries) {
        // Only the four directions are stored as 0 to 3, so any other number rejects the whole
        // save.
        if (entry && (*entry < 0 || *entry > 3))
            return std::nullopt;
        grid.push_back(entry ? Cell(static_cast<Direction>(*entry)) : std::nullopt);
    }
    return ArrowPuzzleEngine(difficulty, { .initialGrid = std::move(grid), .initialScore = *score,
        .initialMistakes = *mistakes });
}

} // namespace tavlorin
