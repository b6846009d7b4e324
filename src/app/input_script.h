#pragma once
// Scripted input for headless runs: timed touches, keys, pad buttons and axes, pointer moves, window
// events, screenshots and quit, by frame number. The verbs are named once, in ScriptVerb; the reader
// and scriptLine (the writer) both go through them, so a recorded run reads back as it was played.

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace app {

/// The words that open an event after its frame number, one per event kind.
namespace script_verb {
inline constexpr const char* TOUCH = "touch";  ///< FRAME touch ID began|moved|ended|cancelled X Y
inline constexpr const char* MOUSE = "mouse";  ///< FRAME mouse began|moved|ended|cancelled X Y
inline constexpr const char* KEY = "key";      ///< FRAME key NAME down|up (NAME may have spaces)
/// FRAME pad [N] BUTTON down|up, FRAME pad [N] AXIS VALUE, FRAME pad [N] added|removed: pad slot N
/// from 0, pad 0 without it.
inline constexpr const char* PAD = "pad";
inline constexpr const char* POINTER = "pointer";        ///< FRAME pointer X Y (the mouse, no button held)
inline constexpr const char* WINDOW = "window";          ///< FRAME window focus-lost|…|resize W H
inline constexpr const char* SCREENSHOT = "screenshot";  ///< FRAME screenshot FILE
inline constexpr const char* QUIT = "quit";              ///< FRAME quit
}  // namespace script_verb

/// The highest pad number a script line may name.
inline constexpr int MAX_SCRIPT_PAD = 15;

struct ScriptEvent {
    /// Mouse: the left button went down, moved held or came up (touch 0, as the mouse's own).
    enum class Kind {
        Touch,
        Mouse,
        Key,
        PadButton,
        PadAxis,
        PadAdded,
        PadRemoved,
        Pointer,
        Window,
        Screenshot,
        Quit
    };
    long frame = 0;  ///< 0 is the first frame after start-up
    Kind kind = Kind::Touch;
    int touchId = 0;
    int pad = 0;  ///< the pad's slot for the pad kinds, from 0
    engine::TouchPhase touchPhase = engine::TouchPhase::Began;
    float x = 0;  ///< touch and pointer place; a pad axis's value, −1…1
    float y = 0;
    std::string keyName;  ///< key name as SDL spells it, pad button or pad axis name
    engine::KeyPhase keyPhase = engine::KeyPhase::Down;
    engine::WindowEvent window;
    std::string file;  ///< screenshot file
};

/// Parses a script's text. On the first malformed line returns nothing and sets `error` to one line
/// naming `fileName` and the line number.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, const std::string& fileName,
                                                         std::string& error);

/// The event as one script line (no newline), which parseInputScript reads back as the same event.
std::string scriptLine(const ScriptEvent& event);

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

/// Writes every input event the engine dispatches, from any device or the automatic player, to a
/// script file, stamped with the frame that handled it, so that --script plays the run again. The
/// file is written as the run goes, so a run that goes wrong is kept up to its last event. A write
/// that fails (a full disk) gives one console line and ends the recording; the file keeps the whole
/// lines written before it.
class InputRecorder {
  public:
    /// Opens `file` (a regular file, or made anew; anything else is not opened) and starts watching
    /// the engine's input; `header` lines are written first as comments. `ok()` is false when the
    /// file cannot be written.
    InputRecorder(engine::Engine& engine, const std::string& file, const std::vector<std::string>& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    bool ok() const { return fd_ >= 0; }
    /// Ends the script with a quit after frame `frame`, the last frame of the run.
    void finish(long frame);

  private:
    void write(const ScriptEvent& event);
    void writeLine(const std::string& line);
    engine::Engine& engine_;
    std::string file_;
    int fd_ = -1;
    long long whole_ = 0;  // bytes of the whole lines in the file
    bool finished_ = false;
};

}  // namespace app
