#include "attract/attract_mode.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/options.h"
#include "app/outside_services.h"
#include "app/progress.h"
#include "attract/demo_banner.h"
#include "bot/autoplayer.h"
#include "bot/touch_driver.h"
#include "play/level_cleanup.h"
#include "play/level_phase.h"
#include "play/level_scene.h"
#include "play/level_session.h"
#include "screens/button_focus.h"
#include "screens/menu.h"
#include "screens/popup_menu.h"
#include "screens/scenes.h"

namespace attract {

namespace {

using Queued = engine::Input::Queued;

constexpr int MOUSE_PRESS = -1;  // the mouse's button among the held touch ids

bool finishes(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled;
}

/// Whether the event shows a person at the game. A stick or trigger barely off its rest may be
/// drift; everything else a device or the window sends is somebody's doing.
bool showsAPerson(const Queued& q) {
    if (q.kind == Queued::PadAxis) return std::abs(q.x) >= ATTRACT_STICK_WAKE;
    return true;
}

/// Marks the button of `group` centred at `at` (content pixels) as the one the key focus starts on.
void startKeyFocusAt(const engine::Group& group, engine::Point at) {
    for (const auto& child : group.children()) {
        if (auto button = std::dynamic_pointer_cast<screens::Button>(child)) {
            const engine::Point centre = button->localToContent({0, 0});
            if (std::abs(centre.x - at.x) < 0.5f && std::abs(centre.y - at.y) < 0.5f)
                button->startsKeyFocus = true;
        } else if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) {
            startKeyFocusAt(*inner, at);
        }
    }
}

}  // namespace

std::vector<DemoLevel> unlockedLevels(const app::GameRecord& game) {
    std::vector<DemoLevel> out;
    for (int pack = 1; pack <= game.numlevelpacks; ++pack) {
        if (!game.numLevelsUnlocked.has(pack) || !game.numlevels.has(pack)) continue;
        const int unlocked = std::min(game.numLevelsUnlocked[pack], game.numlevels[pack]);
        for (int level = 1; level <= unlocked; ++level)
            if (game.levels.has(pack) && game.levels[pack].has(level)) out.push_back({pack, level});
    }
    return out;
}

std::optional<DemoLevel> nextDemoLevel(const app::GameRecord& game, std::optional<DemoLevel> last) {
    const std::vector<DemoLevel> levels = unlockedLevels(game);
    if (levels.empty()) return std::nullopt;
    const DemoLevel after = last.value_or(DemoLevel{game.curlevelpack, game.curlevel});
    // The first unlocked level past `after` in pack and level order, else the first of all.
    for (const DemoLevel& l : levels)
        if (l.pack > after.pack || (l.pack == after.pack && l.level > after.level)) return l;
    return levels.front();
}

AttractMode::AttractMode(app::App& app, const play::CurrentLevel& level)
    : app_(app), level_(level), idleSinceMs_(app.engine.now()) {
    app_.engine.input().setQueuedGate([this](const Queued& q) { return onQueued(q); });
}

AttractMode::~AttractMode() {
    app_.engine.input().setQueuedGate({});
}

bool AttractMode::swallowsRestOfPress(const Queued& q) {
    switch (q.kind) {
        case Queued::Key:
            if (!heldKeys_.contains(q.name)) return false;
            if (q.keyPhase == engine::KeyPhase::Up) heldKeys_.erase(q.name);
            return true;
        case Queued::PadButton:
            if (!heldPadButtons_.contains({q.id, q.name})) return false;
            if (q.keyPhase == engine::KeyPhase::Up) heldPadButtons_.erase({q.id, q.name});
            return true;
        case Queued::Touch:
        case Queued::Mouse: {
            const int id = q.kind == Queued::Mouse ? MOUSE_PRESS : q.id;
            if (!heldTouches_.contains(id)) return false;
            if (finishes(q.phase)) heldTouches_.erase(id);
            return true;
        }
        default:
            return false;
    }
}

void AttractMode::holdRestOfPress(const Queued& q) {
    switch (q.kind) {
        case Queued::Key:
            if (q.keyPhase == engine::KeyPhase::Down) heldKeys_.insert(q.name);
            break;
        case Queued::PadButton:
            if (q.keyPhase == engine::KeyPhase::Down) heldPadButtons_.insert({q.id, q.name});
            break;
        case Queued::Touch:
        case Queued::Mouse:
            if (!finishes(q.phase)) heldTouches_.insert(q.kind == Queued::Mouse ? MOUSE_PRESS : q.id);
            break;
        default:
            break;
    }
}

bool AttractMode::onQueued(const Queued& q) {
    // The automatic player's last touches, queued before the demo ended, reach nothing.
    if (q.synthetic) return !running_;
    if (swallowsRestOfPress(q)) return true;
    if (q.kind == Queued::Window) {
        const engine::WindowChange change = q.window.change;
        if (change == engine::WindowChange::FocusLost) focused_ = false;
        if (change == engine::WindowChange::FocusGained) focused_ = true;
        if (change == engine::WindowChange::Minimized) minimized_ = true;
        if (change == engine::WindowChange::Restored) minimized_ = false;
    }
    if (!showsAPerson(q)) return false;
    idleSinceMs_ = app_.engine.now();
    if (!running_) return false;
    endDemo(engine::SceneEffect::None);
    // The window's own events still reach whoever watches them (the sound held while minimised).
    if (q.kind == Queued::Window) return false;
    holdRestOfPress(q);
    return true;
}

bool AttractMode::menuWaits() const {
    const engine::SceneManager& scenes = app_.engine.scenes();
    return app_.options.attractMode && focused_ && !minimized_ &&
           scenes.currentScene() == screens::SCENE_MENU && !scenes.isChanging() &&
           !screens::shownPopup(app_) && !app_.engine.input().isCapturingKeys();
}

void AttractMode::beforeFrame(long frame) {
    if (!running_ || !player_) return;
    engine::Input& input = app_.engine.input();
    input.setQueueingSynthetic(true);
    player_->beforeFrame(frame);
    input.setQueueingSynthetic(false);
}

void AttractMode::afterFrame(long /*frame*/) {
    const double now = app_.engine.now();
    if (!running_) {
        if (!menuWaits()) {
            idleSinceMs_ = now;
        } else if (now - idleSinceMs_ > ATTRACT_IDLE_MS - engine::FRAME_MS / 2) {  // whole frames
            startDemo();
        }
        return;
    }
    auto session = session_.lock();
    // The level could not be built, or something else took it away: the menu again.
    if (!session || session->cleanedUp || level_.session != session) {
        endDemo(engine::SceneEffect::Fade);
        return;
    }
    ++demoFrames_;
    const bool popupUp = app_.game.ended && !app_.engine.physics().isRunning();
    if (popupUp && endAtMs_ < 0) endAtMs_ = now + DEMO_POPUP_MS;
    const bool outOfTime = static_cast<double>(demoFrames_) * engine::FRAME_MS >
                           DEMO_TARGET_TIMES * 1000.0 * session->world.desc.targetTime;
    if (outOfTime || (endAtMs_ >= 0 && now >= endAtMs_)) endDemo(engine::SceneEffect::Fade);
}

void AttractMode::startDemo() {
    const std::optional<DemoLevel> choice = nextDemoLevel(app_.game, lastDemo_);
    if (!choice) {
        idleSinceMs_ = app_.engine.now();
        return;
    }
    held_ = HeldRecords{app_.game, app_.level, app_.levelScore, app_.scores, app_.options.fullScreen};
    running_ = true;
    app_.playingDemo = true;
    ++demosStarted_;
    lastDemo_ = choice;
    demoFrames_ = 0;
    endAtMs_ = -1;
    app_.game.curlevelpack = choice->pack;
    app_.game.curlevel = choice->level;
    app::applyVolumes(app_, DEMO_VOLUME_SHARE);

    // A key player's outline goes back on the same button of the menu built anew.
    keyFocusAt_.reset();
    if (auto focused = screens::keyFocusedButton(app_)) keyFocusAt_ = focused->localToContent({0, 0});
    screens::clearMenuScreen(app_);
    player_ = std::make_unique<bot::Autoplayer>(app_, level_, static_cast<unsigned>(demosStarted_));
    // The scene is built inside the change, so its session is there at once.
    app_.engine.scenes().gotoScene(screens::SCENE_LEVEL, engine::SceneEffect::Fade);
    session_ = level_.session;
    banner_ = newDemoBanner(app_);
}

void AttractMode::endDemo(engine::SceneEffect effect) {
    running_ = false;
    player_.reset();
    engine::Input& input = app_.engine.input();
    // The automatic player's fingers go with it; their owners (the joystick) go with the level.
    input.forgetTouch(bot::DRIVE_FINGER);
    input.forgetTouch(bot::FIRE_FINGER);
    if (auto session = session_.lock(); session && !session->cleanedUp) {
        play::leaveLevel(app_, session->world, session->phase);
        play::cleanupLevel(*session);
    }
    session_.reset();
    if (banner_) banner_->removeSelf();
    banner_.reset();

    app_.playingDemo = false;
    if (held_) {
        app_.game = std::move(held_->game);
        app_.level = held_->level;
        app_.levelScore = held_->levelScore;
        app_.scores = std::move(held_->scores);
        // F11 in a demo changes full screen before its window event ends the demo: kept, as always.
        if (app_.options.fullScreen != held_->fullScreen)
            app::saveDbFlag(app_, app::DB_FULL_SCREEN_KEY, app_.options.fullScreen);
        held_.reset();
    }
    app::applyVolumes(app_);
    app::util::showAd(app_);
    engine::SceneManager& scenes = app_.engine.scenes();
    scenes.gotoScene(screens::SCENE_MENU, effect);
    if (auto menu = scenes.sceneGroup(); menu && keyFocusAt_) startKeyFocusAt(*menu, *keyFocusAt_);
    idleSinceMs_ = app_.engine.now();
}

}  // namespace attract
