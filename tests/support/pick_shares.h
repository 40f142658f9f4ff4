// Telling how a computer opponent chooses from how often its answers come up over many calls from one position.
// The generators are seeded, so every count is fixed; the bounds of six standard deviations hold for any seed
// while a share a few points off, or a different way of choosing, falls outside.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavlorin::test {

// Whether `count` of `calls` is the share `share` of them, within six standard deviations.
inline ::testing::AssertionResult isShare(int count, int calls, double share)
{
    const double expected = share * calls;
    const double spread = 6 * std::sqrt(calls * share * (1 - share));
    if (std::abs(count - expected) <= spread)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " of " << calls << " calls, where " << share << " of them is "
                                         << expected << " ± " << spread;
}

// Checks that `calls` calls of `pick` answer each of `answers` about equally often, and nothing else.
template <typename Answer, typename Pick>
void expectUniformPicks(const std::vector<Answer>& answers, Pick&& pick, int calls)
{
    std::vector<int> counts(answers.size());
    for (int call = 0; call < calls; ++call) {
        const auto answer = std::find(answers.begin(), answers.end(), pick());
        ASSERT_NE(answer, answers.end()) << "an answer outside the choices, at call " << call;
        ++counts[std::size_t(answer - answers.begin())];
    }
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_TRUE(isShare(counts[i], calls, 1.0 / double(answers.size()))) << "choice " << i << " of " << answers.size();
}

} // namespace tavlorin::test
