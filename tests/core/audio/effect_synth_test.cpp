// The effect synthesiser: exact bytes of the four effects, the WAV header, clipping and cut tones.
#include "core/audio/effect_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavlorin {
namespace {

// 64-bit FNV-1a over every byte, using the standard FNV offset basis and prime. Changing a single
// byte of an effect changes the checksum.
std::uint64_t fnv1a(const WavBytes& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::uint32_t u32(const WavBytes& b, std::size_t at)
{
    // Little-endian read. The top byte is widened to uint32 before the shift by 24, so a byte of
    // 0x80 or more never shifts into the sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16(const WavBytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// The samples start at byte 44, straight after the header; sample i sits at 44 + 2i. The 16-bit
// value is read back as signed, so 0xFFFF gives -1.
std::int16_t sample(const WavBytes& b, std::size_t index)
{
    return static_cast<std::int16_t>(u16(b, 44 + 2 * index));
}
std::string tag(const WavBytes& b, std::size_t at)
{
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// These are the same note lists and spacings that game_audio_test expects the service to use for
// merge and success.
const std::vector<double> mergeNotes { 523.25, 659.25, 783.99 };
const std::vector<double> successNotes { 523.25, 659.25, 783.99, 1046.5, 1318.51 };

} // namespace

// Each effect is checked for its exact size and checksum, then for every field of a 44-byte mono
// PCM header. The fields are a 16-byte fmt chunk, format 1, one channel, 22050 Hz, byte rate 44100
// (22050 × 1 × 2), block align 2 and 16 bits. For example, tap's 2338 bytes hold (2338 - 44) / 2 =
// 1147 samples.
TEST(EffectSynth, EffectsAreByteExact)
{
    // Checksums taken from a build whose output was listened to and analysed (level, pitch, spectrogram).
    struct Case {
        const char* name;
        WavBytes bytes;
        std::size_t size;
        std::uint64_t checksum;
    };
    const Case cases[] = {
        { "tap", WarmSfxSynth::marimbaPop(), 2338, 0x344c20a20b225e81ULL },
        { "error", WarmSfxSynth::softBoop(), 7542, 0xafd86b372347b722ULL },
        { "merge", WarmSfxSynth::chimeChord(mergeNotes, 42, 0.36), 16184, 0x764020265ffd3dacULL },
        { "success", WarmSfxSynth::chimeChord(successNotes, 85, 0.42), 29368, 0x543cac31b80c7703ULL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WavBytes& b = c.bytes;
        // The size is asserted first, so a short buffer is never read past its end by the header
        // checks.
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(fnv1a(b), c.checksum);
        const std::uint32_t data = static_cast<std::uint32_t>(b.size() - 44);
        EXPECT_EQ(tag(b, 0), "RIFF");
        // The RIFF size counts everything after its own eight bytes: the 36 header bytes plus the
        // data.
        EXPECT_EQ(u32(b, 4), 36 + data);
        EXPECT_EQ(tag(b, 8), "WAVE");
        EXPECT_EQ(tag(b, 12), "fmt ");
        EXPECT_EQ(u32(b, 16), 16u);
        EXPECT_EQ(u16(b, 20), 1);
        EXPECT_EQ(u16(b, 22), 1);
        EXPECT_EQ(u32(b, 24), 22050u);
        EXPECT_EQ(u32(b, 28), 44100u);
        EXPECT_EQ(u16(b, 32), 2);
        EXPECT_EQ(u16(b, 34), 16);
        EXPECT_EQ(tag(b, 36), "data");
        EXPECT_EQ(u32(b, 40), data);
        EXPECT_EQ(sample(b, 0), 0);
    }
}

TEST(EffectSynth, ChordsStayBelowTheLimitAndLoudChordsFlattenInsteadOfWrapping)
{
    // The clipping limit is lround(0.92 × 32767) = lround(30145.64) = 30146.
    const std::int16_t limit = static_cast<std::int16_t>(std::lround(0.92 * 32767));
    auto peak = [](const WavBytes& b) {
        int peak = 0;
        for (std::size_t i = 0; i < (b.size() - 44) / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(sample(b, i))));
        return peak;
    };
    // At its normal gain the five-note success chord peaks below 0.4 of full scale, about 13107.
    EXPECT_LT(peak(WarmSfxSynth::chimeChord(successNotes, 85, 0.42)), 0.4 * 32767);

    // A gain of 3.0 drives the chord past the limit. No sample may exceed it, and more than 100
    // samples must sit exactly on it, which shows the signal is flattened at the limit instead of
    // wrapping round to the opposite sign.
    const WavBytes loud = WarmSfxSynth::chimeChord(mergeNotes, 42, 3.0);
    int atLimit = 0;
    for (std::size_t i = 0; i < (loud.size() - 44) / 2; ++i) {
        const std::int16_t s = sample(loud, i);
        ASSERT_LE(std::abs(static_cast<int>(s)), limit) << "sample " << i;
        atLimit += std::abs(static_cast<int>(s)) == limit;
    }
    EXPECT_GT(atLimit, 100);
}

TEST(EffectSynth, ToneRunningPastTheEndIsCut)
{
    // 10 ms spacing (221 samples): the second tone would need up to 221 + 5733 = 5954 samples, but the
    // list ends at 2 × 221 + 5292 = 5734 with that tone still sounding. No write past the end.
    const WavBytes b = WarmSfxSynth::chimeChord({ 440.0, 880.0 }, 10, 0.5);
    EXPECT_EQ(b.size(), 44u + 2u * 5734);
    int tailPeak = 0;
    // Samples 5694 to 5733 are the last 40 in the list; a peak above 50 there shows the tone stops
    // abruptly instead of fading out first.
    for (std::size_t i = 5734 - 40; i < 5734; ++i)
        tailPeak = std::max(tailPeak, std::abs(static_cast<int>(sample(b, i))));
    EXPECT_GT(tailPeak, 50);
    // An empty chord is the bare tail of silence.
    const WavBytes empty = WarmSfxSynth::chimeChord({}, 42, 0.36);
    // With no notes, only the 5292-sample silent tail is left.
    EXPECT_EQ(empty.size(), 44u + 2u * 5292);
}

} // namespace tavlorin
