// The tally of seeded matches against the computer.
#include "match_end_support.h"

#include <gtest/gtest.h>

#include <array>

namespace tavlorin::matchend {

// A game without difficulty stops at the first difficulty that is not easy, so its seeds are
// played at most once.
void expectEveryMatchEnds(const MatchGame& game, int seeds, bool someWon)
{
    for (const games::Difficulty difficulty : games::everyDifficulty) {
        if (!game.hasDifficulty && difficulty != games::Difficulty::easy)
            break;
        // Indexed by `Match::Outcome`, whose four values run 0 to 3: running, won, lost, draw.
        std::array<int, 4> tally {};
        int longest = 0;
        // Seeds run 1 to `seeds`; seed 0 is never played.
        for (int seed = 1; seed <= seeds; ++seed) {
            const Match match = game.play(difficulty, std::uint64_t(seed));
            ++tally[std::size_t(match.outcome)];
            longest = std::max(longest, match.moves);
            EXPECT_FALSE(match.stuck) << game.id << " " << games::difficultyName(difficulty) << " seed " << seed
                                      << " is stuck after " << match.moves << " moves";
            // A match left running passes only for a game marked `mayGoOn`.
            EXPECT_TRUE(match.outcome != Match::running || game.mayGoOn) << game.id << " " << games::difficultyName(difficulty) << " seed "
                                                     << seed << " still runs after " << match.moves << " moves";
        }
        // The difficulty name is appended only for games that have one, so the printed row matches
        // how the game was played.
        const std::string name = game.id + (game.hasDifficulty ? " " + std::string(games::difficultyName(difficulty)) : "");
        std::printf("%-28s won %3d  lost %3d  drawn %3d  running %3d  longest %d\n", name.c_str(), tally[Match::won],
            tally[Match::lost], tally[Match::draw], tally[Match::running], longest);
        // The win check uses the tally of the easy pass alone, summed over all its seeds.
        if (someWon && difficulty == games::Difficulty::easy) {
            EXPECT_GT(tally[Match::won], 0) << game.id << ": no match won at the easiest";
        }
    }
}

} // namespace tavlorin::matchend
