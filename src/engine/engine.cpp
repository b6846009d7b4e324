#include "engine/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/scene_images.h"

namespace engine {

namespace {

// Longest stall the interactive loop catches up on; beyond it the game slows down instead.
constexpr int MAX_CATCH_UP_FRAMES = 4;

// The full deflection of an SDL controller axis.
constexpr float PAD_AXIS_MAX = 32767.0f;

// Video drivers that show nothing: SDL falls back to them when there is no display.
bool isInvisibleVideoDriver(const char* driver) {
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                      SDL_strcmp(driver, "evdev") == 0);
}

[[noreturn]] void exitWithoutDisplay() {
    std::fprintf(stderr,
                 "ERROR: No display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run with --headless to play without a window\n");
    std::exit(2);
}

// The largest screen a headless run is given: the software renderer takes any size, but a square of
// 16384 pixels would take a gigabyte for each of its buffers.
constexpr int HEADLESS_MAX_SIDE = 4096;

// Bounds a window size asked for (points) by what the game can show: the display's size, or the
// headless maximum; one console line when it has to be made smaller.
void boundWindowSize(int& width, int& height, bool headless, int display) {
    SDL_Rect most{0, 0, HEADLESS_MAX_SIDE, HEADLESS_MAX_SIDE};
    if (!headless && (SDL_GetDisplayBounds(display, &most) != 0 || most.w < 1 || most.h < 1)) return;
    if (width <= most.w && height <= most.h) return;
    const int w = std::min(width, most.w), h = std::min(height, most.h);
    std::fprintf(stderr, "WARNING: A window of %d x %d is larger than %s can show; it is %d x %d\n", width,
                 height, headless ? "a headless screen" : "the display", w, h);
    width = w;
    height = h;
}

}  // namespace

std::string knownKeyName(const std::string& name) {
    if (name == "back" || name == "menu") return name;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(key));
}

Key keyFromName(std::string_view name) {
    if (name == "back") return HARDWARE_BACK_KEY;
    if (name == "menu") return HARDWARE_MENU_KEY;
    const std::string text(name);
    return Key{static_cast<std::int32_t>(SDL_GetKeyFromName(text.c_str()))};
}

std::string keyName(Key key) {
    if (key == HARDWARE_BACK_KEY) return "back";
    if (key == HARDWARE_MENU_KEY) return "menu";
    if (!key) return "";
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key.code));
}

static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

PadButton padButtonFromName(std::string_view name) {
    const std::string text(name);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(text.c_str());
    if (b < 0 || b > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return PadButton::None;
    return static_cast<PadButton>(b);
}

std::string padButtonName(PadButton button) {
    if (button == PadButton::None) return "";
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : "";
}

bool isPadButtonName(const std::string& name) {
    return SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

std::string knownPadAxisName(const std::string& name) {
    // The triggers also go by the names that read like the sticks' ("triggerright").
    const std::string sdlName = name == "triggerright"  ? "righttrigger"
                                : name == "triggerleft" ? "lefttrigger"
                                                        : name;
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(sdlName.c_str());
    return axis == SDL_CONTROLLER_AXIS_INVALID ? std::string() : SDL_GameControllerGetStringForAxis(axis);
}

std::uint64_t wallClockMs() {
    return SDL_GetTicks64();
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), assets_(config_.assetDirs), rng_(config_.randomSeed) {
    bool soundDevice = true;
    if (config_.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Headless runs sound nothing, unless SDL's disk driver is asked for: it writes what would
        // have played to a file (SDL_DISKAUDIOFILE), so the sound a player hears can be measured.
        const char* askedAudio = SDL_getenv("SDL_AUDIODRIVER");
        if (!askedAudio || SDL_strcmp(askedAudio, "disk") != 0) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            soundDevice = config_.openDummySound;
        }
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    // Touches arrive as finger events with their own ids; the mouse is touch 0. Neither is
    // translated into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Pads are only read from the window's own events, never in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    // Without a display SDL would fall back to a driver that shows nothing, and the game would run
    // unseen until killed. Asked before SDL starts, so its own probing prints nothing either.
    const bool noDisplay =
        !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
    if (!config_.headless && noDisplay) exitWithoutDisplay();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "ERROR: Cannot start SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    if (!config_.headless && isInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        exitWithoutDisplay();
    }
    boundWindowSize(config_.windowWidth, config_.windowHeight, config_.headless, 0);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (config_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config_.windowWidth, config_.windowHeight, flags);
    if (!window_) {
        std::fprintf(stderr, "ERROR: Cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    SDL_SetWindowMinimumSize(window_, 240, 160);

    renderer_ = std::make_unique<Renderer>(window_, assets_,
                                           config_.headless ? RendererChoice::software : config_.renderer,
                                           config_.fontPathsMemo);
    // The sound device opens once the first frame is out (finishStarting): opening a real one takes
    // milliseconds the first picture need not wait for. What the start asks to play sounds then.
    audio_ = std::make_unique<Audio>(assets_, true, config_.decodedEffects, soundDevice);
    stage_ = std::make_shared<Group>();
    sceneView_ = newGroup(stage_.get());
    screen_ = newGroup(stage_.get());
    cover_ = newGroup(stage_.get());
    input_ = std::make_unique<Input>(*stage_);
    physics_ = std::make_unique<PhysicsWorld>(10);
    platform_ = std::make_unique<Platform>(config_.platform);
    scenes_ = std::make_unique<SceneManager>(*sceneView_, *cover_, tweens_, clock_);
    input_->addWindowListener([this](const WindowEvent& e) { onWindowEvent(e); });
}

Engine::~Engine() {
    endGameObjects();
    physics_.reset();
    audio_.reset();
    renderer_.reset();
    for (SDL_GameController* pad : pads_)
        if (pad) SDL_GameControllerClose(pad);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int Engine::random(int low, int high) {
    if (high < low) std::swap(low, high);
    std::uniform_int_distribution<int> dist(low, high);
    return dist(rng_);
}

GroupPtr Engine::newGroup(Group* parent) {
    auto g = std::make_shared<Group>();
    if (parent) parent->insert(g);
    return g;
}

std::shared_ptr<Image> Engine::newImage(Group* parent, const std::string& file, float w, float h) {
    auto img = std::make_shared<Image>(file, w, h);
    if (parent) parent->insert(img);
    return img;
}

void Engine::decodeAhead(const std::string& file) {
    // The first screen's images decode side by side while the start goes on. Every other image
    // decodes when first drawn: a screen keeps some hidden that may never be (a button's pressed
    // look, a level's later tiles), and on a machine of two cores their decoding would hold up the
    // first frame. Undrawn runs decode none.
    const bool framesDrawn = !config_.headless || config_.drawHeadlessFrames;
    if (clock_.frame() == 0 && framesDrawn) renderer_->decodeAhead(file);
}

void Engine::prepareImage(const std::string& file) {
    auto [prepared, added] = preparedImages_.try_emplace(file, scenes_->changeCount());
    prepared->second = scenes_->changeCount();
    // Decoded on the decoding thread from now, made in the drawn frames after: runs that draw no
    // frames decode nothing.
    const bool framesDrawn = !config_.headless || config_.drawHeadlessFrames;
    if (added && framesDrawn) {
        renderer_->prepareImage(file);
        imagesToPrepare_.push_back(file);
    }
}

void Engine::releaseImagesOfOtherScenes() {
    // A scene change removes the scene before at once: what only it could show is freed (a level
    // keeps none of the menu's pictures), and made again from its file if that scene comes back.
    const long change = scenes_->changeCount();
    if (change == imagesReleasedAtChange_) return;
    imagesReleasedAtChange_ = change;
    std::erase_if(preparedImages_, [change](const auto& prepared) { return prepared.second != change; });
    std::erase_if(imagesToPrepare_,
                  [this](const std::string& file) { return !preparedImages_.contains(file); });
    ImageFiles keep;
    addImageFiles(*stage_, keep);
    for (const auto& [file, madeFor] : preparedImages_) keep.insert(file);
    renderer_->releaseImagesExcept(keep);
    // What the new scene shows decodes on the decoding thread beside this one, as the first screen's
    // images do, instead of one after another in its first frames: the screen, and a screen's width
    // to each side, where a sliding scene starts.
    if (config_.headless && !config_.drawHeadlessFrames) return;
    ImageFiles shown;
    addShownImageFiles(*stage_, {-CONTENT_WIDTH, 0, 3 * CONTENT_WIDTH, CONTENT_HEIGHT}, shown);
    for (const std::string& file : shown) renderer_->decodeAhead(file);
}

void Engine::makePreparedImages() {
    std::erase_if(imagesToPrepare_,
                  [this](const std::string& file) { return renderer_->prepareImage(file); });
}

std::shared_ptr<RectShape> Engine::newRect(Group* parent, float w, float h, float cornerRadius) {
    auto r = std::make_shared<RectShape>(w, h, cornerRadius);
    if (parent) parent->insert(r);
    return r;
}

std::shared_ptr<Circle> Engine::newCircle(Group* parent, float radius) {
    auto c = std::make_shared<Circle>(radius);
    if (parent) parent->insert(c);
    return c;
}

std::shared_ptr<Text> Engine::newText(Group* parent, const std::string& text, const std::string& font,
                                      float size) {
    auto t = std::make_shared<Text>(renderer_.get(), text, font, size);
    if (parent) parent->insert(t);
    return t;
}

std::shared_ptr<Animation> Engine::newAnimation(Group* parent, std::vector<std::string> frames) {
    Point size{0, 0};
    if (!frames.empty()) {
        if (auto s = renderer_->imageSize(frames.front())) size = *s;
    }
    auto anim = std::make_shared<Animation>(std::move(frames), size.x, size.y);
    if (parent) parent->insert(anim);
    // Frame 1 is shown by the next render: made between frames, the animation waits for the next
    // frame's advance; made during a frame, for the one after.
    animations_.push_back({anim, clock_.frame() + (inFrame_ ? 0 : 1)});
    return anim;
}

void Engine::renderFrame() {
    // Outlines are refreshed every drawn frame while on, and cleared once when switched off.
    if (physics_->drawOutlines) {
        renderer_->setDebugOutlines(physics_->debugOutlines());
        outlinesShown_ = true;
    } else if (outlinesShown_) {
        renderer_->setDebugOutlines({});
        outlinesShown_ = false;
    }
    releaseImagesOfOtherScenes();
    makePreparedImages();
    renderer_->render(*stage_);
    if (afterPresent_) afterPresent_();
}

bool Engine::saveScreenshot(const std::string& path) {
    renderFrame();
    return renderer_->saveScreenshot(path);
}

void Engine::advanceAnimations() {
    std::erase_if(animations_, [](const LiveAnimation& live) {
        auto a = live.animation.lock();
        return !a || a->isRemoved();
    });
    const long thisFrame = clock_.frame();
    for (const LiveAnimation& live : animations_) {
        if (live.startedFrame >= thisFrame) continue;  // made during this frame
        if (auto a = live.animation.lock()) a->advance(FRAME_MS);
    }
}

void Engine::step(bool render) {
    const long index = clock_.frame();
    if (beforeFrame_) beforeFrame_(index);
    clock_.advance();
    inFrame_ = true;
    const double now = clock_.now();
    audio_->setTime(now);

    pumpPlatformEvents();
    const int unhandledBefore = input_->unhandledBackCount();
    input_->dispatchQueued(now);
    // The system's own action for a back key that nobody handled: leave the game.
    if (input_->unhandledBackCount() > unhandledBefore) quit_ = true;

    timers_.update(now);
    physics_->step(FRAME_MS);
    physics_->dispatchEvents();
    tweens_.update(now);
    scenes_->update();
    advanceAnimations();
    enterFrame_.dispatch(FrameEvent{index, now});

    if (render) renderFrame();
    if (index == 0) finishStarting();
    endFrame();
    inFrame_ = false;
    if (afterFrame_) afterFrame_(index);
}

void Engine::finishStarting() {
    // Looking for pads takes milliseconds. Pads plugged in before the start are announced by SDL
    // when it starts looking, so the next frame's events open them. Without pads the game still
    // runs: keyboard, mouse and touch need no controller subsystem. A headless run has no window
    // for pads to play into (a script's pad lines are queued as input), and an open subsystem would
    // poll the system's devices every frame.
    if (!config_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "WARNING: Game pads cannot be used: %s\n", SDL_GetError());
    audio_->open();
    // A first start's font lookups are remembered now rather than by the process's end, which
    // writes the memo again only when a later lookup changed it.
    renderer_->saveFontMemo();
}

void Engine::endFrame() {
    framesEnded_ = clock_.frame();  // counts this frame, as it is advanced at its start
    if (atEndOfFrame_.empty()) return;
    // Taken out first: what runs may ask for a later frame.
    std::vector<std::pair<long, std::function<void()>>> waiting = std::exchange(atEndOfFrame_, {});
    for (auto& [frame, fn] : waiting) {
        if (frame < framesEnded_) {
            fn();
        } else {
            atEndOfFrame_.emplace_back(frame, std::move(fn));
        }
    }
}

void Engine::atEndOfFrame(long frame, std::function<void()> fn) {
    if (frame < framesEnded_) {
        fn();
    } else {
        atEndOfFrame_.emplace_back(frame, std::move(fn));
    }
}

int Engine::padSlot(int instanceId) const {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId);
    auto it = pad ? std::find(pads_.begin(), pads_.end(), pad) : pads_.end();
    return it == pads_.end() ? -1 : static_cast<int>(it - pads_.begin());
}

void Engine::pumpPlatformEvents() {
    SDL_Event e;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_->onTargetsReset();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SDL_GetWindowSize(window_, &w, &h);
                        input_->queueWindow({WindowChange::Resized, w, h});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (mouseDown_) {
                            input_->queueMouse(TouchPhase::Cancelled, 0, 0);
                            mouseDown_ = false;
                        }
                        input_->queueWindow({WindowChange::FocusLost, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        input_->queueWindow({WindowChange::FocusGained, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input_->queueWindow({WindowChange::Minimized, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        input_->queueWindow({WindowChange::Restored, 0, 0});
                        renderer_->invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // Uncovered: what lay over the window is gone from it, so draw it again.
                        renderer_->invalidate();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // A pad takes the lowest free slot, so one plugged back in is the same pad to the game.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    auto slot = std::find(pads_.begin(), pads_.end(), nullptr);
                    if (slot == pads_.end()) slot = pads_.insert(pads_.end(), nullptr);
                    *slot = pad;
                    input_->queuePadDevice(static_cast<int>(slot - pads_.begin()), true);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (const int slot = padSlot(e.cdevice.which); slot >= 0) {
                    SDL_GameControllerClose(pads_[static_cast<std::size_t>(slot)]);
                    pads_[static_cast<std::size_t>(slot)] = nullptr;
                    input_->queuePadDevice(slot, false);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = SDL_GameControllerGetStringForButton(
                        static_cast<SDL_GameControllerButton>(e.cbutton.button));
                    name && padSlot(e.cbutton.which) >= 0)
                    input_->queuePadButton(name,
                                           e.type == SDL_CONTROLLERBUTTONDOWN ? KeyPhase::Down : KeyPhase::Up,
                                           padSlot(e.cbutton.which));
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (const char* name =
                        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
                    name && padSlot(e.caxis.which) >= 0)
                    input_->queuePadAxis(name, std::clamp(e.caxis.value / PAD_AXIS_MAX, -1.0f, 1.0f),
                                         padSlot(e.caxis.which));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                {
                    const Point p = renderer_->windowToContent(static_cast<float>(e.button.x),
                                                               static_cast<float>(e.button.y));
                    input_->queueMouse(TouchPhase::Began, p.x, p.y);
                    mouseDown_ = true;
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                {
                    const Point p = renderer_->windowToContent(static_cast<float>(e.motion.x),
                                                               static_cast<float>(e.motion.y));
                    if (mouseDown_)
                        input_->queueMouse(TouchPhase::Moved, p.x, p.y);
                    else
                        input_->queuePointer(p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                    break;
                {
                    const Point p = renderer_->windowToContent(static_cast<float>(e.button.x),
                                                               static_cast<float>(e.button.y));
                    input_->queueMouse(TouchPhase::Ended, p.x, p.y);
                    mouseDown_ = false;
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids are large numbers that SDL reuses; give each finger a small id from 1 up.
                const SDL_FingerID finger = e.tfinger.fingerId;
                auto it = std::find(fingers_.begin(), fingers_.end(), finger);
                int id = 0;
                if (it == fingers_.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    auto freeSlot = std::find(fingers_.begin(), fingers_.end(), -1);
                    if (freeSlot == fingers_.end()) freeSlot = fingers_.insert(fingers_.end(), -1);
                    *freeSlot = finger;
                    id = static_cast<int>(freeSlot - fingers_.begin()) + 1;
                } else {
                    id = static_cast<int>(it - fingers_.begin()) + 1;
                }
                const Point p = renderer_->windowToContent(e.tfinger.x * static_cast<float>(w),
                                                           e.tfinger.y * static_cast<float>(h));
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                input_->queueTouch(id, phase, p.x, p.y);
                if (phase == TouchPhase::Ended) fingers_[static_cast<std::size_t>(id - 1)] = -1;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                    toggleFullscreen();
                    break;
                }
                if (e.key.keysym.sym == SDLK_F11) break;
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                if (name && *name)
                    input_->queueKey(name, e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
                break;
            }
            default:
                break;
        }
    }
}

void Engine::showSystemCursor(bool shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void Engine::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Some window managers keep the full-screen size after leaving it: put the window back.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    renderer_->onWindowResized();
    if (fullscreenListener_) fullscreenListener_(fullscreen_);
}

void Engine::onWindowEvent(const WindowEvent& event) {
    switch (event.change) {
        case WindowChange::Minimized:
            audio_->setPaused(true);
            break;
        case WindowChange::Restored:
            audio_->setPaused(false);
            break;
        case WindowChange::Resized: {
            // A scripted resize asks for the size; a real one already has it.
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            if (event.width > 0 && event.height > 0 && (w != event.width || h != event.height)) {
                int width = event.width, height = event.height;
                boundWindowSize(width, height, config_.headless, SDL_GetWindowDisplayIndex(window_));
                SDL_SetWindowSize(window_, width, height);
            }
            renderer_->onWindowResized();
            break;
        }
        default:
            break;
    }
}

void Engine::runExitListeners() {
    if (exitRan_) return;
    exitRan_ = true;
    exit_.dispatch();
}

void Engine::run(long maxFrames) {
    long frames = 0;
    auto more = [&] { return !quit_ && (maxFrames < 0 || frames < maxFrames); };
    if (config_.headless) {
        while (more()) {
            step(config_.drawHeadlessFrames);
            ++frames;
        }
    } else {
        const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
        Uint64 last = SDL_GetPerformanceCounter();
        double behindMs = FRAME_MS;  // draw the first frame at once
        while (more()) {
            const Uint64 nowTicks = SDL_GetPerformanceCounter();
            behindMs += static_cast<double>(nowTicks - last) / ticksPerMs;
            last = nowTicks;
            behindMs = std::min(behindMs, MAX_CATCH_UP_FRAMES * FRAME_MS);
            int ran = 0;
            while (behindMs >= FRAME_MS && ran < MAX_CATCH_UP_FRAMES && more()) {
                step(false);
                behindMs -= FRAME_MS;
                ++ran;
                ++frames;
            }
            if (ran > 0) {
                renderFrame();
            } else {
                // Sleep until the next frame is due rather than waking every millisecond.
                SDL_Delay(static_cast<Uint32>(std::max(1.0, std::floor(FRAME_MS - behindMs))));
            }
        }
    }
    runExitListeners();
}

void Engine::shutdown() {
    runExitListeners();
}

void Engine::endGameObjects() {
    scenes_.reset();
    timers_.clear();
    tweens_.clear();
    enterFrame_.clear();
    // Remove the tree while the physics world still exists, so bodies go with their objects.
    stage_->removeAll();
}

void Engine::closeForExit() {
    runExitListeners();
    endGameObjects();
    renderer_->saveFontMemo();
    audio_->silenceForExit();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

}  // namespace engine
