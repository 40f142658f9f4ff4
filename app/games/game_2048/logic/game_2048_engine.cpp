// The rules of 2048.
#include "games/game_2048/logic/game_2048_engine.h"

#include "games/common/logic/save_reading.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tavlorin {

using games::Direction;

Game2048Config Game2048Config::forDifficulty(games::Difficulty difficulty)
{
    static constexpr std::array<Game2048Config, 4> configs { {
        { 5, 1024, 0.10 },
        { 4, 2048, 0.10 },
        { 4, 4096, 0.15 },
        { 4, 4096, 0.25 },
    } };
    return games::forDifficulty(configs, difficulty);
}

Game2048Engine::Game2048Engine(const Game2048Config& config)
    : Game2048Engine(config, Options {})
{
}

Game2048Engine::Game2048Engine(const Game2048Config& config, Options options)
    : config_(config)
    , random_(options.seed)
    , score_(options.initialScore)
    , hasWon_(options.initialHasWon)
{
    const auto cells
        = static_cast<std::size_t>(config_.gridSize) * static_cast<std::size_t>(config_.gridSize);
    if (options.initialBoard && options.initialBoard->size() == cells) {
        board_ = std::move(*options.initialBoard);
    } else {
        board_.assign(cells, 0);
        spawnTile();
        spawnTile();
    }
}

int Game2048Engine::cellIndex(Direction direction, int line, int position) const
{
    const int n = config_.gridSize;
    switch (direction) {
    case Direction::up:
        return position * n + line;
    case Direction::down:
        return (n - 1 - position) * n + line;
    case Direction::left:
        return line * n + position;
    case Direction::right:
        break;
    }
    return line * n + (n - 1 - position);
}

// Reads through cellIndex, so move can handle all four directions with one loop.
int Game2048Engine::readLineCell(Direction direction, int line, int position) const
{
    return board_[static_cast<std::size_t>(cellIndex(direction, line, position))];
}

// Writes through the same mapping as readLineCell, so a collapsed line lands back in the cells it
// was read from.
void Game2048Engine::writeLineCell(Direction direction, int line, int position, int value)
{
    board_[static_cast<std::size_t>(cellIndex(direction, line, position))] = value;
}

std::pair<std::vector<int>, int> Game2048Engine::collapseLine(const std::vector<int>& values)
{
    std::vector<int> tiles;
    // Empty cells are dropped first so tiles with gaps between them still meet, e.g. [2, 0, 2, 4]
    // becomes [2, 2, 4].
    std::copy_if(values.begin(), values.end(), std::back_inserter(tiles), [](int v) { return v != 0; });
    std::vector<int> collapsed;
    int points = 0;
    // Pairs form from the leading edge and a merged tile never merges again in the same move.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The ++i skips the partner, so [4, 4, 8] gives [8, 8] and not [16]. [2, 2, 2, 2] gives
        // [4, 4] and 8 points.
        if (i + 1 < tiles.size() && tiles[i] == tiles[i + 1]) {
            collapsed.push_back(tiles[i] * 2);
            points += tiles[i] * 2;
            ++i;
        } else {
            collapsed.push_back(tiles[i]);
        }
    }
    // Pads with zeros at the far end back to the line's length, e.g. [4, 4] becomes [4, 4, 0, 0].
    collapsed.resize(values.size(), 0);
    return { collapsed, points };
}

Game2048MoveResult Game2048Engine::move(Direction direction)
{
    const int n = config_.gridSize;
    // The copy serves twice: to tell whether anything moved and as the undo snapshot.
    const std::vector<int> before = board_;
    int points = 0;
    std::vector<int> line(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            line[static_cast<std::size_t>(j)] = readLineCell(direction, i, j);
        const auto [collapsed, linePoints] = collapseLine(line);
        for (int j = 0; j < n; ++j)
            writeLineCell(direction, i, j, collapsed[static_cast<std::size_t>(j)]);
        points += linePoints;
    }
    // An unchanged board spawns no tile, adds no undo entry and keeps the score. noMovesLeft is
    // still reported, so a stuck board can end the game.
    if (board_ == before)
        return { false, 0, false, !hasMovesAvailable() };

    // The snapshot holds the score from before this move's points, so undo takes them back.
    undoStack_.push_back({ before, score_ });
    // Past 25 snapshots the oldest is dropped.
    if (undoStack_.size() > undoLimit)
        undoStack_.pop_front();
    score_ += points;
    // The new tile is dealt before the target and stuck checks, so both see it.
    spawnTile();
    // Because hasWon_ is checked, reachedTarget is true at most once per engine, even if undo and
    // a redo reach the target again.
    const bool reachedTarget = !hasWon_ && highestTile() >= config_.targetTile;
    if (reachedTarget)
        hasWon_ = true;
    return { true, points, reachedTarget, !hasMovesAvailable() };
}

bool Game2048Engine::undo()
{
    // With an empty stack nothing changes and false is returned.
    if (undoStack_.empty())
        return false;
    board_ = std::move(undoStack_.back().board);
    score_ = undoStack_.back().score;
    undoStack_.pop_back();
    return true;
}

int Game2048Engine::highestTile() const
{
    // An empty board answers 0.
    return board_.empty() ? 0 : std::max(0, *std::max_element(board_.begin(), board_.end()));
}

// Any empty cell means a move exists. Otherwise each cell is compared only with its right and
// lower neighbours, which covers every adjacent pair once.
bool Game2048Engine::hasMovesAvailable() const
{
    const int n = config_.gridSize;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int value = board_[static_cast<std::size_t>(row * n + col)];
            if (value == 0)
                return true;
            if (col + 1 < n && value == board_[static_cast<std::size_t>(row * n + col + 1)])
                return true;
            if (row + 1 < n && value == board_[static_cast<std::size_t>((row + 1) * n + col)])
                return true;
        }
    }
    return false;
}

void Game2048Engine::spawnTile()
{
    std::vector<std::size_t> empty;
    for (std::size_t i = 0; i < board_.size(); ++i) {
        if (board_[i] == 0)
            empty.push_back(i);
    }
    // On a full board no tile is placed.
    if (empty.empty())
        return;
    // The cell is drawn before the value so that a seeded game deals the same tiles for the same moves.
    const std::size_t cell = empty[static_cast<std::size_t>(random_.nextInt(static_cast<int>(empty.size())))];
    // A draw below fourSpawnProbability gives a 4, otherwise a 2.
    board_[cell] = random_.nextDouble() < config_.fourSpawnProbability ? 4 : 2;
}

// The config is saved with the board so a restore keeps the same rules. The undo stack and
// generator state are not written, so a loaded game starts with nothing to undo.
nlohmann::ordered_json Game2048Engine::toJson() const
{
    return {
        { "gridSize", config_.gridSize },
        { "targetTile", config_.targetTile },
        { "fourSpawnProbability", config_.fourSpawnProbability },
        { "board", board_ },
        { "score", score_ },
        { "hasWon", hasWon_ },
    };
}

std::optional<Game2048Engine> Game2048Engine::fromJson(const nlohmann::json& json)
{
    using namespace games;
    const auto gridSize = savedInt(json, "gridSize");
    const auto targetTile = savedInt(json, "targetTile");
    const auto fourSpawnProbability = savedDouble(json, "fourSpawnProbability");
    auto board = savedIntList(json, "board");
    const auto score = savedInt(json, "score");
    // hasWon may be absent and then reads as false. Every other key is required.
    const auto hasWon = savedBoolOr(json, "hasWon", false);
    if (!gridSize || !targetTile || !fourSpawnProbability || !board || !score || !hasWon)
        return std::nullopt;
    // A grid size below 1 could still match an empty or squared board, and would leave no board to play.
    if (*gridSize < 1
        || static_cast<std::size_t>(*gridSize) * static_cast<std::size_t>(*gridSize) != board->size())
        return std::nullopt;
    // No seed is passed, so the restored engine's generator is seeded as SeededRandom does for an
    // empty seed.
    return Game2048Engine({ *gridSize, *targetTile, *fourSpawnProbability },
        { .initialBoard = std::move(board), .initialScore = *score, .initialHasWon = *hasWon });
}

} // namespace tavlorin
