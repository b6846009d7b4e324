/*
 * Passes the game's requests to the leaderboard, ad and analytics services, and opens the rating
 * page through the engine's platform layer. Scores and analytics events are dropped while the
 * demonstration plays. The platform name decides which dashboard and which rating link are used;
 * rateApp takes its link from rateAppUrl and, on a desktop, has isWebAddress check it first.
 */
#include "app/outside_services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/app.h"
#include "app/number_format.h"

namespace app::util {

void updateOpenFeintScore(App& app, double score) {
    if (app.playingDemo) return;
    const double rounded = app::round(score);
    // Number and text both come from the rounded value, so they agree: 1234.5 is sent as 1235 and
    // "1,235".
    app.services.leaderboard.submitHighScore(app.engine.now(), app.settings.OF_LEADERBOARD_ID,
                                             static_cast<long long>(rounded), app::commas(rounded));
}

void launchOpenFeintDashboard(App& app) {
    // Android shows the list of leaderboards; the other platforms the global scores' board.
    app.services.leaderboard.showDashboard(app.platformName == "Android" ? ""
                                                                         : app.settings.OF_LEADERBOARD_ID);
}

bool hasLeaderboardDashboard(const App& app) {
    return app.platformName == "Android";
}

namespace {

/// The platforms whose own store app opens the rating page.
bool hasStoreApp(const App& app) {
    return app.platformName == "Android" || app.platformName == "iOS";
}

}  // namespace

std::string rateAppUrl(const App& app) {
    if (app.platformName == "Android") return "market://details?id=" + app.settings.ANDROID_PACKAGE_NAME;
    if (app.platformName == "iOS")
        return "itms-apps://" + app.settings.APP_STORE_HOST +
               "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
               app.settings.APPLE_APP_ID;
    return app.settings.APP_STORE_URL;
}

bool hasRatingPage(const App& app) {
    return hasStoreApp(app) || !app.settings.APP_STORE_URL.empty();
}

bool isWebAddress(const std::string& url) {
    std::string scheme;
    // Without a colon the whole text counts as the scheme, so even a bare "http" fails below at
    // the missing "://".
    for (char c : url.substr(0, url.find(':'))) scheme += static_cast<char>(std::tolower(c));
    const std::size_t hostStart = scheme.size() + 3;
    if ((scheme != "http" && scheme != "https") || url.compare(scheme.size(), 3, "://") != 0 ||
        url.size() <= hostStart || url[hostStart] == '/')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // As a signed char, a byte above 0x7f would be negative and count as a blank, refusing
        // addresses with UTF-8 letters.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f;
    });
}

bool rateApp(App& app) {
    const std::string url = rateAppUrl(app);
    // A desktop hands the address to whatever opens links; only a web page may go there.
    if (!hasStoreApp(app) && !isWebAddress(url)) {
        std::fprintf(
            stderr,
            "WARNING: APP_STORE_URL is not an http or https address; the rating page is not opened\n");
        return true;
    }
    app.engine.platform().openURL(url);
    return true;
}

void showAd(App& app) {
    if (!app.SHOW_ADS) return;
    // Where adRect is set, it stands in for the banner: only its alpha changes and the ad service
    // is not called.
    if (app.adRect)
        app.adRect->alpha = 1;
    else
        app.services.ads.show();
}

void hideAd(App& app) {
    if (!app.SHOW_ADS) return;
    if (app.adRect)
        app.adRect->alpha = 0;
    else
        app.services.ads.hide();
}

void logAnalyticsEvent(App& app, const std::string& text) {
    if (app.playingDemo) return;
    app.services.analytics.logEvent(app.engine.now(), text);
}

}  // namespace app::util
