// Measures sound as the game played it: files that SDL's disk driver wrote (raw interleaved
// 32-bit float stereo at 44.1 kHz, the game's mixing format), taken one after the other as one
// programme. Prints its length, EBU R128 loudness and peaks.
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=level.raw dunebolt --headless --autoplay 2 8
//   measure_sound level.raw [more.raw ...]

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "loudness.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure_sound CAPTURE.raw [CAPTURE.raw ...]\n");
        return 2;
    }
    sound::Stereo all;
    long fullScale = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        if (!in.eof() && !in) {
            std::fprintf(stderr, "ERROR: cannot read %s\n", argv[i]);
            return 1;
        }
        const auto* f = reinterpret_cast<const float*>(bytes.data());
        const size_t frames = bytes.size() / (2 * sizeof(float));
        for (size_t k = 0; k < frames; ++k) {
            all.left.push_back(f[2 * k]);
            all.right.push_back(f[2 * k + 1]);
            fullScale +=
                (std::fabs(f[2 * k]) >= 32767.0f / 32768) + (std::fabs(f[2 * k + 1]) >= 32767.0f / 32768);
        }
    }
    const sound::Loudness l = sound::measureStereo(all);
    std::printf(
        "length %.1f s; integrated %.2f LUFS; loudness range %.2f LU; momentary max %.2f LUFS; "
        "true peak %.2f dBTP; samples at full scale %ld\n",
        static_cast<double>(all.left.size()) / sound::kRate, l.integrated, l.range, l.momentaryMax,
        l.truePeak, fullScale);
    return 0;
}
