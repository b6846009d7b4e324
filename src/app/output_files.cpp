#include "app/output_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/config.h"
#include "app/data_files.h"
#include "app/services.h"
#include "app/settings.h"

namespace app {

namespace fs = std::filesystem;

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};

std::optional<FileId> idOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

bool same(const std::optional<FileId>& a, const std::optional<FileId>& b) {
    return a && b && a->device == b->device && a->inode == b->inode;
}

// Where writing `path` would land: every link on the way followed, even a last one that points at
// a file yet to be made (the store's journal, say).
fs::path landingPlace(fs::path path) {
    std::error_code ec;
    path = fs::absolute(path, ec);
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    fs::path landing = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : landing;
}

}  // namespace

bool isDataFolderFileName(const std::string& name) {
    const std::string store = DB_FILE_NAME;
    // SQLite names every file of its own after the store and a dash; a damaged store is kept aside.
    auto storeAnd = [&](const std::string& more) { return name.rfind(store + more, 0) == 0; };
    return name == store || storeAnd("-") || storeAnd(".broken-") || name == Analytics::FILE_NAME ||
           name == Leaderboard::FILE_NAME || name == SETTINGS_FILE_NAME;
}

std::string whyNotAnOutputFile(const std::string& path, const std::string& dataDir) {
    if (path.empty()) return "no file is named";
    if (const std::string kind = notARegularFile(path); !kind.empty()) return "it is " + kind;
    if (dataDir.empty()) return "";
    auto owned = [](const fs::path& name) {
        return "it is the game's own " + name.string() + " in its data folder";
    };
    const fs::path landing = landingPlace(path);
    if (same(idOf(landing.parent_path()), idOf(dataDir)) && isDataFolderFileName(landing.filename().string()))
        return owned(landing.filename());
    // Another name for one of them: a hard link anywhere.
    const std::optional<FileId> target = idOf(landing);
    if (!target) return "";
    std::error_code ec;
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (isDataFolderFileName(name.string()) && same(idOf(it->path()), target)) return owned(name);
    }
    return "";
}

}  // namespace app
