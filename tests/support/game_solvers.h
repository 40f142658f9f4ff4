// Solvers and measures over copies of real engines, for the checks that every board can be won and for the
// play-throughs that choose their moves with them: a stroke over a figure's lines, a sokoban map's steps, the
// bolt moves that clear a screw board, the takes that clear a rank-match card table, the hits and stands that
// win a blackjack game, the pours that sort a
// tube board, a launch column and a tile to take that play those boards well, a chess board from the other
// side, and a side's lead on a xiangqi or go board.
#pragma once

#include "games/chess/logic/chess_engine.h"
#include "games/common/logic/grid.h"
#include "games/families/card_table/logic/card_table_engine.h"
#include "games/families/launch_brick/logic/launch_brick_engine.h"
#include "games/families/triple_tile/logic/triple_tile_engine.h"
#include "games/go_baduk/logic/go_baduk_engine.h"
#include "games/one_line_puzzle/logic/one_line_puzzle_engine.h"
#include "games/screw_puzzle/logic/screw_puzzle_engine.h"
#include "games/sokoban/logic/sokoban_engine.h"
#include "games/xiangqi/logic/xiangqi_engine.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tavlorin::solvers {

namespace detail {

    // Lines tried depth first from the stroke's current dot, taking the step back when stuck; `dots` gets the
    // dots tapped.
    inline bool strokeFrom(OneLinePuzzleEngine& engine, std::vector<int>& dots)
    {
        if (engine.isWon())
            return true;
        const int current = *engine.currentNode();
        const auto& path = engine.path();
        const int previous = path.size() >= 2 ? path[path.size() - 2] : -1;
        for (int i = 0; i < int(engine.edges().size()); ++i) {
            const GraphEdge& edge = engine.edges()[std::size_t(i)];
            if (engine.isEdgeUsed(i) || (edge.a != current && edge.b != current))
                continue;
            // A tap on the dot before the current one steps back rather than drawing.
            const int next = edge.a == current ? edge.b : edge.a;
            if (next == previous || !engine.tapNode(next))
                continue;
            dots.push_back(next);
            if (strokeFrom(engine, dots))
                return true;
            dots.pop_back();
            engine.undo();
        }
        return false;
    }

    inline bool screwsFrom(const ScrewPuzzleEngine& engine, std::set<std::vector<bool>>& seen,
        std::vector<std::pair<int, int>>& moves)
    {
        if (engine.isWon())
            return true;
        std::vector<bool> key;
        for (const ScrewHole& hole : engine.holes())
            key.push_back(hole.hasBolt);
        for (const ScrewPlate& plate : engine.plates())
            key.push_back(plate.fallen);
        if (!seen.insert(std::move(key)).second)
            return false;
        std::vector<bool> pinning(engine.holes().size(), false);
        for (const ScrewPlate& plate : engine.plates())
            for (const int hole : plate.holeIds)
                pinning[std::size_t(hole)] = pinning[std::size_t(hole)] || !plate.fallen;
        for (const bool intoPinning : { false, true })
            for (const ScrewHole& from : engine.holes())
                for (const ScrewHole& to : engine.holes()) {
                    if (pinning[std::size_t(to.id)] != intoPinning || !engine.canMoveBolt(from.id, to.id))
                        continue;
                    ScrewPuzzleEngine next = engine;
                    next.moveBolt(from.id, to.id);
                    moves.push_back({ from.id, to.id });
                    if (screwsFrom(next, seen, moves))
                        return true;
                    moves.pop_back();
                }
        return false;
    }

    inline bool rankMatchFrom(const families::CardTableEngine& engine,
        std::set<std::tuple<unsigned, std::size_t, int>>& seen, std::vector<int>& actions)
    {
        if (engine.won())
            return true;
        if (engine.lost() || !engine.openCard())
            return false;
        unsigned left = 0;
        for (std::size_t i = 0; i < engine.tableau().size(); ++i)
            left |= engine.tableau()[i] ? 1u << i : 0u;
        if (!seen.insert({ left, engine.stock().size(), engine.openCard()->rank }).second)
            return false;
        // Every take first, the draw last.
        const int places = int(engine.tableau().size());
        for (int each = 0; each <= places; ++each) {
            const int i = each < places ? each : -1;
            families::CardTableEngine next = engine;
            if (!(i < 0 ? next.drawStock() : next.tapTableau(i)))
                continue;
            actions.push_back(i);
            if (rankMatchFrom(next, seen, actions))
                return true;
            actions.pop_back();
        }
        return false;
    }

    // A blackjack position: the cards still in the stock, the player's cards, the hands played and the score.
    // The stock's cards tell one shuffled deck from another, and with them the decks still to come.
    using BlackjackPosition = std::tuple<std::vector<std::pair<int, int>>, std::vector<std::pair<int, int>>, int, int>;

    inline bool blackjackFrom(const families::CardTableEngine& engine, std::set<BlackjackPosition>& lost, std::vector<bool>& stands)
    {
        if (engine.won())
            return true;
        const int handsLeft = engine.config().hands - engine.handsPlayed();
        if (engine.lost() || engine.score() + handsLeft * families::CardTableEngine::handPoints < engine.config().targetScore)
            return false;
        const auto cards = [](const std::vector<families::PlayingCardItem>& pile) {
            std::vector<std::pair<int, int>> out;
            for (const auto& card : pile)
                out.push_back({ card.rank, card.suit });
            return out;
        };
        BlackjackPosition position { cards(engine.stock()), cards(engine.playerHand()), engine.handsPlayed(), engine.score() };
        if (lost.contains(position))
            return false;
        for (const bool stand : { true, false }) {
            families::CardTableEngine next = engine;
            if (!(stand ? next.stand() : next.hit()))
                continue;
            stands.push_back(stand);
            if (blackjackFrom(next, lost, stands))
                return true;
            stands.pop_back();
        }
        lost.insert(std::move(position));
        return false;
    }

    // Pours tried depth first over boards not seen before (in any order of their tubes), up to 200 deep;
    // `path` gets the pours made.
    inline bool tubesFrom(std::vector<std::vector<int>> tubes, int capacity, std::set<std::vector<std::vector<int>>>& seen,
        std::vector<std::pair<int, int>>& path)
    {
        auto done = [&](const std::vector<int>& t) {
            return t.empty() || (int(t.size()) == capacity && std::count(t.begin(), t.end(), t.front()) == capacity);
        };
        if (std::all_of(tubes.begin(), tubes.end(), done))
            return true;
        auto key = tubes;
        std::sort(key.begin(), key.end());
        if (!seen.insert(key).second || path.size() > 200)
            return false;
        for (int from = 0; from < int(tubes.size()); ++from) {
            const auto& source = tubes[std::size_t(from)];
            if (source.empty() || done(source))
                continue;
            const bool uniform = std::count(source.begin(), source.end(), source.front()) == int(source.size());
            for (int to = 0; to < int(tubes.size()); ++to) {
                const auto& target = tubes[std::size_t(to)];
                if (to == from || int(target.size()) >= capacity || (!target.empty() && target.back() != source.back()))
                    continue;
                if (target.empty() && uniform)
                    continue; // moving a whole one-colour tube gains nothing
                auto next = tubes;
                auto& a = next[std::size_t(from)];
                auto& b = next[std::size_t(to)];
                const int colour = a.back();
                while (!a.empty() && a.back() == colour && int(b.size()) < capacity) {
                    b.push_back(colour);
                    a.pop_back();
                }
                path.push_back({ from, to });
                if (tubesFrom(std::move(next), capacity, seen, path))
                    return true;
                path.pop_back();
            }
        }
        return false;
    }

} // namespace detail

// The dots to tap, in order, that draw every line of the figure in one stroke: from each dot in turn.
inline std::optional<std::vector<int>> oneLineStroke(const OneLinePuzzleEngine& figure)
{
    for (const GraphNode& dot : figure.nodes()) {
        OneLinePuzzleEngine stroke = figure;
        std::vector<int> dots { dot.id };
        if (stroke.tapNode(dot.id) && detail::strokeFrom(stroke, dots))
            return dots;
    }
    return std::nullopt;
}

// The worker's steps that put a crate on every pad, fewest first: a breadth-first search over the worker's and
// the crates' places, on the map as the engine reads it.
inline std::optional<std::vector<games::Direction>> sokobanSteps(const SokobanEngine& map)
{
    using games::Direction;
    const int rows = map.rows(), cols = map.cols();
    // A place: the worker's cell, then one byte per cell, 1 for a crate.
    std::string start(std::size_t(1 + rows * cols), 0);
    start[0] = char(map.player().row * cols + map.player().col);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            start[std::size_t(1 + row * cols + col)] = map.hasBox(row, col);
    const auto solved = [&](const std::string& place) {
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (map.isGoal(row, col) && !place[std::size_t(1 + row * cols + col)])
                    return false;
        return true;
    };
    const auto open = [&](int row, int col) { return row >= 0 && row < rows && col >= 0 && col < cols && !map.isWall(row, col); };
    std::map<std::string, std::pair<std::string, Direction>> cameFrom { { start, { {}, Direction::up } } };
    std::deque<std::string> queue { start };
    for (; !queue.empty(); queue.pop_front()) {
        const std::string place = queue.front();
        if (solved(place)) {
            std::vector<Direction> steps;
            for (std::string at = place; at != start; at = cameFrom[at].first)
                steps.insert(steps.begin(), cameFrom[at].second);
            return steps;
        }
        const int row = int(static_cast<unsigned char>(place[0])) / cols, col = int(static_cast<unsigned char>(place[0])) % cols;
        for (const Direction direction : { Direction::up, Direction::down, Direction::left, Direction::right }) {
            const auto [dr, dc] = games::stepOf(direction);
            const int r = row + dr, c = col + dc;
            if (!open(r, c))
                continue;
            std::string next = place;
            if (next[std::size_t(1 + r * cols + c)]) {
                if (!open(r + dr, c + dc) || next[std::size_t(1 + (r + dr) * cols + c + dc)])
                    continue;
                next[std::size_t(1 + r * cols + c)] = 0;
                next[std::size_t(1 + (r + dr) * cols + c + dc)] = 1;
            }
            next[0] = char(r * cols + c);
            if (cameFrom.emplace(next, std::pair { place, direction }).second)
                queue.push_back(std::move(next));
        }
    }
    return std::nullopt;
}

// The bolt moves (from hole, to hole) that let every plate fall: a depth-first search over copies, each
// arrangement of bolts and fallen plates visited once, trying first the moves into holes no standing plate
// is pinned at.
inline std::optional<std::vector<std::pair<int, int>>> screwMoves(const ScrewPuzzleEngine& engine)
{
    std::set<std::vector<bool>> seen;
    std::vector<std::pair<int, int>> moves;
    if (detail::screwsFrom(engine, seen, moves))
        return moves;
    return std::nullopt;
}

// A chess board seen from the other side, colours swapped: white's move is black's there, so the computer's
// search for black plays white on it.
inline ChessSquares mirrored(const ChessSquares& squares)
{
    ChessSquares out;
    for (int square = 0; square < 64; ++square)
        if (const auto& piece = squares[std::size_t(square)])
            out[std::size_t((7 - square / 8) * 8 + square % 8)]
                = ChessPiece { piece->color == ChessColor::white ? ChessColor::black : ChessColor::white, piece->type };
    return out;
}

// The takes (a tableau slot) and draws (-1) that clear a rank-match tableau: every take and the draw tried on
// copies, each position searched once.
inline std::optional<std::vector<int>> rankMatchActions(const families::CardTableEngine& engine)
{
    std::set<std::tuple<unsigned, std::size_t, int>> seen;
    std::vector<int> actions;
    if (detail::rankMatchFrom(engine, seen, actions))
        return actions;
    return std::nullopt;
}

// The actions (true a stand, false a hit) that win a blackjack game from where it stands: every hit and stand
// tried on copies of the engine, each position that cannot win searched once.
inline std::optional<std::vector<bool>> blackjackActions(const families::CardTableEngine& engine)
{
    std::set<detail::BlackjackPosition> lost;
    std::vector<bool> stands;
    if (detail::blackjackFrom(engine, lost, stands))
        return stands;
    return std::nullopt;
}

// Red's lead in material on a xiangqi board, or the end outright.
inline int xiangqiLead(const XiangqiEngine& engine)
{
    if (engine.winner() != 0)
        return engine.winner() == 1 ? 1'000'000 : -1'000'000;
    int lead = 0;
    for (const auto& line : engine.board())
        for (const auto& piece : line)
            if (piece)
                lead += (piece->isRed ? 1 : -1) * XiangqiEngine::pieceValue(piece->type);
    return lead;
}

// The player's lead on a go board by the final count (stones, and two for a capture), or the end outright.
inline int goLead(const GoBadukEngine& engine)
{
    if (engine.winner() != 0)
        return engine.winner() == GoBadukEngine::human ? 1000 : -1000;
    int lead = 2 * (engine.humanCaptures() - engine.aiCaptures());
    for (int row = 0; row < GoBadukEngine::size; ++row)
        for (int col = 0; col < GoBadukEngine::size; ++col)
            lead += engine.cell(row, col) == GoBadukEngine::human ? 1 : engine.cell(row, col) == GoBadukEngine::ai ? -1 : 0;
    return lead;
}

// The column to launch up whose lowest brick stands lowest, so the bricks never come down faster than they
// must.
inline int lowestBrickColumn(const families::LaunchBrickEngine& engine)
{
    int best = 0, bestRow = -1;
    for (int c = 0; c < engine.config().cols; ++c)
        for (int r = engine.config().rows - 1; r >= 0; --r)
            if (engine.hpGrid()[std::size_t(r)][std::size_t(c)] > 0) {
                if (r > bestRow)
                    best = c, bestRow = r;
                break;
            }
    return best;
}

// The board tile to take next: one of the tray's lowest symbol, so groups complete and the tray never fills;
// -1 when none is left.
inline int nextTripleTile(const families::TripleTileEngine& engine)
{
    const auto& board = engine.board();
    const int want = engine.tray().empty() ? -1 : engine.tray().front();
    const auto found = std::find_if(board.begin(), board.end(), [&](int s) { return s >= 0 && (want < 0 || s == want); });
    return found == board.end() ? -1 : int(found - board.begin());
}

// The pours (from tube, to tube) that sort a tube board of units bottom first, each tube holding `capacity`.
inline std::optional<std::vector<std::pair<int, int>>> tubePours(const std::vector<std::vector<int>>& tubes, int capacity)
{
    std::set<std::vector<std::vector<int>>> seen;
    std::vector<std::pair<int, int>> pours;
    if (!detail::tubesFrom(tubes, capacity, seen, pours))
        return std::nullopt;
    return pours;
}

} // namespace tavlorin::solvers
