/*
 * Turns input scripts into timed events and back, plays them into the engine and records a run as
 * a new script. The parser yields a list sorted by frame; the player queues the input of a frame
 * in beforeFrame and handles screenshots and quitting in afterFrame. The recorder goes the other
 * way: an observer on the engine's input queue hands it each event, which becomes a script event,
 * then a line, then bytes in the file. Parser and line writer must agree on every spelling, or a
 * recording could not be replayed.
 */
#include "app/input_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "app/console_text.h"
#include "app/data_files.h"

namespace app {

namespace {

// A whole number written with digits only (an optional '-'), within range: no leading blanks, no
// "+", nothing silently clamped.
bool toLong(const std::string& s, long& out) {
    // A number with a tail, such as "12x", stores 12 in `out` and still returns false, so `out`
    // counts only after true.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// A finite coordinate: strtof also reads "nan", "inf" and overflowing exponents, none of which is a
// point anywhere on the screen.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // "1.5px" fails because strtof stops at the p, and "1e99" fails because it overflows to
    // infinity.
    return *end == '\0' && std::isfinite(out);
}

std::optional<engine::TouchPhase> touchPhase(const std::string& s) {
    // Comparing with the engine's own spelling keeps the parser in step with scriptLine, which
    // writes the same toString words.
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended,
                       engine::TouchPhase::Cancelled})
        if (s == engine::toString(phase)) return phase;
    return std::nullopt;
}

std::optional<engine::WindowChange> windowChange(const std::string& s) {
    for (auto change :
         {engine::WindowChange::FocusLost, engine::WindowChange::FocusGained, engine::WindowChange::Minimized,
          engine::WindowChange::Restored, engine::WindowChange::Resized})
        if (s == engine::toString(change)) return change;
    return std::nullopt;
}

// The two words here must match those toString(KeyPhase) writes below.
std::optional<engine::KeyPhase> keyPhase(const std::string& s) {
    if (s == "down") return engine::KeyPhase::Down;
    if (s == "up") return engine::KeyPhase::Up;
    return std::nullopt;
}

std::string lowerCase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7f can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A '#' in a key name ("#", "Keypad #") is written as the word "Hash", read in any case: '#' starts a
// comment.
std::string keyNameWord(const std::string& word) {
    // Works on one word at a time, so "Keypad Hash" is put together again as "Keypad #" by the
    // caller.
    return lowerCase(word) == "hash" ? "#" : word;
}

// The reverse of keyNameWord for a whole name: "Keypad #" becomes "Keypad Hash". Left as it is,
// the '#' would make the parser cut off the rest of the line, including the phase.
std::string writtenKeyName(const std::string& name) {
    std::string text;
    for (char c : name) {
        if (c == '#')
            text += "Hash";
        else
            text += c;
    }
    return text;
}

// SDL's spelling of a key named on a script line, empty for none. SDL also reads overlong UTF-8
// ("\xC0\x8A" is keycode 10, spelt as a line feed): a key whose name no script line can hold is none.
std::string scriptKeyName(const std::string& name) {
    const std::string known = engine::knownKeyName(name);
    // Spaces are not in this set, since a name may consist of several words. An unknown key's
    // empty name passes through unchanged.
    return known.find_first_of("\t\n\v\f\r") == std::string::npos ? known : std::string();
}

// SDL reads pad button names in any case and spells them all in lower case, as the game knows them
// ("A" is the button a). Empty when SDL knows no such button; a name holding a NUL byte is none (SDL
// would read the name up to it).
std::string padButtonName(const std::string& name) {
    // The NUL test comes first, so such a name never reaches SDL's lookup.
    const bool known = name.find('\0') == std::string::npos && engine::isPadButtonName(name);
    return known ? lowerCase(name) : std::string();
}

// Pad 0 is written as scripts have always named it, without a number.
std::string padNumber(int pad) {
    std::string text;
    // The blank before the number belongs to the result: pad 2 gives " 2" and pad 0 gives nothing,
    // so callers append it straight after the verb.
    if (pad != 0) text.append(" ").append(std::to_string(pad));
    return text;
}

const char* toString(engine::KeyPhase phase) {
    return phase == engine::KeyPhase::Down ? "down" : "up";
}

// Every digit a float needs, so that a recorded finger lands on exactly the same spot when the script
// is played again.
std::string number(float v) {
    char buf[32];
    // Nine significant digits identify any float: 0.1f is written as 0.100000001 and reads back as
    // the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Reads the text line by line, splits each line into words and lets the second word choose the
// form the rest must have. The first bad line ends the parse with nothing returned and `error`
// set, so a script is accepted whole or not at all. An empty text gives an empty list.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& fileName,
                                                         std::string& error) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before comments and blank lines are skipped, so that error messages give the
        // line number an editor shows.
        ++lineNo;
        // The cut is made at the first '#' wherever it stands, even inside a word, so no argument
        // can contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Returns nullopt so that each check can set the message and leave the parser in a single
        // return statement.
        auto fail = [&](const std::string& what) {
            error = "ERROR: " + printable(fileName) + ", line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        // A fresh event for each line: fields its verb does not set keep their defaults instead of
        // values from the line before.
        ScriptEvent e;
        // toLong accepts a minus sign, so negative frames have to be refused separately.
        if (!toLong(w[0], e.frame) || e.frame < 0)
            return fail("the line must start with a frame number, 0 or more");
        if (w.size() < 2) return fail("an event is missing after the frame number");
        const std::string& kind = w[1];
        namespace verb = script_verb;
        if (kind == verb::TOUCH) {
            long id = 0;
            // The phase is looked up only when the word count is right, so w[3] is never read past
            // the end; the test below checks the count first for the same reason.
            auto phase = w.size() == 6 ? touchPhase(w[3]) : std::nullopt;
            if (w.size() != 6 || !toLong(w[2], id) || id < 0 || id > std::numeric_limits<int>::max() ||
                !phase || !toFloat(w[4], e.x) || !toFloat(w[5], e.y))
                return fail(
                    "expected FRAME touch ID began|moved|ended|cancelled X Y (X and Y finite numbers)");
            e.kind = ScriptEvent::Kind::Touch;
            // The value fits, since ids above the largest int were refused above.
            e.touchId = static_cast<int>(id);
            e.touchPhase = *phase;
        } else if (kind == verb::MOUSE) {
            // A wrong word count leaves `phase` empty, and the test of it below stops before w[3]
            // and w[4] are read.
            auto phase = w.size() == 5 ? touchPhase(w[2]) : std::nullopt;
            if (!phase || !toFloat(w[3], e.x) || !toFloat(w[4], e.y))
                return fail("expected FRAME mouse began|moved|ended|cancelled X Y (X and Y finite numbers)");
            e.kind = ScriptEvent::Kind::Mouse;
            e.touchPhase = *phase;
        } else if (kind == verb::KEY) {
            // Key names may hold spaces ("Left Shift"): every word between the verb and the phase.
            auto phase = w.size() >= 4 ? keyPhase(w.back()) : std::nullopt;
            std::string name;
            // Joins the words from the third to the last but one. In "12 key Left Shift down"
            // these are w[2] and w[3], giving "Left Shift".
            for (std::size_t i = 2; i + 1 < w.size(); ++i) {
                if (i > 2) name.push_back(' ');
                name.append(keyNameWord(w[i]));
            }
            e.keyName = scriptKeyName(name);
            if (!phase || e.keyName.empty())
                return fail("expected FRAME key NAME down|up, NAME back, menu or a key name SDL knows");
            e.kind = ScriptEvent::Kind::Key;
            e.keyPhase = *phase;
        } else if (kind == verb::PAD) {
            // An optional pad number comes first: no button or axis is named by digits alone.
            std::size_t at = 2;
            long pad = 0;
            // `at` is the index of the button or axis name: 2 without a pad number, 3 with one.
            // "-1" also reads as a number here and is then refused by the range check.
            if (w.size() > at && toLong(w[at], pad)) {
                if (pad < 0 || pad > MAX_SCRIPT_PAD)
                    return fail("the pad number must be from 0 to " + std::to_string(MAX_SCRIPT_PAD));
                ++at;
            }
            e.pad = static_cast<int>(pad);
            // This form is one word shorter than the others, so it is handled, stored and left
            // before the word count check below would refuse it.
            if (w.size() == at + 1 && (w[at] == "added" || w[at] == "removed")) {
                e.kind = w[at] == "added" ? ScriptEvent::Kind::PadAdded : ScriptEvent::Kind::PadRemoved;
                events.push_back(e);
                continue;
            }
            if (w.size() != at + 2)
                return fail(
                    "expected FRAME pad [N] BUTTON down|up, FRAME pad [N] AXIS VALUE or FRAME pad [N] "
                    "added|removed");
            // Buttons are tried before axes, so a name known as both would be read as a button.
            if (std::string button = padButtonName(w[at]); !button.empty()) {
                e.keyName = button;
                auto phase = keyPhase(w[at + 1]);
                if (!phase) return fail("expected FRAME pad [N] BUTTON down|up");
                e.kind = ScriptEvent::Kind::PadButton;
                e.keyPhase = *phase;
            } else if (std::string axis = engine::knownPadAxisName(w[at]); !axis.empty()) {
                // The axis position travels in `x`, the field that holds a coordinate for touches;
                // both ends, -1 and 1, are allowed.
                if (!toFloat(w[at + 1], e.x) || !(e.x >= -1 && e.x <= 1))
                    return fail("expected FRAME pad [N] AXIS VALUE with VALUE from -1 to 1");
                e.kind = ScriptEvent::Kind::PadAxis;
                // Stores the engine's spelling of the axis instead of the word from the script.
                e.keyName = axis;
            } else {
                // Built by appending: GCC 12 misreads `"\"" + text` as an overlapping copy (-Wrestrict).
                std::string what = "\"";
                what.append(printable(w[at])).append("\" is no pad button or axis that SDL knows");
                return fail(what);
            }
        } else if (kind == verb::POINTER) {
            if (w.size() != 4 || !toFloat(w[2], e.x) || !toFloat(w[3], e.y))
                return fail("expected FRAME pointer X Y");
            e.kind = ScriptEvent::Kind::Pointer;
        } else if (kind == verb::WINDOW) {
            auto change = w.size() >= 3 ? windowChange(w[2]) : std::nullopt;
            const bool resize = change == engine::WindowChange::Resized;
            long width = 0, height = 0;
            // A resize needs five words and any other change exactly three. The count is tested
            // before w[3] and w[4] are read, and each side must be from 1 to 16384, which also
            // makes the casts to int below lossless.
            if (!change || w.size() != (resize ? 5u : 3u) ||
                (resize && (!toLong(w[3], width) || !toLong(w[4], height) || width < 1 || height < 1 ||
                            width > 16384 || height > 16384)))
                return fail("expected FRAME window focus-lost|focus-gained|minimized|restored|resize W H");
            e.kind = ScriptEvent::Kind::Window;
            e.window = {*change, static_cast<int>(width), static_cast<int>(height)};
        } else if (kind == verb::SCREENSHOT) {
            if (w.size() != 3) return fail("expected FRAME screenshot FILE");
            e.kind = ScriptEvent::Kind::Screenshot;
            e.file = w[2];
        } else if (kind == verb::QUIT) {
            if (w.size() != 2) return fail("expected FRAME quit");
            e.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown event \"" + printable(kind) +
                        "\" (touch, mouse, key, pad, pointer, window, screenshot or quit)");
        }
        events.push_back(e);
    }
    // Lines may come in any order; events of one frame keep the order in which they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

// The inverse of parseInputScript for one event, without the line end, which writeLine adds. The
// order and number of words must be what the parser expects for that verb.
std::string scriptLine(const ScriptEvent& e) {
    namespace verb = script_verb;
    std::ostringstream line;
    line << e.frame << ' ';
    switch (e.kind) {
        case ScriptEvent::Kind::Touch:
            line << verb::TOUCH << ' ' << e.touchId << ' ' << engine::toString(e.touchPhase) << ' '
                 << number(e.x) << ' ' << number(e.y);
            break;
        case ScriptEvent::Kind::Mouse:
            line << verb::MOUSE << ' ' << engine::toString(e.touchPhase) << ' ' << number(e.x) << ' '
                 << number(e.y);
            break;
        case ScriptEvent::Kind::Key:
            // The name goes through writtenKeyName because a raw '#' would start a comment when
            // the line is read back.
            line << verb::KEY << ' ' << writtenKeyName(e.keyName) << ' ' << toString(e.keyPhase);
            break;
        case ScriptEvent::Kind::PadButton:
            line << verb::PAD << padNumber(e.pad) << ' ' << e.keyName << ' ' << toString(e.keyPhase);
            break;
        case ScriptEvent::Kind::PadAxis:
            line << verb::PAD << padNumber(e.pad) << ' ' << e.keyName << ' ' << number(e.x);
            break;
        case ScriptEvent::Kind::PadAdded:
        case ScriptEvent::Kind::PadRemoved:
            line << verb::PAD << padNumber(e.pad) << ' '
                 << (e.kind == ScriptEvent::Kind::PadAdded ? "added" : "removed");
            break;
        case ScriptEvent::Kind::Pointer:
            line << verb::POINTER << ' ' << number(e.x) << ' ' << number(e.y);
            break;
        case ScriptEvent::Kind::Window:
            line << verb::WINDOW << ' ' << engine::toString(e.window.change);
            // Only a resize carries a size; the parser refuses extra words after any other change.
            if (e.window.change == engine::WindowChange::Resized)
                line << ' ' << e.window.width << ' ' << e.window.height;
            break;
        case ScriptEvent::Kind::Screenshot:
            line << verb::SCREENSHOT << ' ' << e.file;
            break;
        case ScriptEvent::Kind::Quit:
            line << verb::QUIT;
            break;
    }
    return line.str();
}

ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptEvent> events)
    : engine_(engine), events_(std::move(events)) {}

// Queues the input events of exactly this frame, in list order. The whole list is scanned at each
// call and no position is kept, so the events of a frame number that is never passed in are never
// played.
void ScriptPlayer::beforeFrame(long frame) {
    for (const ScriptEvent& e : events_) {
        if (e.frame != frame) continue;
        engine::Input& input = engine_.input();
        switch (e.kind) {
            case ScriptEvent::Kind::Touch:
                input.queueTouch(e.touchId, e.touchPhase, e.x, e.y);
                break;
            case ScriptEvent::Kind::Mouse:
                input.queueMouse(e.touchPhase, e.x, e.y);
                break;
            case ScriptEvent::Kind::Key:
                input.queueKey(e.keyName, e.keyPhase);
                break;
            case ScriptEvent::Kind::PadButton:
                input.queuePadButton(e.keyName, e.keyPhase, e.pad);
                break;
            case ScriptEvent::Kind::PadAxis:
                input.queuePadAxis(e.keyName, e.x, e.pad);
                break;
            case ScriptEvent::Kind::PadAdded:
            case ScriptEvent::Kind::PadRemoved:
                // The second argument is true for a pad that was added and false for one that was
                // removed.
                input.queuePadDevice(e.pad, e.kind == ScriptEvent::Kind::PadAdded);
                break;
            case ScriptEvent::Kind::Pointer:
                input.queuePointer(e.x, e.y);
                break;
            case ScriptEvent::Kind::Window:
                input.queueWindow(e.window);
                break;
            // Screenshot and Quit land here and wait for afterFrame.
            default:
                break;
        }
    }
}

// Handles the two kinds beforeFrame passes over. The loop goes on after a quit, so a screenshot
// listed later for the same frame is still requested.
void ScriptPlayer::afterFrame(long frame) {
    for (const ScriptEvent& e : events_) {
        if (e.frame != frame) continue;
        if (e.kind == ScriptEvent::Kind::Screenshot) {
            engine_.saveScreenshot(e.file);  // a failure prints its own line, with the reason
        } else if (e.kind == ScriptEvent::Kind::Quit) {
            engine_.requestQuit();
        }
    }
}

namespace {

// The script event that queues `q` again, each kind of queued input as its own verb.
ScriptEvent scriptEventOf(const engine::Input::Queued& q) {
    using Queued = engine::Input::Queued;
    // All fields are copied whatever the kind, since scriptLine reads only those its verb needs.
    // The frame is not known here and is filled in by the caller.
    ScriptEvent e;
    // The queue has one id for both uses: the finger for a touch, the pad number for a pad event.
    e.touchId = q.id;
    e.pad = q.id;
    e.touchPhase = q.phase;
    e.x = q.x;
    e.y = q.y;
    e.keyName = q.name;
    e.keyPhase = q.keyPhase;
    e.window = q.window;
    switch (q.kind) {
        case Queued::Touch:
            e.kind = ScriptEvent::Kind::Touch;
            break;
        case Queued::Mouse:
            e.kind = ScriptEvent::Kind::Mouse;
            break;
        case Queued::Key:
            e.kind = ScriptEvent::Kind::Key;
            break;
        case Queued::PadButton:
            e.kind = ScriptEvent::Kind::PadButton;
            break;
        case Queued::PadAxis:
            e.kind = ScriptEvent::Kind::PadAxis;
            break;
        case Queued::PadAdded:
            e.kind = ScriptEvent::Kind::PadAdded;
            break;
        case Queued::PadRemoved:
            e.kind = ScriptEvent::Kind::PadRemoved;
            break;
        case Queued::Pointer:
            e.kind = ScriptEvent::Kind::Pointer;
            break;
        case Queued::Window:
            e.kind = ScriptEvent::Kind::Window;
            break;
    }
    return e;
}

}  // namespace

// Opens the file, writes the header and only then starts observing, so the header stands before
// the first event. An existing file is emptied. If the open fails, no observer is set and later
// writes do nothing, so the game runs on without a recording.
InputRecorder::InputRecorder(engine::Engine& engine, const std::string& file,
                             const std::vector<std::string>& header)
    : engine_(engine), file_(file) {
    std::string why;
    fd_ = openRegularFile(file, O_WRONLY | O_CREAT | O_TRUNC, why);
    if (fd_ < 0) {
        std::fprintf(stderr, "WARNING: Cannot write the recording %s (%s)\n", printable(file).c_str(),
                     why.c_str());
        return;
    }
    // The '#' makes the parser skip the header. It guards one line only, so an entry must not
    // contain a line break.
    for (const std::string& line : header) writeLine("# " + line);
    // The callback holds `this`, so the recorder has to stay at its address until the destructor
    // removes the callback.
    engine_.input().setQueuedObserver([this](const engine::Input::Queued& q) {
        // The game's own input (the title screen's demonstration) comes again with the replay.
        if (q.synthetic) return;
        // The clock has already moved on to the frame whose input phase dispatches the event.
        ScriptEvent e = scriptEventOf(q);
        // When engine_.frame() reads 11, the event is written for frame 10, and beforeFrame(10)
        // queues it again in the replay.
        e.frame = engine_.frame() - 1;
        write(e);
    });
}

InputRecorder::~InputRecorder() {
    // Removed before the descriptor is closed, so no event can reach a recorder that is going
    // away.
    engine_.input().setQueuedObserver({});
    if (fd_ >= 0) ::close(fd_);
}

void InputRecorder::write(const ScriptEvent& event) {
    // After finish() events are dropped, which keeps the quit line the last one in the file.
    if (!finished_) writeLine(scriptLine(event));
}

// Writes the line with its line end straight to the descriptor, with no buffer in between. On
// failure the file is cut back to its last whole line and closed, and recording stops for good.
void InputRecorder::writeLine(const std::string& line) {
    if (fd_ < 0) return;
    const std::string text = line + "\n";
    std::size_t done = 0;
    // write(2) may take only part of the text, so the loop continues from the first byte not yet
    // written.
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
        // A signal that interrupts the call before anything is written is no failure; the same
        // bytes are tried again.
        if (wrote < 0 && errno == EINTR) continue;
        // A result of 0 does not set errno, so an error is chosen here for the warning below to
        // print.
        if (wrote == 0) errno = EIO;
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    if (done == text.size()) {
        // `whole_` is the file's length up to the end of the last complete line and grows only
        // when a line is fully written.
        whole_ += static_cast<long long>(done);
        return;
    }
    // A line cut short would make the replay refuse the file: it ends at the last whole line.
    const int error = errno;
    // With `whole_` at 40 and 10 bytes of the next line written, the file is cut from 50 bytes
    // back to 40. The write's errno is saved first because this call can overwrite it.
    const bool trimmed = ::ftruncate(fd_, static_cast<off_t>(whole_)) == 0;
    std::fprintf(stderr, "WARNING: Cannot write the recording %s (%s); it ends %s\n",
                 printable(file_).c_str(), std::strerror(error),
                 trimmed ? "with the last whole line written" : "in the middle of a line");
    ::close(fd_);
    // Turns every later writeLine into a no-op and keeps the destructor from closing the
    // descriptor a second time.
    fd_ = -1;
}

// Ends the script with a quit at `frame`, so that the replay stops there too. A second call writes
// nothing.
void InputRecorder::finish(long frame) {
    ScriptEvent quit;
    quit.kind = ScriptEvent::Kind::Quit;
    quit.frame = frame;
    write(quit);
    // Set only after the quit line, because write() drops everything once this is true.
    finished_ = true;
}

}  // namespace app
