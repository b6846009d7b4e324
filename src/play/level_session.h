#pragma once
// What one running level keeps besides the shared records: its world (descriptor, arena, door,
// stopwatch), its combat state (typed tanks, the hooks), the screen objects it put outside the world
// group, its key handling and its tips. One session per level start; the level's cleanup empties it,
// after which nothing of it acts.

#include <memory>

#include "combat/level_combat.h"
#include "engine/display_object.h"
#include "engine/listener_list.h"
#include "play/enemy_count.h"
#include "play/hud.h"
#include "play/level_phase.h"
#include "play/partner_lives.h"
#include "play/second_player.h"
#include "screens/letterbox_bars.h"
#include "world/level_builder.h"

namespace app {
struct App;
}

namespace play {

struct TutorialTips;
struct DesktopControls;
struct DevicePrompt;

struct LevelSession : std::enable_shared_from_this<LevelSession> {
    explicit LevelSession(app::App& app);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    app::App& app;
    /// Where the level stands; only the transitions of level_phase change it and the shared flags.
    LevelPhase phase = LevelPhase::Running;
    /// The arena with its descriptor, door, explosion frames and stopwatch; its groups go with the
    /// scene group.
    world::LevelWorld world;
    /// The tanks and the hooks into this session, handed to the combat code by reference.
    combat::LevelCombat combat{world};
    /// Pause button, scoreboard, time label and life icons; empty in level-art capture mode.
    Hud hud;
    /// The enemies left, beside the time; empty in level-art capture mode.
    EnemyCount enemyCount;
    /// Player 2's lives, right of the enemies left, shown while two play; empty in level-art capture mode.
    PartnerLives partnerLives;
    /// The intro banner `levelIntroGroup`: pack name and level number, faded out after a second.
    engine::GroupPtr levelIntroGroup;
    /// The tutorial tips, when this level set them up.
    std::unique_ptr<TutorialTips> tips;
    /// The hit flash `redFlash`, hidden until flashRed.
    engine::DisplayPtr redFlash;
    screens::LetterboxBars letterboxBars;
    /// Keyboard, mouse and pad play; its listeners are the level's.
    std::shared_ptr<DesktopControls> desktopControls;
    /// The keys' or the pad's hint beside the tips panel, when the tips are set up.
    std::shared_ptr<DevicePrompt> devicePrompt;
    /// Player 2's join, banner and controls; empty while one plays.
    SecondPlayer secondPlayer;

    /// The key and window listeners, whose keys the level's frame acts on (keyBack, keyMenu); 0 when
    /// removed.
    engine::ListenerId keyListener = 0;
    engine::ListenerId windowListener = 0;
    bool backKeyPending = false;
    bool menuKeyPending = false;
    bool pauseTogglePending = false;  ///< Escape, P or F1: pause, or resume from the pause popup
    /// The window lost the focus or was minimised: held through the door's sequence, so the level
    /// pauses when play runs again.
    bool focusLossPending = false;

    /// True once cleanupLevel has run: every handler of the session then does nothing.
    bool cleanedUp = false;
};

}  // namespace play
