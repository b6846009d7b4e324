#pragma once
// The engine: window or headless screen, the fixed-step frame loop, and every platform service the
// game uses (display tree, input, timers, tweens, physics, audio, scenes, capture, platform).
//
// One frame, always in this order: input events, due timers, one physics step, the contact events
// of that step, tweens (with completions), frame animations, enterFrame listeners, render.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/display_object.h"
#include "engine/input.h"
#include "engine/listener_list.h"
#include "engine/physics_world.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/scene_manager.h"
#include "engine/timers.h"
#include "engine/tweens.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

struct EngineConfig {
    bool headless = false;  ///< offscreen video driver, software renderer, dummy audio
    int windowWidth = 960;  ///< window (or headless screen) size in pixels
    int windowHeight = 640;
    std::string title = "Dunebolt";
    std::vector<std::string> assetDirs;
    PlatformConfig platform;
    unsigned randomSeed = 1;
    /// Whether run() draws the frames of a headless run. Without it the logic, physics and timers run
    /// exactly the same and the display tree is kept up to date, but nothing is rasterised (a
    /// screenshot still draws the screen it saves).
    bool drawHeadlessFrames = false;
    /// Where the font lookups are remembered between runs, so a returning player's start skips
    /// fontconfig's configuration; empty: nothing is remembered.
    std::string fontPathsMemo;
    /// Which renderer draws a window (a headless run always draws in software).
    RendererChoice renderer = RendererChoice::automatic;
    /// Whether a headless run opens SDL's dummy sound device, which plays nothing (its thread still
    /// mixes every millisecond, and closing it waits a few): a run that wants only the game's outcome
    /// (the automatic player over every level) leaves it closed. Plays are recorded either way. A
    /// capture through SDL's disk driver opens its device whatever this says.
    bool openDummySound = true;
    /// Sound effects decoded by an earlier game of the same process, and kept for the later ones; null:
    /// this game decodes its own.
    std::shared_ptr<DecodedEffects> decodedEffects;
};

struct FrameEvent {
    long frame = 0;     ///< frames completed before this one
    double timeMs = 0;  ///< clock reading of this frame
};

class Engine {
  public:
    /// Starts SDL and opens the window (or the offscreen screen). Exits the process with one console
    /// line when SDL cannot start at all.
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }

    // Clock, timers, tweens, frame listeners.
    double now() const { return clock_.now(); }
    long frame() const { return clock_.frame(); }
    TimerId performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1) {
        return timers_.performWithDelay(clock_.now(), delayMs, std::move(fn), iterations);
    }
    bool cancelTimer(TimerId id) { return timers_.cancel(id); }
    TweenId tweenTo(DisplayPtr target, TweenTo to, TweenOptions options = {}) {
        return tweens_.to(clock_.now(), std::move(target), to, std::move(options));
    }
    bool cancelTween(TweenId id) { return tweens_.cancel(id); }
    ListenerId addEnterFrame(std::function<void(const FrameEvent&)> fn) {
        return enterFrame_.add(std::move(fn));
    }
    void removeEnterFrame(ListenerId id) { enterFrame_.remove(id); }
    std::size_t enterFrameCount() const { return enterFrame_.size(); }
    /// Application-exit listeners run once, when the run ends.
    ListenerId addExitListener(std::function<void()> fn) { return exit_.add(std::move(fn)); }
    /// Calls `fn` at the end of frame `frame` (0 is the first), once it is drawn, or now when that
    /// frame has ended: for work the first screen does not need, which would otherwise take time
    /// from it. Calls for the same frame run in the order asked.
    void atEndOfFrame(long frame, std::function<void()> fn);
    TimerList& timers() { return timers_; }
    TweenList& tweens() { return tweens_; }

    /// A whole number from `low` to `high` inclusive, from the engine's seeded generator.
    int random(int low, int high);

    // Display tree. stage ▸ scene view ▸ screen (HUD, popups) ▸ cover (scene fades).
    Group& stage() { return *stage_; }
    Group& sceneView() { return *sceneView_; }
    /// Where objects shown above every scene go (heads-up display, popups, letterbox bars).
    Group& screen() { return *screen_; }
    GroupPtr newGroup(Group* parent = nullptr);
    std::shared_ptr<Image> newImage(Group* parent, const std::string& file, float w, float h);
    /// Before the first frame, starts decoding an image the first screen will show, so that frame
    /// waits less for it; images are otherwise decoded when first drawn.
    void decodeAhead(const std::string& file);
    /// Makes image `file`'s texture ahead, for an image the scene being built shows only later (a
    /// popup's, a shell's), so that the frame first showing it decodes no file: decoded on the
    /// decoding thread, made in the first drawn frame after that; it stays while that scene does.
    /// Runs that draw no frames make none.
    void prepareImage(const std::string& file);
    std::shared_ptr<RectShape> newRect(Group* parent, float w, float h, float cornerRadius = 0);
    std::shared_ptr<Circle> newCircle(Group* parent, float radius);
    std::shared_ptr<Text> newText(Group* parent, const std::string& text, const std::string& font,
                                  float size);
    /// A frame animation; frames are drawn at the first frame image's own size.
    std::shared_ptr<Animation> newAnimation(Group* parent, std::vector<std::string> frames);
    Letterbox letterbox() const { return renderer_->letterbox(); }

    Input& input() { return *input_; }
    PhysicsWorld& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Renderer& renderer() { return *renderer_; }
    Platform& platform() { return *platform_; }
    SceneManager& scenes() { return *scenes_; }
    const AssetLocator& assets() const { return assets_; }

    /// Saves the screen as it is now (rendering it first); PNG or JPEG by extension.
    bool saveScreenshot(const std::string& path);

    /// Runs one frame. `render` false skips drawing (tests that never look at pixels).
    void step(bool render = true);
    /// Called before every frame's input phase with the number of that frame (0 = the first).
    void setBeforeFrame(std::function<void(long frame)> fn) { beforeFrame_ = std::move(fn); }
    /// Called at the end of every frame (after its render, when it renders) with its number.
    void setAfterFrame(std::function<void(long frame)> fn) { afterFrame_ = std::move(fn); }
    /// Called right after each frame is presented on the screen.
    void setAfterPresent(std::function<void()> fn) { afterPresent_ = std::move(fn); }
    /// Runs frames until quit, or `maxFrames` (< 0: no limit). Interactive runs follow wall time with
    /// bounded catch-up; headless runs go as fast as they can. Exit listeners run at the end.
    void run(long maxFrames = -1);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    /// Whether the engine runs without a window (scripts, tests, tools).
    bool isHeadless() const { return config_.headless; }
    void toggleFullscreen();
    /// Whether the window is in full screen (F11, or setFullscreen).
    bool isFullscreen() const { return fullscreen_; }
    /// Puts the window in full screen or back, as F11 does; nothing when it already is so.
    void setFullscreen(bool on) {
        if (on != fullscreen_) toggleFullscreen();
    }
    /// Called with the new state after every change of full screen (F11 included); empty for none.
    void setFullscreenListener(std::function<void(bool)> fn) { fullscreenListener_ = std::move(fn); }
    /// Shows or hides the system's mouse cursor over the window (a game's own crosshair replaces it).
    void showSystemCursor(bool shown);
    /// Runs the application-exit listeners, once (run() also does at its end).
    void shutdown();
    /// For a process that ends right after, without destroying the engine (the operating system
    /// takes its memory, textures, sound device and libraries): runs the exit listeners, ends the
    /// scenes, timers, tweens and frame listeners with what they own (a level proof's thread and
    /// child runs, an editor's check), writes the font memo, silences the sound and destroys the
    /// window, so it is gone at once. Nothing may follow it, the destructor neither: the process
    /// ends (app/process_end.h).
    void closeForExit();

  private:
    // The end of the first frame: starts looking for game pads and opens the sound device, both kept
    // off the way to the first picture, and writes the font memo.
    void finishStarting();
    /// Runs what waits for the end of the frame that is ending.
    void endFrame();
    void pumpPlatformEvents();
    void onWindowEvent(const WindowEvent& event);
    void renderFrame();
    void advanceAnimations();
    void runExitListeners();
    /// Ends the scenes, timers, tweens, frame listeners and the display tree, with what they own.
    void endGameObjects();

    EngineConfig config_;
    AssetLocator assets_;
    Clock clock_;
    TimerList timers_;
    TweenList tweens_;
    ListenerList<void(const FrameEvent&)> enterFrame_;
    ListenerList<void()> exit_;
    std::mt19937 rng_;
    SDL_Window* window_ = nullptr;
    GroupPtr stage_, sceneView_, screen_, cover_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SceneManager> scenes_;
    struct LiveAnimation {
        std::weak_ptr<Animation> animation;
        long startedFrame;  // shows its first frame for a whole frame before it advances
    };
    std::vector<LiveAnimation> animations_;
    std::function<void(long)> beforeFrame_;
    std::function<void(long)> afterFrame_;
    std::function<void()> afterPresent_;
    long framesEnded_ = 0;
    std::vector<std::pair<long, std::function<void()>>> atEndOfFrame_;
    bool quit_ = false;
    bool exitRan_ = false;
    bool fullscreen_ = false;
    bool cursorShown_ = true;
    std::function<void(bool)> fullscreenListener_;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;                              // the window's place before it went full screen
    std::vector<_SDL_GameController*> pads_;  // the open pad in each slot; null = free
    int padSlot(int instanceId) const;        // −1 for a pad not open
    bool outlinesShown_ = false;
    /// Frees the textures of images that only scenes gone could show, once per scene change.
    void releaseImagesOfOtherScenes();
    /// Makes the textures prepareImage asked for whose files are decoded.
    void makePreparedImages();
    long imagesReleasedAtChange_ = 0;
    std::unordered_map<std::string, long> preparedImages_;  // file -> the scene change it was made for
    std::vector<std::string> imagesToPrepare_;
    bool inFrame_ = false;  // inside step(), between its clock advance and its end
    bool mouseDown_ = false;
    std::vector<long long> fingers_;  // SDL finger id per touch id − 1; −1 = free
};

}  // namespace engine
