// The music composer: a seeded phrase generator over chord progressions, a few additive and wavetable
// instruments, synthesised drums, an echo and a soft limiter. Everything is deterministic per track.
#include "composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace tavlorin::bgm {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// A track is 4 intro bars, then a whole number of 8-bar sections, then 2 outro bars.
constexpr int kIntroBars = 4;
constexpr int kOutroBars = 2;
constexpr int kSectionBars = 8;

// Our own generator: std distributions differ between standard libraries, and the tunes must not.
struct Rng {
    std::uint64_t state;
    std::uint32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^64, which is part of the recurrence.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the top 31 bits of the state, so next() is always below 2^31.
        return static_cast<std::uint32_t>(state >> 33);
    }
    // Dividing by 2^31 puts unit() in [0, 1).
    double unit() { return next() / 2147483648.0; }
    int range(int lo, int hi)
    {
        // Both ends are included, so range(0, 10) yields one of eleven values. hi must not be
        // below lo.
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    bool chance(double p) { return unit() < p; }
};

// Semitones above the tonic for each of the seven scale degrees. Major is also the fallback after
// the switch.
const std::array<int, 7>& scaleOf(Mode mode)
{
    static const std::array<int, 7> major { 0, 2, 4, 5, 7, 9, 11 };
    static const std::array<int, 7> minor { 0, 2, 3, 5, 7, 8, 10 };
    static const std::array<int, 7> dorian { 0, 2, 3, 5, 7, 9, 10 };
    static const std::array<int, 7> mixolydian { 0, 2, 4, 5, 7, 9, 10 };
    static const std::array<int, 7> lydian { 0, 2, 4, 6, 7, 9, 11 };
    switch (mode) {
    case Mode::minor:
        return minor;
    case Mode::dorian:
        return dorian;
    case Mode::mixolydian:
        return mixolydian;
    case Mode::lydian:
        return lydian;
    case Mode::major:
        break;
    }
    return major;
}

int floorDiv(int a, int b)
{
    // Rounds toward minus infinity for positive b, unlike plain division: floorDiv(-1, 7) is -1,
    // floorDiv(-7, 7) is -1 and floorDiv(-8, 7) is -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

double midiToHz(double midi)
{
    // Note 69 is 440 Hz and every 12 notes double the frequency, so 81 gives 880 Hz. A fractional
    // note gives a detuned pitch.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// One cycle of a band-limited waveform, read with linear interpolation.
class Wavetable {
public:
    // Each value is the amplitude of the next harmonic, starting with the fundamental. The summed
    // cycle is scaled so its largest sample is 1, and one extra slot repeats sample 0 so that at()
    // can always read the sample after i.
    explicit Wavetable(std::initializer_list<double> harmonics)
        : table_(kSize + 1)
    {
        double peak = 0;
        for (int i = 0; i < kSize; ++i) {
            double v = 0;
            int k = 1;
            for (double a : harmonics)
                v += a * std::sin(kTwoPi * k++ * i / kSize);
            table_[i] = static_cast<float>(v);
            peak = std::max(peak, std::abs(v));
        }
        for (float& v : table_)
            v = static_cast<float>(v / peak);
        // Set after normalising: the loop above also scaled this still-zero slot.
        table_[kSize] = table_[0];
    }
    // `phase` in [0, 1).
    float at(double phase) const
    {
        // A phase in [0, 1) keeps i at most kSize - 1, so i + 1 stays inside the table. For
        // example, phase 0.5 reads slot 1024 exactly.
        const double x = phase * kSize;
        const int i = static_cast<int>(x);
        const double f = x - i;
        return static_cast<float>(table_[i] + (table_[i + 1] - table_[i]) * f);
    }

private:
    static constexpr int kSize = 2048;
    std::vector<float> table_;
};

const Wavetable& sineTable()
{
    // A single harmonic, a pure sine of peak 1, built on first use and shared by every note and
    // partial.
    static const Wavetable t { 1.0 };
    return t;
}

// Two zeroed float channels of equal length. Every renderer adds into them, so voices mix by
// summing.
struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(std::size_t frames)
        : l(frames, 0.f)
        , r(frames, 0.f)
    {
    }
    std::size_t size() const { return l.size(); }
};

struct Pan {
    float l, r;
    // The angle runs from 0 to a quarter turn, so l² + r² is always 1. Pan 0 gives 0.707 on each
    // side, and pan -1 gives all left.
    explicit Pan(double pan) // -1 left … 1 right, constant power
        : l(static_cast<float>(std::cos((pan + 1) * kTwoPi / 8)))
        , r(static_cast<float>(std::sin((pan + 1) * kTwoPi / 8)))
    {
    }
};

// A sustained note from a wavetable: attack, decay to a sustain level, linear release after the gate.
struct Envelope {
    // Attack, decay and release are in seconds, and sustain is the level held as a fraction of the
    // peak.
    double attack, decay, sustain, release;
};

// Envelopes and partials decay by a constant factor per sample instead of calling exp for each one:
// the composer runs at every build, and this is most of its work.
void addSustained(Stereo& out, const Wavetable& table, double startSec, double gateSec, double midi,
    double gain, double pan, const Envelope& env, double vibrato = 0.0, double detuneCents = 0.0)
{
    const auto first = static_cast<std::int64_t>(std::llround(startSec * kSampleRate));
    // Cut at the end of the buffer. A note starting past the end gets a negative count and writes
    // nothing.
    const auto frames = std::min(static_cast<std::int64_t>((gateSec + env.release) * kSampleRate),
        static_cast<std::int64_t>(out.size()) - first);
    // Phase advance per sample, in cycles. Cents are hundredths of a semitone, so a detune of 4
    // raises the note by 0.04.
    const double step = midiToHz(midi + detuneCents / 100.0) / kSampleRate;
    const auto attackEnd = static_cast<std::int64_t>(env.attack * kSampleRate);
    const auto gateEnd = static_cast<std::int64_t>(gateSec * kSampleRate);
    // Per-sample factor that shrinks the part above sustain by a factor of e every env.decay
    // seconds.
    const double decayFactor = std::exp(-1.0 / (env.decay * kSampleRate));
    // Release falls linearly from 1 to 0 over env.release seconds after the gate closes.
    const double releaseStep = 1.0 / (env.release * kSampleRate);
    const double vibratoStep = 5.2 / kSampleRate;
    // Vibrato runs at 5.2 cycles a second, and its depth grows over the first 0.35 s of the note.
    const auto vibratoRise = static_cast<double>(kSampleRate) * 0.35;
    const Wavetable& sine = sineTable();
    const Pan p(pan);
    // The decaying part starts at 1 - sustain, so the level leaves the attack at 1 and sinks
    // toward sustain.
    double phase = 0, vibratoPhase = 0, decaying = 1.0 - env.sustain, release = 1.0;
    for (std::int64_t n = 0; n < frames; ++n) {
        double level;
        // The attack ramps linearly from 0 to 1. With a zero attack this branch is never taken, so
        // there is no division by zero.
        if (n < attackEnd) {
            level = static_cast<double>(n) / static_cast<double>(attackEnd);
        } else {
            level = env.sustain + decaying;
            decaying *= decayFactor;
        }
        if (n > gateEnd)
            release = std::max(0.0, release - releaseStep);
        double wobble = 1.0;
        if (vibrato > 0) {
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1.0)
                vibratoPhase -= 1.0;
            // Vibrato scales the pitch: a depth of 0.004 moves the frequency by at most 0.4 %.
            wobble += vibrato * sine.at(vibratoPhase) * std::min(1.0, static_cast<double>(n) / vibratoRise);
        }
        phase += step * wobble;
        if (phase >= 1.0)
            phase -= 1.0;
        const float v = static_cast<float>(table.at(phase) * level * release * gain);
        out.l[first + n] += v * p.l;
        out.r[first + n] += v * p.r;
    }
}

// A struck note: partials at given ratios, each dying away at its own rate (plucks and mallets).
struct Partial {
    double ratio, amplitude, decay;
};

// Each partial is a sine at ratio × pitch whose amplitude drops by a factor of e every 1/decay
// seconds. A decay of 3.2 leaves about 4 % after one second.
void addStruck(Stereo& out, const std::vector<Partial>& partials, double startSec, double lengthSec,
    double midi, double gain, double pan)
{
    const auto first = static_cast<std::int64_t>(std::llround(startSec * kSampleRate));
    const auto frames = static_cast<std::int64_t>(lengthSec * kSampleRate);
    const std::int64_t end = std::min(frames, static_cast<std::int64_t>(out.size()) - first);
    const double hz = midiToHz(midi);
    const Pan p(pan);
    const Wavetable& sine = sineTable();
    // The last 5 ms of the note fade to silence, so the cut does not click.
    const int fade = kSampleRate / 200;
    struct Running {
        double phase, step, amplitude, factor;
    };
    std::vector<Running> running;
    for (const Partial& partial : partials)
        if (hz * partial.ratio < kSampleRate / 2.2) // nothing above the audible band, nothing folded back
            running.push_back({ 0.0, hz * partial.ratio / kSampleRate, partial.amplitude,
                std::exp(-partial.decay / kSampleRate) });
    for (std::int64_t n = 0; n < end; ++n) {
        double v = 0;
        for (Running& r : running) {
            v += r.amplitude * sine.at(r.phase);
            r.amplitude *= r.factor;
            r.phase += r.step;
            if (r.phase >= 1.0)
                r.phase -= 1.0;
        }
        // A 40-sample ramp softens the onset of the strike.
        const double attack = std::min(1.0, n / 40.0);
        // Measured from the note's full length, so a note cut short by the buffer end is not
        // faded.
        const double tail = std::min(1.0, static_cast<double>(frames - n) / fade);
        const float s = static_cast<float>(v * gain * attack * tail);
        out.l[first + n] += s * p.l;
        out.r[first + n] += s * p.r;
    }
}

// Harmonic amplitudes per timbre. The square table uses only odd harmonics. Pluck and mallet never
// get here through playNote, and they fall to the flute entry.
const Wavetable& tableFor(Timbre timbre)
{
    static const Wavetable flute { 1.0, 0.32, 0.1, 0.04 };
    static const Wavetable square { 1.0, 0, 0.3, 0, 0.16, 0, 0.09, 0, 0.05 };
    static const Wavetable organ { 1.0, 0.55, 0, 0.28, 0, 0.12, 0, 0.06 };
    static const Wavetable saw { 1.0, 0.42, 0.24, 0.14, 0.08, 0.05, 0.03 };
    switch (timbre) {
    case Timbre::softSquare:
        return square;
    case Timbre::organ:
        return organ;
    case Timbre::warmSaw:
        return saw;
    default:
        return flute;
    }
}

// Pluck partials sit at whole-number ratios. Mallet partials sit at 3.98 and 9.9 and die faster.
// Any timbre other than mallet gets the pluck set.
const std::vector<Partial>& partialsFor(Timbre timbre)
{
    static const std::vector<Partial> pluck { { 1, 1.0, 3.2 }, { 2, 0.5, 6 }, { 3, 0.3, 9 }, { 4, 0.18, 12 },
        { 5, 0.1, 16 } };
    static const std::vector<Partial> mallet { { 1, 1.0, 4.5 }, { 3.98, 0.32, 14 }, { 9.9, 0.08, 30 } };
    return timbre == Timbre::mallet ? mallet : pluck;
}

// Plays one note in the given timbre; struck timbres ring past a short gate.
void playNote(
    Stereo& out, Timbre timbre, double startSec, double gateSec, double midi, double gain, double pan)
{
    if (timbre == Timbre::pluck || timbre == Timbre::mallet) {
        // A struck note rings at least 0.25 s plus 0.35 s, so a 0.1 s gate sounds for 0.6 s,
        // louder by a quarter.
        addStruck(out, partialsFor(timbre), startSec, std::max(gateSec, 0.25) + 0.35, midi, gain * 1.25, pan);
        return;
    }
    // Flute gets a slower attack (40 ms instead of 12 ms) and twice the vibrato depth. All
    // sustained leads share a 0.35 s decay, a 0.62 sustain and a 0.09 s release.
    const bool breathy = timbre == Timbre::flute;
    addSustained(out, tableFor(timbre), startSec, gateSec, midi, gain, pan,
        { breathy ? 0.04 : 0.012, 0.35, 0.62, 0.09 }, breathy ? 0.004 : 0.002);
}

// Drums are rendered once per track and mixed in at every hit.
struct DrumKit {
    std::vector<float> kick, snare, hat, openHat;
};

// The generator is taken by value, so the noise drawn here does not move the caller's sequence.
// The melodies drawn afterwards are the same as if no kit had been made.
DrumKit makeKit(Rng rng, bool softSnare)
{
    auto noise = [&rng] { return static_cast<float>(rng.unit() * 2 - 1); };
    DrumKit kit;
    // A 0.3 s kick. Its pitch sweeps down from 158 Hz toward 48 Hz, its level dies by exp(-11 t),
    // and it has a 20-sample onset ramp.
    kit.kick.resize(kSampleRate * 3 / 10);
    double phase = 0;
    for (std::size_t n = 0; n < kit.kick.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        phase += (48 + 110 * std::exp(-t * 32)) / kSampleRate;
        kit.kick[n]
            = static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t * 11) * std::min(1.0, n / 20.0));
    }
    // A 0.2 s snare: a tone of 420 Hz (soft) or 185 Hz mixed with brightened noise. In the soft
    // kit both parts die faster, and the tone is weighted more heavily.
    kit.snare.resize(kSampleRate / 5);
    float previous = 0;
    for (std::size_t n = 0; n < kit.snare.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        const float white = noise();
        const float bright = white - previous; // a first difference tilts the noise upward
        previous = white;
        const double body
            = std::sin(kTwoPi * (softSnare ? 420 : 185) * t) * std::exp(-t * (softSnare ? 60 : 28));
        const double rattle = bright * std::exp(-t * (softSnare ? 55 : 18));
        kit.snare[n]
            = static_cast<float>(softSnare ? 0.7 * body + 0.25 * rattle : 0.45 * body + 0.4 * rattle);
    }
    // The second difference is taken over fresh noise. A closed hat lasts 0.06 s and dies at rate
    // 70; an open hat lasts 0.3 s and dies at rate 11.
    auto hatOf = [&](double seconds, double decay) {
        std::vector<float> hat(static_cast<std::size_t>(seconds * kSampleRate));
        float a = 0, b = 0;
        for (std::size_t n = 0; n < hat.size(); ++n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const float white = noise();
            const float high = white - 2 * a + b; // second difference: only the hiss remains
            b = a;
            a = white;
            hat[n] = static_cast<float>(high * 0.3 * std::exp(-t * decay));
        }
        return hat;
    };
    kit.hat = hatOf(0.06, 70);
    kit.openHat = hatOf(0.3, 11);
    return kit;
}

// Adds a prerendered sample at one gain and pan, stopping at the end of the buffer.
void addHit(Stereo& out, const std::vector<float>& sample, double startSec, double gain, double pan)
{
    const auto first = static_cast<std::int64_t>(std::llround(startSec * kSampleRate));
    const Pan p(pan);
    for (std::size_t n = 0;
         n < sample.size() && first + static_cast<std::int64_t>(n) < static_cast<std::int64_t>(out.size());
         ++n) {
        out.l[first + n] += static_cast<float>(sample[n] * gain) * p.l;
        out.r[first + n] += static_cast<float>(sample[n] * gain) * p.r;
    }
}

// One character per sixteenth step. Waltz patterns have 12 steps, for 3/4. An empty string never
// hits.
struct DrumPattern {
    std::string_view kick, snare, hat, openHat;
};

DrumPattern patternFor(DrumStyle style)
{
    switch (style) {
    case DrumStyle::fourFloor:
        return { "x...x...x...x...", "....x.......x...", "o-o.o-o.o-o.o-o.", "..x...x...x...x." };
    case DrumStyle::halfTime:
        return { "x.........x.....", "........x.......", "x.o.x.o.x.o.x.o.", "" };
    case DrumStyle::bossa:
        return { "x..x..x.x..x..x.", "...o..o...o..o..", "o-o-o-o-o-o-o-o-", "" };
    case DrumStyle::shuffle:
        return { "x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x.o.", "" };
    case DrumStyle::waltz:
        return { "x...........", "....o...o...", "x.o.x.o.x.o.", "" };
    case DrumStyle::calm:
        return { "x.......o.......", "........o.......", "....o.......o...", "" };
    case DrumStyle::pop:
        break;
    }
    return { "x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x.o.", "" };
}

// 'x' is a full hit, 'o' 0.6, '-' 0.32, and '.' or anything else is silent.
double velocity(char c)
{
    switch (c) {
    case 'x':
        return 1.0;
    case 'o':
        return 0.6;
    case '-':
        return 0.32;
    default:
        return 0.0;
    }
}

// step counts sixteenths from the start of the section, length is in steps, and degree counts
// scale degrees from the tonic, with 7 per octave and negative values below it.
struct MelodyNote {
    int step, length, degree;
};

using Cell = std::vector<std::pair<int, int>>; // (start step, length) within a bar

// Rhythms for one bar as (start, length) in sixteenths. Each fills 16 steps, or 12 for the 3/4
// set, and one 4/4 cell starts with a two-step rest.
const std::vector<Cell>& cellsFor(int stepsPerBar)
{
    static const std::vector<Cell> fourFour {
        { { 0, 4 }, { 4, 4 }, { 8, 4 }, { 12, 4 } },
        { { 0, 2 }, { 2, 2 }, { 4, 4 }, { 8, 2 }, { 10, 2 }, { 12, 4 } },
        { { 0, 6 }, { 6, 2 }, { 8, 8 } },
        { { 0, 4 }, { 4, 2 }, { 6, 2 }, { 8, 6 }, { 14, 2 } },
        { { 0, 3 }, { 3, 3 }, { 6, 2 }, { 8, 4 }, { 12, 4 } },
        { { 2, 2 }, { 4, 2 }, { 6, 2 }, { 8, 4 }, { 12, 2 }, { 14, 2 } },
        { { 0, 8 }, { 8, 4 }, { 12, 4 } },
        { { 0, 2 }, { 2, 2 }, { 4, 2 }, { 6, 2 }, { 8, 8 } },
    };
    static const std::vector<Cell> threeFour {
        { { 0, 4 }, { 4, 4 }, { 8, 4 } },
        { { 0, 6 }, { 6, 2 }, { 8, 4 } },
        { { 0, 2 }, { 2, 2 }, { 4, 4 }, { 8, 4 } },
        { { 0, 8 }, { 8, 4 } },
        { { 0, 4 }, { 4, 2 }, { 6, 2 }, { 8, 2 }, { 10, 2 } },
    };
    return stepsPerBar == 12 ? threeFour : fourFour;
}

// Scale degrees of the triad on `root`, folded next to `near`.
int nearestChordTone(int near, int root)
{
    // Candidates are the triad degrees root, root + 2 and root + 4 across five octaves. They are
    // tried in rising order, so a tie goes to the lower one: near 3 over root 0 gives 2, not 4.
    int best = near, bestDistance = 100;
    for (int octave = -2; octave <= 2; ++octave)
        for (int third : { 0, 2, 4 }) {
            const int degree = root + third + 7 * octave;
            const int distance = std::abs(degree - near);
            if (distance < bestDistance) {
                best = degree;
                bestDistance = distance;
            }
        }
    return best;
}

// The melody's range in degrees, from three below the tonic to two above the next octave's tonic.
constexpr int kLowest = -3, kHighest = 9;

int clampDegree(int degree, int root)
{
    // An out-of-range degree moves an octave back and is snapped to the chord. For example, 11
    // over root 0 becomes 4, and -5 becomes 2.
    while (degree > kHighest)
        degree = nearestChordTone(degree - 7, root);
    while (degree < kLowest)
        degree = nearestChordTone(degree + 7, root);
    return degree;
}

// Each note moves from the previous one by a random step. The first note and notes on strong steps
// snap to the chord. previous is passed by reference, so the next bar carries on from here.
std::vector<MelodyNote> barMelody(
    Rng& rng, const Cell& cell, int bar, int stepsPerBar, int root, int& previous)
{
    std::vector<MelodyNote> notes;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto [step, length] = cell[i];
        // Steps 0 and 8 of the bar count as strong, in either metre.
        const bool strong = step % 8 == 0 || (stepsPerBar == 12 && step == 0);
        // Eleven moves drawn uniformly. ±1 appears three times each, so single steps are the
        // commonest.
        static constexpr int moves[] = { -2, -1, -1, -1, 1, 1, 1, 2, 0, 3, -3 };
        int degree = previous + moves[rng.range(0, 10)];
        if (i == 0 || strong)
            degree = nearestChordTone(degree, root);
        degree = clampDegree(degree, root);
        notes.push_back({ bar * stepsPerBar + step, length, degree });
        previous = degree;
    }
    return notes;
}

// Eight bars: a two-bar motif, its answer over the next chords, the motif again, and a cadence that
// comes home to the tonic (or rests on the last chord when the section hands over to another).
std::vector<MelodyNote> sectionMelody(
    Rng& rng, const std::vector<int>& progression, int stepsPerBar, bool resolve)
{
    const auto& cells = cellsFor(stepsPerBar);
    // The progression repeats by bar, so a four-chord progression covers the eight bars twice.
    auto chordAt = [&](int bar) { return progression[static_cast<std::size_t>(bar) % progression.size()]; };
    const Cell& first = cells[rng.range(0, static_cast<int>(cells.size()) - 1)];
    const Cell& second = cells[rng.range(0, static_cast<int>(cells.size()) - 1)];
    // The first pitch is a random degree from 0 to 4, snapped to the first chord.
    int previous = nearestChordTone(rng.range(0, 4), chordAt(0));
    std::vector<MelodyNote> motif = barMelody(rng, first, 0, stepsPerBar, chordAt(0), previous);
    auto more = barMelody(rng, second, 1, stepsPerBar, chordAt(1), previous);
    motif.insert(motif.end(), more.begin(), more.end());

    std::vector<MelodyNote> melody = motif;
    // Bars 3-4 and 5-6 follow the motif's shape, moved with the harmony.
    for (int shift : { 2, 4 }) {
        for (const MelodyNote& note : motif) {
            const int bar = note.step / stepsPerBar;
            const int from = chordAt(bar), to = chordAt(bar + shift);
            // Moved by the difference of the roots. For example, degree 4 over chord 0 becomes 9
            // over chord 5, already a chord tone there and in range.
            int degree = note.degree + (to - from);
            if (note.step % 8 == 0)
                degree = nearestChordTone(degree, to);
            melody.push_back({ note.step + shift * stepsPerBar, note.length, clampDegree(degree, to) });
        }
        // The last note of the copy shifted by two bars closes bar 4, and it is snapped to that
        // bar's chord.
        if (shift == 2) // the answer ends on a long chord tone
            melody.back().degree = nearestChordTone(melody.back().degree, chordAt(3));
    }
    // Bar 7 continues from the last note of bar 6.
    previous = melody.back().degree;
    auto bar7 = barMelody(
        rng, cells[rng.range(0, static_cast<int>(cells.size()) - 1)], 6, stepsPerBar, chordAt(6), previous);
    melody.insert(melody.end(), bar7.begin(), bar7.end());
    const Cell cadence
        = stepsPerBar == 12 ? Cell { { 0, 4 }, { 4, 8 } } : Cell { { 0, 4 }, { 4, 4 }, { 8, 8 } };
    auto bar8 = barMelody(rng, cadence, 7, stepsPerBar, chordAt(7), previous);
    // Melody A ends on the tonic triad, kept within range. Melody B ends on a tone of its last
    // chord.
    bar8.back().degree = resolve ? clampDegree(nearestChordTone(bar8.back().degree, 0), 0)
                                 : nearestChordTone(bar8.back().degree, chordAt(7));
    melody.insert(melody.end(), bar8.begin(), bar8.end());
    return melody;
}

struct Layout {
    int stepsPerBar;
    // Built by layoutOf. stepsPerBar counts sixteenths, and bars is the whole track including
    // intro and outro.
    int sections; // odd, so the body begins and ends with the main theme
    int bars;
};

Layout layoutOf(const TrackPlan& plan)
{
    // Four sixteenth steps per beat.
    const int stepsPerBar = plan.beatsPerBar * 4;
    const double barSeconds = plan.beatsPerBar * 60.0 / plan.bpm;
    auto seconds
        = [&](int sections) { return (kIntroBars + sections * kSectionBars + kOutroBars) * barSeconds; };
    // The section count closest to the target length. For example, a plan at 116 bpm in 4/4 with a
    // 92 s target has 2.069 s bars; (92 / 2.069 - 6) / 8 rounds to 5, giving 46 bars or about 95.2
    // s.
    int sections = static_cast<int>(
        std::lround((plan.targetSeconds / barSeconds - kIntroBars - kOutroBars) / kSectionBars));
    // An odd count, so the body begins and ends with the main theme, and a length of one to two minutes.
    if (sections % 2 == 0)
        sections += seconds(sections + 1) <= 120.0 ? 1 : -1;
    // Steps of two keep the count odd. The 120 s cap gives way to one section at the least.
    while (seconds(sections) > 120.0 && sections > 1)
        sections -= 2;
    while (seconds(sections) < 60.0)
        sections += 2;
    return { stepsPerBar, sections, kIntroBars + sections * kSectionBars + kOutroBars };
}

int degreeToMidi(const TrackPlan& plan, int degree, int octaveShift = 0)
{
    const auto& scale = scaleOf(plan.mode);
    const int octave = floorDiv(degree, 7);
    // floorDiv sends negative degrees into lower octaves. With tonic 72 in major, degree -1 is
    // octave -1 and index 6, which gives 71.
    return plan.tonic + 12 * (octave + octaveShift) + scale[static_cast<std::size_t>(degree - 7 * octave)];
}

// Chord roots low in the bass and pad sit within a few degrees of the tonic, so the lines stay smooth.
int foldRoot(int root)
{
    // Folds any root into -3 to 3: degrees 4, 5 and 6 become -3, -2 and -1. Degree 5, for example,
    // sits two degrees under the tonic.
    root = ((root % 7) + 7) % 7;
    return root >= 4 ? root - 7 : root;
}

void softLimit(Stereo& mix)
{
    double energy = 0;
    for (std::size_t n = 0; n < mix.size(); ++n)
        energy += mix.l[n] * mix.l[n] + mix.r[n] * mix.r[n];
    // RMS over both channels. A silent mix keeps gain 1.
    const double rms = std::sqrt(energy / (2.0 * static_cast<double>(mix.size())));
    // Scales the mix to an RMS of 0.13 before shaping.
    const double gain = rms > 0 ? 0.13 / rms : 1.0;
    auto shape = [gain](float& x) {
        const double v = x * gain;
        const double a = std::abs(v);
        const double knee = 0.72;
        // Below 0.72 samples pass unchanged. Above it, tanh bends them toward 0.97 without ever
        // reaching it: 1.0 comes out at about 0.92.
        const double y = a < knee ? a : knee + (0.97 - knee) * std::tanh((a - knee) / (0.97 - knee));
        x = static_cast<float>(std::copysign(y, v));
    };
    std::for_each(mix.l.begin(), mix.l.end(), shape);
    std::for_each(mix.r.begin(), mix.r.end(), shape);
}

} // namespace

const std::vector<TrackPlan>& trackPlans()
{
    using M = Mode;
    using T = Timbre;
    using B = BassStyle;
    using D = DrumStyle;
    // Index in this list is the track index the functions below take. Progressions are chord roots
    // as scale degrees, with 0 for the tonic, played one per bar.
    static const std::vector<TrackPlan> plans {
        { "sunny", 72, M::major, 116, 4, false, { 0, 4, 5, 3 }, { 3, 4, 2, 5 }, T::mallet, T::pluck, B::roots,
            D::pop, 92 },
        { "breezy", 67, M::major, 104, 4, false, { 0, 3, 4, 3 }, { 5, 3, 0, 4 }, T::flute, T::mallet,
            B::rootFifth, D::bossa, 96 },
        { "bouncy", 65, M::major, 132, 4, false, { 0, 5, 3, 4 }, { 1, 4, 0, 5 }, T::softSquare, T::pluck,
            B::eighths, D::fourFloor, 84 },
        { "dreamy", 74, M::lydian, 88, 4, false, { 0, 1, 0, 1 }, { 5, 1, 4, 0 }, T::flute, T::mallet,
            B::rootFifth, D::calm, 100 },
        { "curious", 69, M::minor, 100, 4, false, { 0, 5, 2, 6 }, { 3, 6, 0, 4 }, T::pluck, T::mallet,
            B::syncopated, D::halfTime, 92 },
        { "waltz", 75, M::major, 150, 3, false, { 0, 3, 4, 0 }, { 5, 1, 4, 4 }, T::mallet, T::flute, B::roots,
            D::waltz, 88 },
        { "jazzy", 70, M::major, 112, 4, true, { 1, 4, 0, 5 }, { 3, 4, 2, 5 }, T::organ, T::pluck, B::walking,
            D::shuffle, 96 },
        { "playful", 76, M::mixolydian, 124, 4, false, { 0, 6, 3, 0 }, { 3, 6, 0, 4 }, T::softSquare,
            T::mallet, B::syncopated, D::pop, 88 },
        { "mellow", 74, M::dorian, 92, 4, false, { 0, 3, 0, 3 }, { 6, 3, 4, 0 }, T::warmSaw, T::pluck,
            B::rootFifth, D::halfTime, 104 },
        { "upbeat", 69, M::major, 128, 4, false, { 0, 4, 5, 3 }, { 5, 3, 0, 4 }, T::pluck, T::mallet,
            B::eighths, D::fourFloor, 80 },
        { "cozy", 66, M::major, 96, 4, false, { 0, 5, 3, 4 }, { 3, 0, 1, 4 }, T::mallet, T::flute, B::roots,
            D::bossa, 100 },
        { "mysterious", 73, M::minor, 96, 4, false, { 0, 6, 5, 6 }, { 5, 2, 6, 4 }, T::flute, T::pluck,
            B::syncopated, D::calm, 104 },
        { "arcade", 71, M::major, 140, 4, false, { 0, 4, 5, 3 }, { 1, 4, 2, 5 }, T::softSquare, T::softSquare,
            B::eighths, D::pop, 80 },
        { "lullaby", 68, M::major, 132, 3, false, { 0, 3, 0, 4 }, { 5, 3, 4, 0 }, T::flute, T::mallet,
            B::rootFifth, D::waltz, 96 },
        { "groovy", 67, M::dorian, 108, 4, true, { 0, 3, 0, 3 }, { 2, 3, 6, 4 }, T::organ, T::pluck,
            B::syncopated, D::shuffle, 96 },
        { "adventurous", 76, M::minor, 120, 4, false, { 0, 3, 6, 2 }, { 5, 6, 0, 4 }, T::warmSaw, T::pluck,
            B::eighths, D::pop, 88 },
        { "sparkly", 74, M::major, 136, 4, false, { 0, 4, 5, 3 }, { 3, 0, 4, 5 }, T::mallet, T::pluck,
            B::syncopated, D::fourFloor, 84 },
        { "relaxed", 75, M::mixolydian, 84, 4, false, { 0, 6, 3, 0 }, { 3, 4, 6, 0 }, T::flute, T::mallet,
            B::walking, D::calm, 108 },
        { "determined", 67, M::minor, 116, 4, false, { 0, 5, 6, 0 }, { 3, 4, 5, 6 }, T::pluck, T::warmSaw,
            B::eighths, D::halfTime, 92 },
        { "homeward", 76, M::major, 112, 4, true, { 0, 3, 5, 4 }, { 3, 4, 0, 5 }, T::mallet, T::pluck,
            B::walking, D::bossa, 96 },
    };
    return plans;
}

int trackBars(int index)
{
    // at() throws std::out_of_range for an index outside the list.
    return layoutOf(trackPlans().at(static_cast<std::size_t>(index))).bars;
}

std::int64_t trackFrames(int index)
{
    const TrackPlan& plan = trackPlans().at(static_cast<std::size_t>(index));
    // Bars times seconds per bar times the sample rate, rounded to whole frames.
    return std::llround(trackBars(index) * plan.beatsPerBar * 60.0 / plan.bpm * kSampleRate);
}

double trackSeconds(int index)
{
    return static_cast<double>(trackFrames(index)) / kSampleRate;
}

// The lead is rendered and echoed first. Then, bar by bar, the pad, bass, drums and arpeggio are
// added, followed by short reflections, the limiter and the fades. The result is interleaved
// 16-bit stereo, left sample first.
std::vector<std::int16_t> renderTrack(int index)
{
    const TrackPlan& plan = trackPlans().at(static_cast<std::size_t>(index));
    const Layout layout = layoutOf(plan);
    // Each index gets its own seed, so a track renders alike on every run.
    Rng rng { 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(index + 1) };
    // One sixteenth: at 120 bpm that is 0.125 s.
    const double stepSeconds = 60.0 / plan.bpm / 4;
    // Swing moves every off-beat eighth late, toward the last third of its beat.
    auto timeOf = [&](double step) {
        const double within = std::fmod(step, 4.0);
        // Only the off-beat eighth (steps 2 to 3 within a beat) moves: step 2 lands at 2.67, while
        // step 3 stays put.
        if (plan.swing && within >= 2.0 && within < 3.0)
            step += 0.67 * (3.0 - within);
        return step * stepSeconds;
    };

    Stereo mix(static_cast<std::size_t>(trackFrames(index)));
    // Bossa and calm tracks get the soft snare. rng is passed as a copy, so the melodies below
    // draw as if the kit had not been built.
    const DrumKit kit = makeKit(rng, plan.drums == DrumStyle::bossa || plan.drums == DrumStyle::calm);
    const DrumPattern drums = patternFor(plan.drums);
    // Even tracks put the lead slightly left, odd ones slightly right.
    const double leadPan = (index % 2 ? 0.18 : -0.18);

    // Both melodies come from the same generator in this order, so B depends on the draws made for
    // A.
    const auto melodyA = sectionMelody(rng, plan.progressionA, layout.stepsPerBar, true);
    const auto melodyB = sectionMelody(rng, plan.progressionB, layout.stepsPerBar, false);
    const Envelope padEnvelope { 0.28, 0.8, 0.75, 0.45 };
    const Wavetable padTable { 1.0, 0.28, 0.1, 0.05 };
    const Wavetable bassTable { 1.0, 0.42, 0.16, 0.06 };

    // The lead: main theme in every even section, the second theme in the odd ones; later themes are
    // doubled an octave up, quietly, for some sparkle.
    for (int section = 0; section < layout.sections; ++section) {
        const bool partB = section % 2 == 1;
        const auto& melody = partB ? melodyB : melodyA;
        // Section start in steps, after the intro.
        const double offset = static_cast<double>(kIntroBars + section * kSectionBars) * layout.stepsPerBar;
        // A sections after the first get a quiet mallet an octave up, panned opposite.
        const bool doubled = section >= 2 && section % 2 == 0;
        for (const MelodyNote& note : melody) {
            const double start = timeOf(offset + note.step);
            // The gate is 90 % of the written length, leaving air between notes.
            const double gate = note.length * stepSeconds * 0.9;
            const int midi = degreeToMidi(plan, note.degree);
            playNote(mix, plan.lead, start, gate, midi, 0.2, leadPan);
            if (doubled)
                playNote(mix, Timbre::mallet, start, gate, midi + 12, 0.05, -leadPan);
        }
    }

    // Ping-pong echo of the lead, three eighths late. The lead is alone in the mix at this point, so the
    // echo works in place; ring buffers keep one delay's worth of the dry lead and of the echo.
    const auto delay = static_cast<std::size_t>(std::llround(6 * stepSeconds * kSampleRate));
    std::vector<float> dryRing(delay, 0.f), echoL(delay, 0.f), echoR(delay, 0.f);
    for (std::size_t n = 0, slot = 0; n < mix.size(); ++n, slot = (slot + 1 == delay ? 0 : slot + 1)) {
        // Each slot still holds values from one delay ago. Left takes the delayed dry lead plus
        // the previous right echo, and right takes the previous left echo. Repeats therefore
        // alternate sides, each at 0.38 of the one before.
        const float left = 0.22f * dryRing[slot] + 0.38f * echoR[slot];
        const float right = 0.38f * echoL[slot];
        // Stored before the echo is added, so only the dry lead enters the ring.
        dryRing[slot] = 0.5f * (mix.l[n] + mix.r[n]);
        echoL[slot] = left;
        echoR[slot] = right;
        mix.l[n] += left;
        mix.r[n] += right;
    }

    for (int bar = 0; bar < layout.bars; ++bar) {
        const bool intro = bar < kIntroBars;
        const bool outro = bar >= layout.bars - kOutroBars;
        const int body = bar - kIntroBars;
        // The intro and outro belong to no section (-1). Intro bars take the A progression's first
        // four chords.
        const int section = intro || outro ? -1 : body / kSectionBars;
        const int barInSection = intro ? bar : outro ? 0 : body % kSectionBars;
        const bool partB = section >= 0 && section % 2 == 1;
        const std::vector<int>& progression = partB ? plan.progressionB : plan.progressionA;
        const int root = outro ? 0 : progression[static_cast<std::size_t>(barInSection) % progression.size()];
        // The walking bass aims at the next bar's root. After the intro and at the end of an A
        // section, the next root is taken as the tonic.
        const int next = partB || (section >= 0 && barInSection < kSectionBars - 1)
            ? progression[static_cast<std::size_t>(barInSection + 1) % progression.size()]
            : 0;
        const double barStep = static_cast<double>(bar) * layout.stepsPerBar;
        const double barSeconds = layout.stepsPerBar * stepSeconds;

        // Pad: the chord, wide and soft; the outro holds the tonic across both bars.
        if (!outro || bar == layout.bars - kOutroBars) {
            // In the outro the gate stops 1.2 s before the end, and the 0.45 s release leaves a
            // short silence.
            const double gate = (outro ? kOutroBars * barSeconds - 1.2 : barSeconds * 0.96);
            for (int third : { 0, 2, 4 }) {
                // A triad on the folded root, an octave down.
                const int midi = degreeToMidi(plan, foldRoot(root) + third, -1);
                // Two copies detuned by ±4 cents and panned apart widen the pad.
                addSustained(mix, padTable, timeOf(barStep), gate, midi, 0.05, -0.55, padEnvelope, 0.0, -4);
                addSustained(mix, padTable, timeOf(barStep), gate, midi, 0.05, 0.55, padEnvelope, 0.0, 4);
            }
        }

        // Bass.
        const int bassRoot = foldRoot(root);
        // Two octaves below the lead register, with the gate at 85 % of the length.
        auto bassNote = [&](int step, int length, int degree) {
            addSustained(mix, bassTable, timeOf(barStep + step), length * stepSeconds * 0.85,
                degreeToMidi(plan, degree, -2), 0.3, 0.0, { 0.006, 0.25, 0.55, 0.06 });
        };
        if (outro) {
            if (bar == layout.bars - kOutroBars)
                bassNote(0, layout.stepsPerBar, bassRoot);
        } else if (layout.stepsPerBar == 12) {
            bassNote(0, 4, bassRoot);
            bassNote(4, 2, bassRoot + (plan.bass == BassStyle::rootFifth ? 4 : 2));
            bassNote(8, 2, bassRoot + 4);
        } else {
            switch (plan.bass) {
            case BassStyle::roots:
                for (int beat = 0; beat < 4; ++beat)
                    bassNote(beat * 4, 3, bassRoot + (beat == 3 ? 4 : 0));
                break;
            case BassStyle::eighths:
                for (int step = 0; step < 16; step += 2)
                    bassNote(step, 2, bassRoot + (step == 14 ? 4 : 0));
                break;
            case BassStyle::rootFifth:
                bassNote(0, 8, bassRoot);
                bassNote(8, 8, bassRoot + 4);
                break;
            case BassStyle::syncopated:
                bassNote(0, 3, bassRoot);
                bassNote(3, 3, bassRoot);
                bassNote(6, 2, bassRoot + 7);
                bassNote(8, 4, bassRoot);
                bassNote(12, 2, bassRoot + 4);
                bassNote(14, 2, bassRoot + 2);
                break;
            case BassStyle::walking: {
                const int target = foldRoot(next);
                bassNote(0, 4, bassRoot);
                bassNote(4, 4, bassRoot + 2);
                bassNote(8, 4, bassRoot + 4);
                // The last beat steps into the next root from a degree next to it: target 3 from
                // root 0 is approached from 2. An equal target is approached from above.
                bassNote(12, 4, target + (target > bassRoot ? -1 : 1));
                break;
            }
            }
        }

        // Drums: only hats and a soft kick in the intro, a fill before each new section, none in the outro.
        if (!outro) {
            // A fill takes the last bar of a section that another section follows, so there is
            // none before the outro.
            const bool fill
                = section >= 0 && barInSection == kSectionBars - 1 && section + 1 < layout.sections;
            for (int step = 0; step < layout.stepsPerBar; ++step) {
                const double at = timeOf(barStep + step);
                // Drawn on every step whether or not a hat plays, and used only for the closed
                // hat.
                const double humanise = 0.9 + 0.2 * rng.unit();
                const auto hit = [&](std::string_view pattern) {
                    // A pattern shorter than the bar is silent on the remaining steps.
                    return step < static_cast<int>(pattern.size())
                        ? velocity(pattern[static_cast<std::size_t>(step)])
                        : 0.0;
                };
                if (double v = hit(drums.hat))
                    addHit(mix, kit.hat, at, 0.22 * v * humanise, 0.3);
                if (double v = hit(drums.openHat); v && !intro)
                    addHit(mix, kit.openHat, at, 0.12 * v, 0.3);
                // In the intro only the hats and a kick on step 0, at 60 % of the kick level.
                if (double v = hit(drums.kick); v && (!intro || step == 0))
                    addHit(mix, kit.kick, at, 0.62 * v * (intro ? 0.6 : 1.0), 0.0);
                const bool fillStep = fill && step >= layout.stepsPerBar - 4;
                // The fill's snare rises over the last four steps, from 0.2 to 0.38, replacing the
                // pattern's snare there.
                if (fillStep)
                    addHit(mix, kit.snare, at, 0.2 + 0.06 * (step - (layout.stepsPerBar - 4)), -0.1);
                else if (double v = hit(drums.snare); v && !intro)
                    addHit(mix, kit.snare, at, 0.34 * v, -0.1);
            }
        }

        // Arpeggio from the second section on: chord tones climbing in eighths, answering the lead.
        if (section >= 1) {
            // Degrees above the root. A 3/4 bar has six eighths, so the climb stops after 0, 2, 4,
            // 7, 4, 2.
            static constexpr int climb[] = { 0, 2, 4, 7, 4, 2, 0, 2 };
            for (int eighth = 0; eighth < layout.stepsPerBar / 2; ++eighth) {
                const int degree = foldRoot(root) + climb[eighth % 8];
                // Notes of 1.6 sixteenths, panned 2.2 times the lead's offset to the other side.
                playNote(mix, plan.arpeggio, timeOf(barStep + 2 * eighth), stepSeconds * 1.6,
                    degreeToMidi(plan, degree), 0.07, -leadPan * 2.2);
            }
        }
    }

    // A touch of room: a few short crossed reflections.
    for (auto [ms, gain] : { std::pair { 23, 0.1f }, std::pair { 37, 0.08f }, std::pair { 53, 0.06f } }) {
        // Reflections at 23, 37 and 53 ms, each feeding one channel from the other.
        const auto d = static_cast<std::size_t>(ms * kSampleRate / 1000);
        // Runs backward, so each sample read from n - d has not yet been changed in this pass and
        // the reflection does not feed itself.
        for (std::size_t n = mix.size(); n-- > d;) {
            mix.l[n] += gain * mix.r[n - d];
            mix.r[n] += gain * mix.l[n - d];
        }
    }

    // Limiting comes before the fades, so the fades scale the limited signal.
    softLimit(mix);
    // Fade in over 10 ms and out across the outro, so one track hands over cleanly to the next.
    const std::size_t fadeIn = kSampleRate / 100;
    // The fade-out spans the whole two-bar outro.
    const auto fadeOut
        = static_cast<std::size_t>(kOutroBars * layout.stepsPerBar * stepSeconds * kSampleRate);
    std::vector<std::int16_t> pcm(2 * mix.size());
    for (std::size_t n = 0; n < mix.size(); ++n) {
        double g = std::min(1.0, static_cast<double>(n) / fadeIn);
        if (n + fadeOut > mix.size())
            g *= static_cast<double>(mix.size() - n) / fadeOut;
        // Clamped to ±1 and scaled to 16-bit.
        pcm[2 * n] = static_cast<std::int16_t>(std::lround(std::clamp(mix.l[n] * g, -1.0, 1.0) * 32767));
        pcm[2 * n + 1] = static_cast<std::int16_t>(std::lround(std::clamp(mix.r[n] * g, -1.0, 1.0) * 32767));
    }
    return pcm;
}

} // namespace tavlorin::bgm
