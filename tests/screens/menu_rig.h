#pragma once
// The whole game started headless for the scene tests: a real engine (its window size and platform
// chosen by the test), a fresh context, the real start-up with every scene, and a stand-in for the
// level scene that records which level it was asked to build. Helpers find the shown scene's
// buttons by image and touch them at their centres.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/startup.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace menu_rig {

struct RigOptions {
    int windowWidth = 480;
    int windowHeight = 320;
    std::string platformName;   ///< "Android" gives the layouts with the banner
    std::string environment;    ///< "simulator" puts the black stand-in banner on the screen
    std::string documentsDir;   ///< empty: a fresh temporary folder (reuse one to restart the game)
    std::string settings = "";  ///< when given, the documents folder's settings.ini (NAME=value lines)
};

/// A desktop's rating page, which makes the menu show its Rate button.
inline constexpr const char* STORE_PAGE_SETTING = "APP_STORE_URL=https://store.example/dunebolt\n";

/// The default rig with a desktop rating page.
inline RigOptions withStorePage() {
    RigOptions options;
    options.settings = STORE_PAGE_SETTING;
    return options;
}

/// A level the stand-in level scene was built for.
struct LevelEntry {
    int pack;
    int level;
    double timeMs;
};

/// The captions of a popup's buttons, in drawing order ("" for a button without one).
inline std::vector<std::string> popupCaptions(const engine::Group& popup) {
    std::vector<std::string> out;
    for (const auto& child : popup.children())
        if (auto b = std::dynamic_pointer_cast<screens::Button>(child))
            out.push_back(b->text ? b->text->text() : "");
    return out;
}

/// The popup's button with that caption; null when there is none.
inline std::shared_ptr<screens::Button> popupButton(const engine::Group& popup, const std::string& caption) {
    for (const auto& child : popup.children())
        if (auto b = std::dynamic_pointer_cast<screens::Button>(child);
            b && b->text && b->text->text() == caption)
            return b;
    return nullptr;
}

class SceneRig {
  public:
    explicit SceneRig(RigOptions options = {}) {
        if (options.documentsDir.empty()) {
            ownDir_ = std::make_unique<testing_support::TempDir>();
            docs_ = ownDir_->str();
        } else {
            docs_ = options.documentsDir;
        }
        if (!options.settings.empty()) std::ofstream(docs_ + "/settings.ini") << options.settings;
        auto config = testing_support::headlessConfig(docs_);
        config.windowWidth = options.windowWidth;
        config.windowHeight = options.windowHeight;
        config.platform.name = options.platformName;
        config.platform.environment = options.environment;
        engine_ = std::make_unique<engine::Engine>(config);
        app_ = std::make_unique<app::App>(*engine_);
    }
    ~SceneRig() {
        engine_->shutdown();
        app_.reset();
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    app::App& app() { return *app_; }
    const std::string& docs() const { return docs_; }
    const std::vector<LevelEntry>& levelsEntered() const { return levels_; }
    engine::GroupPtr levelGroup() const { return levelGroup_.lock(); }

    /// Runs the start-up (which shows the menu) and defines the stand-in level scene.
    void start() {
        app::startUp(*app_, {testing_support::levelsDir(), screens::defineScenes});
        engine_->scenes().define(screens::SCENE_LEVEL, [this] {
            levels_.push_back({app_->game.curlevelpack, app_->game.curlevel, engine_->now()});
            auto group = engine_->newGroup();
            levelGroup_ = group;
            return group;
        });
    }

    void frames(int n, bool draw = false) {
        for (int i = 0; i < n; ++i) engine_->step(draw);
    }
    /// Runs frames until `ms` milliseconds of game time have passed.
    void runFor(double ms) {
        const double until = engine_->now() + ms;
        while (engine_->now() < until) engine_->step(false);
    }
    /// Began and ended at one point, in one frame.
    void tap(float x, float y) {
        engine_->input().queueTouch(0, engine::TouchPhase::Began, x, y);
        engine_->input().queueTouch(0, engine::TouchPhase::Ended, x, y);
        frames(1);
    }
    void tap(engine::Point p) { tap(p.x, p.y); }
    /// Releases of the back key (down and up), all in one frame.
    void backKey(int presses = 1) {
        for (int i = 0; i < presses; ++i) {
            engine_->input().queueKey("back", engine::KeyPhase::Down);
            engine_->input().queueKey("back", engine::KeyPhase::Up);
        }
        frames(1);
    }

    /// The shown scene's buttons (at any depth), in drawing order.
    std::vector<std::shared_ptr<screens::Button>> buttons() const {
        std::vector<std::shared_ptr<screens::Button>> found;
        if (auto group = engine_->scenes().sceneGroup()) collect(*group, found);
        return found;
    }
    /// The shown scene's first button whose normal image is `file`; null when there is none.
    std::shared_ptr<screens::Button> button(const std::string& file) const {
        for (auto& b : buttons())
            if (b->normalImage && b->normalImage->file == file) return b;
        return nullptr;
    }
    /// A button's centre on the screen, content pixels.
    static engine::Point centre(const screens::Button& b) { return b.localToContent({0, 0}); }
    /// Taps the shown scene's button with that image at its centre (fails the test when missing).
    void tapButton(const std::string& file) {
        auto b = button(file);
        ASSERT_NE(b, nullptr) << file << " in scene " << engine_->scenes().incomingScene();
        tap(centre(*b));
    }

    /// Every line of the analytics log, without the time stamps.
    std::vector<std::string> analyticsEvents() const {
        std::vector<std::string> events;
        const std::string text = testing_support::readFile(docs_ + "/analytics.log");
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(pos, end - pos);
            const std::size_t tab = line.find('\t');
            if (!line.empty()) events.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
            pos = end + 1;
        }
        return events;
    }
    /// How many times the file was asked to play.
    int playsOf(const std::string& file) const {
        int n = 0;
        for (const auto& p : engine_->audio().played()) n += p.file == file;
        return n;
    }

  private:
    static void collect(const engine::Group& group, std::vector<std::shared_ptr<screens::Button>>& found) {
        for (const auto& child : group.children()) {
            if (auto b = std::dynamic_pointer_cast<screens::Button>(child)) found.push_back(b);
            if (child->kind() == engine::DisplayKind::Group)
                collect(static_cast<const engine::Group&>(*child), found);
        }
    }

    std::unique_ptr<testing_support::TempDir> ownDir_;
    std::string docs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<app::App> app_;
    std::vector<LevelEntry> levels_;
    std::weak_ptr<engine::Group> levelGroup_;
};

}  // namespace menu_rig
