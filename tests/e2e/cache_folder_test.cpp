// The per-user cache folder holds files that any process of the player's may change at any moment
// (another copy of the game, a cleaner, a backup restoring them): a start that finds them being cut
// short and written again still runs clean.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A start that blocks is stopped after 20 seconds and reported as status 124.
testing_support::CommandResult runGame(const TempDir& cache, const TempDir& docs) {
    return testing_support::runCommand("XDG_CACHE_HOME=" + cache.str() + " timeout 20 " +
                                       std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --measure " +
                                       "--window 960x640 --frames 20 --data-dir " + docs.str());
}

// Every regular file under `folder`, with what it holds.
std::vector<std::pair<fs::path, std::string>> filesUnder(const fs::path& folder) {
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.emplace_back(entry.path(), testing_support::readFile(entry.path()));
    return files;
}

TEST(CacheFolder, FilesCutShortAndWrittenAgainWhileTheGameStartsAreHarmless) {
    TempDir cache, docs;
    // A first run leaves what a returning player's start finds; an earlier version's decoded images
    // lie beside it.
    const auto first = runGame(cache, docs);
    ASSERT_EQ(first.status, 0) << first.output;
    fs::create_directories(cache / "dunebolt/images");
    std::ofstream(cache / "dunebolt/images/MenuBackground_2x.jpg.pixels") << std::string(1 << 20, 'x');
    const std::vector<std::pair<fs::path, std::string>> files = filesUnder(cache.path());
    ASSERT_FALSE(files.empty());

    // Another process cuts every file short and writes it again, over and over, as the game starts.
    std::atomic<bool> stop{false};
    std::thread rewriter([&] {
        for (std::size_t round = 0; !stop; ++round) {
            for (const auto& [path, text] : files) {
                const std::size_t cut = round % 3 == 0 ? 0 : text.size() / (1 + round % 3);
                if (::truncate(path.c_str(), static_cast<off_t>(cut)) != 0) continue;
                std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            }
        }
    });
    for (int start = 0; start < 10; ++start) {
        const auto r = runGame(cache, docs);
        EXPECT_EQ(r.status, 0) << "start " << start << ":\n" << r.output;
    }
    stop = true;
    rewriter.join();
}

}  // namespace
