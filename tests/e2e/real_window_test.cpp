// The game in a real window on a virtual X display (Xvfb), as a desktop player has it: the window's
// close button ends the run at once with the store closed, and F11 twice gives back the window's
// size. The headless driver keeps its window hidden, where full screen changes nothing, so these
// need a real X server; without Xvfb they are skipped and say so.
//
// The game's own input recording (--record, written line by line) tells what the window went
// through; the X calls only play the player's part (the close button, the F11 key).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

// Xlib last: its macros (None, Bool, True …) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using testing_support::readFile;
using testing_support::TempDir;

constexpr int SCREEN_W = 1280, SCREEN_H = 800;
/// Generous: a loaded machine may take seconds to start the game; nothing here measures speed.
constexpr auto PATIENCE = std::chrono::seconds(30);

bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

/// Starts `argv` with `env` added to this process's environment; stdout and stderr to `output`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& output, int keepFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

/// Waits for the process to end; its exit status, or -1 when it was killed or did not end in time.
int waitForExit(pid_t pid) {
    int status = 0;
    const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A virtual X display of SCREEN_W × SCREEN_H for one test, and a connection to it.
class VirtualDisplay {
  public:
    /// Starts Xvfb on display `number`; x() is null when that did not work.
    explicit VirtualDisplay(int number) {
        const std::string name = std::string(1, ':').append(std::to_string(number));
        int fds[2];
        if (::pipe(fds) != 0) return;
        // Xvfb writes the display's number to the pipe once it takes connections.
        pid_ = spawn({"Xvfb", name, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24", "-nolisten", "tcp"},
                     {}, "/dev/null", fds[1]);
        ::close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char answer[16] = {};
        const bool up = ::poll(&ready, 1, 30000) == 1 && ::read(fds[0], answer, sizeof answer - 1) > 0;
        ::close(fds[0]);
        if (!up) return;
        name_ = name;
        // A request on a window that is not up yet fails harmlessly instead of ending the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        x_ = XOpenDisplay(name_.c_str());
    }
    ~VirtualDisplay() {
        if (x_) XCloseDisplay(x_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Display* x() const { return x_; }
    const std::string& name() const { return name_; }

    /// The top-level window titled `title`, or 0.
    Window windowTitled(const char* title) const { return findTitled(DefaultRootWindow(x_), title); }

    /// What the window manager's close button sends.
    void pressCloseButton(Window w) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, w, False, NoEventMask, &e);
        XSync(x_, False);
    }

    /// A key pressed and released in the window, which gets the keyboard first.
    void pressKey(Window w, KeySym key) const {
        XSetInputFocus(x_, w, RevertToParent, CurrentTime);
        for (int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = x_;
            e.xkey.window = w;
            e.xkey.root = DefaultRootWindow(x_);
            e.xkey.same_screen = True;
            e.xkey.keycode = XKeysymToKeycode(x_, key);
            XSendEvent(x_, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
        XSync(x_, False);
    }

  private:
    Window findTitled(Window w, const char* title) const {
        char* name = nullptr;
        if (XFetchName(x_, w, &name) && name) {
            const bool match = std::strcmp(name, title) == 0;
            XFree(name);
            if (match) return w;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x_, w, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) found = findTitled(children[i], title);
        if (children) XFree(children);
        return found;
    }

    pid_t pid_ = -1;
    std::string name_;
    Display* x_ = nullptr;
};

/// The game in a window on the display, recording its input, until it ends.
class WindowedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the real-window tests need it";
        // A display of this test's own, away from the usual ones; when another X server has it,
        // the next.
        for (int attempt = 0; attempt < 10 && !(display && display->x()); ++attempt)
            display = std::make_unique<VirtualDisplay>(
                200 + (static_cast<int>(::getpid()) * 7 + attempt * 131) % 700);
        ASSERT_TRUE(display->x()) << "Xvfb did not start (display '" << display->name() << "')";
        pid = spawn({std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt", "--data-dir", docs.str(), "--record",
                     record(), "--measure"},
                    // Under the sanitisers the X and D-Bus libraries that SDL loads for a real window
                    // leave allocations of their own at exit (and are unloaded before the leak check
                    // could name them); the game's own leaks are checked by every headless run.
                    {"DISPLAY=" + display->name(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                     "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                    output());
        // Up and running: its window is there and the first frame was shown.
        ASSERT_TRUE(waitFor([&] {
            window = display->windowTitled("Dunebolt");
            return window && readFile(output()).find("measure first-present") != std::string::npos;
        })) << readFile(output());
    }
    void TearDown() override {
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    std::string record() const { return (docs / "record.txt").string(); }
    std::string output() const { return (docs / "output.txt").string(); }
    bool recorded(const std::string& line) const {
        return readFile(record()).find(line) != std::string::npos;
    }

    TempDir docs;
    std::unique_ptr<VirtualDisplay> display;
    pid_t pid = -1;
    Window window = 0;
};

// The run has no frame limit: only the close ends it, and a question first would keep it going.
TEST_F(WindowedGame, TheCloseButtonQuitsAtOnceWithTheStoreClosed) {
    display->pressCloseButton(window);
    EXPECT_EQ(waitForExit(pid), 0) << readFile(output());
    pid = -1;
    const std::string out = readFile(output());
    EXPECT_NE(out.find("measure shutdown"), std::string::npos) << "the run ended its own way: " << out;
    EXPECT_FALSE(std::filesystem::exists(docs / "data.db-journal")) << "no transaction left open";
    EXPECT_EQ(testing_support::storedRows((docs / "data.db").string()).size(), 2u) << "the store is whole";
}

TEST_F(WindowedGame, F11AndF11AgainGiveBackTheWindowsSize) {
    display->pressKey(window, XK_F11);
    const std::string fullScreen =
        "window resize " + std::to_string(SCREEN_W) + " " + std::to_string(SCREEN_H);
    ASSERT_TRUE(waitFor([&] { return recorded(fullScreen); })) << readFile(record());
    display->pressKey(window, XK_F11);
    // The window's own size again, after the full screen's.
    EXPECT_TRUE(waitFor([&] {
        const std::string lines = readFile(record());
        return lines.find("window resize 960 640", lines.find(fullScreen)) != std::string::npos;
    })) << readFile(record());
    display->pressCloseButton(window);
    EXPECT_EQ(waitForExit(pid), 0);
    pid = -1;
}

// With a sound driver that keeps real time (SDL's disk driver: the game's output written to a file at
// the pace a sound card takes it), a windowed start and the level it enters decode every effect the
// game asks for. While the sound library was loaded on a thread of its own after the first frame,
// about 1 start in 150 of this kind (a first-ever start, Start tapped in the second frame, two busy cores)
// lost every MP3 effect of the run ("Sound "buttonClick.mp3" cannot be read: Unrecognized audio format").
TEST(WindowedSound, EveryEffectAskedForAsTheWindowedGameStartsDecodes) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::unique_ptr<VirtualDisplay> display;
    for (int attempt = 0; attempt < 10 && !(display && display->x()); ++attempt)
        display =
            std::make_unique<VirtualDisplay>(200 + (static_cast<int>(::getpid()) * 11 + attempt * 137) % 700);
    ASSERT_TRUE(display->x()) << "Xvfb did not start";
    for (int run = 0; run < 6; ++run) {
        TempDir docs;
        const std::string script = (docs / "tap.txt").string();
        const int frame = 1 + run % 3;
        std::ofstream(script) << frame << " touch 0 began 240 155\n" << frame << " touch 0 ended 240 155\n";
        const std::string output = (docs / "output.txt").string();
        const pid_t pid =
            spawn({std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt", "--data-dir", docs.str(), "--script",
                   script, "--frames", "40", "--window", "480x320"},
                  {"DISPLAY=" + display->name(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                   "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (docs / "sound.raw").string(),
                   "XDG_CACHE_HOME=" + (docs / "cache").string(), "ASAN_OPTIONS=detect_leaks=0"},
                  output);
        EXPECT_EQ(waitForExit(pid), 0) << readFile(output);
        const std::string out = readFile(output);
        EXPECT_EQ(out.find("cannot be read"), std::string::npos) << "run " << run << ":\n" << out;
        EXPECT_GT(std::filesystem::file_size(docs / "sound.raw"), 0u) << "the device played";
        // The menu decodes its click, the level the rest as it is entered.
        EXPECT_NE(readFile(docs / "analytics.log").find("Level 1 in level pack 1 started"), std::string::npos)
            << "run " << run << ": the level was not entered";
    }
}

// Xvfb's OpenGL is Mesa's, drawn on the CPU (llvmpipe, softpipe or swrast): the game leaves it for
// SDL's software renderer and says so, unless --renderer gpu keeps it.
TEST(WindowedRenderer, AGlRasteriserOnTheCpuGivesWayToTheSoftwareRenderer) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::unique_ptr<VirtualDisplay> display;
    for (int attempt = 0; attempt < 10 && !(display && display->x()); ++attempt)
        display =
            std::make_unique<VirtualDisplay>(200 + (static_cast<int>(::getpid()) * 13 + attempt * 139) % 700);
    ASSERT_TRUE(display->x()) << "Xvfb did not start";
    auto run = [&](std::vector<std::string> options) {
        TempDir docs;
        const std::string output = (docs / "output.txt").string();
        std::vector<std::string> argv{std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt",
                                      "--data-dir",
                                      docs.str(),
                                      "--frames",
                                      "5",
                                      "--window",
                                      "480x320"};
        argv.insert(argv.end(), options.begin(), options.end());
        const pid_t pid =
            spawn(argv,
                  {"DISPLAY=" + display->name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                   "XDG_CACHE_HOME=" + (docs / "cache").string(), "ASAN_OPTIONS=detect_leaks=0"},
                  output);
        EXPECT_EQ(waitForExit(pid), 0) << readFile(output);
        return readFile(output);
    };
    const std::string kept = run({"--renderer", "gpu"});
    if (kept.find("No accelerated renderer") != std::string::npos)
        GTEST_SKIP() << "this X server offers no OpenGL (Debian packages libgl1-mesa-dri, libglx-mesa0)";
    EXPECT_EQ(kept.find("Drawing with the software renderer"), std::string::npos) << kept;

    const std::string chosen = run({});
    const std::size_t line = chosen.find("Drawing with the software renderer: OpenGL here is \"");
    ASSERT_NE(line, std::string::npos) << chosen;
    const std::string named = chosen.substr(line, chosen.find('\n', line) - line);
    EXPECT_TRUE(named.find("llvmpipe") != std::string::npos || named.find("softpipe") != std::string::npos ||
                named.find("swrast") != std::string::npos)
        << named;

    EXPECT_EQ(run({"--renderer", "software"}).find("Drawing with"), std::string::npos)
        << "asked for, the software renderer needs no word";
}

}  // namespace
