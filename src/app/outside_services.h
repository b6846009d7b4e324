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
/// Opens the game's rating page in the platform's store. Returns true.
bool rateApp(App& app);
/// The rating page's link for the platform the game runs on.
std::string rateAppUrl(const App& app);
/// Shows the banner (only where banner ads are used).
void showAd(App& app);
/// Hides the banner (only where banner ads are used).
void hideAd(App& app);
/// Logs one analytics event text.
void logAnalyticsEvent(App& app, const std::string& text);

}  // namespace app::util
