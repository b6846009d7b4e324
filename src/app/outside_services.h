#pragma once
// The game's calls to the outside services: leaderboard, store rating page, banner ads, analytics.
// No call waits for a service or reads a result from it.

#include <string>

namespace app {
struct App;
}

namespace app::util {

/// Submits the score, rounded half away from zero, with its thousands-separated text.
void updateOpenFeintScore(App& app, double score);
/// Opens the leaderboard service's own screen.
void launchOpenFeintDashboard(App& app);
/// Whether the leaderboard service has a screen of its own here (Android only); elsewhere the menu
/// shows the local high-scores board instead.
bool hasLeaderboardDashboard(const App& app);
/// Opens the game's rating page in the platform's store. Returns true. On a desktop only an http or
/// https APP_STORE_URL is opened; anything else is refused with one console line.
bool rateApp(App& app);
/// The rating page's link for the platform the game runs on: Android's and Apple's store links, on
/// a desktop the setting APP_STORE_URL (empty when it is not set).
std::string rateAppUrl(const App& app);
/// Whether there is a rating page to open: always on Android and iOS, on a desktop only when
/// APP_STORE_URL is set.
bool hasRatingPage(const App& app);
/// An http or https address with a host and without blanks or control characters.
bool isWebAddress(const std::string& url);
/// Shows the banner (only where banner ads are used).
void showAd(App& app);
/// Hides the banner (only where banner ads are used).
void hideAd(App& app);
/// Logs one analytics event text.
void logAnalyticsEvent(App& app, const std::string& text);

}  // namespace app::util
