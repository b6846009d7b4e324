// Monkey soak: drives the real game executable, headless, with seeded random input over the levels it
// is given, each reached by preparing the store (every level open, the level to play saved as the
// current one) and tapping Start. The input: taps, drags, several fingers at once with ids reused
// while still down or ended twice, points off the screen, bursts in one frame (during the scene
// changes), back and menu keys down and up, keyboard keys by SDL's names, pad buttons and axes,
// pointer moves, window events (focus, minimise, restore, resize), and taps aimed at the middle where
// popups put their buttons. With --door-script the given winning script of pack 1 level 1 is played with
// random taps and keys during its door sequence and random input after it, on into the next level.
//
// A run fails on an exit status other than 0, a sanitizer report, a timeout (a hang) or a run that
// stops short of its last frame without a back key to explain it (the back key at the main menu
// leaves the game). The script and store of every failed run are kept in --keep as its reproducer.
//
//   monkey_soak --game build/asan/dunebolt --levels 1:1-24 --frames 880 --seed 7 --keep soak-failures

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
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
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
    return argc % 2 == 1 && !o.game.empty() && o.frames > 60 && o.runs > 0 &&
           (!o.levels.empty() || !o.doorScript.empty());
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
                drag(frame, to);
            } else if (pick < 74) {
                for (int n = 1 + below(4); n > 0; --n) tap(frame, below(4));  // a burst in one frame
            } else if (pick < 78) {
                strayTouch(frame);
            } else if (pick < 82) {
                key(frame);
            } else if (pick < 89) {
                keyboard(frame);
            } else if (pick < 95) {
                pad(frame);
            } else if (pick < 98) {
                pointer(frame);
            } else {
                window(frame);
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
    void drag(long frame, long until) {
        const int id = below(4);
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

    void pad(long frame) {
        static constexpr const char* BUTTONS[] = {
            "a",     "x", "y",    "dpup", "dpdown", "dpleft", "dpright", "leftshoulder", "rightshoulder",
            "guide", "b", "start"};
        static constexpr const char* AXES[] = {"leftx",  "lefty",       "rightx",
                                               "righty", "lefttrigger", "righttrigger"};
        if (below(2) == 0) {
            const int button = below(12);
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

    void window(long frame) {
        switch (below(4)) {
            case 0:
                line(frame, "window focus-lost");
                line(frame + below(30), "window focus-gained");
                break;
            case 1:
                line(frame, "window minimized");
                line(frame + below(30), "window restored");
                break;
            default:
                line(frame, "window resize " + std::to_string(48 + below(2000)) + " " +
                                std::to_string(32 + below(1400)));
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

// Runs the game on dir/script.txt with dir/prepared.db (when there is one) as its store, in dir/data.
Outcome runGame(const Options& o, const fs::path& dir, const Monkey& monkey, long lastFrame) {
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << monkey.script();
    std::error_code ec;
    fs::create_directories(dir / "data", ec);
    if (fs::exists(dir / "prepared.db")) fs::copy_file(dir / "prepared.db", dir / "data" / "data.db", ec);
    const std::string cmd = "timeout " + std::to_string(o.timeoutSeconds) + " " + shellQuoted(o.game) +
                            " --headless --data-dir " + shellQuoted(dir / "data") + " --script " +
                            shellQuoted(script) + " --frames " + std::to_string(lastFrame + 2) + " 2>&1";
    std::string output;
    if (std::FILE* pipe = ::popen(cmd.c_str(), "r")) {
        std::array<char, 1024> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        const int raw = ::pclose(pipe);
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        Outcome out;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Assertion"}) {
            if (output.find(report) != std::string::npos) {
                out.failed = true;
                out.why = std::string("a report: ") + report;
            }
        }
        if (status == 124) {
            out.failed = true;
            out.why = "no end within " + std::to_string(o.timeoutSeconds) + " s (a hang)";
        } else if (status != 0 && !out.failed) {
            out.failed = true;
            out.why = "exit status " + std::to_string(status);
        }
        if (!out.failed && !fs::exists(dir / "last.png")) {
            out.quitEarly = monkey.pressedBack();
            if (!out.quitEarly) {
                out.failed = true;
                out.why = "stopped before its last frame without a back key";
            }
        }
        std::ofstream(dir / "output.txt") << output;
        return out;
    }
    return {true, false, "cannot start " + o.game};
}

Outcome keepIfFailed(const Options& o, const fs::path& dir, const std::string& name, Outcome out) {
    if (!out.failed) return out;
    const fs::path kept = fs::path(o.keep) / name;
    std::error_code ec;
    fs::create_directories(kept, ec);
    fs::copy(dir, kept, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    std::ofstream(kept / "README") << "Failed: " << out.why << " (the game's console is in output.txt)\n"
                                   << "Rerun: mkdir -p /tmp/d && rm -f /tmp/d/* && "
                                   << (fs::exists(kept / "prepared.db") ? "cp prepared.db /tmp/d/data.db && "
                                                                        : "")
                                   << o.game << " --headless --data-dir /tmp/d --script script.txt\n";
    std::cerr << "FAILED " << name << ": " << out.why << "; kept in " << kept.string() << "\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "Usage: monkey_soak --game EXE (--levels P:L[-L] ... | --door-script FILE) [--frames N] "
                     "[--runs R] [--seed S] [--timeout SEC] [--keep DIR]\n";
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("dunebolt-soak-" + std::to_string(::getpid()));
    int runs = 0, failures = 0, quitEarly = 0;
    long frames = 0;

    auto finish = [&](const fs::path& dir, const std::string& name, const Monkey& monkey, long last) {
        const Outcome out = keepIfFailed(o, dir, name, runGame(o, dir, monkey, last));
        ++runs;
        frames += last;
        failures += out.failed;
        quitEarly += out.quitEarly;
        fs::remove_all(dir);
    };

    for (const auto& [pack, level] : o.levels) {
        for (int r = 0; r < o.runs; ++r) {
            const unsigned seed = o.seed * 1000003u + static_cast<unsigned>(pack * 100 + level) * 7919u +
                                  static_cast<unsigned>(r);
            const std::string name = "pack" + std::to_string(pack) + "_level" + std::to_string(level) +
                                     "_seed" + std::to_string(seed);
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
            monkey.play(230, 300, true);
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
