// The idle main menu's demo, run through the real executable headless by script: after 30 s with no
// input the automatic player plays under the "Demo" banner, one key brings the menu back as it was,
// and nothing of the demo is kept: the store file is byte for byte the one a run without the demo
// leaves, and the analytics log holds the same lines. --no-attract and the Options switch keep the
// menu still.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

testing_support::CommandResult runGame(const std::string& args) {
    return testing_support::runCommand("timeout 120 " + std::string(DUNEBOLT_BINARY_DIR) +
                                       "/dunebolt --headless " + args);
}

/// Writes `text` to `dir`/`name`, every "@" in it standing for `dir` (the screenshots' folder).
std::string writeScript(const TempDir& dir, const std::string& name, std::string text) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        text.replace(at, 1, dir.str());
        at += dir.str().size() - 1;
    }
    std::ofstream(dir / name) << text;
    return (dir / name).string();
}

struct Shot {
    explicit Shot(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    const Uint8* at(int x, int y) const {
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    SDL_Surface* surface = nullptr;
};

/// Gold pixels (the banner's text) in the banner's box at the top centre, content pixels 208..272
/// across and 3..23 down, at `scale` screen pixels per content pixel.
int bannerGold(const Shot& shot, int scale) {
    int gold = 0;
    for (int y = 3 * scale; y < 23 * scale; ++y)
        for (int x = 208 * scale; x < 272 * scale; ++x) {
            const Uint8* p = shot.at(x, y);
            gold += p[0] > 200 && p[1] > 160 && p[2] < 90;
        }
    return gold;
}

/// Whether two screenshots are the same picture.
bool samePicture(const Shot& a, const Shot& b) {
    if (!a.surface || !b.surface || a.surface->w != b.surface->w || a.surface->h != b.surface->h)
        return false;
    for (int y = 0; y < a.surface->h; ++y)
        if (std::memcmp(a.at(0, y), b.at(0, y), static_cast<std::size_t>(a.surface->w) * 4) != 0)
            return false;
    return true;
}

// The menu's music switch is clicked at once (a save and an analytics line the demo must not
// disturb); the first demo starts 30 s later, a key ends it, and later demos run on to their
// levels' ends by themselves (won or lost) until the run quits 200 s in. The key reaches nothing
// but the demo, so the run without demos has the same script without it.
const std::string CLICK = "10 mouse began 463 29\n11 mouse ended 463 29\n1000 screenshot @/demo.png\n";
const std::string KEY = "1100 key Space down\n1101 key Space up\n";
const std::string REST = "1110 screenshot @/menu.png\n6000 quit\n";
const std::string IDLE_SCRIPT = CLICK + KEY + REST;
const std::string STILL_SCRIPT = CLICK + REST;

/// The console text with the run's folder written DIR.
std::string console(const testing_support::CommandResult& r, const TempDir& dir) {
    std::string text = r.output;
    for (std::size_t at = text.find(dir.str()); at != std::string::npos; at = text.find(dir.str(), at))
        text.replace(at, dir.str().size(), "DIR");
    return text;
}

TEST(AttractRun, IdleMenuPlaysADemoThatLeavesNoTrace) {
    TempDir with, without;
    const auto a =
        runGame("--data-dir " + with.str() + " --script " + writeScript(with, "idle.txt", IDLE_SCRIPT));
    const auto b = runGame("--no-attract --data-dir " + without.str() + " --script " +
                           writeScript(without, "idle.txt", STILL_SCRIPT));
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_EQ(console(a, with), console(b, without));

    Shot demo((with / "demo.png").string()), still((without / "demo.png").string());
    ASSERT_TRUE(demo.surface && still.surface);
    EXPECT_GT(bannerGold(demo, 1), 40);
    EXPECT_EQ(bannerGold(still, 1), 0);
    // One key: the menu exactly as the run without the demo shows it, untouched.
    Shot back((with / "menu.png").string()), menu((without / "menu.png").string());
    EXPECT_TRUE(samePicture(back, menu));

    const std::string store = readFile(with / "data.db");
    EXPECT_FALSE(store.empty());
    EXPECT_EQ(store, readFile(without / "data.db"));
    EXPECT_EQ(testing_support::storedRows((with / "data.db").string()),
              testing_support::storedRows((without / "data.db").string()));
    const std::string events = readFile(with / "analytics.log");
    EXPECT_NE(events.find("Music off button in main menu"), std::string::npos) << events;
    EXPECT_EQ(events, readFile(without / "analytics.log"));
    EXPECT_FALSE(std::filesystem::exists(with / "leaderboard.log"));
}

TEST(AttractRun, TheBannerAtBothSizes) {
    for (const int scale : {1, 2}) {
        TempDir docs;
        const std::string size = std::to_string(480 * scale) + "x" + std::to_string(320 * scale);
        const auto r = runGame("--window " + size + " --data-dir " + docs.str() + " --script " +
                               writeScript(docs, "idle.txt", "1000 screenshot @/demo.png\n1001 quit\n"));
        ASSERT_EQ(r.status, 0) << r.output;
        Shot shot((docs / "demo.png").string());
        ASSERT_TRUE(shot.surface);
        EXPECT_EQ(shot.surface->w, 480 * scale);
        EXPECT_GT(bannerGold(shot, scale), 40 * scale * scale) << size;
        // Kept for looking at, as the screens' screenshots are.
        if (const char* dir = std::getenv("DUNEBOLT_SCREENSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(docs / "demo.png",
                                       std::filesystem::path(dir) / ("attract_demo_" + size + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// The Options screen's "Demo" switch is stored, and keeps the menu still in this run and the next.
TEST(AttractRun, TheOptionsSwitchAndTheFlagKeepTheMenuStill) {
    TempDir docs;
    const std::string off = writeScript(docs, "off.txt",
                                        "5 mouse began 22 64\n6 mouse ended 22 64\n"      // the options icon
                                        "10 mouse began 175 72\n11 mouse ended 175 72\n"  // Demo: Off
                                        "15 mouse began 304 269\n16 mouse ended 304 269\n"  // Close
                                        "1200 screenshot @/off.png\n1201 quit\n");
    auto r = runGame("--data-dir " + docs.str() + " --script " + off);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto rows = testing_support::storedRows((docs / "data.db").string());
    EXPECT_NE(std::find(rows.begin(), rows.end(), testing_support::StoredRow{"attract_mode", "no", "text"}),
              rows.end());
    EXPECT_EQ(bannerGold(Shot((docs / "off.png").string()), 1), 0);

    r = runGame("--data-dir " + docs.str() + " --script " +
                writeScript(docs, "idle.txt", "1200 screenshot @/again.png\n1201 quit\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(bannerGold(Shot((docs / "again.png").string()), 1), 0);

    TempDir fresh;
    r = runGame("--no-attract --data-dir " + fresh.str() + " --script " +
                writeScript(fresh, "idle.txt", "1200 screenshot @/flag.png\n1201 quit\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(bannerGold(Shot((fresh / "flag.png").string()), 1), 0);
}

// A recording keeps the person's input only: its replay plays the same demo again by itself, frame
// for frame, and the key still ends it.
TEST(AttractRun, ARecordingLeavesTheDemosTouchesOutAndItsReplayPlaysTheSameDemo) {
    TempDir played, replayed;
    const std::string rec = (played / "rec.txt").string();
    auto r = runGame("--data-dir " + played.str() + " --record " + rec + " --script " +
                     writeScript(played, "s.txt",
                                 "1000 pointer 100 100\n2400 screenshot @/mid.png\n"
                                 "2500 key Space down\n2501 key Space up\n2600 screenshot @/end.png\n"
                                 "2601 quit\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string recording = readFile(rec);
    EXPECT_EQ(recording.find(" touch "), std::string::npos) << recording;
    EXPECT_NE(recording.find("2500 key Space down"), std::string::npos) << recording;
    r = runGame("--data-dir " + replayed.str() + " --script " +
                writeScript(replayed, "again.txt",
                            recording + "2400 screenshot @/mid.png\n2600 screenshot @/end.png\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    Shot mid((played / "mid.png").string()), midAgain((replayed / "mid.png").string());
    EXPECT_GT(bannerGold(mid, 1), 40);
    EXPECT_TRUE(samePicture(mid, midAgain));
    EXPECT_TRUE(samePicture(Shot((played / "end.png").string()), Shot((replayed / "end.png").string())));
    EXPECT_EQ(bannerGold(Shot((replayed / "end.png").string()), 1), 0);
}

// A store that cannot be kept (a folder where data.db should be): the run keeps its progress in
// memory with its one line, and the demos play on it as on any other, adding no line of their own.
TEST(AttractRun, AStoreThatCannotBeWrittenChangesNothing) {
    TempDir with, without;
    for (const TempDir* d : {&with, &without}) std::filesystem::create_directory(*d / "data.db");
    const auto a =
        runGame("--data-dir " + with.str() + " --script " + writeScript(with, "idle.txt", IDLE_SCRIPT));
    const auto b = runGame("--no-attract --data-dir " + without.str() + " --script " +
                           writeScript(without, "idle.txt", STILL_SCRIPT));
    ASSERT_EQ(a.status, 0) << a.output;
    EXPECT_FALSE(a.output.empty());
    EXPECT_EQ(console(a, with), console(b, without));
    EXPECT_GT(bannerGold(Shot((with / "demo.png").string()), 1), 40);
    EXPECT_EQ(readFile(with / "analytics.log"), readFile(without / "analytics.log"));
}

}  // namespace
