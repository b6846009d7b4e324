#include "app/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Case {
    std::string path;
    std::string why;  // a word of the reason; empty: the file may be written
};

// A data folder holding the store, its journal, a kept-aside store, the logs and the settings, and
// beside it a folder of the player's own with links into it.
TEST(OutputFiles, NoWayOfNamingTheDataFolderFilesIsAccepted) {
    TempDir root;
    const fs::path data = root / "data";
    const fs::path mine = root / "mine";
    fs::create_directories(data / "sub");
    fs::create_directory(mine);
    for (const char* name : {"data.db", "data.db-journal", "data.db.broken-20270101-120000", "analytics.log",
                             "leaderboard.log", "settings.ini", "notes.txt"})
        std::ofstream(data / name) << "kept";
    fs::create_symlink(data / "data.db", mine / "link.txt");
    fs::create_symlink(data / "data.db-wal", mine / "wal-to-be.txt");  // dangling: the log is not there yet
    fs::create_symlink(data, mine / "folder");
    fs::create_hard_link(data / "leaderboard.log", mine / "hard.png");
    fs::create_hard_link(data / "notes.txt", mine / "notes-link.txt");
    ASSERT_EQ(::mkfifo((mine / "pipe.txt").c_str(), 0644), 0);
    std::ofstream(mine / "data.db") << "only a name";

    const std::string d = data.string(), m = mine.string();
    for (const Case& c : std::vector<Case>{
             {d + "/data.db", "data.db"},
             {d + "/data.db-journal", "data.db-journal"},
             {d + "/data.db-wal", "data.db-wal"},  // not there yet: SQLite would take it for its own
             {d + "/data.db-shm", "data.db-shm"},
             {d + "/data.db.broken-20270101-120000", "broken"},
             {d + "/analytics.log", "analytics.log"},
             {d + "/leaderboard.log", "leaderboard.log"},
             {d + "/settings.ini", "settings.ini"},
             {d + "/sub/../data.db", "data.db"},
             {d + "//./data.db", "data.db"},
             {m + "/link.txt", "data.db"},
             {m + "/wal-to-be.txt", "data.db-wal"},
             {m + "/folder/analytics.log", "analytics.log"},
             {m + "/hard.png", "leaderboard.log"},
             {m + "/pipe.txt", "named pipe"},
             {"/dev/null", "device"},
             {d, "folder"},
             {"", "no file"},
             // The player's own files, in the data folder or not, and new ones.
             {d + "/notes.txt", ""},
             {d + "/run.txt", ""},
             {d + "/data.db.png", ""},
             {d + "/sub/data.db", ""},
             {m + "/notes-link.txt", ""},
             {m + "/data.db", ""},
             {m + "/new/shot.png", ""},
         }) {
        const std::string why = app::whyNotAnOutputFile(c.path, d);
        if (c.why.empty()) {
            EXPECT_EQ(why, "") << c.path;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        }
    }
    // From another working folder, by a relative name.
    const fs::path was = fs::current_path();
    fs::current_path(data / "sub");
    EXPECT_NE(app::whyNotAnOutputFile("../data.db", d), "");
    EXPECT_NE(app::whyNotAnOutputFile("../data.db", ".."), "") << "the data folder named relatively";
    EXPECT_EQ(app::whyNotAnOutputFile("data.db", ".."), "") << "sub is not the data folder";
    fs::current_path(was);
}

}  // namespace
