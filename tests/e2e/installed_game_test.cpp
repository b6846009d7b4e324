// The game installed as a package installs it (cmake --install into a temporary DESTDIR, prefix
// /usr, in the layout the build was configured for: bin/ and share/dunebolt/ by default, games/ and
// share/games/dunebolt/ for the Debian packages) and run from there: it must play from its installed
// files alone, whatever the build tree beside it holds, and keep its store in the player's data folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runCommand;
using testing_support::shellQuoted;
using testing_support::TempDir;

// Runs cmake --install of the build tree into root/dest with the prefix /usr and the given options.
testing_support::CommandResult installInto(const fs::path& root, const std::string& options = "") {
    return runCommand("DESTDIR=" + shellQuoted((root / "dest").string()) + " " +
                      shellQuoted(DUNEBOLT_CMAKE_COMMAND) + " --install " + shellQuoted(DUNEBOLT_BINARY_DIR) +
                      " --prefix /usr " + options);
}

// A fresh install of the build tree under root/dest/usr, and a home folder for the player.
class InstalledGame : public testing::Test {
  protected:
    void SetUp() override {
        const auto installed = installInto(root_.path());
        ASSERT_EQ(installed.status, 0) << installed.output;
        fs::create_directories(home());
    }

    fs::path prefix() const { return root_ / "dest" / "usr"; }
    fs::path executable() const { return prefix() / DUNEBOLT_INSTALL_BINDIR / "dunebolt"; }
    fs::path data() const { return prefix() / DUNEBOLT_INSTALL_DATADIR; }
    fs::path home() const { return root_ / "home"; }

    // The installed executable, started from the player's home with a clean environment, so only
    // what the install put down (and the arguments) can reach it.
    testing_support::CommandResult play(const std::string& args) const {
        return runCommand("cd " + shellQuoted(home().string()) +
                          " && env -i HOME=" + shellQuoted(home().string()) + " PATH=/usr/bin:/bin " +
                          shellQuoted(executable().string()) + " " + args);
    }

  private:
    TempDir root_;
};

TEST_F(InstalledGame, PlaysLevelOneToTheEndAndKeepsItsStoreInThePlayersDataFolder) {
    const std::string script = std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/level1_playthrough.txt";
    const auto run = play("--headless --script " + shellQuoted(script));
    ASSERT_EQ(run.status, 0) << run.output;
    // Every image, sound and level was found among the installed files.
    EXPECT_EQ(run.output, "");

    const fs::path data = home() / ".local" / "share" / "Dunebolt";
    EXPECT_EQ(
        testing_support::analyticsEvents(data / "analytics.log"),
        (std::vector<std::string>{"Level 1 in level pack 1 started", "Level 1 in level pack 1 completed",
                                  "Level 2 in level pack 1 started"}));
    std::string best;
    for (const auto& row : testing_support::storedRows((data / "data.db").string()))
        if (row.field == "level_score_1") best = row.value;
    EXPECT_FALSE(best.empty()) << "no best score for level 1 in " << data;
}

// Were the installed game to fall back on the build tree, these removals would go unnoticed.
TEST_F(InstalledGame, AFileMissingFromTheInstallIsNotTakenFromTheBuildTree) {
    struct Case {
        const char* removed;  // under the data folder
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"assets/playerFire.mp3", "--headless --frames 10 --data-dir store",
                               "Sound \"playerFire.mp3\" not found"},
                          Case{"levels/pack_1_level_2.level", "--dump-level 1 2",
                               "There is no playable level 2 in level pack 1"}}) {
        const fs::path file = data() / c.removed;
        ASSERT_TRUE(fs::remove(file)) << file;
        const auto run = play(c.args);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.removed << ": " << run.output;
    }
}

// Width and height from a PNG's header chunk; {0, 0} when the file is no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST_F(InstalledGame, PutsTheGameItsDataAndItsDesktopFilesInTheirPlacesAndNothingElse) {
    const std::string dataDir = DUNEBOLT_INSTALL_DATADIR;
    std::set<std::string> expected = {
        std::string(DUNEBOLT_INSTALL_BINDIR) + "/dunebolt", "share/applications/dunebolt.desktop",
        "share/metainfo/" DUNEBOLT_APP_ID ".metainfo.xml", "share/man/man6/dunebolt.6.gz",
        "share/icons/hicolor/scalable/apps/dunebolt.svg"};
    // Each Debian package has its own copyright and changelog.
    for (const char* package : {"dunebolt", "dunebolt-data"})
        for (const char* file : {"copyright", "changelog.gz"})
            expected.insert(std::string("share/doc/") + package + "/" + file);
    struct Icon {
        const char* dir;
        std::uint32_t size;
    };
    const std::vector<Icon> icons = {
        {"32x32", 32}, {"48x48", 48}, {"64x64", 64}, {"128x128", 128}, {"256x256", 256}};
    for (const Icon& icon : icons)
        expected.insert(std::string("share/icons/hicolor/") + icon.dir + "/apps/dunebolt.png");

    // Every file is one of those, or data in the data folder's assets/ or levels/.
    std::set<std::string> others;
    int levels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
        if (entry.is_directory()) continue;
        const std::string file = entry.path().lexically_relative(prefix()).string();
        if (file.rfind(dataDir + "/assets/", 0) == 0) continue;
        if (file.rfind(dataDir + "/levels/", 0) == 0 && entry.path().extension() == ".level") {
            ++levels;
            continue;
        }
        if (!expected.erase(file)) others.insert(file);
    }
    EXPECT_EQ(expected, std::set<std::string>{}) << "missing from the install";
    EXPECT_EQ(others, std::set<std::string>{}) << "installed but not expected";
    EXPECT_EQ(levels, 34);
    EXPECT_TRUE(fs::is_regular_file(data() / "assets" / "MenuBackground.jpg"));

    const fs::path share = prefix() / "share";
    for (const Icon& icon : icons) {
        EXPECT_EQ(pngSize(share / "icons" / "hicolor" / icon.dir / "apps" / "dunebolt.png"),
                  std::make_pair(icon.size, icon.size))
            << icon.dir;
    }
    EXPECT_NE(readFile(share / "icons" / "hicolor" / "scalable" / "apps" / "dunebolt.svg").find("<svg"),
              std::string::npos);
}

// What gzip -dc makes of a file (Debian ships the manual page and the changelog compressed).
std::string gunzipped(const fs::path& path) {
    const auto run = runCommand("gzip -dc " + shellQuoted(path.string()));
    EXPECT_EQ(run.status, 0) << path << ": " << run.output;
    return run.output;
}

TEST_F(InstalledGame, EachPackagesDocFolderHoldsAMachineReadableCopyrightAndTheChangelog) {
    for (const char* package : {"dunebolt", "dunebolt-data"}) {
        const fs::path doc = prefix() / "share" / "doc" / package;
        const std::string copyright = readFile(doc / "copyright");
        EXPECT_EQ(copyright.rfind(
                      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
                  0u)
            << package << ":\n"
            << copyright;
        EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos) << package;
        EXPECT_NE(copyright.find("\nLicense: "), std::string::npos) << package;
        // The newest entry is this version's.
        EXPECT_EQ(gunzipped(doc / "changelog.gz").rfind("dunebolt (" DUNEBOLT_PROJECT_VERSION ") ", 0), 0u)
            << package;
    }
}

// The packages are made from a stripped install: no symbols, and none of the compiler's notes.
TEST(InstalledGameStripped, KeepsNeitherSymbolsNorTheCompilersComment) {
    TempDir root;
    const auto installed = installInto(root.path(), "--component game --strip");
    ASSERT_EQ(installed.status, 0) << installed.output;
    const fs::path exe = root / "dest" / "usr" / DUNEBOLT_INSTALL_BINDIR / "dunebolt";
    const auto sections = runCommand("readelf -S -W " + shellQuoted(exe.string()));
    ASSERT_EQ(sections.status, 0) << sections.output;
    EXPECT_NE(sections.output.find(".text"), std::string::npos) << sections.output;
    for (const char* section : {" .comment ", " .symtab ", " .debug_info "})
        EXPECT_EQ(sections.output.find(section), std::string::npos) << section;
}

TEST_F(InstalledGame, TheManualPageDescribesEveryOptionTheHelpLists) {
    const auto help = play("--help");
    ASSERT_EQ(help.status, 0) << help.output;
    const std::string manual = gunzipped(prefix() / "share" / "man" / "man6" / "dunebolt.6.gz");
    std::istringstream lines(help.output);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        std::string option = line.substr(2, line.find(' ', 2) - 2);
        // The manual writes every hyphen as roff's minus sign.
        std::string roff;
        for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(roff), std::string::npos) << option;
        ++options;
    }
    EXPECT_GE(options, 10) << help.output;
}

/// Words of a text, blanks gone; roff's minus signs read as hyphens.
std::string plainWords(std::string text) {
    std::string unescaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
        unescaped.push_back(text[i]);
    }
    std::istringstream in(unescaped);
    std::string out;
    for (std::string word; in >> word;) {
        if (!out.empty()) out.push_back(' ');
        out.append(word);
    }
    return out;
}

TEST_F(InstalledGame, TheManualTheMetainfoAndTheReadmeSayWhatTheHelpSays) {
    const auto help = play("--help");
    ASSERT_EQ(help.status, 0) << help.output;
    const std::string manual = plainWords(gunzipped(prefix() / "share" / "man" / "man6" / "dunebolt.6.gz"));
    const std::string metainfo =
        plainWords(readFile(prefix() / "share" / "metainfo" / (DUNEBOLT_APP_ID ".metainfo.xml")));
    const std::string readme = readFile(fs::path(DUNEBOLT_SOURCE_DIR) / "README.md");

    // Every kind of script line, each with its words.
    std::istringstream lines(help.output);
    std::string mouseBack;
    std::size_t mouseColumn = std::string::npos, keyboardColumn = std::string::npos;
    int scriptLines = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string words = plainWords(line);
        if (words.rfind("FRAME ", 0) == 0) {
            const std::string form =
                words.substr(0, words.find(" (") == std::string::npos ? words.size() : words.find(" ("));
            EXPECT_NE(manual.find(form), std::string::npos) << "the manual lacks " << form;
            EXPECT_NE(plainWords(readme).find(form), std::string::npos) << "the README lacks " << form;
            ++scriptLines;
        }
        if (line.rfind("Controls ", 0) == 0) {
            mouseColumn = line.find("mouse");
            keyboardColumn = line.find("keyboard");
        }
        if (line.rfind("  back ", 0) == 0 && keyboardColumn != std::string::npos)
            mouseBack = plainWords(line.substr(mouseColumn, keyboardColumn - mouseColumn));
    }
    EXPECT_GE(scriptLines, 8) << help.output;

    // The pause button stands top right.
    for (const std::string* text : {&manual, &metainfo}) {
        EXPECT_NE(text->find("pause button at the top right"), std::string::npos);
        EXPECT_EQ(text->find("top left"), std::string::npos);
    }

    // The mouse's back, in the README's table of controls as in the help's.
    std::istringstream readmeLines(readme);
    std::string readmeMouseBack;
    for (std::string line; std::getline(readmeLines, line);) {
        if (line.rfind("| Back", 0) != 0) continue;
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(plainWords(cell));
        if (cells.size() > 3) readmeMouseBack = cells[3];
    }
    ASSERT_FALSE(mouseBack.empty()) << help.output;
    EXPECT_NE(mouseBack, "-") << "the mouse has back buttons";
    EXPECT_NE(readmeMouseBack.find(mouseBack), std::string::npos)
        << "README: " << readmeMouseBack << ", help: " << mouseBack;
}

}  // namespace
