#include "app/services.h"

#include <cstdio>

namespace app {

void LogFile::append(const std::string& line) {
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) {
        if (!warned_)
            std::fprintf(stderr, "WARNING: Cannot write %s; its entries are dropped\n", path_.c_str());
        warned_ = true;
        return;
    }
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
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
