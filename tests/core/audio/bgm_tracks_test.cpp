// The music tracks: the composer's plans, a rendered tune's shape, and the encoded files the build ships.
#include "composer.h"
#include "core/audio/game_audio.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>

namespace tavlorin {
namespace {

// The assets folder of the build, found through TAVLORIN_BINARY_DIR; when that variable is unset,
// the path becomes "/data/assets/" at the root.
QString assetsDir()
{
    return qEnvironmentVariable("TAVLORIN_BINARY_DIR") + QStringLiteral("/data/assets/");
}

// Each file decoded whole to 8 kHz mono by its own ffmpeg, all at once.
struct Decoded {
    // The test looks in this stderr text for the codec, the sample rate and the channel layout.
    QString streamInfo; // ffmpeg's description of the input
    // Mono samples scaled into [-1, 1) by dividing each 16-bit value by 32768.
    std::vector<double> samples;
};

// Every ffmpeg is started before any is waited on, so the files decode side by side. Each is then
// waited on for up to 60 s, in the order of `files`, so `decoded[i]` belongs to `files[i]`. A
// process that fails or runs out of time leaves only what it wrote, which the length check in the
// test then catches.
std::vector<Decoded> decodeAll(const QString& ffmpeg, const QStringList& files)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& file : files) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(ffmpeg,
            { "-hide_banner", "-nostdin", "-i", file, "-ac", "1", "-ar", "8000", "-f", "s16le", "-" });
    }
    std::vector<Decoded> decoded;
    for (auto& process : processes) {
        process->waitForFinished(60000);
        const QByteArray raw = process->readAllStandardOutput();
        Decoded d;
        d.streamInfo = QString::fromUtf8(process->readAllStandardError());
        // Two bytes per s16le sample; an odd trailing byte is dropped by the integer division.
        d.samples.resize(static_cast<std::size_t>(raw.size() / 2));
        for (std::size_t i = 0; i < d.samples.size(); ++i)
            d.samples[i] = reinterpret_cast<const std::int16_t*>(raw.constData())[i] / 32768.0;
        decoded.push_back(std::move(d));
    }
    return decoded;
}

} // namespace

// There must be one plan per shipped asset, each lasting 60 to 120 s, and no two plans may share a
// character, meaning the same tonic pitch class, mode and tempo.
TEST(BgmTracks, PlansAreTwentyDistinctTunesOfOneToTwoMinutes)
{
    const auto& plans = bgm::trackPlans();
    ASSERT_EQ(plans.size(), GameAudio::bgmAssets().size());
    std::set<std::tuple<int, bgm::Mode, int>> characters;
    for (int i = 0; i < bgm::kTrackCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(bgm::trackSeconds(i), 60.0);
        EXPECT_LE(bgm::trackSeconds(i), 120.0);
        // `tonic % 12` ignores the octave, so tonics 60 and 72 both count as 0, and two plans that
        // differ only by an octave would collide in the set.
        characters.insert({ plans[i].tonic % 12, plans[i].mode, plans[i].bpm });
    }
    // The set drops duplicates, so any two plans with the same character make it smaller than the
    // plan list.
    EXPECT_EQ(characters.size(), plans.size());
}

TEST(BgmTracks, RenderedTuneIsLoudEnoughNeverClipsAndEndsInSilence)
{
    for (int track : { 5, 6 }) { // a waltz, a swung tune
        SCOPED_TRACE(track);
        const auto pcm = bgm::renderTrack(track);
        // The rendered buffer holds two samples for every frame of the track.
        ASSERT_EQ(static_cast<std::int64_t>(pcm.size()), 2 * bgm::trackFrames(track));
        double energy = 0;
        int peak = 0;
        for (std::int16_t s : pcm) {
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // RMS as a fraction of full scale; the floor of 0.08 is about -22 dBFS.
        const double rms = std::sqrt(energy / static_cast<double>(pcm.size())) / 32767.0;
        EXPECT_GT(rms, 0.08);
        // The peak stays a little below 32767, leaving headroom so nothing reaches the 16-bit
        // limit.
        EXPECT_LT(peak, 32500);
        // Both ends are silent, so one track hands over to the next without a click.
        EXPECT_EQ(pcm.front(), 0);
        // The last sample may differ from zero by at most 2, not exactly 0.
        EXPECT_LE(std::abs(static_cast<int>(pcm.back())), 2);
        if (track == 5) {
            // Rendering the same track a second time must give the very same samples.
            EXPECT_EQ(bgm::renderTrack(track), pcm) << "a track must render the same way at every build";
        }
    }
}

// Every shipped file must exist and decode as AAC at 44100 Hz stereo. Its decoded length must also
// match its planned length.
TEST(BgmTracks, BuiltFilesDecodeToTheirPlannedLengthAndDifferFromEachOther)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "no ffmpeg: the build ships no music";
    QStringList files;
    for (const std::string& asset : GameAudio::bgmAssets()) {
        files << assetsDir() + QString::fromStdString(asset);
        // ASSERT stops the test here, so ffmpeg is never started on a file that is missing.
        ASSERT_TRUE(QFile::exists(files.back())) << files.back().toStdString();
    }
    const auto decoded = decodeAll(ffmpeg, files);
    for (int i = 0; i < bgm::kTrackCount; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const QString& info = decoded[i].streamInfo;
        EXPECT_TRUE(info.contains(QLatin1String("Audio: aac")) && info.contains(QLatin1String("44100 Hz"))
            && info.contains(QLatin1String("stereo")))
            << info.toStdString();
        // At 8000 samples per second, size / 8000 is the length in seconds; the 0.05 s tolerance
        // is 400 samples.
        EXPECT_NEAR(static_cast<double>(decoded[i].samples.size()) / 8000.0, bgm::trackSeconds(i), 0.05);
    }
    // No two tracks are the same music: ten seconds from their middles are far from correlated.
    const std::size_t from = 30 * 8000, length = 10 * 8000;
    for (std::size_t a = 0; a < decoded.size(); ++a)
        for (std::size_t b = a + 1; b < decoded.size(); ++b) {
            const auto& x = decoded[a].samples;
            const auto& y = decoded[b].samples;
            // Each track must reach 40 s once decoded; the planned minimum of 60 s covers this.
            ASSERT_GE(std::min(x.size(), y.size()), from + length);
            double xy = 0, xx = 0, yy = 0;
            for (std::size_t n = from; n < from + length; ++n) {
                xy += x[n] * y[n];
                xx += x[n] * x[n];
                yy += y[n] * y[n];
            }
            // This is the normalised correlation of the two windows, from 0 for unrelated signals
            // to 1 for identical or scaled copies. A silent window makes it 0/0, and a NaN also
            // fails EXPECT_LT. Track numbers are printed counting from 1.
            EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.3) << "tracks " << a + 1 << " and " << b + 1;
        }
}

} // namespace tavlorin
