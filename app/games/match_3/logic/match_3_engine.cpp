// The rules of match-3.
#include "games/match_3/logic/match_3_engine.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tavlorin {
namespace {

    // The board is n × n, stored row by row in a flat vector.
    constexpr int n = Match3Engine::size;

    // A flat index in reading order: for example, row 2, col 3 on the 8-wide board is 19.
    std::size_t at(int row, int col) { return std::size_t(row * n + col); }

    // Exchanges two cells, looks for any line, and exchanges them back.
    bool swapMakesMatch(std::vector<int>& board, std::size_t a, std::size_t b)
    {
        // Any line anywhere on the board counts, not only one through the two exchanged cells. The
        // cells are swapped back before returning, so the caller's board ends up as it was given.
        std::swap(board[a], board[b]);
        const bool match = !Match3Engine::findMatches(board).empty();
        std::swap(board[a], board[b]);
        return match;
    }

} // namespace

Match3Rules Match3Rules::forDifficulty(games::Difficulty difficulty)
{
    // One row per difficulty, searched by its key.
    static constexpr std::array<std::pair<games::Difficulty, Match3Rules>, 4> table { {
#include "match_3_difficulties.inc"
    } };
    return std::find_if(table.begin(), table.end(), [difficulty](const auto& row) { return row.first == difficulty; })
        ->second;
}

Match3Engine::Match3Engine(games::Difficulty difficulty)
    : Match3Engine(difficulty, Options {})
{
}

// Moves left default to the difficulty's starting moves unless the options give a count. The score
// starts from the options, 0 by default.
Match3Engine::Match3Engine(games::Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , rules_(Match3Rules::forDifficulty(difficulty))
    , random_(options.seed)
    , board_(cellCount, 0)
    , score_(options.score)
    , movesLeft_(options.movesLeft.value_or(rules_.startingMoves))
{
    const auto fits = [this](const std::vector<int>& board) {
        // A given board is accepted only with exactly 64 cells, each holding a kind from 1 to
        // colorCount. An empty cell (0) or an unknown kind makes the engine deal a board instead.
        return board.size() == std::size_t(cellCount)
            && std::all_of(board.begin(), board.end(), [this](int kind) { return kind >= 1 && kind <= colorCount(); });
    };
    if (options.initialBoard && fits(*options.initialBoard))
        board_ = std::move(*options.initialBoard);
    else
        fillInitialBoard();
}

bool Match3Engine::areAdjacent(int row1, int col1, int row2, int col2)
{
    // Manhattan distance 1: a diagonal gives 2 and the same cell gives 0, so both are refused.
    return std::abs(row1 - row2) + std::abs(col1 - col2) == 1;
}

void Match3Engine::fillInitialBoard()
{
    // Cells are filled in reading order, so only the two cells to the left and the two above are
    // already set. Re-rolling while either pair would complete a line deals a board with no line
    // of three.
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            int kind = randomKind();
            const auto makesLine = [&](int k) {
                return (col >= 2 && board_[at(row, col - 1)] == k && board_[at(row, col - 2)] == k)
                    || (row >= 2 && board_[at(row - 1, col)] == k && board_[at(row - 2, col)] == k);
            };
            while (makesLine(kind))
                kind = randomKind();
            board_[at(row, col)] = kind;
        }
    }
    // A dealt board with no line may still have no move, and then it is rearranged. shuffle can in
    // turn deal a new board through this method when its tries run out.
    if (!findHint())
        shuffle();
}

std::vector<int> Match3Engine::findMatches(const std::vector<int>& board)
{
    std::array<bool, std::size_t(cellCount)> matched {};
    // Walks one line (a row when `across`, else a column), marking every run of three or more.
    const auto scanLine = [&](int line, bool across) {
        const auto cell = [&](int k) { return across ? at(line, k) : at(k, line); };
        int run = 1;
        // k runs to n inclusive so that a run reaching the line's last cell is closed and marked
        // at k == n. Empty cells (0) never continue a run. For example, a row starting 1, 1, 1, 2
        // reaches k = 3 with run 3 and marks cells 0 to 2.
        for (int k = 1; k <= n; ++k) {
            const bool continues = k < n && board[cell(k)] != 0 && board[cell(k)] == board[cell(k - 1)];
            if (continues) {
                ++run;
                continue;
            }
            if (run >= 3)
                for (int j = k - run; j < k; ++j)
                    matched[cell(j)] = true;
            run = 1;
        }
    };
    for (int line = 0; line < n; ++line) {
        scanLine(line, true);
        scanLine(line, false);
    }
    std::vector<int> cells;
    // Cells are collected by index from one flag per cell, so a cell in both a row and a column
    // line appears once, and the list comes out ascending.
    for (int i = 0; i < cellCount; ++i)
        if (matched[std::size_t(i)])
            cells.push_back(i);
    return cells;
}

std::optional<std::pair<games::GridCell, games::GridCell>> Match3Engine::findHint() const
{
    // A copy, so this const method can swap cells in it while testing.
    std::vector<int> board = board_;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            if (col + 1 < n && swapMakesMatch(board, at(row, col), at(row, col + 1)))
                return std::pair { games::GridCell { row, col }, games::GridCell { row, col + 1 } };
            if (row + 1 < n && swapMakesMatch(board, at(row, col), at(row + 1, col)))
                return std::pair { games::GridCell { row, col }, games::GridCell { row + 1, col } };
        }
    }
    return std::nullopt;
}

void Match3Engine::shuffle()
{
    for (int attempt = 0; attempt < shuffleAttempts; ++attempt) {
        // Each try permutes the same gems, so the count of each kind is kept. A try is accepted
        // only when no line is ready and at least one move exists.
        random_.shuffle(board_);
        if (findMatches(board_).empty() && findHint())
            return;
    }
    // After shuffleAttempts failed tries, a fresh board is dealt with new kinds.
    fillInitialBoard();
}

std::vector<int> Match3Engine::collapseAndRefill()
{
    std::vector<int> fromRow(cellCount, 0);
    for (int col = 0; col < n; ++col) {
        // Each column is compacted bottom-up: write is the lowest free row, and each gem met moves
        // down to it, recording the row it came from.
        int write = n - 1;
        for (int row = n - 1; row >= 0; --row) {
            const int kind = board_[at(row, col)];
            if (kind == 0)
                continue;
            board_[at(write, col)] = kind;
            fromRow[at(write, col)] = row;
            --write;
        }
        // The new gems fill rows write down to 0 and are given source rows above the top, shifted
        // by the number of new gems. For example, with two cleared cells in a column, empty = 2,
        // and rows 1 and 0 come from −1 and −2, dropping as a stack by two rows like the gems
        // above the gap.
        const int empty = write + 1;
        for (int row = write; row >= 0; --row) {
            board_[at(row, col)] = randomKind();
            fromRow[at(row, col)] = row - empty;
        }
    }
    return fromRow;
}

Match3SwapResult Match3Engine::swap(int row1, int col1, int row2, int col2)
{
    const auto inside = [](int row, int col) { return row >= 0 && row < n && col >= 0 && col < n; };
    // A refused call reports the current won and lost state without spending a move.
    if (isWon() || isLost() || !inside(row1, col1) || !inside(row2, col2) || !areAdjacent(row1, col1, row2, col2))
        return { false, isWon(), isLost() };
    const std::size_t a = at(row1, col1), b = at(row2, col2);
    std::swap(board_[a], board_[b]);
    std::vector<int> matches = findMatches(board_);
    if (matches.empty()) {
        // A swap that makes no line is undone, so a refused swap leaves the board and moves as
        // they were.
        std::swap(board_[a], board_[b]);
        return { false, false, false };
    }
    --movesLeft_;
    // The cascade record is cleared only here, so a refused swap leaves the last accepted swap's
    // rounds in place.
    lastCascade_.clear();
    int sum = 0;
    for (int round = 1; !matches.empty(); ++round) {
        // Points grow with the round. For example, 3 gems cleared in round 1 score 3 × 30 × 1 =
        // 90, and 4 in round 2 score 4 × 30 × 2 = 240.
        const int points = int(matches.size()) * pointsPerGem * round;
        sum += points;
        for (int cell : matches)
            board_[std::size_t(cell)] = 0;
        std::vector<int> fromRow = collapseAndRefill();
        // Each round records the cells cleared, its points, a copy of the board after its refill
        // and the source rows, for the view to replay.
        lastCascade_.push_back({ std::move(matches), points, board_, std::move(fromRow) });
        matches = findMatches(board_);
    }
    score_ += sum;
    lastReshuffled_ = false;
    // A board left with no move is rearranged only while the game goes on. lastReshuffled_ reports
    // whether that happened for this swap.
    if (!isWon() && !isLost() && !findHint()) {
        shuffle();
        lastReshuffled_ = true;
    }
    return { true, isWon(), isLost() };
}

} // namespace tavlorin
