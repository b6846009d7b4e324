#pragma once
// The player's options, kept in the progress store beside the progress: the music and effects
// volumes, full screen, the aim line and each player's bindings. The sound switches stay what they
// are (muted or not); the volumes are heard under them.

#include <string>

#include "app/bindings.h"

namespace app {

struct App;

inline constexpr const char* DB_MUSIC_VOLUME_KEY = "music_volume";
inline constexpr const char* DB_EFFECTS_VOLUME_KEY = "effects_volume";
inline constexpr const char* DB_FULL_SCREEN_KEY = "full_screen";
inline constexpr const char* DB_AIM_LINE_KEY = "aim_line";
inline constexpr const char* DB_ATTRACT_MODE_KEY = "attract_mode";
/// "off", "stun" or "full": what a partner's shell does to a tank while two play.
inline constexpr const char* DB_FRIENDLY_FIRE_KEY = "friendly_fire";
/// "bindings_player_{n}": player n's bindings table as one text.
std::string bindingsDbKey(int player);

/// Volumes go from 0 to 100 % in steps of this.
inline constexpr int VOLUME_STEP = 10;

/// What a partner's shell does to a tank while two play: nothing (Off), stops it for
/// FRIENDLY_STUN_MS and takes no life (Stun), or hurts it as an enemy's shell does (Full). A tank's
/// own shell, ricocheted, hurts it whatever this says.
enum class FriendlyFire { Off, Stun, Full };
/// The setting's word in the store and its label on the Options screen.
const char* friendlyFireKey(FriendlyFire setting);
const char* friendlyFireLabel(FriendlyFire setting);

struct OptionsRecord {
    int musicVolume = 100;    ///< percent, 0..100 in steps of 10
    int effectsVolume = 100;  ///< percent
    bool fullScreen = false;
    bool aimLine = false;     ///< a dotted line from the tank along the aimed shell's path
    bool attractMode = true;  ///< the idle main menu shows the game playing itself
    FriendlyFire friendlyFire = FriendlyFire::Stun;
};

/// Reads the stored options into app.options and app.players and applies them (volumes, full
/// screen). A stored value that is unknown or out of range gives one console line and the default.
void readOptions(App& app);

/// Sets, applies at once and saves each option.
void setMusicVolume(App& app, int percent);
void setEffectsVolume(App& app, int percent);
void setFullScreen(App& app, bool on);
void setAimLine(App& app, bool on);
void setAttractMode(App& app, bool on);
/// Hands the volumes to the engine at `share` (0..1) of what the options set: 1 normally, less
/// while the title screen's demonstration plays.
void applyVolumes(App& app, float share = 1.0f);
void setFriendlyFire(App& app, FriendlyFire setting);
/// Saves player `index`'s bindings (app.players[index]) as they stand.
void saveBindings(App& app, std::size_t index);
/// Player `number`'s table as the Controls screen shows it: player 1's own, or player 2's stored one
/// (app.secondPlayerBindings), seated or not.
Bindings& controlsTable(App& app, int number);
/// Player `number`'s table until it is changed: defaultBindings, or secondPlayerDefaults for player 2.
Bindings defaultsOf(int number);
/// Saves player `number`'s table as it stands; player 2's, while seated, is played with at once
/// (but for the computer as partner, which keeps the defaults).
void saveControlsTable(App& app, int number);

}  // namespace app
