// An input script as --script hands it over: any text, any length. A script that parses must hold only
// events the engine can take (finite coordinates, frames and ids in range), and must survive the trip
// through the recorder's line writer: its events written as script lines read back as the same events,
// in the same order.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/input_script.h"

namespace {

using Kind = app::ScriptEvent::Kind;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "input script fuzz: %s\n", what.c_str());
    std::abort();
}

// Whether `b` is `a` as far as its kind goes: what the player queues into the engine from it.
bool same(const app::ScriptEvent& a, const app::ScriptEvent& b) {
    if (a.frame != b.frame || a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Touch:
            return a.touchId == b.touchId && a.touchPhase == b.touchPhase && a.x == b.x && a.y == b.y;
        case Kind::Mouse:
            return a.touchPhase == b.touchPhase && a.x == b.x && a.y == b.y;
        case Kind::Key:
            return a.keyName == b.keyName && a.keyPhase == b.keyPhase;
        case Kind::PadButton:
            return a.pad == b.pad && a.keyName == b.keyName && a.keyPhase == b.keyPhase;
        case Kind::PadAxis:
            return a.pad == b.pad && a.keyName == b.keyName && a.x == b.x;
        case Kind::PadAdded:
        case Kind::PadRemoved:
            return a.pad == b.pad;
        case Kind::Pointer:
            return a.x == b.x && a.y == b.y;
        case Kind::Window:
            return a.window.change == b.window.change &&
                   (a.window.change != engine::WindowChange::Resized ||
                    (a.window.width == b.window.width && a.window.height == b.window.height));
        case Kind::Screenshot:
            return a.file == b.file;
        case Kind::Quit:
            return true;
    }
    return false;
}

void checkRoundTrip(const std::vector<app::ScriptEvent>& events) {
    std::string written;
    for (const app::ScriptEvent& e : events) written += app::scriptLine(e) + "\n";
    std::string error;
    const auto read = app::parseInputScript(written, "written.txt", error);
    if (!read) fail("the written script does not read back: " + error + "\n" + written);
    if (read->size() != events.size()) fail("the written script reads back as another count:\n" + written);
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!same(events[i], (*read)[i]))
            fail("event " + std::to_string(i + 1) + " reads back as another: " + app::scriptLine(events[i]) +
                 " -> " + app::scriptLine((*read)[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto events = app::parseInputScript(text, "fuzz.txt", error);
    if (!events) {
        // One line naming the file.
        if (error.find("fuzz.txt") == std::string::npos || error.find('\n') != std::string::npos)
            fail("not one line naming the file: " + error);
        return 0;
    }
    long lastFrame = 0;
    for (const app::ScriptEvent& e : *events) {
        if (e.frame < lastFrame || e.touchId < 0 || !std::isfinite(e.x) || !std::isfinite(e.y))
            fail("an event the engine cannot take: " + app::scriptLine(e));
        if (e.kind == Kind::PadAxis && !(e.x >= -1 && e.x <= 1)) fail("a pad axis beyond -1…1");
        if (e.pad < 0 || e.pad > app::MAX_SCRIPT_PAD) fail("a pad number out of range");
        if (e.kind == Kind::Window && e.window.change == engine::WindowChange::Resized &&
            (e.window.width < 1 || e.window.height < 1))
            fail("a window of no size");
        lastFrame = e.frame;
    }
    checkRoundTrip(*events);
    return 0;
}
