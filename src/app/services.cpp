/*
 * Writes leaderboard scores and analytics events as tab-separated lines to local log files. Both
 * services build their entry here and pass it to a shared append, which opens and closes the file
 * for each line, so no descriptor stays open between entries. Callers get no result back: a failed
 * write shows only as a console warning.
 */
#include "app/services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/data_files.h"

namespace app {

void LogFile::append(const std::string& line) {
    std::string why;
    const int fd = openRegularFile(path_, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd >= 0) {
        const std::string entry = line + "\n";
        // The size before the write is the length the file is cut back to when only part of the
        // entry lands.
        struct stat before {};
        ::fstat(fd, &before);
        const ssize_t wrote = ::write(fd, entry.data(), entry.size());
        if (wrote != static_cast<ssize_t>(entry.size())) {
            why = wrote < 0 ? std::strerror(errno) : "the disk is full";
            // A line cut short would be read as a different entry; the file keeps whole lines only.
            if (wrote > 0 && ::ftruncate(fd, before.st_size) != 0) why += ", and a partial line is left";
        }
        ::close(fd);
        // Only a complete write leaves here; a failed open and a failed write both fall through to
        // the warning.
        if (wrote == static_cast<ssize_t>(entry.size())) return;
    }
    if (!warned_)
        std::fprintf(stderr, "WARNING: Cannot write %s (%s); its entries are dropped\n", path_.c_str(),
                     why.c_str());
    warned_ = true;
}

void Leaderboard::init(const std::string& service, const std::string& productKey,
                       const std::string& productSecret, const std::string& /*title*/,
                       const std::string& /*appId*/) {
    service_ = service;
    productKey_ = productKey;
    productSecret_ = productSecret;
}

void Leaderboard::submitHighScore(double nowMs, const std::string& /*leaderboardId*/, long long score,
                                  const std::string& displayText) {
    // The cast drops the fraction, so a time of 1534.9 is logged as 1534.
    log_.append(std::to_string(static_cast<long long>(nowMs)) + "\t" + std::to_string(score) + "\t" +
                displayText);
}

void Leaderboard::showDashboard(const std::string& /*leaderboardId*/) {
    ++dashboardOpens_;
}

void Analytics::logEvent(double nowMs, const std::string& text) {
    log_.append(std::to_string(static_cast<long long>(nowMs)) + "\t" + text);
}

}  // namespace app
