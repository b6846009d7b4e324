/*
 * Moves the player's options between the progress store, app.options and the engine. At start-up
 * readOptions checks each stored value, falls back to the defaults of OptionsRecord, and then
 * hands volumes and full screen to the engine. Later changes go through the setters, which update
 * app.options and save, so both hold the same value. Bindings live outside app.options: in each
 * seated player, and in app.secondPlayerBindings, which exists whether or not player 2 is seated.
 */
#include "app/options.h"

#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "app/console_text.h"
#include "app/progress.h"

namespace app {

namespace {

/// A stored volume, or nothing (with its line) when it is no whole step of 10 from 0 to 100.
int readVolume(App& app, const char* key, int fallback) {
    const DbValue stored = readDbField(app, key, DbValue(fallback));
    const double v = stored.asNumber();
    // The range and step tests make the cast to int exact: 70 passes, while 55 leaves a remainder
    // of 5 and 70.5 one of 0.5, so both give the fallback. isfinite keeps NaN and infinity out.
    if (stored.isNumber() && std::isfinite(v) && v >= 0 && v <= 100 && std::fmod(v, VOLUME_STEP) == 0)
        return static_cast<int>(v);
    std::fprintf(stderr, "WARNING: Stored %s is no volume from 0 to 100 in steps of 10; using %d\n", key,
                 fallback);
    return fallback;
}

// Only the exact words yes and no count; other text, such as Yes, gives the warning and the
// fallback.
bool readSwitch(App& app, const char* key, bool fallback) {
    const DbValue stored = readDbField(app, key, DbValue(fallback ? "yes" : "no"));
    if (stored.asText() == "yes") return true;
    if (stored.asText() == "no") return false;
    std::fprintf(stderr, "WARNING: Stored %s is neither yes nor no; using %s\n", key,
                 fallback ? "yes" : "no");
    return fallback;
}

struct FriendlyFireNames {
    const char* key;
    const char* label;
};
/// By FriendlyFire's order.
constexpr FriendlyFireNames FRIENDLY_FIRE_NAMES[] = {{"off", "Off"}, {"stun", "Stun"}, {"full", "Full"}};
constexpr FriendlyFire FRIENDLY_FIRE_SETTINGS[] = {FriendlyFire::Off, FriendlyFire::Stun, FriendlyFire::Full};

// Compares the stored text with each setting's key, so reading accepts just the words that
// setFriendlyFire writes.
FriendlyFire readFriendlyFire(App& app, FriendlyFire fallback) {
    const DbValue stored = readDbField(app, DB_FRIENDLY_FIRE_KEY, DbValue(friendlyFireKey(fallback)));
    for (FriendlyFire setting : FRIENDLY_FIRE_SETTINGS)
        if (stored.isText() && stored.asText() == friendlyFireKey(setting)) return setting;
    std::fprintf(stderr, "WARNING: Stored %s is none of off, stun and full; using %s\n", DB_FRIENDLY_FIRE_KEY,
                 friendlyFireKey(fallback));
    return fallback;
}

// Integer division drops the remainder, so a volume rounds down to its step: 57 becomes 5 * 10 =
// 50, and 130 is first clamped to 100. Results therefore pass readVolume's check at the next
// start.
int steppedVolume(int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    return clamped / VOLUME_STEP * VOLUME_STEP;
}

/// Player `number`'s stored table; without one, its defaults; a damaged one gives its line and them.
Bindings readBindings(App& app, int number) {
    const std::string key = bindingsDbKey(number);
    const DbValue stored = readDbField(app, key, DbValue(""));
    const auto bindings = stored.isText() ? parseBindings(stored.asText(), defaultsOf(number)) : std::nullopt;
    if (bindings) return *bindings;
    std::fprintf(stderr, "WARNING: Stored %s is damaged; player %d has the default controls\n", key.c_str(),
                 number);
    return defaultsOf(number);
}

}  // namespace

void applyVolumes(App& app, float share) {
    app.engine.audio().setMusicVolume(share * static_cast<float>(app.options.musicVolume) / 100.0f);
    app.engine.audio().setEffectsVolume(share * static_cast<float>(app.options.effectsVolume) / 100.0f);
}

// The enum's value is the index into FRIENDLY_FIRE_NAMES, so Stun, value 1, gives stun. A new
// setting needs its row at the same position, and an entry in FRIENDLY_FIRE_SETTINGS to be
// readable from the store.
const char* friendlyFireKey(FriendlyFire setting) {
    return FRIENDLY_FIRE_NAMES[static_cast<std::size_t>(setting)].key;
}

const char* friendlyFireLabel(FriendlyFire setting) {
    return FRIENDLY_FIRE_NAMES[static_cast<std::size_t>(setting)].label;
}

std::string bindingsDbKey(int player) {
    return "bindings_player_" + std::to_string(player);
}

void readOptions(App& app) {
    const OptionsRecord defaults;
    app.options.musicVolume = readVolume(app, DB_MUSIC_VOLUME_KEY, defaults.musicVolume);
    app.options.effectsVolume = readVolume(app, DB_EFFECTS_VOLUME_KEY, defaults.effectsVolume);
    app.options.fullScreen = readSwitch(app, DB_FULL_SCREEN_KEY, defaults.fullScreen);
    app.options.aimLine = readSwitch(app, DB_AIM_LINE_KEY, defaults.aimLine);
    app.options.attractMode = readSwitch(app, DB_ATTRACT_MODE_KEY, defaults.attractMode);
    app.options.friendlyFire = readFriendlyFire(app, defaults.friendlyFire);
    for (Player& player : app.players) player.bindings = readBindings(app, player.number);
    // Read apart from the loop above, since player 2 need not be among app.players yet.
    app.secondPlayerBindings = readBindings(app, 2);
    applyVolumes(app);
    app.engine.setFullscreen(app.options.fullScreen);
    // F11 changes full screen too, and is remembered as the Options screen's switch is.
    app.engine.setFullscreenListener([&app](bool on) {
        // A report that matches the option is no change and is not saved again. The lambda holds
        // app by reference, so app must live as long as the engine may call it.
        if (on == app.options.fullScreen) return;
        app.options.fullScreen = on;
        saveDbFlag(app, DB_FULL_SCREEN_KEY, on);
    });
}

void setMusicVolume(App& app, int percent) {
    app.options.musicVolume = steppedVolume(percent);
    // Called without a share, so a lowered volume returns to the full setting here.
    applyVolumes(app);
    saveDbField(app, DB_MUSIC_VOLUME_KEY, DbValue(app.options.musicVolume));
}

void setEffectsVolume(App& app, int percent) {
    app.options.effectsVolume = steppedVolume(percent);
    applyVolumes(app);
    saveDbField(app, DB_EFFECTS_VOLUME_KEY, DbValue(app.options.effectsVolume));
}

void setFullScreen(App& app, bool on) {
    app.engine.setFullscreen(on);
    app.options.fullScreen = on;
    saveDbFlag(app, DB_FULL_SCREEN_KEY, on);
}

void setAimLine(App& app, bool on) {
    app.options.aimLine = on;
    saveDbFlag(app, DB_AIM_LINE_KEY, on);
}

void setAttractMode(App& app, bool on) {
    app.options.attractMode = on;
    saveDbFlag(app, DB_ATTRACT_MODE_KEY, on);
}

void setFriendlyFire(App& app, FriendlyFire setting) {
    app.options.friendlyFire = setting;
    saveDbField(app, DB_FRIENDLY_FIRE_KEY, DbValue(friendlyFireKey(setting)));
}

// The index picks the player, but the store key comes from the player's own number. An index past
// the end makes at() throw.
void saveBindings(App& app, std::size_t index) {
    const Player& player = app.players.at(index);
    saveDbField(app, bindingsDbKey(player.number), DbValue(bindingsText(player.bindings)));
}

// Returns a reference to the live table, so edits through it take effect before any save. Any
// number but 2 means the first player, and app.players must not be empty.
Bindings& controlsTable(App& app, int number) {
    return number == 2 ? app.secondPlayerBindings : app.players.front().bindings;
}

Bindings defaultsOf(int number) {
    return number == 2 ? secondPlayerDefaults() : defaultBindings();
}

void saveControlsTable(App& app, int number) {
    const Bindings& table = controlsTable(app, number);
    saveDbField(app, bindingsDbKey(number), DbValue(bindingsText(table)));
    // Seated, player 2 plays with it at once, and on a shared keyboard player 1 hands over its keys
    // anew; the computer as partner keeps the defaults.
    if (number != 2 || app.players.size() < 2 || app.players[1].pad == COMPUTER_PARTNER_PAD) return;
    // Taken before unseating, because it reads app.players[1]. The table passed on below is
    // app.secondPlayerBindings, not the seated player's copy, so unseating leaves it intact.
    const JoinRequest seat{app.players[1].usesKeyboard, app.players[1].pad.value_or(0)};
    unseatSecondPlayer(app.players);
    seatSecondPlayer(app.players, seat, table);
}

}  // namespace app
