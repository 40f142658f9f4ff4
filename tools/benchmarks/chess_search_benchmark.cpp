// The chess computer's expert search on the pinned positions of the rules test: median and worst time of
// each position over repeated runs, with the nodes it visits (the same every run) and the move it chooses.
#include "games/chess/logic/chess_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct Case {
    const char* board;
    const char* normal;
    const char* expert;
};

const Case cases[] = {
#include "chess_search_positions.inc"
};

} // namespace

int main(int argc, char** argv)
{
    using namespace tavlorin;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> all;
    std::printf("%-4s %10s %10s %10s  %s\n", "pos", "median ms", "worst ms", "nodes", "move");
    int index = 0;
    for (const Case& c : cases) {
        const auto squares = chessSquaresFromText(c.board);
        if (!squares)
            return 1;
        std::vector<double> times;
        ChessSearchStats stats;
        std::optional<ChessMove> move;
        for (int run = 0; run < runs; ++run) {
            stats = {};
            const auto start = std::chrono::steady_clock::now();
            move = ChessEngine::computeBestMove(*squares, games::Difficulty::expert, &stats);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        all.insert(all.end(), times.begin(), times.end());
        const char name[5] = { char('a' + move->from % 8), char('8' - move->from / 8), char('a' + move->to % 8),
            char('8' - move->to / 8), 0 };
        std::printf("%-4d %10.2f %10.2f %10lld  %s (pinned %s)\n", ++index, times[times.size() / 2], times.back(),
            static_cast<long long>(stats.nodes), name, c.expert);
    }
    std::sort(all.begin(), all.end());
    std::printf("all  %10.2f %10.2f\n", all[all.size() / 2], all.back());
    return 0;
}
