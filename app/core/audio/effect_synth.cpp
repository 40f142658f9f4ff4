// The effect synthesiser: envelopes and partials computed sample by sample in double precision.
#include "core/audio/effect_synth.h"

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// std::lround rounds halves away from zero, which the sample counts rely on (3748.5 -> 3749).
std::int16_t toSample(double value)
{
    // Scaled to the 16-bit range; clamping to ±32767 keeps the output symmetric, so -32768 is
    // never written.
    const long rounded = std::lround(value * 32767.0);
    return static_cast<std::int16_t>(std::clamp(rounded, -32767L, 32767L));
}

// Writes the value little-endian, least significant byte first, as RIFF requires.
void putU32(WavBytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putU16(WavBytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies the four characters of the tag and leaves out its terminating NUL.
void putTag(WavBytes& bytes, std::size_t at, const char (&tag)[5])
{
    std::copy(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

WavBytes WarmSfxSynth::marimbaPop()
{
    // lround(22050 × 0.052) = lround(1146.6) gives 1147 samples.
    const int n = static_cast<int>(std::lround(sampleRate * 0.052));
    std::vector<std::int16_t> samples(n);
    for (int i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / n;
        const double t = static_cast<double>(i) / sampleRate;
        // A linear fade-in over the first 60 samples avoids a click at the start; after that the
        // level decays with p, the fraction of the whole sound.
        const double envelope = i < 60 ? i / 60.0 : std::exp(-6.0 * p);
        // The frequency starts 18% above 698.46 Hz, about 824 Hz, and settles to 698.46 Hz at the
        // end.
        const double frequency = 698.46 * (1.0 + 0.18 * (1.0 - p));
        // Current frequency times elapsed time rather than an accumulated phase: this is what gives the
        // pop its quick upward glide at the start.
        const double a = kTwoPi * frequency * t;
        const double v = (0.85 * std::sin(a) + 0.15 * std::sin(2.0 * a)) * envelope * 0.34;
        samples[i] = toSample(v);
    }
    return encodeWav(samples);
}

WavBytes WarmSfxSynth::softBoop()
{
    const int n = static_cast<int>(std::lround(sampleRate * 0.17));
    std::vector<std::int16_t> samples(n);
    // The phase is accumulated so it follows the falling frequency, 310 Hz at p = 0 down to 185 Hz
    // at p = 1, without phase jumps.
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / n;
        phase += kTwoPi * (310.0 - 125.0 * p) / sampleRate;
        // sin(πp) is zero at both ends, so the boop fades in and out, and the exponential makes it
        // lean toward its start.
        const double envelope = std::sin(kPi * p) * std::exp(-1.4 * p);
        const double v = envelope * (0.88 * std::sin(phase) + 0.12 * std::sin(2.0 * phase)) * 0.34;
        samples[i] = toSample(v);
    }
    return encodeWav(samples);
}

WavBytes WarmSfxSynth::chimeChord(const std::vector<double>& frequencies, int spacingMs, double amplitude)
{
    // For the merge chord, 42 ms gives lround(926.1) = 926 samples between note starts and 926 × 3
    // + 5292 = 8070 samples in all; the success chord, 85 ms over five notes, gives 1874 and
    // 14662.
    const int spacing = static_cast<int>(std::lround(spacingMs * static_cast<double>(sampleRate) / 1000.0));
    const int tail = 5292;
    const int total = spacing * static_cast<int>(frequencies.size()) + tail;
    // A negative total, from a negative spacing, yields an empty buffer.
    std::vector<double> mix(static_cast<std::size_t>(std::max(total, 0)), 0.0);
    for (std::size_t k = 0; k < frequencies.size(); ++k)
        addChimeTone(mix, spacing * static_cast<int>(k), amplitude, frequencies[k]);
    std::vector<std::int16_t> samples(mix.size());
    // Clipping in the float domain keeps a loud chord flat at the limit instead of wrapping around.
    std::transform(mix.begin(), mix.end(), samples.begin(), [](double x) {
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -0.92, 0.92) * 32767.0));
    });
    return encodeWav(samples);
}

void WarmSfxSynth::addChimeTone(std::vector<double>& samples, int start, double amplitude, double frequency)
{
    const int length = 5733;
    // Each tone runs 5733 samples but is cut at the buffer's end; tones are added into the mix, so
    // overlapping notes sum.
    const int end = std::min(static_cast<int>(samples.size()), start + length);
    for (int i = std::max(start, 0); i < end; ++i) {
        const int m = i - start;
        const double p = static_cast<double>(m) / length;
        const double t = static_cast<double>(m) / sampleRate;
        // A 120-sample linear attack, then a decay over the tone's length; the third harmonic
        // fades faster than the other two partials.
        const double attack = m < 120 ? m / 120.0 : 1.0;
        const double decay = std::exp(-4.2 * p);
        const double phi = kTwoPi * frequency * t;
        const double tone = 0.72 * std::sin(phi) + 0.18 * std::sin(2.0 * phi)
            + 0.08 * std::sin(3.0 * phi) * std::exp(-7.0 * p);
        samples[i] += tone * attack * decay * amplitude;
    }
}

WavBytes WarmSfxSynth::encodeWav(const std::vector<std::int16_t>& samples, int rate, int channels)
{
    // Two bytes per 16-bit sample; the 44-byte header comes before the data, and the RIFF size
    // counts everything after its first 8 bytes, hence 36 + dataSize.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    WavBytes bytes(44 + dataSize);
    putTag(bytes, 0, "RIFF");
    putU32(bytes, 4, 36 + dataSize);
    putTag(bytes, 8, "WAVE");
    putTag(bytes, 12, "fmt ");
    putU32(bytes, 16, 16);
    // Format 1 is uncompressed PCM; byte rate and block align follow from 2 bytes per sample per
    // channel, e.g. 44100 and 2 for mono at 22,050 Hz.
    putU16(bytes, 20, 1);
    putU16(bytes, 22, static_cast<std::uint16_t>(channels));
    putU32(bytes, 24, static_cast<std::uint32_t>(rate));
    putU32(bytes, 28, static_cast<std::uint32_t>(rate * channels * 2));
    putU16(bytes, 32, static_cast<std::uint16_t>(channels * 2));
    putU16(bytes, 34, 16);
    putTag(bytes, 36, "data");
    putU32(bytes, 40, dataSize);
    // The cast to unsigned keeps the two's-complement bits of negative samples.
    for (std::size_t i = 0; i < samples.size(); ++i)
        putU16(bytes, 44 + 2 * i, static_cast<std::uint16_t>(samples[i]));
    return bytes;
}

} // namespace tavlorin
