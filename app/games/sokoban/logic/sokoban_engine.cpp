// The rules of Sokoban.
#include "games/sokoban/logic/sokoban_engine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavlorin {

using games::Difficulty;

namespace {
    // One line of a map, tagged with the name of the difficulty it belongs to; the lines of a map
    // follow one another in the table.
    struct MapRow {
        std::string_view difficulty;
        std::string_view line;
    };
    // Generated from data/games/sokoban_maps.tsv: each difficulty's map, top row first.
    constexpr MapRow mapRows[] = {
#include "sokoban_maps.inc"
    };

    // Keeps, in table order, every line whose tag equals the difficulty's name; a difficulty with
    // no lines gives an empty map, which loadMap reads as a 0 × 0 board.
    std::vector<std::string> mapOf(Difficulty difficulty)
    {
        std::vector<std::string> lines;
        for (const MapRow& row : mapRows) {
            if (row.difficulty == games::difficultyName(difficulty))
                lines.emplace_back(row.line);
        }
        return lines;
    }
} // namespace

const std::vector<std::string>& SokobanEngine::levelFor(Difficulty difficulty)
{
    // Built once, on the first call, and kept in static storage, so the reference handed out stays
    // valid; the four maps are read from the table only that once.
    static const std::array<std::vector<std::string>, 4> maps { mapOf(Difficulty::easy), mapOf(Difficulty::normal),
        mapOf(Difficulty::hard), mapOf(Difficulty::expert) };
    return games::forDifficulty(maps, difficulty);
}

SokobanEngine::SokobanEngine(Difficulty difficulty)
    : SokobanEngine(levelFor(difficulty))
{
}

SokobanEngine::SokobanEngine(const std::vector<std::string>& lines) { loadMap(lines); }

void SokobanEngine::loadMap(const std::vector<std::string>& lines)
{
    rows_ = static_cast<int>(lines.size());
    // The board's width comes from the first line alone; a shorter later line leaves its missing
    // cells as floor, since all three layers start false.
    cols_ = lines.empty() ? 0 : static_cast<int>(lines.front().size());
    const auto cells = static_cast<std::size_t>(rows_ * cols_);
    walls_.assign(cells, false);
    goals_.assign(cells, false);
    boxes_.assign(cells, false);
    // Reset before reading, so a map with no '@' or '+' starts the worker at (1, 1); if several
    // appear, the last one read wins.
    player_ = { 1, 1 };
    for (int i = 0; i < rows_; ++i) {
        // A line longer than the first is cut to the board's width.
        const auto width = std::min(static_cast<int>(lines[static_cast<std::size_t>(i)].size()), cols_);
        for (int j = 0; j < width; ++j) {
            switch (lines[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) {
            case '#':
                walls_[at(i, j)] = true;
                break;
            case '.':
                goals_[at(i, j)] = true;
                break;
            case '$':
                boxes_[at(i, j)] = true;
                break;
            case '@':
                player_ = { i, j };
                break;
            case '*':
                // A crate already on a pad sets both layers, so it counts at once in cratesOnPads.
                goals_[at(i, j)] = boxes_[at(i, j)] = true;
                break;
            case '+':
                goals_[at(i, j)] = true;
                player_ = { i, j };
                break;
            default:
                break;
            }
        }
    }
}

bool SokobanEngine::move(games::Direction direction)
{
    // Once won, every move is refused, so moves_ and the score stay fixed.
    if (isWon())
        return false;
    const games::GridStep d = games::stepOf(direction);
    const games::GridCell target { player_.row + d.row, player_.col + d.col };
    // Off the board counts as wall, so a map that is not closed cannot lose its worker.
    const auto blocked = [this](games::GridCell cell) { return !inside(cell.row, cell.col) || isWall(cell.row, cell.col); };
    if (blocked(target))
        return false;
    // A push: the crate goes one cell further the same way, refused if that cell is a wall, off
    // the board or holds another crate.
    if (hasBox(target.row, target.col)) {
        const games::GridCell beyond { target.row + d.row, target.col + d.col };
        if (blocked(beyond) || hasBox(beyond.row, beyond.col))
            return false;
        // The snapshot is taken before the crates change, so undo restores the layout before the
        // push; a refused move saves nothing.
        saveUndo();
        boxes_[at(target.row, target.col)] = false;
        boxes_[at(beyond.row, beyond.col)] = true;
    } else {
        saveUndo();
    }
    player_ = target;
    ++moves_;
    return true;
}

void SokobanEngine::saveUndo()
{
    undoStack_.push_back({ player_, boxes_, moves_ });
    // Keeps at most undoLimit snapshots by dropping the oldest: the 81st saved move forgets the
    // first.
    if (undoStack_.size() > undoLimit)
        undoStack_.erase(undoStack_.begin());
}

bool SokobanEngine::undo()
{
    if (undoStack_.empty())
        return false;
    // Walls and pads never change, so a snapshot holds only the worker, the crates and the move
    // count.
    Snapshot last = std::move(undoStack_.back());
    undoStack_.pop_back();
    player_ = last.player;
    boxes_ = std::move(last.boxes);
    moves_ = last.moves;
    return true;
}

int SokobanEngine::cratesOnPads() const
{
    int count = 0;
    for (std::size_t i = 0; i < goals_.size(); ++i)
        count += goals_[i] && boxes_[i];
    return count;
}

bool SokobanEngine::isWon() const
{
    // A map without pads is never won, where 0 crates on 0 pads would otherwise count as a win.
    const bool anyGoal = std::find(goals_.begin(), goals_.end(), true) != goals_.end();
    return anyGoal && cratesOnPads() == static_cast<int>(std::count(goals_.begin(), goals_.end(), true));
}

// E.g. 3 crates on 3 pads won in 40 moves: 600 + (500 − 200) = 900; in 100 moves 500 − 500 = 0 is
// raised to 50, giving 650.
int SokobanEngine::score() const { return 200 * cratesOnPads() + (isWon() ? std::clamp(500 - 5 * moves_, 50, 500) : 0); }

} // namespace tavlorin
