/*
 * Takes size-and-time stamps of files and swaps in new contents by rename: replaceFile passes
 * writeThroughTemporary a callback that runs writeAll on the open descriptor, and the target's old
 * contents stay until that rename succeeds.
 */
#include "engine/private/cache_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.bytes == b.bytes && a.modified == b.modified;
}

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Widened before multiplying so the product is 64-bit; 2 s and 5 ns give 2000000005.
    return FileStamp{static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool writeAll(int fd, const void* data, std::size_t bytes) {
    const char* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, at, bytes);
        // A short write is no failure: if 60 of 100 bytes go out, the next pass asks for 40. Zero
        // counts as failure, or the loop might never end.
        if (n <= 0) return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeThroughTemporary(const std::string& file, const std::function<bool(int fd)>& write) {
    std::error_code ec;
    const std::filesystem::path target(file);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // A name of this process's own, so two games writing at once never share a half-written file.
    const std::string temporary = file + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = write(fd);
    // close comes first in the condition so the descriptor is released even after a failed write,
    // and its own error also keeps the old file.
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool replaceFile(const std::string& file, std::string_view contents) {
    return writeThroughTemporary(file,
                                 [&](int fd) { return writeAll(fd, contents.data(), contents.size()); });
}

}  // namespace engine
