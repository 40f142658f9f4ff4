// Build-time tool: renders one music track and has ffmpeg encode it to AAC in MP4.
//   bgm_composer <track 1..20> <ffmpeg> <out.m4a>    encode (written beside, then renamed into place)
//   bgm_composer <track 1..20> --wav <out.wav>        the uncompressed render, for listening and analysis
#include "composer.h"
#include "core/audio/effect_synth.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "bgm_composer: %s\n", message.c_str());
    return 1;
}

// Runs ffmpeg without a shell (paths may hold any character) and feeds it the WAV on its standard input.
bool encode(const std::string& ffmpeg, const tavlorin::WavBytes& wav, const std::string& out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const char* argv[] = { ffmpeg.c_str(), "-hide_banner", "-loglevel", "error", "-y", "-f", "wav", "-i",
            "pipe:0", "-c:a", "aac", "-aac_coder", "fast", "-b:a", "96k", "-movflags", "+faststart",
            "-map_metadata", "-1", "-fflags", "+bitexact", "-f", "mp4", out.c_str(), nullptr };
        execv(ffmpeg.c_str(), const_cast<char* const*>(argv));
        _exit(127);
    }
    close(pipeFds[0]);
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < wav.size()) {
        const ssize_t n = write(pipeFds[1], wav.data() + written, wav.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(pipeFds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return written == wav.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail("usage: bgm_composer <track 1..20> (<ffmpeg> <out.m4a> | --wav <out.wav>)");
    const int track = std::atoi(argv[1]);
    if (track < 1 || track > tavlorin::bgm::kTrackCount)
        return fail("no such track");
    const auto pcm = tavlorin::bgm::renderTrack(track - 1);
    const auto wav = tavlorin::WarmSfxSynth::encodeWav(pcm, tavlorin::bgm::kSampleRate, 2);
    const std::string out = argv[3];
    if (std::string(argv[2]) == "--wav") {
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        return file ? 0 : fail("cannot write " + out);
    }
    const std::string partial = out + ".part";
    if (!encode(argv[2], wav, partial)) {
        std::remove(partial.c_str());
        return fail("ffmpeg could not encode " + out);
    }
    if (std::rename(partial.c_str(), out.c_str()) != 0)
        return fail("cannot write " + out);
    return 0;
}
