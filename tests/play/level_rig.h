#pragma once
// The whole game started headless with the real level scene, and the helpers the level tests share:
// entering a level as the menus do, stepping game time, touching screen objects and popup buttons,
// pressing keys, winning a level the way play does (enemies destroyed, door opened, the tank out
// through the opening) and reading the analytics log.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "combat/joystick.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "play/level_session.h"
#include "screens/popup_menu.h"
#include "screens/preloader.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"
#include "support/game_fixture.h"

namespace level_rig {

inline constexpr double FRAME_MS = 1000.0 / 30;

class LevelRig {
  public:
    explicit LevelRig(app::DevFlags flags = {}, const std::string& docs = "") : rig_(flags, docs) {
        rig_.start();
    }

    testing_support::GameRig& rig() { return rig_; }
    engine::Engine& engine() { return rig_.engine(); }
    app::App& app() { return rig_.app(); }
    /// The level scene's session; a failed assertion without one.
    play::LevelSession& session() {
        play::LevelSession* s = rig_.session();
        EXPECT_TRUE(s) << "no level has started";
        return *s;
    }

    void frames(int n) { rig_.frames(n); }
    /// Runs frames until at least `ms` of game time have passed.
    void runMs(double ms) {
        const double until = engine().now() + ms;
        while (engine().now() < until - 1e-6) engine().step(false);
    }

    /// Enters pack `pack`, level `level` as the level chooser does (loading screen, slide from the
    /// right) and runs until the level's slide has ended.
    void enterLevel(int pack, int level) {
        app().game.curlevelpack = pack;
        app().game.curlevel = level;
        screens::preloader::changeScene(app().engine, screens::SCENE_LEVEL,
                                        engine::SceneEffect::SlideFromRight);
        runMs(screens::preloader::LOADING_SCREEN_MS + 300);
        ASSERT_EQ(engine().scenes().currentScene(), screens::SCENE_LEVEL);
    }

    void touch(engine::TouchPhase phase, float x, float y, int id = 0) {
        engine().input().queueTouch(id, phase, x, y);
    }
    void tap(float x, float y) { rig_.tap(x, y); }
    /// Presses and releases a hardware key within one frame's input.
    void key(const std::string& name) {
        engine().input().queueKey(name, engine::KeyPhase::Down);
        engine().input().queueKey(name, engine::KeyPhase::Up);
    }

    /// The first object on the screen layer (searched depth first) with `name`, or null.
    engine::DisplayPtr onScreen(const std::string& name) { return find(engine().screen(), name); }
    static engine::DisplayPtr find(const engine::Group& group, const std::string& name) {
        for (const auto& child : group.children()) {
            if (child->name == name) return child;
            if (auto g = std::dynamic_pointer_cast<engine::Group>(child))
                if (auto hit = find(*g, name)) return hit;
        }
        return nullptr;
    }

    /// The title of the popup shown now, or "" without one.
    std::string popupTitle() {
        auto popup = screens::shownPopup(app());
        if (!popup) return "";
        std::vector<std::string> texts = textsIn(*popup);
        return texts.empty() ? "" : texts.front();
    }
    /// Every text in a group, top-level order (the popup's title comes first).
    static std::vector<std::string> textsIn(const engine::Group& group) {
        std::vector<std::string> out;
        collectTexts(group, out);
        return out;
    }
    /// The captions of the shown popup's buttons, in order (the retry button, without caption, as "").
    std::vector<std::string> popupButtons() {
        std::vector<std::string> out;
        for (auto& b : popupButtonObjects()) out.push_back(b->text ? b->text->text() : "");
        return out;
    }
    /// Taps the shown popup's button with `caption` ("" for the retry button). False without one.
    bool tapPopupButton(const std::string& caption) {
        for (auto& b : popupButtonObjects()) {
            if ((b->text ? b->text->text() : "") != caption) continue;
            const engine::Point at = b->localToContent({0, 0});
            tap(at.x, at.y);
            return true;
        }
        return false;
    }

    std::shared_ptr<combat::PlayerTank> tank() { return session().combat.player; }
    std::vector<std::shared_ptr<combat::EnemyTank>> enemies() { return session().combat.enemies; }

    /// Destroys every enemy through the combat code and waits for the door's sequence to end.
    void destroyAllEnemies() {
        for (auto& enemy : enemies()) {
            if (enemy->destroyed) continue;
            if (auto group = enemy->dispGroup.lock())
                combat::destroyTank(app(), session().combat, *enemy, *group);
        }
        ASSERT_TRUE(app().level.allEnemiesKilled);
        for (int i = 0; i < 600 && app().game.paused; ++i) frames(1);
        ASSERT_FALSE(app().game.paused) << "the door sequence did not end";
    }
    /// Puts the player's tank just outside the opened door and lets the exit test see it.
    void moveTankOutThroughDoor() {
        const world::LevelWorld& world = session().world;
        auto top = world.door.top, bottom = world.door.bottom;
        ASSERT_TRUE(top && bottom);
        const world::LevelPlan& arena = world.plan;
        const engine::Point out = world::pointBeyondDoor(world.door, arena.levelWidth, arena.levelHeight);
        tank()->x = out.x;
        tank()->y = out.y;
        frames(2);
    }
    /// Wins the running level the way play does and waits for the completion popup.
    void winLevel() {
        destroyAllEnemies();
        moveTankOutThroughDoor();
        frames(1);
    }

    /// How often the sound file `file` was asked to play so far.
    int plays(const std::string& file) {
        int n = 0;
        for (const auto& p : engine().audio().played()) n += p.file == file;
        return n;
    }

    /// The analytics events logged so far, without their times.
    std::vector<std::string> analytics() {
        std::vector<std::string> out;
        std::ifstream in(app().services.analytics.logPath());
        for (std::string line; std::getline(in, line);) {
            const auto tab = line.find('\t');
            out.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        }
        return out;
    }

  private:
    static void collectTexts(const engine::Group& group, std::vector<std::string>& out) {
        for (const auto& child : group.children()) {
            if (auto b = std::dynamic_pointer_cast<screens::Button>(child)) continue;
            if (auto t = std::dynamic_pointer_cast<engine::Text>(child)) out.push_back(t->text());
            if (auto g = std::dynamic_pointer_cast<engine::Group>(child)) collectTexts(*g, out);
        }
    }
    std::vector<std::shared_ptr<screens::Button>> popupButtonObjects() {
        std::vector<std::shared_ptr<screens::Button>> out;
        if (auto popup = screens::shownPopup(app()))
            for (auto& child : popup->children())
                if (auto b = std::dynamic_pointer_cast<screens::Button>(child)) out.push_back(b);
        return out;
    }

    testing_support::GameRig rig_;
};

/// Whether `events` holds `wanted` in this order (other events may come between).
inline bool inOrder(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const auto& e : events)
        if (next < wanted.size() && e == wanted[next]) ++next;
    return next == wanted.size();
}

}  // namespace level_rig
