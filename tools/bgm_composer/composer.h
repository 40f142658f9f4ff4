// Composes the background music: twenty short casual-game tunes rendered to 16-bit stereo PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlorin::bgm {

inline constexpr int kSampleRate = 44100;
inline constexpr int kTrackCount = 20;

enum class Mode { major, minor, dorian, mixolydian, lydian };
enum class Timbre { flute, softSquare, pluck, mallet, organ, warmSaw };
enum class BassStyle { roots, eighths, rootFifth, syncopated, walking };
enum class DrumStyle { pop, fourFloor, halfTime, bossa, shuffle, waltz, calm };

// The character of one tune; the notes themselves come from a generator seeded with the track number.
struct TrackPlan {
    const char* mood;
    int tonic; // MIDI note of the key's tonic in the lead's register
    Mode mode;
    int bpm;
    int beatsPerBar; // 4, or 3 for a waltz
    bool swing;
    std::vector<int> progressionA; // chord roots as scale degrees, one chord per bar
    std::vector<int> progressionB;
    Timbre lead;
    Timbre arpeggio;
    BassStyle bass;
    DrumStyle drums;
    int targetSeconds;
};

const std::vector<TrackPlan>& trackPlans();

// The number of bars of track `index` (0-based) and its exact length in samples per channel.
int trackBars(int index);
std::int64_t trackFrames(int index);
double trackSeconds(int index);

// Interleaved stereo samples of track `index`, ready for a WAV file.
std::vector<std::int16_t> renderTrack(int index);

} // namespace tavlorin::bgm
