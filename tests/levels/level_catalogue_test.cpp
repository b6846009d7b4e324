/*
 * Checks how a catalogue reads a folder of level files, given the number of levels expected in
 * each pack. Most tests write fixture levels into a temporary folder, read it with the console
 * replaced by a string stream, then compare the printed lines with what the catalogue offers. A
 * level that cannot be read costs one line and stays unavailable while the others load. The same
 * reading can also run on its own thread, where asking for the catalogue waits for it and prints
 * its lines.
 */
#include "levels/level_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "levels/catalogue_reading.h"
#include "levels/level_text_fixture.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

/// A fresh directory under the system's temporary directory, removed at the end of the test.
class TempDir {
  public:
    // An existing directory is no error for create_directories, so two random numbers in the name
    // are what keeps one test's folder apart from another's.
    TempDir() {
        std::random_device seed;
        path_ = fs::temp_directory_path() /
                ("dunebolt_levels_" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(path_);
    }
    // The overload with an error code keeps a failed removal from throwing out of the destructor,
    // which would end the whole test program.
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

  private:
    fs::path path_;
};

// A line feed at the end adds no empty line, so the size is the number of messages: "a\nb\n" gives
// 2.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LevelCatalogue, ABrokenOrMissingLevelGivesOneLineAndStaysUnavailable) {
    TempDir dir;
    test_levels::GridFixture noPlayer(48, 32);
    noPlayer.door(16, 48);
    dir.write(levelFileName(1, 1), test_levels::levelFileText(test_levels::soundGrid()));
    dir.write(levelFileName(1, 2), test_levels::levelFileText(noPlayer));
    // pack 1 level 3 is missing
    dir.write(levelFileName(2, 1), test_levels::levelFileText(test_levels::soundGrid(), 12));

    std::ostringstream console;
    LevelCatalogue catalogue = LevelCatalogue::readDirectory(dir.path(), {3, 1}, console);

    std::vector<std::string> lines = linesOf(console.str());
    ASSERT_EQ(lines.size(), 2u) << console.str();
    std::string broken = (dir.path() / "pack_1_level_2.level").string();
    EXPECT_EQ(lines[0],
              "ERROR: Level file " + broken + ", line 5: the level grid has no \"p\" (player start)");
    EXPECT_NE(lines[1].find("pack_1_level_3.level, line 0: the level file is missing"), std::string::npos);

    EXPECT_TRUE(catalogue.isAvailable(1, 1));
    EXPECT_FALSE(catalogue.isAvailable(1, 2));
    EXPECT_FALSE(catalogue.load(1, 2));
    EXPECT_FALSE(catalogue.isAvailable(1, 3));
    ASSERT_TRUE(catalogue.load(2, 1));
    EXPECT_EQ(catalogue.load(2, 1)->targetTime, 12);
    // Numbers just outside the packs and levels asked for give no descriptor, on either side: {1,
    // 4} is one past pack 1's three levels.
    for (auto [pack, level] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 4}, {2, 2}}) {
        EXPECT_FALSE(catalogue.load(pack, level)) << pack << "," << level;
    }
    EXPECT_EQ(catalogue.numPacks(), 2);
    // The count is the one asked for, not the number that could be read: only one of these three
    // levels is available.
    EXPECT_EQ(catalogue.numLevels(1), 3);
    EXPECT_EQ(catalogue.numLevels(2), 1);
}

TEST(LevelCatalogue, LoadReturnsAnIndependentDescriptorEveryCall) {
    TempDir dir;
    dir.write(levelFileName(1, 1), test_levels::levelFileText(test_levels::soundGrid()));
    std::ostringstream console;
    LevelCatalogue catalogue = LevelCatalogue::readDirectory(dir.path(), {1}, console);
    std::optional<LevelDesc> first = catalogue.load(1, 1);
    ASSERT_TRUE(first);
    first->enemyDesc[9] = "route";
    first->enemyType[9] = 3;
    first->levelWidth = 0;
    first->diagram.clear();
    first->cells.set(1, 1, 'p');
    std::optional<LevelDesc> second = catalogue.load(1, 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->enemyDesc.count(9) || second->enemyType.count(9));
    // The fixture grid is 48 cells wide and levelWidth is 480, ten for each cell. Neither this nor
    // the maps, text and cells changed through the first descriptor may reach the second.
    EXPECT_EQ(second->levelWidth, 480);
    EXPECT_EQ(second->diagram, test_levels::soundGrid().text());
    EXPECT_EQ(second->cells.at(1, 1), 'x');
}

TEST(LevelCatalogue, AReadingOnItsOwnThreadReportsOnceWhereItIsWaitedFor) {
    TempDir dir;
    dir.write(levelFileName(1, 1), test_levels::levelFileText(test_levels::soundGrid()));
    std::ostringstream console;
    CatalogueReading reading(dir.path(), {2}, console);
    EXPECT_EQ(console.str(), "");  // nothing is printed from the reading's thread
    const LevelCatalogue& catalogue = reading.catalogue();
    EXPECT_TRUE(catalogue.isAvailable(1, 1));
    EXPECT_FALSE(catalogue.isAvailable(1, 2));
    ASSERT_EQ(linesOf(console.str()).size(), 1u) << console.str();
    EXPECT_NE(console.str().find("pack_1_level_2.level, line 0"), std::string::npos);
    // A second call hands out the same catalogue, so references taken earlier stay good and the
    // missing level is not printed again.
    EXPECT_EQ(&reading.catalogue(), &catalogue);
    EXPECT_EQ(linesOf(console.str()).size(), 1u) << "reported once";
}

TEST(LevelCatalogue, AReadingBegunLaterReadsTheFilesAsTheyAreThen) {
    TempDir dir;
    std::ostringstream console;
    // The last argument, false, holds the reading back until begin(). The file is written in
    // between, so a reading that started here could miss it and print a line.
    CatalogueReading reading(dir.path(), {1}, console, false);
    dir.write(levelFileName(1, 1), test_levels::levelFileText(test_levels::soundGrid()));
    reading.begin();
    EXPECT_TRUE(reading.catalogue().isAvailable(1, 1));
    EXPECT_EQ(console.str(), "");

    TempDir unbegun;
    CatalogueReading waited(unbegun.path(), {1}, console, false);
    unbegun.write(levelFileName(1, 1), test_levels::levelFileText(test_levels::soundGrid()));
    EXPECT_TRUE(waited.catalogue().isAvailable(1, 1)) << "taking it begins it";
}

TEST(LevelCatalogue, EveryShippedLevelReadsCleanly) {
    std::ostringstream console;
    LevelCatalogue catalogue =
        LevelCatalogue::readDirectory(fs::path(DUNEBOLT_SOURCE_DIR) / "levels", {24, 10}, console);
    EXPECT_EQ(console.str(), "");
    for (int pack = 1; pack <= 2; ++pack) {
        for (int level = 1; level <= catalogue.numLevels(pack); ++level) {
            EXPECT_TRUE(catalogue.isAvailable(pack, level)) << pack << "," << level;
        }
    }
}

}  // namespace
}  // namespace levels
