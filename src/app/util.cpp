/*
 * Turns the game's values into the forms other code needs: coordinate differences into headings,
 * arena points into screen positions, pack and level numbers into store keys, and numbers into
 * display text. Headings are in degrees, with 0 pointing up the screen and growing clockwise. The
 * text helpers build on each other, as a double is first written out by numberToText and then
 * grouped.
 */
#include "app/util.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/app.h"

namespace app::util {

double relAngleFromDelta(double dx, double dy) {
    // Swapping the arguments and negating dy moves zero from the x axis to straight up, since y
    // grows downwards. A zero vector of 0.0, 0.0 gives 180, because -dy is then negative zero.
    return std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
}

double relAngle(double x1, double y1, double x2, double y2) {
    return relAngleFromDelta(x2 - x1, y2 - y1);
}

double shortestTurn(double from, double to) {
    // fmod keeps the sign of its first operand and stays within 360 either way, so one correction
    // is enough: from 350 to 10 gives -340, then 20.
    double d = std::fmod(to - from, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

bool isObjectInCameraView(const App& app, double x, double y, double margin) {
    // Adding the camera offset turns arena into screen coordinates: x = 250 with an offset of -200
    // is at 50.
    const double sx = x + app.game.x;
    const double sy = y + app.game.y;
    return !(sx < -margin || sx > engine::CONTENT_WIDTH + margin || sy < -margin ||
             sy > engine::CONTENT_HEIGHT + margin);
}

void updateLifeLabels(App& app) {
    for (int i = 1; i <= NUM_LIVES && i <= static_cast<int>(app.level.lifeLabels.size()); ++i) {
        if (auto& icon = app.level.lifeLabels[static_cast<std::size_t>(i - 1)])
            icon->alpha = i <= app.level.lives ? 1.0f : 0.0f;
    }
}

namespace {
std::string perPackKey(const std::string& base, int pack) {
    return pack == 1 ? base : base + "_" + std::to_string(pack);
}
}  // namespace

std::string getLevelScoreDbKey(int pack, int level) {
    const std::string base = DB_LEVEL_SCORE_BASE_KEY;
    // The underscore keeps keys apart: pack 1 level 23 ends in "23", pack 2 level 3 in "2_3".
    return pack == 1 ? base + std::to_string(level)
                     : base + std::to_string(pack) + "_" + std::to_string(level);
}

std::string getNumLevelsUnlockedDbKey(int pack) {
    return perPackKey(DB_MAX_LEVEL_UNLOCKED_KEY, pack);
}

std::string getNumLevelsPreviouslyAvailableDbKey(int pack) {
    return perPackKey(DB_NUM_LEVELS_PREVIOUSLY_AVAILABLE, pack);
}

void playSfx(App& app, engine::SoundId sound) {
    if (app.game.sfxOn == "yes") app.engine.audio().play(sound, 0);
}

void playGameMusic(App& app) {
    if (app.game.musicOn != "yes") return;
    auto& audio = app.engine.audio();
    // Already playing: leave it, so it neither restarts nor doubles.
    if (app.audio.gameMusicChannel && audio.isPlaying(*app.audio.gameMusicChannel)) return;
    const int channel = audio.play(app.audio.gameMusic, -1);
    if (channel >= 0) app.audio.gameMusicChannel = channel;
}

void stopGameMusic(App& app) {
    if (app.audio.gameMusicChannel) app.engine.audio().stop(*app.audio.gameMusicChannel);
}

double round(double x) {
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

std::string numberToText(double value) {
    char buf[64];
    // From 1e14 upwards %.14g switches to exponent form, such as "1e+14".
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

std::string commas(const std::string& value) {
    std::size_t pos = 0;
    std::string sign;
    if (pos < value.size() && (value[pos] == '+' || value[pos] == '-')) sign = value.substr(pos++, 1);
    std::size_t digitsEnd = pos;
    while (digitsEnd < value.size() && value[digitsEnd] >= '0' && value[digitsEnd] <= '9') ++digitsEnd;
    // Only the first run of digits is grouped; a fraction or exponent is carried over untouched in
    // `rest`.
    std::string digits = value.substr(pos, digitsEnd - pos);
    const std::string rest = value.substr(digitsEnd);
    // The leading group keeps 1 to 3 digits; every later group of three gets a comma before it.
    std::string grouped;
    // Seven digits give 6 % 3 + 1 = 1, so 1234567 starts with "1"; six give 3. A plain size % 3
    // would be 0 there and put a comma in front.
    const std::size_t lead = digits.size() > 3 ? (digits.size() - 1) % 3 + 1 : digits.size();
    grouped.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        grouped.push_back(',');
        grouped.append(digits, i, 3);
    }
    return sign + grouped + rest;
}

std::string commas(double value) {
    return commas(numberToText(value));
}

std::string millisToString(double ms) {
    // Rounding comes before the split into minutes and seconds, so 59600 ms becomes 60 s and reads
    // "01:00", not "00:60".
    const long long s = static_cast<long long>(round(ms / 1000.0));
    const long long seconds = s % 60;
    const long long minutes = (s % 3600) / 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    return buf;
}

}  // namespace app::util
