#pragma once
// Small helpers shared by many modules: geometry in the game's angle convention, the on-screen test,
// life icons, store-key names, switch-aware sound, and number and time formatting.

#include <cmath>
#include <string>

#include "engine/audio.h"

namespace app {

struct App;

namespace util {

/// Anything with x and y members (display objects, points).
template <typename A, typename B>
double absDistance(const A& a, const B& b);

/// Heading of a vector in degrees, −180 … 180: (0, −1) is 0, (1, 0) is 90, (0, 1) is 180.
double relAngleFromDelta(double dx, double dy);
/// Heading from the first point to the second.
double relAngle(double x1, double y1, double x2, double y2);
/// Signed turn from heading `from` to heading `to` the shorter way round, −180 … 180 degrees.
double shortestTurn(double from, double to);
/// True when the arena point lies on the screen widened by `margin` content pixels (bounds count).
bool isObjectInCameraView(const App& app, double x, double y, double margin = 0);
/// Shows life icons 1 … level.lives and hides the rest.
void updateLifeLabels(App& app);

/// "level_score_{level}" for pack 1, "level_score_{pack}_{level}" for the others.
std::string getLevelScoreDbKey(int pack, int level);
/// "max_level_unlocked" for pack 1, "max_level_unlocked_{pack}" for the others.
std::string getNumLevelsUnlockedDbKey(int pack);
/// "num_levels_previously_available" for pack 1, "..._{pack}" for the others.
std::string getNumLevelsPreviouslyAvailableDbKey(int pack);

/// Plays a loaded effect once while game.sfxOn is "yes".
void playSfx(App& app, engine::SoundId sound);
/// Starts the music looping while game.musicOn is "yes"; a start while it plays changes nothing.
void playGameMusic(App& app);
/// Stops the music, whatever the switch says.
void stopGameMusic(App& app);

/// Rounds half away from zero.
double round(double x);
/// The decimal text of a number as the game writes it: up to 14 significant digits (%.14g).
std::string numberToText(double value);
/// Thousands separators: 1234567 → "1,234,567", -1234.5 → "-1,234.5"; other text unchanged.
std::string commas(const std::string& value);
std::string commas(double value);
/// Milliseconds as "mm:ss" with rounded seconds; hours are not shown.
std::string millisToString(double ms);

template <typename A, typename B>
double absDistance(const A& a, const B& b) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace util
}  // namespace app
