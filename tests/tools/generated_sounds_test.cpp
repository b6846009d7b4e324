// The generated sounds: real MP3 effects that SDL_mixer decodes and plays, and music that
// lasts at least two minutes and loops without a click or a gap. Decoded the way the game
// decodes them, the effects sit at their loudness with headroom, the music well under them, and
// the battle's sounds differ in pitch, length and onset.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "loudness.h"
#include "music.h"
#include "music_measures.h"
#include "sound_features.h"
#include "support/temp_dir.h"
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

// Every effect decoded by SDL_mixer as the game loads it, as float mono so that overs past full
// scale would show rather than clip.
std::map<std::string, sound::Samples> decodedEffects() {
    std::map<std::string, sound::Samples> out;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(sound::kRate, AUDIO_F32SYS, 1, 1024) != 0) {
        ADD_FAILURE() << "no mixer: " << Mix_GetError();
        return out;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    EXPECT_EQ(freq, sound::kRate);
    EXPECT_EQ(format, AUDIO_F32SYS);
    EXPECT_EQ(channels, 1);
    for (const Row& r : manifestRows()) {
        if (r.file.size() < 4 || r.file.compare(r.file.size() - 4, 4, ".mp3") != 0) continue;
        Mix_Chunk* chunk = Mix_LoadWAV((kAssetDir + "/" + r.file).c_str());
        if (chunk == nullptr) {
            ADD_FAILURE() << r.file << ": " << Mix_GetError();
            continue;
        }
        const auto* f = reinterpret_cast<const float*>(chunk->abuf);
        out[r.file] = sound::Samples(f, f + chunk->alen / sizeof(float));
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

// The music as written, both channels as floats.
sound::Stereo musicFile() {
    sound::Stereo out;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV((kAssetDir + "/music.wav").c_str(), &spec, &buf, &len) == nullptr) {
        ADD_FAILURE() << SDL_GetError();
        return out;
    }
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 2);
    const auto* s = reinterpret_cast<const int16_t*>(buf);
    for (size_t i = 0; i + 1 < len / 2; i += 2) {
        out.left.push_back(s[i] / 32768.0f);
        out.right.push_back(s[i + 1] / 32768.0f);
    }
    SDL_FreeWAV(buf);
    return out;
}

const std::vector<std::string> kBattleSounds = {"playerFire.mp3", "enemyFire.mp3", "nonFatalExplosion.mp3",
                                                "enemyExp.mp3", "playerExp.mp3"};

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

TEST_F(MixerTest, MusicWrapsFromItsLastSampleToItsFirstAsPlayed) {
    // What SDL_mixer hands the device while the loop comes round, started in the last whole second
    // (the reader seeks to whole seconds): the file's last samples and then, without a gap or a
    // repeat, its first.
    const sound::Stereo file = musicFile();
    ASSERT_FALSE(file.left.empty());
    ASSERT_EQ(channels_, 2);
    struct Tap {
        std::mutex mutex;
        std::vector<Sint16> samples;
    } tap;
    Mix_SetPostMix(
        [](void* self, Uint8* stream, int len) {
            auto* t = static_cast<Tap*>(self);
            const auto* s = reinterpret_cast<const Sint16*>(stream);
            std::lock_guard lock(t->mutex);
            t->samples.insert(t->samples.end(), s, s + len / 2);
        },
        &tap);
    Mix_Music* music = Mix_LoadMUS((kAssetDir + "/music.wav").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    const double length = static_cast<double>(file.left.size()) / rate_;
    ASSERT_EQ(Mix_FadeInMusicPos(music, -1, 0, std::floor(length - 0.5)), 0) << Mix_GetError();
    SDL_Delay(static_cast<Uint32>(1000 * (length - std::floor(length - 0.5)) + 400));
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_FreeMusic(music);

    auto fileSample = [&](size_t frame, int c) {
        const float v = (c == 0 ? file.left : file.right)[frame % file.left.size()];
        return static_cast<Sint16>(std::lround(v * 32768.0f));
    };
    // Where the last 1000 frames of the file lie in what was played.
    const size_t n = file.left.size(), tail = 1000, head = sound::kRate / 10;
    const std::vector<Sint16>& played = tap.samples;
    std::optional<size_t> found;
    for (size_t at = 0; !found && (at + tail + head) * 2 <= played.size(); ++at) {
        bool same = true;
        for (size_t i = 0; same && i < tail; ++i)
            same = played[(at + i) * 2] == fileSample(n - tail + i, 0) &&
                   played[(at + i) * 2 + 1] == fileSample(n - tail + i, 1);
        if (same) found = at;
    }
    ASSERT_TRUE(found) << "the end of the loop was not played as written";
    for (size_t i = 0; i < head; ++i) {
        ASSERT_EQ(played[(*found + tail + i) * 2], fileSample(i, 0)) << "frame " << i << " after the wrap";
        ASSERT_EQ(played[(*found + tail + i) * 2 + 1], fileSample(i, 1))
            << "frame " << i << " after the wrap";
    }
}

TEST(MusicLoop, IsWideWithItsSectionsApart) {
    const sound::Stereo music = musicFile();
    ASSERT_FALSE(music.left.empty());
    // The lead and the bed sit apart from each other and from the centred effects.
    EXPECT_LE(sound::stereoCorrelation(music), 0.9);
    // Going from one section into the next changes the sound more than any section changes from
    // one bar to the next.
    const std::vector<int> sections = sound::musicSectionBars();
    int bars = 0;
    for (int b : sections) bars += b;
    ASSERT_EQ(bars * sound::musicBarLength(), static_cast<int>(music.left.size()));
    const sound::SectionContrast contrast =
        sound::sectionContrast(sound::barFeatures(music, sound::musicBarLength()), sections);
    EXPECT_GT(contrast.smallestChange, contrast.largestInside);

    // The oud leads A (the second section) from the left, the ney B (the third) from the right, each
    // louder on its side where it stands out: the oud's bright partials over 800 Hz (under them the
    // pad, on both sides, covers it), the ney's nearly pure tone at 200 to 800 Hz.
    const auto level = [&](const sound::Samples& channel, int section, int band) {
        const std::vector<sound::BarFeatures> bars =
            sound::barFeatures({channel, channel}, sound::musicBarLength());
        int first = 0;
        for (int s = 0; s < section; ++s) first += sections[s];
        double sum = 0;
        for (int b = first; b < first + sections[section]; ++b) sum += bars[b][band] / sections[section];
        return sum;
    };
    EXPECT_GT(level(music.left, 1, 2), level(music.right, 1, 2) + 1.0) << "the oud on the left";
    EXPECT_GT(level(music.right, 2, 1), level(music.left, 2, 1) + 1.0) << "the ney on the right";
}

TEST(MusicLoop, LastsTwoMinutesAndItsEndRunsIntoItsStart) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV((kAssetDir + "/music.wav").c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
    ASSERT_EQ(spec.format, AUDIO_S16LSB);
    const int ch = spec.channels;
    const auto* s = reinterpret_cast<const int16_t*>(buf);
    const size_t frames = len / 2 / ch;
    EXPECT_GE(static_cast<double>(frames) / spec.freq, 120.0);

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

TEST(SoundLoudness, EffectsStandOutAtTheirLoudnessWithoutClipping) {
    struct Range {
        const char* file;
        double quietest, loudest;  // loudest momentary window, LUFS
    };
    // The battle's sounds at about -14 LUFS; the interface click well under them.
    const Range ranges[] = {{"playerFire.mp3", -16, -12},        {"enemyFire.mp3", -16, -12},
                            {"nonFatalExplosion.mp3", -16, -12}, {"enemyExp.mp3", -16, -12},
                            {"playerExp.mp3", -16, -12},         {"buttonClick.mp3", -24, -18}};
    auto effects = decodedEffects();
    ASSERT_EQ(effects.size(), std::size(ranges));
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(effects.count(r.file));
        sound::Loudness l = sound::measureEffect(effects[r.file]);
        EXPECT_GE(l.momentaryMax, r.quietest);
        EXPECT_LE(l.momentaryMax, r.loudest);
        EXPECT_LE(l.truePeak, -1.0) << "would clip once converted or mixed";
    }
    sound::Loudness click = sound::measureEffect(effects["buttonClick.mp3"]);
    for (const std::string& f : kBattleSounds)
        EXPECT_LE(click.momentaryMax, sound::measureEffect(effects[f]).momentaryMax - 4.0) << f;
}

TEST(SoundLoudness, MusicPlaysNineOrSoLoudnessUnitsUnderTheBattle) {
    sound::Stereo music = musicFile();
    ASSERT_FALSE(music.left.empty());
    sound::Loudness l = sound::measureStereo(music);
    EXPECT_LE(l.truePeak, -1.0);
    // Against the shots and explosions (the hit is a lesser event and stays out of the average).
    auto effects = decodedEffects();
    double sum = 0;
    const char* battle[] = {"playerFire.mp3", "enemyFire.mp3", "enemyExp.mp3", "playerExp.mp3"};
    for (const char* f : battle) sum += sound::measureEffect(effects[f]).momentaryMax;
    const double gap = sum / std::size(battle) - l.integrated;
    EXPECT_GE(gap, 8.0);
    EXPECT_LE(gap, 10.0);
}

TEST(SoundCharacter, BattleSoundsDifferInPitchLengthAndOnset) {
    auto effects = decodedEffects();
    std::map<std::string, sound::Features> f;
    for (const std::string& file : kBattleSounds) {
        ASSERT_TRUE(effects.count(file)) << file;
        f[file] = sound::measureFeatures(effects[file]);
    }
    // Every pair apart by a clear margin in each measure.
    auto apart = [](double a, double b, double ratio) { return std::max(a, b) >= ratio * std::min(a, b); };
    for (size_t i = 0; i < kBattleSounds.size(); ++i)
        for (size_t j = i + 1; j < kBattleSounds.size(); ++j) {
            const sound::Features &a = f[kBattleSounds[i]], &b = f[kBattleSounds[j]];
            SCOPED_TRACE(kBattleSounds[i] + " against " + kBattleSounds[j]);
            EXPECT_TRUE(apart(a.centroid, b.centroid, 1.3)) << a.centroid << " Hz, " << b.centroid << " Hz";
            EXPECT_TRUE(apart(a.duration, b.duration, 1.3)) << a.duration << " s, " << b.duration << " s";
            EXPECT_TRUE(apart(a.attack, b.attack, 1.5)) << a.attack << " s, " << b.attack << " s";
        }
    // And in the direction each one's part in the battle asks for.
    EXPECT_GT(f["enemyFire.mp3"].centroid, f["playerFire.mp3"].centroid) << "the enemy's gun is the thinner";
    EXPECT_LT(f["enemyFire.mp3"].duration, f["playerFire.mp3"].duration);
    EXPECT_LT(f["playerExp.mp3"].centroid, f["enemyExp.mp3"].centroid) << "losing is the deepest";
    EXPECT_GT(f["playerExp.mp3"].duration, f["enemyExp.mp3"].duration);
    for (const char* blast : {"enemyExp.mp3", "playerExp.mp3"})
        for (const char* strike : {"playerFire.mp3", "enemyFire.mp3", "nonFatalExplosion.mp3"}) {
            EXPECT_GT(f[blast].attack, f[strike].attack) << blast << " swells, " << strike << " strikes";
            EXPECT_GT(f[blast].duration, f[strike].duration) << blast << " outlasts " << strike;
        }
}

TEST(SoundGenerator, RerunWritesTheSameBytesAndASheetOfEverySound) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const std::string generator = std::string(DUNEBOLT_BINARY_DIR) + "/tools/sound/generate_sound";
    ASSERT_TRUE(fs::exists(generator)) << generator;
    const std::string cmd = generator + " --manifest " + kManifest + " --out " + dir.str() + " --sheet " +
                            (dir / "sheet.png").string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int sounds = 0;
    for (const Row& r : manifestRows()) {
        if (r.width != 0) continue;
        ++sounds;
        const std::string again = testing_support::readFile(dir / r.file);
        EXPECT_FALSE(again.empty()) << r.file;
        EXPECT_EQ(again, testing_support::readFile(fs::path(kAssetDir) / r.file))
            << r.file << " differs between runs";
    }
    EXPECT_EQ(sounds, 7);
    // The build's own sheet exists, was drawn from these sounds, and matches the rerun's.
    const fs::path sheet = fs::path(DUNEBOLT_BINARY_DIR) / "sound_sheet.png";
    ASSERT_TRUE(fs::exists(sheet));
    EXPECT_GE(fs::last_write_time(sheet), fs::last_write_time(fs::path(kAssetDir) / "music.wav"));
    EXPECT_EQ(testing_support::readFile(sheet), testing_support::readFile(dir / "sheet.png"));
    SDL_Surface* png = IMG_Load(sheet.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_GE(png->h, sounds * 100) << "a row for every sound";
    SDL_FreeSurface(png);
}
