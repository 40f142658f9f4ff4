// The rules of the block puzzle.
#include "games/block_puzzle/logic/block_puzzle_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

namespace tavlorin {
namespace {

    struct ShapeRow {
        int id;
        std::string_view cells; // "(row,column) (row,column) ..."
        int colorIndex;
    };
    constexpr ShapeRow shapeRows[] = {
#include "block_shapes.inc"
    };

    // Each digit is read as its own number, and the digits are paired in order, so coordinates are
    // single digits and a lone trailing digit is dropped. Example: "(0,0) (1,0)" gives cells (0,0)
    // and (1,0).
    std::vector<games::GridCell> parseCells(std::string_view text)
    {
        std::vector<games::GridCell> cells;
        std::vector<int> numbers;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] >= '0' && text[i] <= '9')
                numbers.push_back(text[i] - '0');
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
            cells.push_back({ numbers[i], numbers[i + 1] });
        return cells;
    }

} // namespace

const std::vector<BlockShape>& BlockShape::all()
{
    // The list is built once, on the first call, and reused after that.
    static const std::vector<BlockShape> shapes = [] {
        std::vector<BlockShape> list;
        for (const ShapeRow& row : shapeRows)
            list.push_back({ row.id, parseCells(row.cells), row.colorIndex });
        return list;
    }();
    return shapes;
}

int BlockShape::rows() const
{
    // Starting from 0 makes a shape without cells report one row and one column.
    int most = 0;
    for (const auto& cell : cells)
        most = std::max(most, cell.row);
    return most + 1;
}

int BlockShape::cols() const
{
    int most = 0;
    for (const auto& cell : cells)
        most = std::max(most, cell.col);
    return most + 1;
}

int BlockPuzzleEngine::sizeFor(games::Difficulty difficulty)
{
    // Easy plays on 10 × 10; every other difficulty plays on 8 × 8.
    return difficulty == games::Difficulty::easy ? 10 : 8;
}

int BlockPuzzleEngine::poolSizeFor(games::Difficulty difficulty)
{
    // The tray draws only from the first N shapes of the list, in file order, so the pool size
    // limits which shapes appear.
    static constexpr std::array<int, 4> pools { 10, 13, 14, 14 };
    return games::forDifficulty(pools, difficulty);
}

BlockPuzzleEngine::BlockPuzzleEngine(games::Difficulty difficulty)
    : BlockPuzzleEngine(difficulty, Options {})
{
}

BlockPuzzleEngine::BlockPuzzleEngine(games::Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , size_(sizeFor(difficulty))
    , random_(options.seed)
    , score_(options.initialScore)
{
    // The board is settled before the tray, so on expert the obstacles take their draws first.
    if (options.initialBoard && options.initialBoard->size() == std::size_t(size_ * size_)) {
        board_ = std::move(*options.initialBoard);
    } else {
        board_.assign(std::size_t(size_ * size_), 0);
        if (difficulty == games::Difficulty::expert)
            seedObstacles();
    }
    // Tray ids are wrapped into the shape list, so any integer maps to a shape. Example: with 20
    // shapes, id −3 gives ((−3 % 20) + 20) % 20 = 17. A null id leaves its slot empty.
    if (options.initialTrayIds && options.initialTrayIds->size() == tray_.size()) {
        const auto& shapes = BlockShape::all();
        const int count = int(shapes.size());
        for (std::size_t slot = 0; slot < tray_.size(); ++slot)
            if (const auto& id = (*options.initialTrayIds)[slot])
                tray_[slot] = shapes[std::size_t(((*id % count) + count) % count)];
    } else {
        refillTray();
    }
}

void BlockPuzzleEngine::seedObstacles()
{
    // Draws landing on a filled cell are retried, so the loop runs until expertObstacles distinct
    // cells are filled.
    for (int placed = 0; placed < expertObstacles;) {
        int& cell = board_[std::size_t(random_.nextInt(size_ * size_))];
        if (cell == 0) {
            cell = obstacleValue;
            ++placed;
        }
    }
}

void BlockPuzzleEngine::refillTray()
{
    const auto& shapes = BlockShape::all();
    const int pool = poolSizeFor(difficulty_);
    for (auto& slot : tray_)
        slot = shapes[std::size_t(random_.nextInt(pool))];
    // A fresh tray always leaves a move while the board has room for one cell.
    if (!hasAnyValidMove() && hasEmptyCell())
        tray_[0] = shapes.front();
}

int BlockPuzzleEngine::cellAt(int row, int col) const
{
    // Reads off the board return 0, the empty value.
    if (row < 0 || row >= size_ || col < 0 || col >= size_)
        return 0;
    return board_[std::size_t(row * size_ + col)];
}

bool BlockPuzzleEngine::hasEmptyCell() const { return std::find(board_.begin(), board_.end(), 0) != board_.end(); }

bool BlockPuzzleEngine::canPlace(const BlockShape& shape, int row, int col) const
{
    for (const auto& cell : shape.cells) {
        const int r = row + cell.row, c = col + cell.col;
        // Every cell of the shape must land inside the board on an empty cell.
        if (r < 0 || r >= size_ || c < 0 || c >= size_ || board_[std::size_t(r * size_ + c)] != 0)
            return false;
    }
    return true;
}

bool BlockPuzzleEngine::canPlaceAnywhere(const BlockShape& shape) const
{
    for (int row = 0; row < size_; ++row)
        for (int col = 0; col < size_; ++col)
            if (canPlace(shape, row, col))
                return true;
    return false;
}

bool BlockPuzzleEngine::hasAnyValidMove() const
{
    return std::any_of(tray_.begin(), tray_.end(),
        [this](const std::optional<BlockShape>& slot) { return slot && canPlaceAnywhere(*slot); });
}

BlockPlacementResult BlockPuzzleEngine::place(int trayIndex, int row, int col)
{
    // An out-of-range index returns the default result, not placed.
    if (trayIndex < 0 || trayIndex >= int(tray_.size()))
        return {};
    auto& slot = tray_[std::size_t(trayIndex)];
    if (!slot || !canPlace(*slot, row, col))
        return { .gameOver = !hasAnyValidMove() };
    for (const auto& cell : slot->cells)
        board_[std::size_t((row + cell.row) * size_ + col + cell.col)] = slot->colorIndex;
    const int pieceCells = int(slot->cells.size());
    // The slot is emptied before refilling, so a refill happens only once all three slots are
    // used.
    slot.reset();

    // Lines are judged on the board as it stands before anything is cleared, so a crossing cell counts
    // for its row and its column.
    std::vector<int> fullRows, fullCols;
    for (int i = 0; i < size_; ++i) {
        bool rowFull = true, colFull = true;
        for (int j = 0; j < size_; ++j) {
            rowFull = rowFull && board_[std::size_t(i * size_ + j)] != 0;
            colFull = colFull && board_[std::size_t(j * size_ + i)] != 0;
        }
        if (rowFull)
            fullRows.push_back(i);
        if (colFull)
            fullCols.push_back(i);
    }
    // A cell where a full row and a full column cross is cleared twice, which leaves it at 0
    // either way.
    for (const int r : fullRows)
        std::fill_n(board_.begin() + r * size_, size_, 0);
    for (const int c : fullCols)
        for (int r = 0; r < size_; ++r)
            board_[std::size_t(r * size_ + c)] = 0;
    const int lines = int(fullRows.size() + fullCols.size());
    // Lines score quadratically. Example: a 4-cell piece clearing one row and one column earns 40
    // + 2 × 2 × 100 = 440; one line alone gives 140.
    score_ += pieceCells * 10 + lines * lines * 100;

    if (std::none_of(tray_.begin(), tray_.end(), [](const auto& s) { return s.has_value(); }))
        refillTray();
    // Game over is judged after any refill, on the new tray.
    return { .placed = true, .linesCleared = lines, .gameOver = !hasAnyValidMove() };
}

nlohmann::ordered_json BlockPuzzleEngine::toJson() const
{
    nlohmann::json tray = nlohmann::json::array();
    for (const auto& slot : tray_)
        tray.push_back(slot ? nlohmann::json(slot->id) : nlohmann::json(nullptr));
    // Used slots are saved as null. The difficulty is stored so fromJson can reject a save made at
    // another difficulty.
    return { { "difficulty", games::difficultyName(difficulty_) }, { "board", board_ }, { "tray", std::move(tray) },
        { "score", score_ } };
}

std::optional<BlockPuzzleEngine> BlockPuzzleEngine::fromJson(const nlohmann::json& save, games::Difficulty difficulty)
{
    if (!games::savedDifficultyIs(save, difficulty))
        return std::nullopt;
    auto board = games::savedIntList(save, "board");
    auto tray = games::savedOptionalIntList(save, "tray");
    const auto score = games::savedInt(save, "score");
    // A board or tray of another length would be dealt afresh under the saved score; that score was not
    // earned on it, so such a save is not used.
    const int size = sizeFor(difficulty);
    // The tray must hold exactly 3 entries, and the board exactly size × size, for this
    // difficulty's board size.
    if (!board || !tray || !score || board->size() != std::size_t(size * size) || tray->size() != 3)
        return std::nullopt;
    return BlockPuzzleEngine(
        difficulty, { .initialBoard = std::move(*board), .initialScore = *score, .initialTrayIds = std::move(*tray) });
}

} // namespace tavlorin
