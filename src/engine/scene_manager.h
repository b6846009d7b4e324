#pragma once
// Shows one scene at a time and changes between scenes with a slide or a fade through black.
//
// A change removes the outgoing scene's group at once, builds the incoming scene inside the call
// (so whatever it puts on the screen shows immediately), then plays the effect. The incoming scene
// becomes current when its effect has finished.

#include <functional>
#include <map>
#include <string>

#include "engine/clock.h"
#include "engine/display_object.h"
#include "engine/timers.h"
#include "engine/tweens.h"

namespace engine {

enum class SceneEffect { None, SlideFromRight, SlideFromLeft, Fade };

/// Builds a scene's display group.
using SceneFactory = std::function<GroupPtr()>;

class SceneManager {
  public:
    static constexpr double SLIDE_MS = 200;
    static constexpr double FADE_IN_MS = 400;
    static constexpr double FADE_OUT_DELAY_MS = 401;
    static constexpr double FADE_OUT_MS = 200;

    /// `view` holds the scene groups; `coverLayer` lies above everything for the fade's cover.
    SceneManager(Group& view, Group& coverLayer, TweenList& tweens, const Clock& clock)
        : view_(view), coverLayer_(coverLayer), tweens_(tweens), clock_(clock) {}

    void define(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }
    bool has(const std::string& name) const { return factories_.count(name) > 0; }

    /// Changes to the named scene. An unknown name gives one console line and changes nothing.
    void gotoScene(const std::string& name, SceneEffect effect);

    /// The scene whose effect has finished (empty before the first change finishes).
    const std::string& currentScene() const { return current_; }
    /// The scene most recently asked for (shown, possibly still sliding in).
    const std::string& incomingScene() const { return incoming_; }
    GroupPtr sceneGroup() const { return group_; }
    bool isChanging() const { return changing_; }
    /// Counts the changes begun (each a new scene built): what is kept for one scene is kept while
    /// this stays the same.
    long changeCount() const { return changes_; }

    /// Called once per frame after the tweens: finishes a change without effect.
    void update();

  private:
    Group& view_;
    Group& coverLayer_;
    TweenList& tweens_;
    const Clock& clock_;
    std::map<std::string, SceneFactory> factories_;
    GroupPtr group_;
    std::string current_;
    std::string incoming_;
    bool changing_ = false;
    long changes_ = 0;
    bool finishNextFrame_ = false;
    TweenId effectTween_ = 0;
    TweenId coverOutTween_ = 0;
    DisplayPtr cover_;

    void finish();
    void clearEffect();
};

}  // namespace engine
