/*
 * Checks which of two files an editing session starts from, the level itself or its working copy,
 * and how text is written to disk. openForEditing reports its choice in fromWorkingCopy and gives
 * both the level to edit and, in inFile, the saved one. The level file has to be readable first; a
 * working copy counts only if it can be read and differs from it.
 */
#include "editor/working_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(WorkingCopy, IsTakenUpWhenItHoldsChangesAndPassedOverWhenBrokenOrTheSame) {
    testing_support::TempDir dir;
    const fs::path file = dir / "mine.level";
    const EditLevel saved = emptyArena(48, 32, 20);
    EditLevel changed = saved;
    paintCells(changed, {{10, 10}}, 'x');
    write(file, toLevelFileText(saved));

    OpenedLevel opened = openForEditing(file);
    ASSERT_TRUE(opened.level);
    EXPECT_FALSE(opened.fromWorkingCopy);
    EXPECT_TRUE(*opened.level == saved);

    // With one cell changed, the working copy wins, while inFile still holds the saved level for
    // comparison.
    write(workingCopyPath(file), toLevelFileText(changed));
    opened = openForEditing(file);
    ASSERT_TRUE(opened.level && opened.inFile);
    EXPECT_TRUE(opened.fromWorkingCopy);
    EXPECT_TRUE(*opened.level == changed);
    EXPECT_TRUE(*opened.inFile == saved);

    // A readable working copy equal to the file is passed over too.
    write(workingCopyPath(file), toLevelFileText(saved));
    EXPECT_FALSE(openForEditing(file).fromWorkingCopy) << "nothing unsaved in it";

    write(workingCopyPath(file), "diagramWidth 48\n");  // cut short by a crash mid-write
    opened = openForEditing(file);
    ASSERT_TRUE(opened.level);
    EXPECT_FALSE(opened.fromWorkingCopy);
    EXPECT_TRUE(*opened.level == saved);
}

TEST(WorkingCopy, AFileThatIsNoLevelCannotBeEditedWhateverItsWorkingCopyHolds) {
    testing_support::TempDir dir;
    const fs::path file = dir / "notes.level";
    write(file, "some notes\n");
    // The working copy here is a valid level, so the refusal can only come from the file itself.
    write(workingCopyPath(file), toLevelFileText(emptyArena(48, 32, 20)));
    const OpenedLevel opened = openForEditing(file);
    EXPECT_FALSE(opened.level);
    EXPECT_EQ(opened.error.rfind("ERROR: Cannot edit the level file ", 0), 0u) << opened.error;
    EXPECT_EQ(opened.error.find('\n'), std::string::npos);
}

TEST(WorkingCopy, AWriteIsWholeOrNothingAndNeverIntoAPipe) {
    testing_support::TempDir dir;
    const fs::path file = dir / "mine.level";
    EXPECT_EQ(writeWhole(file, "first\n"), "");
    // The second write replaces the first text rather than adding to it.
    EXPECT_EQ(writeWhole(file, "second\n"), "");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "second\n");
    EXPECT_FALSE(fs::exists(dir / "mine.level.part"));

    const fs::path pipe = dir / "pipe.level";
    // Opening a pipe for writing normally blocks until something reads it, so a write that went
    // ahead would hang here instead of returning an error.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_NE(writeWhole(pipe, "text\n"), "");
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo) << "left as it was";
    fs::create_directory(dir / "folder.level");
    EXPECT_NE(writeWhole(dir / "folder.level", "text\n"), "");
}

}  // namespace
}  // namespace editor
