// The game's sound as a player hears it: a heavy fight played by the automatic player, headless,
// with SDL's disk driver writing what the device was handed (the game's float mix after its
// output stage), measured as EBU R128 does. A desktop game's programme sits at about -24 LUFS,
// and overlapping explosions must not clip.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "loudness.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

// Under AddressSanitizer the frames run some ten times slower, behind the capture's sound.
#if defined(__SANITIZE_ADDRESS__)
#define SLOWED_BY_SANITISERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLOWED_BY_SANITISERS 1
#endif
#endif

namespace {

using testing_support::shellQuoted;

struct Capture {
    sound::Stereo sound;
    double levelSeconds = 0;  ///< the level's own time, as the automatic player's line reports it
    std::string output;
};

// Plays `pack` `level` headless with the disk driver and reads back what was captured.
Capture playAndCapture(const testing_support::TempDir& dir, int pack, int level) {
    Capture c;
    const std::string file = (dir / "played.raw").string();
    // The driver hands over a buffer every millisecond instead of every 23: the run takes seconds,
    // and the game's frames keep pace with the sound, not the other way round.
    const std::string command =
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=1 SDL_DISKAUDIOFILE=" + shellQuoted(file) + " " +
        shellQuoted(std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt") + " --headless --data-dir " +
        shellQuoted(dir.str()) + " --autoplay " + std::to_string(pack) + " " + std::to_string(level);
    const testing_support::CommandResult run = testing_support::runCommand(command);
    c.output = run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        int p = 0, l = 0;
        char outcome[16] = {};
        double seconds = 0;
        if (std::sscanf(line.c_str(), "%d %d %15s %lf/", &p, &l, outcome, &seconds) == 4 && p == pack &&
            l == level)
            c.levelSeconds = seconds;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto* f = reinterpret_cast<const float*>(bytes.data());
    for (std::size_t i = 0; i + 1 < bytes.size() / sizeof(float); i += 2) {
        c.sound.left.push_back(f[i]);
        c.sound.right.push_back(f[i + 1]);
    }
    return c;
}

}  // namespace

TEST(PlayedSound, AHeavyFightPlaysAtTheDesktopProgrammeLoudnessAndNeverClips) {
#ifdef SLOWED_BY_SANITISERS
    GTEST_SKIP() << "under the sanitisers the frames run slower than the capture's sound";
#endif
    // Pack 2 level 8: explosions and barrels overlap through most of a two-minute fight.
    testing_support::TempDir dir;
    const Capture c = playAndCapture(dir, 2, 8);
    ASSERT_GT(c.levelSeconds, 30.0) << c.output;
    // The capture kept the game's time: as long as the level and the seconds around it, no more.
    const double captured = static_cast<double>(c.sound.left.size()) / sound::kRate;
    EXPECT_GE(captured, c.levelSeconds);
    EXPECT_LE(captured, c.levelSeconds + 10.0) << "the sound ran ahead of the frames";

    const sound::Loudness l = sound::measureStereo(c.sound);
    EXPECT_LE(l.truePeak, -1.0) << "clips once converted";
    EXPECT_GE(l.integrated, -26.0);
    EXPECT_LE(l.integrated, -22.0);
    EXPECT_LE(l.range, 20.0);
    // The fight is heard over the music.
    EXPECT_GE(l.momentaryMax, l.integrated + 6.0);
}
