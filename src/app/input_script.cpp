#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace app {

namespace {

// A whole number written with digits only (an optional '-'), within range: no leading blanks, no
// "+", nothing silently clamped.
bool toLong(const std::string& s, long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// A finite coordinate: strtof also reads "nan", "inf" and overflowing exponents, none of which is a
// point anywhere on the screen.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

std::optional<engine::TouchPhase> touchPhase(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "ended") return engine::TouchPhase::Ended;
    if (s == "cancelled") return engine::TouchPhase::Cancelled;
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& fileName,
                                                         std::string& error) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = "ERROR: " + fileName + ", line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        ScriptEvent e;
        if (!toLong(w[0], e.frame) || e.frame < 0)
            return fail("the line must start with a frame number, 0 or more");
        if (w.size() < 2) return fail("an event is missing after the frame number");
        const std::string& kind = w[1];
        if (kind == "touch") {
            long id = 0;
            auto phase = w.size() == 6 ? touchPhase(w[3]) : std::nullopt;
            if (w.size() != 6 || !toLong(w[2], id) || id < 0 || id > std::numeric_limits<int>::max() ||
                !phase || !toFloat(w[4], e.x) || !toFloat(w[5], e.y))
                return fail(
                    "expected FRAME touch ID began|moved|ended|cancelled X Y (X and Y finite numbers)");
            e.kind = ScriptEvent::Kind::Touch;
            e.touchId = static_cast<int>(id);
            e.touchPhase = *phase;
        } else if (kind == "key") {
            if (w.size() != 4 || (w[2] != "back" && w[2] != "menu") || (w[3] != "down" && w[3] != "up"))
                return fail("expected FRAME key back|menu down|up");
            e.kind = ScriptEvent::Kind::Key;
            e.keyName = w[2];
            e.keyPhase = w[3] == "down" ? engine::KeyPhase::Down : engine::KeyPhase::Up;
        } else if (kind == "screenshot") {
            if (w.size() != 3) return fail("expected FRAME screenshot FILE");
            e.kind = ScriptEvent::Kind::Screenshot;
            e.file = w[2];
        } else if (kind == "quit") {
            if (w.size() != 2) return fail("expected FRAME quit");
            e.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown event \"" + kind + "\" (touch, key, screenshot or quit)");
        }
        events.push_back(e);
    }
    // Lines may come in any order; events of one frame keep the order in which they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptEvent> events)
    : engine_(engine), events_(std::move(events)) {}

void ScriptPlayer::beforeFrame(long frame) {
    for (const ScriptEvent& e : events_) {
        if (e.frame != frame) continue;
        if (e.kind == ScriptEvent::Kind::Touch)
            engine_.input().queueTouch(e.touchId, e.touchPhase, e.x, e.y);
        else if (e.kind == ScriptEvent::Kind::Key)
            engine_.input().queueKey(e.keyName, e.keyPhase);
    }
}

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

}  // namespace app
