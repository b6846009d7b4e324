// Monkey soak: drives the real game executable, headless, with seeded random input over the levels it
// is given, each reached by preparing the store (every level open, the level to play saved as the
// current one) and tapping Start. The input: taps, drags, several fingers at once with ids reused
// while still down or ended twice, points off the screen, bursts in one frame (during the scene
// changes), back and menu keys down and up, keyboard keys by SDL's names, pad buttons and axes,
// pointer moves, window events (focus, minimise, restore, resize), and taps aimed at the middle where
// popups put their buttons. With --door-script the given winning script of pack 1 level 1 is played with
// random taps and keys during its door sequence and random input after it, on into the next level.
// With --autoplay the automatic player plays each level instead (--autoplay P L), through its fights
// and explosions to the door sequence and the completion popup, or to the failure popup, while lighter
// random input runs alongside: stray taps and drags, drive keys, pad, pointer, resizes, and pauses
// each followed by a tap on "Resume"; never a back key. --frames is then the most a run may take.
//
// A run fails on an exit status other than 0, a sanitizer report, a timeout (a hang) or a run that
// stops short of its last frame without a back key to explain it (the back key at the main menu
// leaves the game). With --autoplay it fails on a status that is not the one its table line gives
// (0 won, 3 lost, 4 out of time), unless --frames cut it short. The script and store of every failed
// run are kept in --keep as its reproducer.
//
//   monkey_soak --game build/asan/dunebolt --levels 1:1-24 --frames 880 --seed 7 --keep soak-failures
//   monkey_soak --game build/asan/dunebolt --autoplay --levels 2:1-10 --frames 9000 --seed 7

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string game;
    std::vector<std::pair<int, int>> levels;  // (pack, level)
    int frames = 880;
    int runs = 1;  // seeds per level
    unsigned seed = 1;
    int timeoutSeconds = 180;
    std::string keep = "soak-failures";
    std::string doorScript;
    bool autoplay = false;
};

// "1:1-24" or "2:5": pack, then one level or a range.
bool addLevels(const std::string& spec, Options& o) {
    int pack = 0, first = 0, last = 0;
    char dash = 0;
    std::istringstream in(spec);
    char colon = 0;
    if (!(in >> pack >> colon >> first) || colon != ':') return false;
    last = first;
    if (in >> dash && !(dash == '-' && in >> last)) return false;
    if (pack < 1 || first < 1 || last < first) return false;
    for (int level = first; level <= last; ++level) o.levels.emplace_back(pack, level);
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--game")
            o.game = value;
        else if (arg == "--levels") {
            if (!addLevels(value, o)) return false;
        } else if (arg == "--frames")
            o.frames = std::atoi(value.c_str());
        else if (arg == "--runs")
            o.runs = std::atoi(value.c_str());
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--timeout")
            o.timeoutSeconds = std::atoi(value.c_str());
        else if (arg == "--keep")
            o.keep = value;
        else if (arg == "--door-script")
            o.doorScript = value;
        else
            return false;
    }
    return !o.game.empty() && o.frames > 60 && o.runs > 0 && (!o.levels.empty() || !o.doorScript.empty());
}

// ---------------------------------------------------------------------------------------------------
// The input

class Monkey {
  public:
    explicit Monkey(unsigned seed) : rng_(seed) {}

    /// Random input from frame `from` up to (not including) `to`; only taps and keys when `tapsOnly`.
    void play(long from, long to, bool tapsOnly = false) {
        for (long frame = from; frame < to; frame += gap()) {
            const int pick = below(100);
            if (pick < 30 || (tapsOnly && pick < 70)) {
                tap(frame, below(4));
            } else if (pick < 70 && !tapsOnly) {
                drag(frame, to, below(4));
            } else if (pick < 74) {
                for (int n = 1 + below(4); n > 0; --n) tap(frame, below(4));  // a burst in one frame
            } else if (pick < 78) {
                strayTouch(frame);
            } else if (pick < 82) {
                key(frame);
            } else if (pick < 89) {
                keyboard(frame);
            } else if (pick < 95) {
                pad(frame, true);
            } else if (pick < 98) {
                pointer(frame);
            } else {
                window(frame, true);
            }
        }
    }

    /// Lighter random input beside the automatic player, from frame `from` up to `to`: what a player's
    /// stray fingers, keys, pad and window might do, with every pause resumed and no back key, so that
    /// the automatic player still reaches the end of most levels.
    void alongside(long from, long to) {
        for (long frame = from + below(30); frame < to; frame += 10 + below(60)) {
            const int pick = below(100);
            if (pick < 28) {
                tap(frame, pickFinger());
            } else if (pick < 40) {
                // Always lifted in the end: a finger left down would hold the joystick for good.
                const int id = pickFinger();
                const long until = std::min(to, frame + 2 + below(10));
                drag(frame, until, id);
                touch(until + 2, id, "ended", point());
            } else if (pick < 55) {
                driveKey(frame);
            } else if (pick < 65) {
                pad(frame, false);
            } else if (pick < 75) {
                pointer(frame);
            } else if (pick < 82) {
                window(frame, false);
            } else if (pick < 92) {
                pauseAndResume(frame);
            } else {
                strayTouch(frame);
            }
        }
    }

    void line(long frame, const std::string& text) { lines_.emplace(frame, text); }
    bool pressedBack() const { return pressedBack_; }

    std::string script() const {
        std::string text;
        for (const auto& [frame, event] : lines_) text += std::to_string(frame) + " " + event + "\n";
        return text;
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    long gap() { return below(4) == 0 ? 0 : 1 + below(24); }

    // Mostly on the content area, sometimes in the margins or far off it; a third of the taps go to
    // the middle, where popups and menus put their buttons.
    std::pair<float, float> point(bool aimAtButtons = false) {
        std::uniform_real_distribution<float> unit(0, 1);
        if (aimAtButtons) return {120 + 240 * unit(rng_), 90 + 180 * unit(rng_)};
        if (below(8) == 0) return {-200 + 880 * unit(rng_), -200 + 720 * unit(rng_)};
        return {480 * unit(rng_), 320 * unit(rng_)};
    }

    void touch(long frame, int id, const char* phase, std::pair<float, float> p) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "touch %d %s %.2f %.2f", id, phase, p.first, p.second);
        line(frame, buffer);
    }

    void tap(long frame, int id) {
        const auto p = point(below(3) == 0);
        touch(frame, id, "began", p);
        touch(frame + below(4), id, below(10) == 0 ? "cancelled" : "ended", p);
    }

    // A joystick drag: a finger down, a random walk for up to two seconds, then up or cancelled.
    void drag(long frame, long until, int id) {
        auto p = point();
        touch(frame, id, "began", p);
        const long length = 2 + below(60);
        std::normal_distribution<float> step(0, 9);
        long t = frame;
        for (; t < frame + length && t < until; ++t) {
            p.first += step(rng_);
            p.second += step(rng_);
            touch(t + 1, id, "moved", p);
        }
        if (below(6) != 0) touch(t + 1, id, below(5) == 0 ? "cancelled" : "ended", p);  // or left down
    }

    // A finger that moves or lifts without having touched, or touches again while down.
    void strayTouch(long frame) {
        static constexpr const char* PHASES[] = {"moved", "ended", "cancelled", "began"};
        touch(frame, below(4), PHASES[below(4)], point());
    }

    void key(long frame) {
        // Back leaves the game from the main menu, ending the run: kept to about one run in six.
        const bool back = below(20) == 0;
        const char* name = back ? "back" : "menu";
        pressedBack_ |= back;
        const int how = below(3);
        if (how != 2) line(frame, std::string("key ") + name + " down");
        if (how != 1) line(frame + below(3), std::string("key ") + name + " up");
    }

    // Keys by SDL's names, held for a while: the ones the desktop controls use, and others. Escape
    // and Backspace act as back.
    void keyboard(long frame) {
        static constexpr const char* KEYS[] = {"Left",       "Right",  "Up",        "Down",   "W",  "A",
                                               "S",          "D",      "Space",     "Return", "F1", "Tab",
                                               "Left Shift", "Escape", "Backspace", "Q"};
        const std::string name = KEYS[below(16)];
        if (name == "Escape" || name == "Backspace") {
            if (below(4) != 0) return;  // as rare as back itself
            pressedBack_ = true;
        }
        line(frame, "key " + name + " down");
        if (below(8) != 0) line(frame + below(40), "key " + name + " up");
    }

    // Fingers 1 and 2 are the automatic player's own: mostly others, now and then one of its.
    int pickFinger() { return below(8) == 0 ? 1 + below(2) : below(2) == 0 ? 0 : 3 + below(3); }

    // A drive or fire key held for a moment, against the automatic player's joystick.
    void driveKey(long frame) {
        static constexpr const char* KEYS[] = {"W", "A", "S", "D", "Left", "Right", "Up", "Down", "Space"};
        const std::string name = KEYS[below(9)];
        line(frame, "key " + name + " down");
        line(frame + 1 + below(10), "key " + name + " up");
    }

    // Every way to pause a level, then a tap where the pause popup shows "Resume" (a shot when the
    // pause did not take, during the door sequence or on a popup).
    void pauseAndResume(long frame) {
        static constexpr const char* PAUSES[] = {"key P",           "key Escape", "key F1",
                                                 "key menu",        "pad start",  "window focus-lost",
                                                 "window minimized"};
        const std::string pause = PAUSES[below(7)];
        if (pause.rfind("window", 0) == 0) {
            line(frame, pause);
            line(frame + 1 + below(10),
                 pause == "window minimized" ? "window restored" : "window focus-gained");
        } else {
            line(frame, pause + " down");
            line(frame + below(3), pause + " up");
        }
        const long resume = frame + 12 + below(40);
        touch(resume, 0, "began", {240, 167});
        touch(resume + 1 + below(3), 0, "ended", {240, 167});
    }

    // Pad buttons and axes; b and start (back and menu) only when `anyButton`.
    void pad(long frame, bool anyButton) {
        static constexpr const char* BUTTONS[] = {
            "a",     "x", "y",    "dpup", "dpdown", "dpleft", "dpright", "leftshoulder", "rightshoulder",
            "guide", "b", "start"};
        static constexpr const char* AXES[] = {"leftx",  "lefty",       "rightx",
                                               "righty", "lefttrigger", "righttrigger"};
        if (below(2) == 0) {
            const int button = below(anyButton ? 12 : 10);
            if (button >= 10) pressedBack_ = true;  // b and start act as back and menu
            const std::string name = BUTTONS[button];
            line(frame, "pad " + name + " down");
            line(frame + below(20), "pad " + name + " up");
        } else {
            const std::string axis = AXES[below(6)];
            std::uniform_real_distribution<float> value(-1, 1);
            for (int i = 0, n = 1 + below(10); i < n; ++i) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "pad %s %.2f", axis.c_str(), value(rng_));
                line(frame + i * 2, buffer);
            }
            line(frame + 20 + below(20), "pad " + axis + " 0");
        }
    }

    void pointer(long frame) {
        for (int i = 0, n = 1 + below(10); i < n; ++i) {
            const auto p = point();
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "pointer %.2f %.2f", p.first, p.second);
            line(frame + i, buffer);
        }
    }

    // Focus, minimise and resize; only resizes and gained focus when not `anyChange` (the others pause),
    // each resize then soon back to the headless screen's size (a large one costs every frame dear).
    void window(long frame, bool anyChange) {
        switch (anyChange ? below(4) : 2 + below(3)) {
            case 0:
                line(frame, "window focus-lost");
                line(frame + below(30), "window focus-gained");
                break;
            case 1:
                line(frame, "window minimized");
                line(frame + below(30), "window restored");
                break;
            case 4:
                line(frame, below(2) == 0 ? "window focus-gained" : "window restored");
                break;
            default:
                line(frame, "window resize " + std::to_string(48 + below(2000)) + " " +
                                std::to_string(32 + below(1400)));
                if (!anyChange) line(frame + 5 + below(25), "window resize 480 320");
                break;
        }
    }

    std::mt19937 rng_;
    std::multimap<long, std::string> lines_;
    bool pressedBack_ = false;
};

// ---------------------------------------------------------------------------------------------------
// One run

bool prepareStore(const fs::path& db, int pack, int level, bool firstGame) {
    sqlite3* handle = nullptr;
    std::ostringstream sql;
    sql << "CREATE TABLE IF NOT EXISTS game (field, value INT);"
        << "INSERT INTO game VALUES ('max_level_unlocked', '24'), ('max_level_unlocked_2', '10'),"
        << "('num_levels_previously_available', '24'), ('num_levels_previously_available_2', '10'),"
        << "('cur_level_pack', '" << pack << "'), ('cur_level', '" << level << "'),"
        << "('user_first_game', '" << (firstGame ? "yes" : "no") << "');";
    const bool ok = sqlite3_open(db.c_str(), &handle) == SQLITE_OK &&
                    sqlite3_exec(handle, sql.str().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return ok;
}

struct Outcome {
    bool failed = false;
    bool quitEarly = false;
    std::string why;
};

std::string shellQuoted(const fs::path& p) {
    // Appending rather than `"'" + text`, which GCC 12 misreads as an overlapping copy (-Wrestrict).
    std::string text = "'";
    text.append(p.string());
    text.push_back('\'');
    return text;
}

// What one start of the game printed, and its exit status.
struct GameRun {
    int status = -1;
    std::string output;
};

// Runs the game with `args` on dir/script.txt (the monkey's input) with dir/prepared.db (when there is
// one) as its store, in dir/data; keeps its console in dir/output.txt. Nothing when it cannot start.
std::optional<GameRun> launch(const Options& o, const fs::path& dir, const Monkey& monkey,
                              const std::string& args) {
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << monkey.script();
    std::error_code ec;
    fs::create_directories(dir / "data", ec);
    if (fs::exists(dir / "prepared.db")) fs::copy_file(dir / "prepared.db", dir / "data" / "data.db", ec);
    const std::string cmd = "timeout " + std::to_string(o.timeoutSeconds) + " " + shellQuoted(o.game) +
                            " --headless --data-dir " + shellQuoted(dir / "data") + " --script " +
                            shellQuoted(script) + " " + args + " 2>&1";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return std::nullopt;
    GameRun run;
    std::array<char, 1024> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::ofstream(dir / "output.txt") << run.output;
    return run;
}

// A sanitizer report or a hang, as the reason a run failed; empty for neither.
std::string trouble(const Options& o, const GameRun& run) {
    if (run.status == 124) return "no end within " + std::to_string(o.timeoutSeconds) + " s (a hang)";
    std::string why;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Assertion"})
        if (run.output.find(report) != std::string::npos) why = std::string("a report: ") + report;
    return why;
}

// A run from the menu (or the door script) up to a screenshot of its last frame.
Outcome runGame(const Options& o, const fs::path& dir, const Monkey& monkey, long lastFrame) {
    const auto run = launch(o, dir, monkey, "--frames " + std::to_string(lastFrame + 2));
    if (!run) return {true, false, "cannot start " + o.game};
    Outcome out;
    out.why = trouble(o, *run);
    if (out.why.empty() && run->status != 0) out.why = "exit status " + std::to_string(run->status);
    out.failed = !out.why.empty();
    if (!out.failed && !fs::exists(dir / "last.png")) {
        out.quitEarly = monkey.pressedBack();
        if (!out.quitEarly) {
            out.failed = true;
            out.why = "stopped before its last frame without a back key";
        }
    }
    return out;
}

// How an automatic player's run ended: its table line's result, or cut short by --frames.
enum class End { won, lost, outOfTime, cutShort, failed };

struct AutoplayOutcome {
    Outcome outcome;
    End end = End::failed;
    long frames = 0;  // as the recording's closing quit counts them
};

// The frames a recording covers: its closing "N quit" is the run's last frame. 0 without one.
long recordedFrames(const fs::path& recording) {
    std::ifstream in(recording);
    long frames = 0;
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        long frame = 0;
        std::string verb;
        if (words >> frame >> verb && verb == "quit") frames = frame + 1;
    }
    return frames;
}

// The result word of the run's table line ("won", "lost", "time"), if it printed one. Its level may be
// another than the one it started: the monkey may have left for the menu and picked one.
std::string tableResult(const std::string& output) {
    std::istringstream lines(output);
    std::string result;
    for (std::string text; std::getline(lines, text);) {
        std::istringstream words(text);
        int pack = 0, level = 0;
        std::string word;
        if (words >> pack >> level >> word) result = word;
    }
    return result;
}

std::string autoplayArgs(const Options& o, const fs::path& dir, int pack, int level, unsigned seed) {
    return "--autoplay " + std::to_string(pack) + " " + std::to_string(level) + " --seed " +
           std::to_string(seed) + " --record " + shellQuoted(dir / "recording.txt") + " --frames " +
           std::to_string(o.frames);
}

// The automatic player on one level, the monkey alongside, for at most --frames frames.
AutoplayOutcome runAutoplay(const Options& o, const fs::path& dir, const Monkey& monkey, int pack, int level,
                            unsigned seed) {
    AutoplayOutcome r;
    const auto run = launch(o, dir, monkey, autoplayArgs(o, dir, pack, level, seed));
    if (!run) {
        r.outcome = {true, false, "cannot start " + o.game};
        return r;
    }
    r.frames = recordedFrames(dir / "recording.txt");
    std::string why = trouble(o, *run);
    const std::string result = tableResult(run->output);
    const int expected = result == "won" ? 0 : result == "lost" ? 3 : result == "time" ? 4 : -1;
    if (why.empty()) {
        if (r.frames >= o.frames && run->status < 128 && run->status != 2) {
            r.end = End::cutShort;  // the monkey left the level, or kept it paused
        } else if (expected < 0) {
            why = "no table line, exit status " + std::to_string(run->status);
        } else if (run->status != expected) {
            why = "exit status " + std::to_string(run->status) + " after a table line saying " + result;
        } else {
            r.end = result == "won" ? End::won : result == "lost" ? End::lost : End::outOfTime;
        }
    }
    r.outcome = {!why.empty(), false, why};
    return r;
}

Outcome keepIfFailed(const Options& o, const fs::path& dir, const std::string& name, Outcome out,
                     const std::string& rerunArgs) {
    if (!out.failed) return out;
    const fs::path kept = fs::path(o.keep) / name;
    std::error_code ec;
    fs::create_directories(kept, ec);
    fs::copy(dir, kept, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    std::ofstream(kept / "README") << "Failed: " << out.why << " (the game's console is in output.txt)\n"
                                   << "Rerun: mkdir -p /tmp/d && rm -f /tmp/d/* && "
                                   << (fs::exists(kept / "prepared.db") ? "cp prepared.db /tmp/d/data.db && "
                                                                        : "")
                                   << o.game << " --headless --data-dir /tmp/d --script script.txt"
                                   << rerunArgs << "\n";
    std::cerr << "FAILED " << name << ": " << out.why << "; kept in " << kept.string() << "\n";
    return out;
}

unsigned levelSeed(const Options& o, int pack, int level, int run) {
    return o.seed * 1000003u + static_cast<unsigned>(pack * 100 + level) * 7919u + static_cast<unsigned>(run);
}

std::string levelRunName(int pack, int level, unsigned seed) {
    return "pack" + std::to_string(pack) + "_level" + std::to_string(level) + "_seed" + std::to_string(seed);
}

// Every level of --levels played by the automatic player, --runs seeds each; prints what they went
// through. Returns the number of failed runs.
int soakAutoplay(const Options& o, const fs::path& work) {
    int runs = 0, failures = 0;
    long frames = 0;
    std::map<End, int> ends;
    for (const auto& [pack, level] : o.levels) {
        for (int r = 0; r < o.runs; ++r) {
            const unsigned seed = levelSeed(o, pack, level, r) & 0x7fffffffu;  // what --seed takes
            const std::string name = std::string("autoplay_").append(levelRunName(pack, level, seed));
            const fs::path dir = work / name;
            fs::create_directories(dir);
            Monkey monkey(seed);
            monkey.alongside(0, o.frames);
            // Taken only when the run is cut short; it has every frame drawn, as a player sees them.
            monkey.line(o.frames - 1, "screenshot " + (dir / "last.png").string());
            const AutoplayOutcome out = runAutoplay(o, dir, monkey, pack, level, seed);
            // Appended, not `" " + text`, which GCC 12 misreads as an overlapping copy (-Wrestrict).
            std::string rerun(" ");
            rerun.append(autoplayArgs(o, "/tmp/d", pack, level, seed))
                .append("\nIts input as played, the automatic player's too: --level ")
                .append(std::to_string(pack) + " " + std::to_string(level) + " --script recording.txt");
            keepIfFailed(o, dir, name, out.outcome, rerun);
            ++runs;
            frames += out.frames;
            ++ends[out.end];
            failures += out.outcome.failed;
            fs::remove_all(dir);
        }
    }
    std::printf(
        "monkey soak: automatic player on %zu levels, %d runs, %ld frames: %d doors driven through to the "
        "completion popup, %d failure popups, %d out of time, %d cut short by --frames, %d failed\n",
        o.levels.size(), runs, frames, ends[End::won], ends[End::lost], ends[End::outOfTime],
        ends[End::cutShort], failures);
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "Usage: monkey_soak --game EXE (--levels P:L[-L] ... | --door-script FILE) [--autoplay] "
                     "[--frames N] [--runs R] [--seed S] [--timeout SEC] [--keep DIR]\n";
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("dunebolt-soak-" + std::to_string(::getpid()));
    if (o.autoplay) {
        const int failures = soakAutoplay(o, work);
        fs::remove_all(work);
        return failures == 0 ? 0 : 1;
    }
    int runs = 0, failures = 0, quitEarly = 0;
    long frames = 0;

    auto finish = [&](const fs::path& dir, const std::string& name, const Monkey& monkey, long last) {
        const Outcome out = keepIfFailed(o, dir, name, runGame(o, dir, monkey, last), "");
        ++runs;
        frames += last;
        failures += out.failed;
        quitEarly += out.quitEarly;
        fs::remove_all(dir);
    };

    for (const auto& [pack, level] : o.levels) {
        for (int r = 0; r < o.runs; ++r) {
            const unsigned seed = levelSeed(o, pack, level, r);
            const std::string name = levelRunName(pack, level, seed);
            const fs::path dir = work / name;
            fs::create_directories(dir);
            Monkey monkey(seed);
            if (!prepareStore(dir / "prepared.db", pack, level, seed % 4 == 0)) {
                std::cerr << "FAILED " << name << ": cannot prepare the store\n";
                ++failures;
                continue;
            }
            // Start, then random input while the loading screen, the level and whatever follows run.
            monkey.line(5, "touch 0 began 240 155");
            monkey.line(6, "touch 0 ended 240 155");
            monkey.play(8, o.frames);
            monkey.line(o.frames, "screenshot " + (dir / "last.png").string());
            finish(dir, name, monkey, o.frames);
        }
    }

    if (!o.doorScript.empty()) {
        // The winning script's own lines, taps and keys during its door sequence (after the last
        // enemy falls, before the drive out), and free input once it has gone on to the next level.
        std::string lineText;
        for (int r = 0; r < o.runs; ++r) {
            const unsigned seed = o.seed * 1000003u + 424242u + static_cast<unsigned>(r);
            const std::string name = "door_sequence_seed" + std::to_string(seed);
            const fs::path dir = work / name;
            fs::create_directories(dir);
            Monkey monkey(seed);
            std::ifstream script(o.doorScript);
            long lastScripted = 0;
            while (std::getline(script, lineText)) {
                std::istringstream words(lineText);
                long frame = 0;
                std::string rest;
                if (lineText.empty() || lineText[0] == '#' || !(words >> frame) ||
                    !std::getline(words >> std::ws, rest) || rest == "quit")
                    continue;
                monkey.line(frame, rest);
                lastScripted = std::max(lastScripted, frame);
            }
            // The script's door sequence runs from about frame 270 to 300.
            monkey.play(270, 300, true);
            const long last = std::max<long>(lastScripted + o.frames, lastScripted + 61);
            monkey.play(lastScripted + 1, last);
            monkey.line(last, "screenshot " + (dir / "last.png").string());
            finish(dir, name, monkey, last);
        }
    }

    fs::remove_all(work);
    std::printf("monkey soak: %d runs, %ld frames scripted, %d ended early by the back key, %d failed\n",
                runs, frames, quitEarly, failures);
    return failures == 0 ? 0 : 1;
}
