// SplitMix64 with unbiased bounded draws.
#include "core/random/seeded_random.h"

#include <random>
#include <stdexcept>

namespace tavlorin {

namespace {
std::uint64_t entropySeed()
{
    std::random_device device;
    // Two device draws make one 64-bit seed, the first shifted into the upper 32 bits.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
} // namespace

SeededRandom::SeededRandom(std::optional<std::uint64_t> seed)
    : state_(seed ? *seed : entropySeed())
{
}

std::uint64_t SeededRandom::nextRaw()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int SeededRandom::nextInt(int bound)
{
    if (bound < 1)
        throw std::invalid_argument("SeededRandom::nextInt needs a bound of at least 1");
    const auto range = static_cast<std::uint64_t>(bound);
    // Draws below 2^64 mod range would make the low values slightly more likely.
    const std::uint64_t threshold = (0 - range) % range;
    std::uint64_t draw = nextRaw();
    while (draw < threshold)
        draw = nextRaw();
    return static_cast<int>(draw % range);
}

double SeededRandom::nextDouble()
{
    // The top 53 bits are scaled by 2^-53, giving multiples of 2^-53 from 0 up to 1 - 2^-53, never
    // 1.
    return static_cast<double>(nextRaw() >> 11) * 0x1.0p-53;
}

} // namespace tavlorin
