#include "app/outside_services.h"

#include "app/app.h"
#include "app/number_format.h"

namespace app::util {

void updateOpenFeintScore(App& app, double score) {
    const double rounded = app::round(score);
    app.services.leaderboard.submitHighScore(app.engine.now(), app.settings.OF_LEADERBOARD_ID,
                                             static_cast<long long>(rounded), app::commas(rounded));
}

void launchOpenFeintDashboard(App& app) {
    // Android shows the list of leaderboards; the other platforms the global scores' board.
    app.services.leaderboard.showDashboard(app.platformName == "Android" ? ""
                                                                         : app.settings.OF_LEADERBOARD_ID);
}

std::string rateAppUrl(const App& app) {
    if (app.platformName == "Android") return "market://details?id=" + app.settings.ANDROID_PACKAGE_NAME;
    return "itms-apps://" + app.settings.APP_STORE_HOST +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
           app.settings.APPLE_APP_ID;
}

bool rateApp(App& app) {
    app.engine.platform().openURL(rateAppUrl(app));
    return true;
}

void showAd(App& app) {
    if (!app.SHOW_ADS) return;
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
    app.services.analytics.logEvent(app.engine.now(), text);
}

}  // namespace app::util
