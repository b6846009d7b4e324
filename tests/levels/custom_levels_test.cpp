// The reader of the player's own levels folder: which files it lists and in what order, and that
// nothing lying there (a pipe, a folder, a huge file, bytes that are no UTF-8) hangs it or gets past
// it, while a sound level reads as the shipped reader reads it.

#include "levels/custom_levels.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "levels/level_catalogue.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The stream is a temporary that closes at the end of the statement, so the whole text is in the
// file before a reader opens it. Binary mode keeps line feeds and bytes such as \xe9 as given.
void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string shippedText(const char* file) {
    std::ifstream in(fs::path(DUNEBOLT_SOURCE_DIR) / "levels" / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CustomLevelsFolder, ListsLevelFilesInByteOrderSkippingOthers) {
    TempDir dir;
    for (const char* name :
         {"b.level", "B.level", "a.level", "a.level.bak", ".hidden.level", "notes.txt", ".level"})
        write(dir / name, "x");
    fs::create_directory(dir / "folder.level");
    std::vector<std::string> names;
    for (const auto& f : levels::listCustomLevels(dir.path())) names.push_back(f.fileName);
    // Byte order puts "B" (0x42) before "a" (0x61). The listing goes by name alone: folder.level
    // is listed although it is a folder, and is refused only when it is read.
    EXPECT_EQ(names, (std::vector<std::string>{"B.level", "a.level", "b.level", "folder.level"}));
    EXPECT_TRUE(levels::listCustomLevels(dir / "missing").empty());
}

TEST(CustomLevelsFolder, ASoundLevelReadsAsTheShippedReaderReadsIt) {
    TempDir dir;
    const std::string text = shippedText("pack_2_level_1.level");
    write(dir / "mine.level", text);
    const levels::CustomLevelRead read = levels::readCustomLevelFile(dir / "mine.level");
    ASSERT_TRUE(read.result.desc) << levels::reasonLine(*read.result.error);
    EXPECT_EQ(read.text, text);
    const levels::LevelReadResult shipped = levels::readLevelText(text);
    EXPECT_EQ(read.result.desc->diagram, shipped.desc->diagram);
    EXPECT_EQ(read.result.desc->enemyType, shipped.desc->enemyType);
}

struct Refused {
    const char* what;
    std::string reason;
};

TEST(CustomLevelsFolder, WhatIsNoLevelFileIsRefusedOnLineZeroWithoutWaiting) {
    TempDir dir;
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does, so a reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.level").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.level");
    write(dir / "big.level", std::string(levels::MAX_CUSTOM_LEVEL_BYTES + 1, ' '));
    fs::create_symlink(dir / "folder.level", dir / "link.level");
    // A shipped level with one comment line added: \xe9 announces a three-byte character but a
    // line feed follows, so even the bytes of a comment have to be UTF-8.
    write(dir / "latin1.level", shippedText("pack_1_level_1.level") + "# caf\xe9\n");
    write(dir / "overlong.level", "# \xc0\xaf\n");
    const Refused cases[] = {
        {"pipe.level", "the level file is not a regular file"},
        {"folder.level", "the level file is not a regular file"},
        {"link.level", "the level file is not a regular file"},
        {"missing.level", "the level file is missing or cannot be read"},
        {"big.level", "the level file is larger than 8 MB"},
        {"latin1.level", "the level file is not UTF-8 text"},
        {"overlong.level", "the level file is not UTF-8 text"},
    };
    for (const Refused& c : cases) {
        const levels::CustomLevelRead read = levels::readCustomLevelFile(dir / c.what);
        ASSERT_TRUE(read.result.error) << c.what;
        EXPECT_FALSE(read.result.desc) << c.what;
        EXPECT_EQ(read.result.error->line, 0) << c.what;
        EXPECT_EQ(levels::reasonLine(*read.result.error), c.reason) << c.what;
    }
}

TEST(CustomLevelsFolder, ABrokenRuleIsItsFirstReasonInOneLine) {
    const levels::LevelReadResult read = levels::readCustomLevelText("diagramWidth 48\nbogus\tentry\n");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(levels::reasonLine(*read.error), "line 2: unknown entry \"bogus\"");
    // A line feed or tab inside a rule is shown as a blank, which keeps the reason on one line.
    EXPECT_EQ(levels::reasonLine({3, "a\nb\tc"}), "line 3: a b c");
}

TEST(CustomLevelsFolder, Utf8IsJudgedByItsRules) {
    struct Case {
        std::string text;
        bool valid;
    };
    // Refused in turn are two cut-off sequences, a lone continuation byte, 0x7F spelled in two
    // bytes and "/" in three, the surrogate U+D800, U+110000 just past the last code point
    // U+10FFFF, and a byte UTF-8 never uses.
    const Case cases[] = {
        {"plain", true},
        {"caf\xc3\xa9", true},
        {"\xe2\x82\xac", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xc3", false},
        {"\xe2\x82", false},
        {"\x80", false},
        {"\xc1\xbf", false},
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"\xff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(levels::isUtf8(c.text), c.valid) << c.text;
}

TEST(CustomLevelsFolder, TitlesAreShownSafelyAndShort) {
    EXPECT_EQ(levels::levelTitle("arena.level"), "arena");
    EXPECT_EQ(levels::levelTitle("caf\xe9\x01.level"), "caf??");
    // The limit counts bytes: the title has 6, its first two letters fill the 4 allowed, and the
    // dots come on top of them.
    EXPECT_EQ(levels::levelTitle("\xc3\xa9\xc3\xa9\xc3\xa9.level", 4), "\xc3\xa9\xc3\xa9...");
    EXPECT_EQ(levels::contentHash("a"), levels::contentHash("a"));
    EXPECT_NE(levels::contentHash("a"), levels::contentHash("b"));
    EXPECT_EQ(levels::contentHash("").size(), 16u);
}

}  // namespace
