#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::AssetLocator;
using engine::Audio;
using testing_support::TempDir;

// Writes a mono 16-bit PCM WAV file holding a 440 Hz tone of the given length and peak (0..1).
void writeToneWav(const std::filesystem::path& path, int lengthMs, double peak = 0.5) {
    // The sample count follows from the length: 200 ms gives 22050 * 200 / 1000 = 4410 samples, or
    // 8820 data bytes at two bytes each.
    const int rate = 22050;
    const int samples = rate * lengthMs / 1000;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the value's in-memory bytes. WAV fields are little-endian, so the header
    // is correct on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size excludes its own eight-byte header: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36. A 200 ms tone therefore stores 8856.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk's body, which is the six fields that follow.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. They must agree with
    // mono 16-bit data: 22050 * 2 = 44100, 2 and 16.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
            std::lround(peak * 32767 * std::sin(2 * std::numbers::pi * 440 * i / rate)))));
}

// The loudest sample the mixer has put out since the last reset, read on the audio thread after
// everything is mixed and the output stage has had it: what the device would play.
class OutputMeter {
  public:
    // The mixer keeps this object's address until the destructor unhooks it, so a meter must stay
    // where it was built. Tests declare it after the Audio, which makes it go first, before the
    // device closes.
    OutputMeter() { Mix_SetPostMix(&OutputMeter::measure, this); }
    ~OutputMeter() { Mix_SetPostMix(nullptr, nullptr); }
    void reset() { peak_ = 0; }
    int peak() const { return peak_; }

  private:
    static void measure(void* self, Uint8* stream, int len) {
        auto* meter = static_cast<OutputMeter*>(self);
        // The game mixes in float; the peak is counted in 16-bit steps, as a device would play it.
        const auto* samples = reinterpret_cast<const float*>(stream);
        int loudest = meter->peak_;
        for (std::size_t i = 0; i < len / sizeof(float); ++i)
            loudest = std::max(loudest, static_cast<int>(std::lround(std::fabs(samples[i]) * 32767)));
        meter->peak_ = loudest;
    }
    std::atomic<int> peak_{0};
};

// Waits (the dummy driver mixes in real time) until `done` holds; false after `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000) {
    // Tests the condition before sleeping, so one that already holds costs no delay. The check
    // after the loop covers a change during the last sleep.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (done()) return true;
        SDL_Delay(10);
    }
    return done();
}

// Output level of everything playing, measured over `ms` after the meter is cleared.
int levelOver(OutputMeter& meter, int ms = 150) {
    SDL_Delay(60);  // let buffers mixed before the change drain
    // Clearing after the drain keeps a loud buffer from before a stop or volume change out of the
    // result. With the default window a call takes at least 210 ms.
    meter.reset();
    SDL_Delay(static_cast<Uint32>(ms));
    return meter.peak();
}

// Console lines written by the game itself (they start with "WARNING:" or "ERROR:").
int gameLines(const std::string& out) {
    int lines = 0;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        const std::string line =
            out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test; the words elsewhere in a line do not count.
        if (line.rfind("WARNING:", 0) == 0 || line.rfind("ERROR:", 0) == 0) ++lines;
        // A last line without a newline has been counted by now. Text ending in a newline leaves
        // the loop through its condition instead, so no empty line is examined.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class AudioTest : public testing::Test {
  protected:
    void SetUp() override {
        // Override priority wins over a driver named in the environment, so a developer's own
        // settings cannot send the tests to real speakers. It must be set before the device opens.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        writeToneWav(dir / "beep.wav", 200);
        writeToneWav(dir / "loop.wav", 100);
    }
    // Declared before assets, whose initializer reads its path; members are built in declaration
    // order.
    TempDir dir;
    AssetLocator assets{{dir.str()}};
};

TEST_F(AudioTest, AnEffectSoundsOnAChannelAndIsRecorded) {
    Audio audio(assets);
    ASSERT_TRUE(audio.hasDevice()) << "the dummy driver opens like a real device";
    OutputMeter meter;
    const auto beep = audio.loadSound("beep.wav");
    ASSERT_GE(beep, 0);
    audio.setTime(1234);
    const int channel = audio.play(beep);
    ASSERT_GE(channel, 0);
    ASSERT_LT(channel, Audio::EFFECT_CHANNELS);
    EXPECT_TRUE(audio.isPlaying(channel));
    // The tone peaks near 0.5 * 32767, about 16384, so 8000 is roughly half of full volume:
    // clearly sound, with room for conversion losses.
    EXPECT_TRUE(waitFor([&] { return meter.peak() > 8000; })) << "peak " << meter.peak();

    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].file, "beep.wav");
    EXPECT_EQ(audio.played()[0].timeMs, 1234);
    EXPECT_EQ(audio.played()[0].channel, channel);
    EXPECT_EQ(audio.played()[0].loops, 0);

    // Waiting for the 200 ms tone to finish also makes the silence check below meaningful.
    EXPECT_TRUE(waitFor([&] { return !audio.isPlaying(channel); })) << "a one-shot effect ends by itself";
    EXPECT_EQ(levelOver(meter), 0);
}

// A record names its sound by the Audio's own copy of the file name, so the copy must stay where it
// is while more sounds are loaded (under AddressSanitizer a moved name shows as a use after free).
TEST_F(AudioTest, RecordsKeepTheirFileNamesWhileMoreSoundsAreLoaded) {
    const std::string longName = "a-name-too-long-to-fit-in-a-string.wav";
    writeToneWav(dir / longName, 50);
    Audio audio(assets);
    audio.play(audio.loadSound(longName));
    audio.play(audio.loadSound("beep.wav"));
    for (int i = 0; i < 100; ++i) audio.loadSound(i % 2 ? "beep.wav" : longName);
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].file, "a-name-too-long-to-fit-in-a-string.wav");
    EXPECT_EQ(audio.played()[1].file, "beep.wav");
}

TEST_F(AudioTest, ALongSessionKeepsOnlyTheNewestPlays) {
    Audio audio(assets);
    const auto beep = audio.loadSound("beep.wav");
    ASSERT_GE(beep, 0);
    // Three times the limit plus a remainder forces the record to be trimmed repeatedly and stops
    // the run at an uneven point. The loop does not wait for sounds to end, so a record must be
    // kept whether or not a channel was free.
    const int plays = static_cast<int>(Audio::PLAY_RECORD_LIMIT) * 3 + 7;
    for (int i = 1; i <= plays; ++i) {
        audio.setTime(i);
        audio.play(beep);
        ASSERT_LE(audio.played().size(), Audio::PLAY_RECORD_LIMIT) << "after play " << i;
    }
    // Allows a trim to discard up to half the limit in one go, rather than requiring one removal
    // per play.
    EXPECT_GE(audio.played().size(), Audio::PLAY_RECORD_LIMIT / 2);
    EXPECT_EQ(audio.played().back().timeMs, plays) << "the newest play is kept";
    // Times were set to 1, 2, 3 and so on, so a step of one between neighbours shows that trimming
    // took records from the old end and left no gap.
    for (std::size_t i = 1; i < audio.played().size(); ++i)
        EXPECT_EQ(audio.played()[i].timeMs, audio.played()[i - 1].timeMs + 1) << "in order, none missing";
}

TEST_F(AudioTest, TwoEffectsAtOnceTakeTwoChannels) {
    Audio audio(assets);
    const auto beep = audio.loadSound("beep.wav");
    // Looping forever keeps the first effect on its channel while the second asks for one; a
    // one-shot could end early and free it.
    const int a = audio.play(beep, -1);
    const int b = audio.play(beep, -1);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
}

TEST_F(AudioTest, MusicPlaysOnItsChannelAndLoopsForeverUntilStopped) {
    Audio audio(assets);
    OutputMeter meter;
    const auto music = audio.loadStream("loop.wav");
    ASSERT_GE(music, 0);
    const int channel = audio.play(music, -1);
    EXPECT_EQ(channel, Audio::MUSIC_CHANNEL);
    EXPECT_EQ(audio.played().back().loops, -1);
    SDL_Delay(600);  // six times the file's length
    EXPECT_TRUE(audio.isPlaying(channel));
    EXPECT_GT(levelOver(meter), 8000) << "still sounding after several passes";

    audio.stop(channel);
    // The channel must report stopped at once, while the output check that follows first lets
    // already mixed buffers play out.
    EXPECT_FALSE(audio.isPlaying(channel));
    EXPECT_EQ(levelOver(meter), 0);
}

TEST_F(AudioTest, MusicPlayedOnceEndsByItself) {
    Audio audio(assets);
    // Zero loops means a single pass, here 100 ms, far below the three-second timeout.
    const int channel = audio.play(audio.loadStream("loop.wav"), 0);
    ASSERT_EQ(channel, Audio::MUSIC_CHANNEL);
    EXPECT_TRUE(waitFor([&] { return !audio.isPlaying(channel); }));
}

TEST_F(AudioTest, NewMusicReplacesThePlayingStream) {
    Audio audio(assets);
    const auto first = audio.loadStream("loop.wav");
    const auto second = audio.loadStream("beep.wav");
    audio.play(first, -1);
    // Nothing stops the first stream beforehand: play() itself has to replace it, because music
    // has a single channel.
    EXPECT_EQ(audio.play(second, -1), Audio::MUSIC_CHANNEL);
    audio.stop(Audio::MUSIC_CHANNEL);
    EXPECT_FALSE(audio.isPlaying(Audio::MUSIC_CHANNEL)) << "one stream only: nothing left after one stop";
}

TEST_F(AudioTest, StoppingAChannelSilencesOnlyIt) {
    Audio audio(assets);
    OutputMeter meter;
    const int effect = audio.play(audio.loadSound("beep.wav"), -1);
    const int music = audio.play(audio.loadStream("loop.wav"), -1);
    ASSERT_GE(effect, 0);
    audio.stop(effect);
    EXPECT_FALSE(audio.isPlaying(effect));
    EXPECT_TRUE(audio.isPlaying(music));
    // The effect has been stopped, so this level can come from the music alone.
    EXPECT_GT(levelOver(meter), 8000);

    // Neither index may reach the mixer unchecked: SDL_mixer treats channel -1 as all channels, so
    // passing it on would silence every effect.
    audio.stop(Audio::EFFECT_CHANNELS + 3);  // not a channel: ignored
    audio.stop(-1);
    EXPECT_TRUE(audio.isPlaying(music));
}

TEST_F(AudioTest, StopAllSilencesEffectsAndMusic) {
    Audio audio(assets);
    OutputMeter meter;
    const auto beep = audio.loadSound("beep.wav");
    const int a = audio.play(beep, -1);
    const int b = audio.play(beep, -1);
    audio.play(audio.loadStream("loop.wav"), -1);
    // Two endless effects and endless music are running, so whatever is silent afterwards was
    // stopped and did not simply finish.
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_FALSE(audio.isPlaying(b));
    EXPECT_FALSE(audio.isPlaying(Audio::MUSIC_CHANNEL));
    EXPECT_EQ(levelOver(meter), 0);
    EXPECT_EQ(audio.played().size(), 3u) << "stopping does not touch the record of what was played";
}

TEST_F(AudioTest, MasterVolumeScalesEffectsAndMusic) {
    Audio audio(assets);
    OutputMeter meter;
    const auto beep = audio.loadSound("beep.wav");
    audio.play(beep, -1);
    const int full = levelOver(meter);
    ASSERT_GT(full, 8000);

    audio.setVolume(0.5f);
    // A volume of -1 queries without changing anything, and channel -1 averages over the channels.
    // Half of the mixer's maximum of 128 is 64.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    const int half = levelOver(meter);
    // Comparing with the measured full level avoids relying on an exact peak: about 8192 against
    // 16384 gives 0.5, with a margin for rounding and mixing.
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.08);

    audio.setVolume(0);
    EXPECT_EQ(levelOver(meter), 0) << "muted, though still playing";
    // Clears the muted effect so the next reading concerns the new music. A mute applied just to
    // sounds already playing would fail there.
    audio.stopAll();
    audio.play(audio.loadStream("loop.wav"), -1);
    EXPECT_EQ(levelOver(meter), 0) << "music started while muted stays silent";
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
    Audio audio(assets);
    struct Case {
        float asked;
        float kept;
    };
    // NaN compares false with everything, so an ordinary range check can let it through; it has to
    // end up as silence. The last in-range case keeps 0.25, which is 32 of 128 on the mixer's
    // scale.
    for (const Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f}, Case{NAN, 0.0f}}) {
        audio.setVolume(c.asked);
        EXPECT_EQ(audio.volume(), c.kept) << c.asked;
        EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(c.kept * MIX_MAX_VOLUME)) << c.asked;
    }
}

TEST_F(AudioTest, AMissingOrBrokenFileGivesOneLineAndPlaysNothing) {
    { std::ofstream(dir / "broken.mp3") << "this is not sound at all, just some words in a file"; }
    Audio audio(assets);
    OutputMeter meter;
    struct Case {
        const char* file;
        bool stream;
    };
    for (const Case c : {Case{"missing.mp3", false}, Case{"missing.wav", true}, Case{"broken.mp3", false},
                         Case{"broken.mp3", true}}) {
        // Captured separately for each case, so the line count belongs to this one load.
        testing::internal::CaptureStderr();
        const auto id = c.stream ? audio.loadStream(c.file) : audio.loadSound(c.file);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_LT(id, 0) << c.file;
        // The MP3 decoder library adds "Note: ..." lines of its own that the game cannot turn off.
        EXPECT_EQ(gameLines(out), 1) << out;
        EXPECT_NE(out.find(c.file), std::string::npos) << out;

        const auto before = audio.played().size();
        // The negative id from a failed load still leads play() to the file name, which the record
        // below depends on. An invented negative id, tried after the loop, has no file and leaves
        // no record.
        EXPECT_EQ(audio.play(id, -1), -1) << c.file;
        // Still recorded, with no channel: the game's request shows even where the file is absent.
        ASSERT_EQ(audio.played().size(), before + 1);
        EXPECT_EQ(audio.played().back().file, c.file);
        EXPECT_EQ(audio.played().back().channel, -1);
    }
    EXPECT_EQ(levelOver(meter), 0);
    EXPECT_FALSE(audio.isPlaying(Audio::MUSIC_CHANNEL));

    const auto before = audio.played().size();
    EXPECT_EQ(audio.play(-1000), -1) << "an id that was never handed out";
    EXPECT_EQ(audio.play(1000), -1);
    // Unlike a failed load's id, an unknown one adds nothing, whether it is negative or beyond the
    // loaded sounds.
    EXPECT_EQ(audio.played().size(), before);
}

TEST_F(AudioTest, AnEffectDecodedOnFirstPlaySoundsAndIsRecordedLikeOneLoadedWhole) {
    { std::ofstream(dir / "broken.mp3") << "this is not sound at all, just some words in a file"; }
    Audio audio(assets);
    OutputMeter meter;
    testing::internal::CaptureStderr();
    const auto beep = audio.loadSoundOnFirstPlay("beep.wav");
    const auto broken = audio.loadSoundOnFirstPlay("broken.mp3");
    const auto missing = audio.loadSoundOnFirstPlay("missing.mp3");
    const std::string atLoad = testing::internal::GetCapturedStderr();
    // Loading looks for the file but does not decode it, so the missing one fails now while the
    // broken one gets a valid id.
    EXPECT_GE(beep, 0);
    EXPECT_GE(broken, 0) << "a broken file is only found out when it is first played";
    EXPECT_LT(missing, 0);
    EXPECT_EQ(gameLines(atLoad), 1) << atLoad;
    EXPECT_NE(atLoad.find("missing.mp3"), std::string::npos) << atLoad;
    // Returning the same id lets repeated requests share one decoded sound instead of creating
    // another.
    EXPECT_EQ(audio.loadSoundOnFirstPlay("beep.wav"), beep) << "the same file is decoded once";

    audio.setTime(500);
    const int channel = audio.play(beep);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(waitFor([&] { return meter.peak() > 8000; })) << "peak " << meter.peak();
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].file, "beep.wav");
    EXPECT_EQ(audio.played()[0].timeMs, 500);
    EXPECT_EQ(audio.played()[0].channel, channel);

    // The second round shows that the decoding failure is remembered: the play is still recorded,
    // but the warning is not repeated.
    for (int round = 0; round < 2; ++round) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(audio.play(broken), -1);
        const std::string out = testing::internal::GetCapturedStderr();
        // One line on the first play only; later plays stay silent without repeating it.
        EXPECT_EQ(gameLines(out), round == 0 ? 1 : 0) << out;
        EXPECT_EQ(audio.played().back().file, "broken.mp3");
        EXPECT_EQ(audio.played().back().channel, -1);
    }
    // The good effect may still be sounding after the failed plays, so it must end before silence
    // can be expected.
    EXPECT_TRUE(waitFor([&] { return !audio.isPlaying(channel); }));
    EXPECT_EQ(levelOver(meter), 0);
}

TEST_F(AudioTest, WithoutADeviceThePlaysAreStillRecorded) {
    // Replaces the fixture's dummy driver, and must run before the Audio is built. An unknown
    // driver name makes opening fail on any machine.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    // The device is opened, or found missing, when it is first needed.
    testing::internal::CaptureStderr();
    Audio audio(assets);
    EXPECT_FALSE(audio.hasDevice());
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(out), 1) << out;
    // Counts every newline, not just the game's own lines, so the missing device may produce no
    // further output from the libraries either.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    const auto beep = audio.loadSound("beep.wav");
    const auto music = audio.loadStream("loop.wav");
    EXPECT_GE(beep, 0) << "the file is there, so the sound counts as loaded";
    EXPECT_GE(music, 0);
    EXPECT_LT(audio.loadSound("missing.mp3"), 0);
    audio.setTime(40);
    // -1 means no channel was used, not that the request was lost: both plays appear in the record
    // below.
    EXPECT_EQ(audio.play(beep), -1);
    EXPECT_EQ(audio.play(music, -1), -1);
    EXPECT_FALSE(audio.isPlaying(Audio::MUSIC_CHANNEL));
    audio.stopAll();
    audio.setVolume(0.3f);
    // With no mixer to ask, the volume has to come from a value Audio keeps itself.
    EXPECT_FLOAT_EQ(audio.volume(), 0.3f);

    // The missing file was loaded but not played, so it adds no record.
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].file, "beep.wav");
    EXPECT_EQ(audio.played()[1].file, "loop.wav");
    EXPECT_EQ(audio.played()[1].loops, -1);
    EXPECT_EQ(audio.played()[1].timeMs, 40);
}

TEST_F(AudioTest, AnAudioCanBeOpenedAgainAfterTheLastOneClosed) {
    { Audio first(assets); }
    // The first instance has closed the device by leaving its scope, so this one must bring the
    // audio system up again from nothing.
    Audio second(assets);
    ASSERT_TRUE(second.hasDevice());
    const int channel = second.play(second.loadSound("beep.wav"));
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(second.isPlaying(channel));
}

// SDL_mixer has one device a process, which a second engine at once shares: the output stage runs
// once (the tone is as loud as with one engine), and the engine that opened the device may go first
// without leaving its stage behind on the device (a use after free that the sanitisers see).
TEST_F(AudioTest, TwoAudiosAtOnceShareOneDeviceAndOneOutputStage) {
    int alone = 0;
    {
        Audio audio(assets);
        OutputMeter meter;
        audio.play(audio.loadSound("beep.wav"), -1);
        alone = levelOver(meter);
        ASSERT_GT(alone, 4000);
    }
    auto first = std::make_unique<Audio>(assets);
    ASSERT_TRUE(first->hasDevice());
    Audio second(assets);
    ASSERT_TRUE(second.hasDevice());
    OutputMeter meter;
    second.play(second.loadSound("beep.wav"), -1);
    EXPECT_NEAR(static_cast<double>(levelOver(meter)) / alone, 1.0, 0.08);
    first.reset();  // halts every channel of the shared device
    second.play(second.loadSound("beep.wav"), -1);
    EXPECT_GT(levelOver(meter), 0) << "the second engine still sounds";
}

// Held plays are recorded when asked for and sound only once the device opens, each as it would have
// sounded then: a start-up need not wait for the sound device.
TEST_F(AudioTest, PlaysHeldUntilOpenSoundThenWithTheirRecordsCompleted) {
    { std::ofstream(dir / "broken.mp3") << "this is not sound at all, just some words in a file"; }
    Audio audio(assets, true);
    OutputMeter meter;
    testing::internal::CaptureStderr();
    const auto beep = audio.loadSoundOnFirstPlay("beep.wav");
    const auto music = audio.loadStreamOnFirstPlay("loop.wav");
    const auto broken = audio.loadStreamOnFirstPlay("broken.mp3");
    EXPECT_LT(audio.loadStreamOnFirstPlay("missing.wav"), 0);
    audio.setTime(100);
    EXPECT_EQ(audio.play(beep, -1), -1) << "an effect's channel is known once it sounds";
    audio.setTime(133);
    EXPECT_EQ(audio.play(music, -1), Audio::MUSIC_CHANNEL);
    audio.setVolume(0.5f);
    const std::string held = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing opened the device yet";
    EXPECT_EQ(gameLines(held), 1) << held;  // the missing file, found out when looked up
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].timeMs, 100);
    EXPECT_EQ(audio.played()[1].timeMs, 133);
    EXPECT_EQ(audio.played()[1].channel, -1) << "not sounding yet";

    audio.setTime(500);
    audio.open();
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_GE(audio.played()[0].channel, 0);
    EXPECT_LT(audio.played()[0].channel, Audio::EFFECT_CHANNELS);
    EXPECT_EQ(audio.played()[0].loops, -1);
    EXPECT_EQ(audio.played()[1].channel, Audio::MUSIC_CHANNEL);
    EXPECT_EQ(audio.played()[1].timeMs, 133) << "stamped when asked for, not when sounded";
    EXPECT_TRUE(audio.isPlaying(audio.played()[0].channel));
    EXPECT_TRUE(audio.isPlaying(Audio::MUSIC_CHANNEL));
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2) << "the volume set while held";
    // Each sounds. Not their sum: the two tones add up or partly cancel by where in its wave each
    // began, which depends on when the mixer took them up (the thread sanitiser's runs differ).
    Mix_Pause(-1);
    EXPECT_GT(levelOver(meter), 4000) << "the music";
    Mix_Resume(-1);
    Mix_PauseMusic();
    EXPECT_GT(levelOver(meter), 4000) << "the effect";
    Mix_ResumeMusic();

    // Open now, the stream opens on its first play: a broken one says so once and plays nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.play(broken, -1), -1);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(out), 1) << out;
    EXPECT_NE(out.find("broken.mp3"), std::string::npos) << out;
    EXPECT_EQ(audio.played().back().channel, -1);
}

// The game's engine holds the start's sounds and the search for pads until its first frame is out,
// then opens the device and sounds what was asked for.
// Headless, no pads are looked for at all: the controller subsystem would poll the system's devices
// every frame of a run that has no window for them.
TEST_F(AudioTest, TheHeadlessEngineOpensSoundAtTheEndOfItsFirstFrameAndNoPads) {
    TempDir docs;
    engine::EngineConfig config = testing_support::headlessConfig(docs.str());
    config.assetDirs = {dir.str()};
    engine::Engine engine(config);
    Audio& audio = engine.audio();
    EXPECT_EQ(audio.play(audio.loadStreamOnFirstPlay("loop.wav"), -1), Audio::MUSIC_CHANNEL);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER), 0u);
    engine.step(false);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER), SDL_INIT_AUDIO);
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].channel, Audio::MUSIC_CHANNEL);
    EXPECT_TRUE(audio.isPlaying(Audio::MUSIC_CHANNEL));
}

// A headless run that wants only the game's outcome leaves SDL's dummy device closed: nothing is
// opened or reported, nothing sounds, and every play is still recorded.
TEST_F(AudioTest, AHeadlessEngineToldNotToOpensNoDummyDeviceAndStillRecordsThePlays) {
    TempDir docs;
    engine::EngineConfig config = testing_support::headlessConfig(docs.str());
    config.assetDirs = {dir.str()};
    config.openDummySound = false;
    engine::Engine engine(config);
    Audio& audio = engine.audio();
    const auto beep = audio.loadSoundOnFirstPlay("beep.wav");
    const auto music = audio.loadStreamOnFirstPlay("loop.wav");
    ASSERT_GE(beep, 0);
    testing::internal::CaptureStderr();
    engine.step(false);
    EXPECT_EQ(audio.play(beep), -1);
    EXPECT_EQ(audio.play(music, -1), -1);
    EXPECT_FALSE(audio.hasDevice());
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].file, "beep.wav");
    EXPECT_EQ(audio.played()[1].file, "loop.wav");
    EXPECT_EQ(audio.played()[1].loops, -1);
}

// The effects are decoded whole when the game asks (one, or all that wait), not by the engine's
// first frame nor by the first play of each: a broken one is reported then. Streams wait for their
// first play.
TEST_F(AudioTest, EffectsAreDecodedWhenAskedForOneOrAllAndStreamsOnTheirFirstPlay) {
    { std::ofstream(dir / "broken.mp3") << "this is not sound at all, just some words in a file"; }
    { std::ofstream(dir / "also_broken.mp3") << "nor is this one sound, only a few more words in a file"; }
    TempDir docs;
    engine::EngineConfig config = testing_support::headlessConfig(docs.str());
    config.assetDirs = {dir.str()};
    engine::Engine engine(config);
    Audio& audio = engine.audio();
    const auto effect = audio.loadSoundOnFirstPlay("broken.mp3");
    const auto other = audio.loadSoundOnFirstPlay("also_broken.mp3");
    const auto stream = audio.loadStreamOnFirstPlay("broken.mp3");
    testing::internal::CaptureStderr();
    engine.step(false);
    const std::string started = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(started), 0) << started;
    EXPECT_EQ(audio.effectsNotDecoded(), 2u);

    testing::internal::CaptureStderr();
    audio.decodeEffect(other);
    audio.decodeEffect(stream);  // a stream is not an effect
    const std::string one = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(one), 1) << one;
    EXPECT_NE(one.find("also_broken.mp3"), std::string::npos) << one;
    EXPECT_EQ(audio.effectsNotDecoded(), 1u);

    testing::internal::CaptureStderr();
    audio.decodeEffects();
    audio.decodeEffects();
    const std::string all = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(all), 1) << "the one left, once: " << all;
    EXPECT_NE(all.find("\"broken.mp3\""), std::string::npos) << all;
    EXPECT_EQ(audio.effectsNotDecoded(), 0u);

    testing::internal::CaptureStderr();
    audio.play(effect);
    audio.play(other);
    audio.play(stream);
    const std::string played = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(played), 1) << "only the stream, on its first play: " << played;
}

// A run of games one after another in one process decodes each effect once: the later games sound
// what the first decoded (here louder than the file has become since), through devices opened anew,
// and the store frees it after the last game (the sanitisers see a chunk freed twice or never).
TEST_F(AudioTest, GamesGivenOneStoreOfEffectsDecodeEachOnce) {
    const auto decoded = std::make_shared<engine::DecodedEffects>();
    for (int game = 0; game < 3; ++game) {
        Audio audio(assets, false, decoded);
        OutputMeter meter;
        const auto beep = audio.loadSoundOnFirstPlay("beep.wav");
        ASSERT_GE(beep, 0);
        audio.decodeEffects();
        const int channel = audio.play(beep);
        ASSERT_GE(channel, 0) << "game " << game;
        EXPECT_TRUE(waitFor([&] { return meter.peak() > 8000; }))
            << "game " << game << " peak " << meter.peak();
        EXPECT_EQ(audio.played().back().channel, channel);
        audio.stopAll();
        writeToneWav(dir / "beep.wav", 200, 0.05);
    }
    // Without the store, a game decodes the file as it is now.
    Audio own(assets);
    OutputMeter meter;
    const int channel = own.play(own.loadSound("beep.wav"));
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(waitFor([&] { return meter.peak() > 0; }));
    EXPECT_FALSE(waitFor([&] { return meter.peak() > 8000; }, 300)) << "peak " << meter.peak();
}

// A held audio that is never opened opens no device; a call that needs the device opens it there.
TEST_F(AudioTest, AHeldAudioOpensTheDeviceOnlyWhenAskedOrNeeded) {
    { Audio unused(assets, true); }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    Audio audio(assets, true);
    const auto beep = audio.loadSoundOnFirstPlay("beep.wav");
    EXPECT_EQ(audio.play(beep), -1) << "held";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(audio.isPlaying(Audio::MUSIC_CHANNEL)) << "asking opens the device";
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_GE(audio.played()[0].channel, 0) << "the held play sounded when the device opened";
}

}  // namespace
