// Synthesises the short sound effects of the game as in-memory WAV files (16-bit mono, 22,050 Hz).
#pragma once

#include <cstdint>
#include <vector>

namespace tavlorin {

using WavBytes = std::vector<std::uint8_t>;

// Pure functions: the same arguments always give the same bytes, so each effect is made once per process.
class WarmSfxSynth {
public:
    static constexpr int sampleRate = 22050;

    // A short marimba-like pop with a slightly falling pitch (taps).
    static WavBytes marimbaPop();
    // A soft boop whose pitch falls from 310 Hz to 185 Hz (errors).
    static WavBytes softBoop();
    // Notes entering one after another `spacingMs` apart and ringing together (merges, successes).
    static WavBytes chimeChord(const std::vector<double>& frequencies, int spacingMs, double amplitude);

    // Encodes 16-bit PCM samples as a complete RIFF/WAVE image; interleaved when `channels` > 1.
    static WavBytes encodeWav(
        const std::vector<std::int16_t>& samples, int rate = sampleRate, int channels = 1);

private:
    static void addChimeTone(std::vector<double>& samples, int start, double amplitude, double frequency);
};

} // namespace tavlorin
