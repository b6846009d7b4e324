// Shots on time: an effect sounds from its first sample as SDL_mixer decodes the MP3 file, not
// after the encoder's delay, because the file's Info tag tells the decoder what to trim.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "effects.h"
#include "encoders.h"
#include "support/temp_dir.h"
#include "synth.h"
#include "tools/asset_reading.h"

namespace {

// 1 ms at the game's rate.
constexpr long kOneMs = sound::kRate / 1000;

// Mono float samples as SDL_mixer decodes `path` for the game (Mix_LoadWAV), nothing when it cannot.
sound::Samples decodedByMixer(const std::string& path) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sound::Samples out;
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(sound::kRate, AUDIO_F32SYS, 1, 1024) != 0) {
        ADD_FAILURE() << "no mixer: " << Mix_GetError();
        return out;
    }
    if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
        const auto* f = reinterpret_cast<const float*>(chunk->abuf);
        out.assign(f, f + chunk->alen / sizeof(float));
        Mix_FreeChunk(chunk);
    } else {
        ADD_FAILURE() << path << ": " << Mix_GetError();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

long loudestAt(const sound::Samples& s) {
    long at = 0;
    for (long i = 0; i < static_cast<long>(s.size()); ++i)
        if (std::fabs(s[i]) > std::fabs(s[at])) at = i;
    return at;
}

// The shift of `played` against `made` (samples, positive: late) at which the two agree best over
// the first `span` samples, searched within `reach` either way.
long lagOf(const sound::Samples& made, const sound::Samples& played, long span, long reach) {
    long best = 0;
    double bestSum = -HUGE_VAL;
    for (long lag = -reach; lag <= reach; ++lag) {
        double sum = 0;
        for (long i = 0; i < span; ++i) {
            const long j = i + lag;
            if (i < static_cast<long>(made.size()) && j >= 0 && j < static_cast<long>(played.size()))
                sum += static_cast<double>(made[i]) * played[j];
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

}  // namespace

TEST(SoundTiming, AnImpulseEncodedAsAnEffectDecodesWhereItWasAndNoLonger) {
    testing_support::TempDir dir;
    for (long at : {0L, 441L, 5000L}) {
        SCOPED_TRACE(at);
        sound::Samples impulse(sound::kRate / 2, 0.0f);
        impulse[static_cast<size_t>(at)] = 0.8f;
        const std::string path = (dir / "impulse.mp3").string();
        ASSERT_TRUE(sound::writeMp3(path, impulse));
        const sound::Samples decoded = decodedByMixer(path);
        ASSERT_FALSE(decoded.empty());
        EXPECT_LE(std::labs(loudestAt(decoded) - at), kOneMs) << "decoded at " << loudestAt(decoded);
        EXPECT_EQ(decoded.size(), impulse.size()) << "the encoder's delay and padding are trimmed";
    }
}

TEST(SoundTiming, EveryEffectFileSoundsWithinAMillisecondOfItsStart) {
    // As synthesised, before the loudness mastering (which scales and limits, but shifts nothing).
    const std::map<std::string, std::function<sound::Samples()>> made = {
        {"buttonClick.mp3", sound::buttonClick}, {"playerFire.mp3", sound::playerFire},
        {"enemyFire.mp3", sound::enemyFire},     {"nonFatalExplosion.mp3", sound::nonFatalHit},
        {"enemyExp.mp3", sound::enemyExplosion}, {"playerExp.mp3", sound::playerExplosion}};
    for (const auto& [file, make] : made) {
        SCOPED_TRACE(file);
        const sound::Samples played = decodedByMixer(asset_test::kAssetDir + "/" + file);
        ASSERT_FALSE(played.empty());
        const long lag = lagOf(make(), played, 4096, 2048);
        EXPECT_LE(std::labs(lag), kOneMs) << "sounds " << lag << " samples after its call";
    }
}
