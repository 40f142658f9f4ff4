// The rules of go on the small board.
#include "games/go_baduk/logic/go_baduk_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace tavlorin {

GoBadukEngine::GoBadukEngine(std::optional<std::uint64_t> seed)
    : random_(seed)
{
    // The generator is constructed first; reset then clears the board and every counter.
    reset();
}

void GoBadukEngine::reset()
{
    board_.fill(empty);
    // A winner of 0 marks the game as running.
    humanCaptures_ = aiCaptures_ = humanMoves_ = score_ = winner_ = 0;
    lastAiMove_.reset();
    lastTurn_ = {};
}

std::vector<int> GoBadukEngine::neighbors(int point)
{
    // Example on the 9 × 9 board: point 0 has neighbours {9, 1}, and point 40 has {31, 49, 39,
    // 41}.
    const int row = point / size, col = point % size;
    std::vector<int> out;
    if (row > 0)
        out.push_back(point - size);
    if (row < size - 1)
        out.push_back(point + size);
    if (col > 0)
        out.push_back(point - 1);
    if (col < size - 1)
        out.push_back(point + 1);
    return out;
}

std::pair<std::vector<int>, int> GoBadukEngine::groupAndLiberties(int point) const
{
    const int colour = board_[std::size_t(point)];
    // `seen` keeps a stone from joining the chain twice. `liberty` counts each empty point once,
    // even when several stones of the chain touch it.
    std::array<bool, size * size> seen {};
    std::array<bool, size * size> liberty {};
    std::vector<int> group { point };
    seen[std::size_t(point)] = true;
    int liberties = 0;
    // The chain grows while it is walked, so stones added late have their own neighbours visited.
    for (std::size_t i = 0; i < group.size(); ++i)
        for (int next : neighbors(group[i])) {
            const int stone = board_[std::size_t(next)];
            if (stone == empty && !liberty[std::size_t(next)]) {
                liberty[std::size_t(next)] = true;
                ++liberties;
            } else if (stone == colour && !seen[std::size_t(next)]) {
                seen[std::size_t(next)] = true;
                group.push_back(next);
            }
        }
    return { group, liberties };
}

std::optional<std::vector<int>> GoBadukEngine::tryPlace(int row, int col, int player)
{
    const int point = row * size + col;
    if (board_[std::size_t(point)] != empty)
        return std::nullopt;
    // The stone is placed before any captures are checked, so it counts as filling the liberty of
    // enemy chains next to it.
    board_[std::size_t(point)] = player;
    const int other = player == human ? ai : human;
    std::vector<int> captured;
    // A chain touching the new stone twice is gone by the time its second side is looked at.
    for (int next : neighbors(point)) {
        if (board_[std::size_t(next)] != other)
            continue;
        auto [group, liberties] = groupAndLiberties(next);
        // Only chains left with no liberty are removed.
        if (liberties > 0)
            continue;
        for (int stone : group)
            board_[std::size_t(stone)] = empty;
        captured.insert(captured.end(), group.begin(), group.end());
    }
    // A stone without liberties is refused only when it captured nothing, because a capture frees
    // liberties. A refused stone is lifted again so the board is left as it was.
    if (captured.empty() && groupAndLiberties(point).second == 0) {
        board_[std::size_t(point)] = empty;
        return std::nullopt;
    }
    return captured;
}

bool GoBadukEngine::playHuman(int row, int col)
{
    // Refused once the game has a winner, or when the point is off the board.
    if (winner_ != 0 || row < 0 || row >= size || col < 0 || col >= size)
        return false;
    auto captured = tryPlace(row, col, human);
    if (!captured)
        return false;
    const int took = int(captured->size());
    lastTurn_ = { row * size + col, std::move(*captured), std::nullopt, {} };
    humanCaptures_ += took;
    ++humanMoves_;
    // 20 points per stone plus 120 per captured stone, e.g. taking 2 stones scores 20 + 240 = 260.
    score_ += 20 + 120 * took;
    // The computer does not answer the stone that ends the game.
    if (humanCaptures_ >= captureGoal || humanMoves_ >= humanMoveLimit)
        finishByScore();
    else
        aiTurn();
    return true;
}

void GoBadukEngine::aiTurn()
{
    struct Candidate {
        int point;
        int weight;
    };
    std::vector<Candidate> candidates;
    for (int point = 0; point < size * size; ++point) {
        if (board_[std::size_t(point)] != empty)
            continue;
        // Each empty point starts from a random draw. Each human neighbour adds 15 and each
        // computer neighbour adds 5.
        int weight = random_.nextInt(10);
        for (int next : neighbors(point))
            weight += board_[std::size_t(next)] == human ? 15 : board_[std::size_t(next)] == ai ? 5 : 0;
        // Nearness to the centre: point 40 (row 4, column 4) adds 18, and a corner adds 18 − 8 − 8
        // = 2.
        weight += 18 - 2 * std::abs(point / size - 4) - 2 * std::abs(point % size - 4);
        candidates.push_back({ point, weight });
    }
    // Equal weights keep their board order, so a seed always plays the same game.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    // The heaviest point that tryPlace accepts is played. Occupied and suicidal points are
    // skipped.
    for (const Candidate& candidate : candidates) {
        auto captured = tryPlace(candidate.point / size, candidate.point % size, ai);
        if (!captured)
            continue;
        lastAiMove_ = candidate.point;
        aiCaptures_ += int(captured->size());
        lastTurn_.aiPoint = candidate.point;
        lastTurn_.aiTook = std::move(*captured);
        if (aiCaptures_ >= captureGoal)
            finishByScore();
        return;
    }
    // With no legal point left, the game is decided by count.
    finishByScore();
}

void GoBadukEngine::finishByScore()
{
    // Each capture counts two, and each stone on the board counts one.
    int humanTotal = 2 * humanCaptures_, aiTotal = 2 * aiCaptures_;
    for (int stone : board_) {
        humanTotal += stone == human;
        aiTotal += stone == ai;
    }
    // Ties go to the player.
    if (aiTotal > humanTotal) {
        winner_ = ai;
    } else {
        winner_ = human;
        // A player's win adds 400 to the score.
        score_ += 400;
    }
}

nlohmann::ordered_json GoBadukEngine::toJson() const
{
    // The last moves and last turn are not saved, so a restored engine starts without them.
    nlohmann::ordered_json state;
    state["board"] = board_;
    state["humanCaptures"] = humanCaptures_;
    state["aiCaptures"] = aiCaptures_;
    state["humanMoves"] = humanMoves_;
    state["score"] = score_;
    state["winner"] = winner_;
    return state;
}

std::optional<GoBadukEngine> GoBadukEngine::fromJson(const nlohmann::json& state, std::optional<std::uint64_t> seed)
{
    const auto board = games::savedIntList(state, "board");
    const auto humanCaptures = games::savedIntOr(state, "humanCaptures", 0);
    const auto aiCaptures = games::savedIntOr(state, "aiCaptures", 0);
    const auto humanMoves = games::savedIntOr(state, "humanMoves", 0);
    const auto score = games::savedIntOr(state, "score", 0);
    const auto winner = games::savedIntOr(state, "winner", 0);
    // A missing counter reads as 0. The board must hold 81 entries, the counters must not be
    // negative, and winner must lie between 0 and ai.
    if (!board || board->size() != std::size_t(size * size) || !humanCaptures || !aiCaptures || !humanMoves || !score
        || !winner || *humanCaptures < 0 || *aiCaptures < 0 || *humanMoves < 0 || *score < 0 || *winner < 0 || *winner > ai)
        return std::nullopt;
    GoBadukEngine engine(seed);
    for (std::size_t i = 0; i < board->size(); ++i) {
        // Any cell outside empty through ai makes the whole state unreadable.
        if ((*board)[i] < empty || (*board)[i] > ai)
            return std::nullopt;
        engine.board_[i] = (*board)[i];
    }
    engine.humanCaptures_ = *humanCaptures;
    engine.aiCaptures_ = *aiCaptures;
    engine.humanMoves_ = *humanMoves;
    engine.score_ = *score;
    engine.winner_ = *winner;
    return engine;
}

} // namespace tavlorin
