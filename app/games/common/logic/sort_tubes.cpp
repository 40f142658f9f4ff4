// The tubes of the colour-sorting puzzles.
#include "games/common/logic/sort_tubes.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace tavlorin::games {

// The double modulo keeps any int, negative ones included, inside the table: 12 gives (12 % 11 +
// 11) % 11 = 1, and -3 gives (-3 + 11) % 11 = 8.
std::uint32_t sortPaletteArgb(int color)
{
    static constexpr std::array<std::uint32_t, 11> palette = { 0x00000000, 0xFFEF4444, 0xFF3B82F6, 0xFF10B981,
        0xFFF59E0B, 0xFF8B5CF6, 0xFFEC4899, 0xFF06B6D4, 0xFF84CC16, 0xFFF97316, 0xFF14B8A6 };
    const int index = ((color % 11) + 11) % 11;
    return palette[static_cast<std::size_t>(index)];
}

int SortTubeBoard::colorCountFor(Difficulty difficulty)
{
    return forDifficulty(std::array { 4, 6, 8, 10 }, difficulty);
}

bool SortTubeBoard::isCompleteOrEmpty(const SortTube& tube)
{
    if (tube.empty())
        return true;
    // A tube counts only when it is exactly full and every layer matches the bottom one, so a lone
    // run such as {2, 2} keeps the board unsolved. The empty check above makes reading tube[0]
    // possible.
    return tube.size() == capacity && std::all_of(tube.begin(), tube.end(), [&](int c) { return c == tube[0]; });
}

SortTubes SortTubeBoard::deal(int colorCount, SeededRandom& random)
{
    // Holds `capacity` layers of each colour 1..colorCount, so 4 colours give 16 layers.
    std::vector<int> layers;
    for (int color = 1; color <= colorCount; ++color)
        layers.insert(layers.end(), capacity, color);
    SortTubes tubes;
    // The loop stops at the first deal that is not already sorted. If all 20 shuffles come out
    // sorted, the last of them is returned.
    for (int attempt = 0; attempt < 20; ++attempt) {
        random.shuffle(layers);
        tubes.clear();
        for (int k = 0; k < colorCount; ++k)
            tubes.emplace_back(layers.begin() + k * capacity, layers.begin() + (k + 1) * capacity);
        // Adds the two empty tubes. They count as complete-or-empty, so only the dealt tubes
        // decide whether another shuffle is drawn.
        tubes.resize(tubes.size() + 2);
        if (!std::all_of(tubes.begin(), tubes.end(), isCompleteOrEmpty))
            break;
    }
    return tubes;
}

SortTubes SortTubeBoard::givenOrDealt(std::optional<SortTubes> given, Difficulty difficulty, SeededRandom& random)
{
    return given ? std::move(*given) : deal(colorCountFor(difficulty), random);
}

SortTubeBoard::SortTubeBoard(SortTubes tubes, int moves, std::size_t historyLimit)
    : tubes_(std::move(tubes))
    , moves_(moves)
    , historyLimit_(historyLimit)
{
}

bool SortTubeBoard::canMove(int from, int to) const
{
    if (from == to || !validTube(from) || !validTube(to))
        return false;
    const SortTube& source = tubes_[static_cast<std::size_t>(from)];
    const SortTube& target = tubes_[static_cast<std::size_t>(to)];
    // A move needs a non-empty source and a target that is not full, and the target's top must
    // match the source's top unless the target is empty.
    return !source.empty() && target.size() < capacity && (target.empty() || target.back() == source.back());
}

int SortTubeBoard::move(int from, int to, int maxLayers)
{
    if (!canMove(from, to))
        return 0;
    // The board is snapshotted only after the move is accepted, so a refused move leaves both the
    // history and the count untouched. With a limit of 0 the snapshot is pushed and popped again
    // at once, and undo never becomes available.
    history_.push_back(tubes_);
    if (history_.size() > historyLimit_)
        history_.pop_front();
    SortTube& source = tubes_[static_cast<std::size_t>(from)];
    SortTube& target = tubes_[static_cast<std::size_t>(to)];
    const int color = source.back();
    int moved = 0;
    // The move stops at whichever limit comes first. From {1, 2, 2, 2} onto {2, 2} with maxLayers
    // 4, the target fills after 2 layers and the source is left as {1, 2}.
    while (moved < maxLayers && !source.empty() && source.back() == color && target.size() < capacity) {
        target.push_back(color);
        source.pop_back();
        ++moved;
    }
    ++moves_;
    return moved;
}

bool SortTubeBoard::undo()
{
    if (history_.empty())
        return false;
    // Undo restores the whole earlier board rather than reversing the last move layer by layer.
    tubes_ = std::move(history_.back());
    history_.pop_back();
    // The clamp keeps the count at 0 or above.
    moves_ = std::max(0, moves_ - 1);
    return true;
}

// A board with no tubes counts as solved.
bool SortTubeBoard::isSolved() const { return std::all_of(tubes_.begin(), tubes_.end(), isCompleteOrEmpty); }

nlohmann::ordered_json SortTubeBoard::save(Difficulty difficulty) const
{
    // The undo history is not written, so a board restored from a save starts with nothing to
    // undo.
    return { { "difficulty", difficultyName(difficulty) }, { "tubes", tubes_ }, { "moves", moves_ } };
}

std::optional<SortTubeBoard::Saved> SortTubeBoard::readSave(const nlohmann::json& save, Difficulty difficulty)
{
    if (!savedDifficultyIs(save, difficulty))
        return std::nullopt;
    const auto tubes = save.find("tubes");
    // A "moves" key that is present but not an integer yields nothing here, and the whole save is
    // rejected.
    const auto moves = savedIntOr(save, "moves", 0);
    if (tubes == save.end() || !tubes->is_array() || !moves)
        return std::nullopt;
    Saved saved { {}, *moves };
    for (const auto& tube : *tubes) {
        // Each tube is wrapped in a one-key object so the keyed list reader can check it. One bad
        // tube rejects the whole save.
        auto layers = savedIntList(nlohmann::json { { "t", tube } }, "t");
        if (!layers)
            return std::nullopt;
        saved.tubes.push_back(std::move(*layers));
    }
    return saved;
}

} // namespace tavlorin::games
