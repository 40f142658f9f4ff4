// The pseudo-random generator of the rules engines: SplitMix64, so one seed gives one sequence on
// every machine and compiler (the standard library's distributions are not portable).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

class SeededRandom {
public:
    // Without a seed the generator starts from the system's entropy source.
    explicit SeededRandom(std::optional<std::uint64_t> seed = std::nullopt);

    std::uint64_t nextRaw();
    // A uniform integer in [0, bound); bound must be at least 1. Rejection keeps it unbiased.
    int nextInt(int bound);
    // A uniform double in [0, 1) built from the top 53 bits.
    double nextDouble();

    // Fisher-Yates from the last element down, drawing nextInt(i + 1) for each position i.
    template <typename T> void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(nextInt(static_cast<int>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t state_;
};

} // namespace tavlorin
