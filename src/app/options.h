#pragma once
// The player's options, kept in the progress store beside the progress: the music and effects
// volumes, full screen, the aim line and each player's bindings. The sound switches stay what they
// are (muted or not); the volumes are heard under them.

#include <string>

namespace app {

struct App;

inline constexpr const char* DB_MUSIC_VOLUME_KEY = "music_volume";
inline constexpr const char* DB_EFFECTS_VOLUME_KEY = "effects_volume";
inline constexpr const char* DB_FULL_SCREEN_KEY = "full_screen";
inline constexpr const char* DB_AIM_LINE_KEY = "aim_line";
inline constexpr const char* DB_ATTRACT_MODE_KEY = "attract_mode";
/// "bindings_player_{n}": player n's bindings table as one text.
std::string bindingsDbKey(int player);

/// Volumes go from 0 to 100 % in steps of this.
inline constexpr int VOLUME_STEP = 10;

struct OptionsRecord {
    int musicVolume = 100;    ///< percent, 0..100 in steps of 10
    int effectsVolume = 100;  ///< percent
    bool fullScreen = false;
    bool aimLine = false;     ///< a dotted line from the tank along the aimed shell's path
    bool attractMode = true;  ///< the idle main menu shows the game playing itself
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
/// Saves player `index`'s bindings (app.players[index]) as they stand.
void saveBindings(App& app, std::size_t index);

}  // namespace app
