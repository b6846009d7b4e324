// The build-time asset check: which names in the code it counts, and that it fails the
// build when a named file is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a small project of its own: a manifest naming one image and one sound, their
// files, and a source tree with no files yet. A test adds a source file or removes an asset, then
// looks at the exit status and message.
class AssetCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("dunebolt_check_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "src" / "world");
        fs::create_directories(root_ / "assets" / "LevelCreate");
        write("manifest.tsv",
              "# file\twidth\theight\twhat\nCrate.png\t35\t32\tcrate\nbuttonClick.mp3\t\t\tclick\n");
        touch("assets/Crate.png");
        touch("assets/Crate_2x.png");
        touch("assets/buttonClick.mp3");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The temporary stream closes at the end of the statement, so the text is written out before
    // the checker starts. The folder must already exist.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    void touch(const std::string& rel) { write(rel, "x"); }

    // Runs the checker; returns its exit status and leaves its error output in `output_`.
    int check() {
        const std::string tool = std::string(DUNEBOLT_BINARY_DIR) + "/tools/check_assets";
        const fs::path log = root_ / "log.txt";
        std::string cmd = tool + " --manifest " + (root_ / "manifest.tsv").string() + " --source " +
                          (root_ / "src").string() + " --assets " + (root_ / "assets").string() + " > " +
                          log.string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        output_.assign(std::istreambuf_iterator<char>(in), {});
        // std::system gives a wait status, so the exit code has to be unpacked; -1 matches neither
        // result the tests expect.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    fs::path root_;
    std::string output_;
};

}  // namespace

TEST_F(AssetCheckTest, PassesWhenEverythingNamedExists) {
    write("src/world/props.cpp",
          "auto crate = newImage(\"Crate.png\", 35, 32);\nplay(\"buttonClick.mp3\");\n");
    EXPECT_EQ(check(), 0) << output_;
}

TEST_F(AssetCheckTest, FailsNamingTheMissingFileAndWhereTheCodeNamesIt) {
    write("src/world/props.cpp", "// a crate\n\nauto tree = newImage(\"Tree.png\", 30, 30);\n");
    EXPECT_EQ(check(), 1);
    EXPECT_NE(output_.find("Tree.png"), std::string::npos) << output_;
    EXPECT_NE(output_.find("props.cpp:3"), std::string::npos) << output_;
}

TEST_F(AssetCheckTest, FailsWhenAnImageLacksItsDoubleSizeTwin) {
    // No source file is written here, so the manifest row alone makes the checker ask for the
    // twin.
    fs::remove(root_ / "assets" / "Crate_2x.png");
    EXPECT_EQ(check(), 1);
    EXPECT_NE(output_.find("Crate_2x.png"), std::string::npos) << output_;
}

TEST_F(AssetCheckTest, FailsWhenAManifestFileIsMissingEvenIfNoCodeNamesIt) {
    fs::remove(root_ / "assets" / "buttonClick.mp3");
    EXPECT_EQ(check(), 1);
    EXPECT_NE(output_.find("buttonClick.mp3"), std::string::npos) << output_;
}

TEST_F(AssetCheckTest, IgnoresNamesBuiltAtRunTimeAndNamesInComments) {
    // None of these files is in the assets folder, so a pass means each form was skipped,
    // including the complete tile and preview names. The last line holds a quote as a character;
    // taken for the start of a string, it would mispair the quotes after it.
    write("src/world/level_art.cpp",
          "// see \"Old.png\" for the look\n"
          "/* \"Gone.jpg\" */\n"
          "auto tile = format(\"pack_{}_level_{}_{}_{}.jpg\", p, l, r, c);\n"
          "auto floor = \"pack_1_level_2_1_1.jpg\";\n"
          "auto preview = \"LevelCreate/pack_1_level_2_preview.jpg\";\n"
          "auto frame = \"explode\" + std::to_string(i) + \".png\";\n"
          "auto wall = \"LevelCreate/Wall_%d_%d.png\";\n"
          "auto twin = stem + \"_2x.png\";\n"
          "char quote = '\"'; auto s = \"not an asset\";\n");
    EXPECT_EQ(check(), 0) << output_;
}

TEST_F(AssetCheckTest, FindsNamesInHeadersAndInSubfolders) {
    fs::create_directories(root_ / "src" / "screens" / "widgets");
    // A header two folders below src: a search of .cpp files only, or of one level, would miss it.
    write("src/screens/widgets/menu_art.h",
          "inline constexpr const char* kBack = \"LevelsBackButton.png\";\n");
    EXPECT_EQ(check(), 1);
    EXPECT_NE(output_.find("LevelsBackButton.png"), std::string::npos) << output_;
}
