// An input script as --script hands it over: any text, any length. A script that parses must hold only
// events the engine can take (finite coordinates, frames and ids in range).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto events = app::parseInputScript(text, "fuzz.txt", error);
    if (!events) {
        // One line naming the file.
        if (error.find("fuzz.txt") == std::string::npos || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    long lastFrame = 0;
    for (const app::ScriptEvent& e : *events) {
        if (e.frame < lastFrame || e.touchId < 0 || !std::isfinite(e.x) || !std::isfinite(e.y)) std::abort();
        lastFrame = e.frame;
    }
    return 0;
}
