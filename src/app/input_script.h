#pragma once
// Scripted input for headless runs: timed touches and keys, screenshots and quit, by frame number.

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace app {

struct ScriptEvent {
    enum class Kind { Touch, Key, Screenshot, Quit };
    long frame = 0;  ///< 0 is the first frame after start-up
    Kind kind = Kind::Touch;
    int touchId = 0;
    engine::TouchPhase touchPhase = engine::TouchPhase::Began;
    float x = 0;
    float y = 0;
    std::string keyName;
    engine::KeyPhase keyPhase = engine::KeyPhase::Down;
    std::string file;  ///< screenshot file
};

/// Parses a script's text. On the first malformed line returns nothing and sets `error` to one line
/// naming `fileName` and the line number.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& fileName,
                                                         std::string& error);

/// Feeds a parsed script into the engine: input before its frame, screenshots and quit after it.
class ScriptPlayer {
  public:
    ScriptPlayer(engine::Engine& engine, std::vector<ScriptEvent> events);
    /// Queues the input events of `frame`.
    void beforeFrame(long frame);
    /// Takes the screenshots and quits that `frame` asks for.
    void afterFrame(long frame);

  private:
    engine::Engine& engine_;
    std::vector<ScriptEvent> events_;
};

}  // namespace app
