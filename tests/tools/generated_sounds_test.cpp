// The generated sounds: real MP3 effects that SDL_mixer decodes and plays, and music that
// lasts at least 30 seconds and loops without a click or a gap.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tools/asset_reading.h"

using namespace asset_test;

namespace {

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Headless runs have no sound card; the dummy driver still mixes for real.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        channels_ = channels;
        rate_ = freq;
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int channels_ = 2, rate_ = 44100;
};

std::vector<std::string> effectFiles() {
    std::vector<std::string> files;
    for (const Row& r : manifestRows())
        if (r.file.size() > 4 && r.file.compare(r.file.size() - 4, 4, ".mp3") == 0) files.push_back(r.file);
    return files;
}

}  // namespace

TEST_F(MixerTest, EffectsAreMp3FilesThatDecodeToAudibleSound) {
    auto files = effectFiles();
    ASSERT_EQ(files.size(), 6u);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        // An MPEG audio frame header starts the file (no tag, no WAV in disguise).
        std::ifstream in(kAssetDir + "/" + f, std::ios::binary);
        unsigned char head[2] = {0, 0};
        in.read(reinterpret_cast<char*>(head), 2);
        EXPECT_EQ(head[0], 0xFF);
        EXPECT_EQ(head[1] & 0xE0, 0xE0);

        Mix_Chunk* chunk = Mix_LoadWAV((kAssetDir + "/" + f).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        size_t n = chunk->alen / 2;
        double seconds = static_cast<double>(n) / channels_ / rate_;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 3.0);
        int peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        int channel = Mix_PlayChannel(-1, chunk, 0);
        EXPECT_GE(channel, 0) << Mix_GetError();
        if (channel >= 0) Mix_HaltChannel(channel);
        Mix_FreeChunk(chunk);
    }
}

TEST(SoundFiles, EffectsSoundDifferentFromEachOther) {
    // Player and enemy shots, and the two explosions, must not be the same file.
    auto load = [](const char* f) {
        std::ifstream in(kAssetDir + "/" + f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(load("playerFire.mp3"), load("enemyFire.mp3"));
    EXPECT_NE(load("playerExp.mp3"), load("enemyExp.mp3"));
}

TEST_F(MixerTest, MusicStreamsAndPlaysLooping) {
    Mix_Music* music = Mix_LoadMUS((kAssetDir + "/music.wav").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

TEST(MusicLoop, LastsThirtySecondsAndItsEndRunsIntoItsStart) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV((kAssetDir + "/music.wav").c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
    ASSERT_EQ(spec.format, AUDIO_S16LSB);
    const int ch = spec.channels;
    const auto* s = reinterpret_cast<const int16_t*>(buf);
    const size_t frames = len / 2 / ch;
    EXPECT_GE(static_cast<double>(frames) / spec.freq, 30.0);

    for (int c = 0; c < ch; ++c) {
        SCOPED_TRACE(c);
        // Size of ordinary sample-to-sample steps inside the music.
        std::vector<int> steps;
        steps.reserve(frames);
        for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(s[i * ch + c] - s[(i - 1) * ch + c]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        int typical = steps[steps.size() * 99 / 100];
        // The wrap from the last sample to the first is just another step: no click.
        int seam = std::abs(s[c] - s[(frames - 1) * ch + c]);
        EXPECT_LE(seam, typical) << "jump at the loop point";
        // No gap: both ends carry sound.
        auto rms = [&](size_t from, size_t count) {
            double sum = 0;
            for (size_t i = from; i < from + count; ++i) sum += double(s[i * ch + c]) * s[i * ch + c];
            return std::sqrt(sum / count);
        };
        size_t window = spec.freq / 20;
        EXPECT_GT(rms(0, window), 300.0) << "silent start";
        EXPECT_GT(rms(frames - window, window), 300.0) << "silent end";
    }
    SDL_FreeWAV(buf);
}
