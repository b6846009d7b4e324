#include "app/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

}  // namespace

std::string notARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    return kindOf(st.st_mode);
}

int openRegularFile(const std::string& path, int flags, std::string& why) {
    // Non-blocking only for the open itself: a pipe's open waits for the other end otherwise.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A pipe opened for writing with no reader, or a socket, cannot be opened at all.
        const std::string odd = notARegularFile(path);
        why = odd.empty() ? std::strerror(errno) : "it is " + odd;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is " + kindOf(st.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readRegularFile(const std::string& path, std::string& text, std::string& why) {
    const int fd = openRegularFile(path, O_RDONLY, why);
    if (fd < 0) return false;
    text.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    if (got < 0) why = std::strerror(errno);
    ::close(fd);
    return got == 0;
}

}  // namespace app
