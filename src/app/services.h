#pragma once
// Local bridges to the outside services. On this desktop build the leaderboard and analytics append
// to files in the documents directory; the ad network keeps only its visibility.

#include <string>
#include <vector>

namespace app {

/// Appends lines to a log file in the documents directory. A file that cannot be written (a folder,
/// pipe, socket or device under the log's name, a full disk, no permission) drops the entry; the
/// first one dropped gives one console line, and the game carries on. The file holds whole lines only.
class LogFile {
  public:
    LogFile(std::string dir, std::string name) : path_(std::move(dir) + "/" + name), name_(std::move(name)) {}
    void append(const std::string& line);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string name_;
    bool warned_ = false;
};

/// The leaderboard service: submissions go to "leaderboard.log" as ms, tab, score, tab, display text.
class Leaderboard {
  public:
    static constexpr const char* FILE_NAME = "leaderboard.log";
    explicit Leaderboard(const std::string& documentsDir) : log_(documentsDir, FILE_NAME) {}
    /// Initialises the service. The key and secret are kept for the service only, never logged.
    void init(const std::string& service, const std::string& productKey, const std::string& productSecret,
              const std::string& title, const std::string& appId);
    bool isInitialised() const { return !service_.empty(); }
    const std::string& service() const { return service_; }
    void submitHighScore(double nowMs, const std::string& leaderboardId, long long score,
                         const std::string& displayText);
    /// Opens the service's own screen; here it only counts.
    void showDashboard(const std::string& leaderboardId);
    int dashboardOpens() const { return dashboardOpens_; }
    const std::string& logPath() const { return log_.path(); }

  private:
    LogFile log_;
    std::string service_;
    std::string productKey_;
    std::string productSecret_;
    int dashboardOpens_ = 0;
};

/// The analytics service: events go to "analytics.log" as ms, tab, event text.
class Analytics {
  public:
    static constexpr const char* FILE_NAME = "analytics.log";
    explicit Analytics(const std::string& documentsDir) : log_(documentsDir, FILE_NAME) {}
    void init(const std::string& appKey) {
        initialised_ = true;
        appKey_ = appKey;
    }
    bool isInitialised() const { return initialised_; }
    void logEvent(double nowMs, const std::string& text);
    const std::string& logPath() const { return log_.path(); }

  private:
    LogFile log_;
    bool initialised_ = false;
    std::string appKey_;
};

/// The ad network's banner outside the simulator (no network client exists on the desktop).
class AdNetwork {
  public:
    void init(const std::string& network, const std::string& appId) {
        network_ = network;
        appId_ = appId;
    }
    bool isInitialised() const { return !network_.empty(); }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool isVisible() const { return visible_; }

  private:
    std::string network_;
    std::string appId_;
    bool visible_ = false;
};

struct Services {
    explicit Services(const std::string& documentsDir) : leaderboard(documentsDir), analytics(documentsDir) {}
    Leaderboard leaderboard;
    Analytics analytics;
    AdNetwork ads;
};

}  // namespace app
