// The recorder's line writer against the script reader: every key SDL can report is written as a line
// that reads back as the same key, no key name is read that no line could hold, and names are read in
// the spelling the game knows them by.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_script.h"

namespace {

app::ScriptEvent keyEvent(long frame, const std::string& name) {
    app::ScriptEvent e;
    e.frame = frame;
    e.kind = app::ScriptEvent::Kind::Key;
    e.keyName = name;
    e.keyPhase = frame % 2 == 0 ? engine::KeyPhase::Down : engine::KeyPhase::Up;
    return e;
}

// What the engine queues for a key is SDL's name of its keycode: a key without a character goes by its
// scancode's name ("Left", "Keypad Enter"), any other by its character, '#' among them (the key beside
// Return on British and German keyboards).
TEST(ScriptLine, EveryKeySdlNamesIsWrittenAsALineThatReadsBackAsThatKey) {
    std::vector<std::string> names;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        names.emplace_back(SDL_GetKeyName(SDL_SCANCODE_TO_KEYCODE(scancode)));
    for (SDL_Keycode key = 1; key < 0x10000; ++key) {
        // Line feed, vertical tab and form feed are no key of any layout, and no line could hold them.
        if ((key >= 0xD800 && key < 0xE000) || key == '\n' || key == '\v' || key == '\f') continue;
        names.emplace_back(SDL_GetKeyName(key));
    }
    std::vector<app::ScriptEvent> written;
    std::string text;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        written.push_back(keyEvent(static_cast<long>(written.size()), name));
        text += app::scriptLine(written.back()) + "\n";
    }
    std::string error;
    const auto read = app::parseInputScript(text, "keys.txt", error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ((*read)[i].keyName, written[i].keyName) << app::scriptLine(written[i]);
        EXPECT_EQ((*read)[i].keyPhase, written[i].keyPhase) << app::scriptLine(written[i]);
    }
}

TEST(ScriptLine, KeyNamesReadAsTheLineWriterWritesThem) {
    struct Case {
        const char* line;
        const char* name;     // as SDL spells it; empty: refused
        const char* written;  // the line as the writer gives it back
    };
    for (const Case& c :
         {Case{"1 key Hash down", "#", "1 key Hash down"}, Case{"1 key hash up", "#", "1 key Hash up"},
          Case{"1 key keypad HASH up", "Keypad #", "1 key Keypad Hash up"},
          // SDL reads overlong UTF-8: "\xC0\xA3" is '#', "\xC0\x8A" a line feed, which no line can hold.
          Case{"1 key \xC0\xA3 down", "#", "1 key Hash down"}, Case{"1 key \xC0\x8A down", "", ""},
          Case{"1 key \xE0\x80\x8B up", "", ""}, Case{"1 key \xC0\x8C up", "", ""}}) {
        std::string error;
        const auto events = app::parseInputScript(c.line, "keys.txt", error);
        if (*c.name == '\0') {
            EXPECT_FALSE(events) << c.line;
            EXPECT_NE(error.find("line 1"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(events && events->size() == 1) << c.line << ": " << error;
        EXPECT_EQ(events->front().keyName, c.name);
        EXPECT_EQ(app::scriptLine(events->front()), c.written);
    }
}

// SDL reads pad button names in any case; the game knows them as SDL spells them, in lower case. A
// button read as written ("A") would reach no handler: the line would do nothing.
TEST(ScriptLine, PadButtonsReadInSdlSpelling) {
    struct Case {
        std::string line;
        const char* written;  // empty: refused
    };
    const char withNul[] = "2 pad a\0x down";  // SDL would read the button a
    for (const Case& c :
         {Case{"2 pad A down", "2 pad a down"}, Case{"2 pad DpUp up", "2 pad dpup up"},
          Case{"2 pad start down", "2 pad start down"}, Case{"2 pad LeftX 0.5", "2 pad leftx 0.5"},
          Case{"3 pad connected", ""}, Case{std::string(withNul, sizeof withNul - 1), ""}}) {
        std::string error;
        const auto events = app::parseInputScript(c.line, "pad.txt", error);
        if (*c.written == '\0') {
            EXPECT_FALSE(events) << c.line;
            continue;
        }
        ASSERT_TRUE(events && events->size() == 1) << c.line << ": " << error;
        EXPECT_EQ(app::scriptLine(events->front()), c.written);
    }
}

// A pad is named by its number after the verb, pad 0 when none is given; the number is written back
// only for the pads after the first, so the lines of one pad read as they always have.
TEST(ScriptLine, PadLinesNameTheirPadByNumber) {
    struct Case {
        const char* line;
        const char* written;  // empty: refused
        int pad;
        app::ScriptEvent::Kind kind;
    };
    using Kind = app::ScriptEvent::Kind;
    for (const Case& c :
         {Case{"2 pad 1 a down", "2 pad 1 a down", 1, Kind::PadButton},
          Case{"2 pad 0 start up", "2 pad start up", 0, Kind::PadButton},
          Case{"2 pad 3 leftx -0.5", "2 pad 3 leftx -0.5", 3, Kind::PadAxis},
          Case{"2 pad 15 added", "2 pad 15 added", 15, Kind::PadAdded},
          Case{"2 pad removed", "2 pad removed", 0, Kind::PadRemoved},
          Case{"2 pad 16 a down", "", 0, Kind::PadButton}, Case{"2 pad -1 a down", "", 0, Kind::PadButton},
          Case{"2 pad 1 a", "", 0, Kind::PadButton}, Case{"2 pad 1 added now", "", 0, Kind::PadButton},
          Case{"2 pad 1 2 a down", "", 0, Kind::PadButton}}) {
        std::string error;
        const auto events = app::parseInputScript(c.line, "pad.txt", error);
        if (*c.written == '\0') {
            EXPECT_FALSE(events) << c.line;
            EXPECT_NE(error.find("pad.txt, line 1"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(events && events->size() == 1) << c.line << ": " << error;
        EXPECT_EQ(events->front().pad, c.pad) << c.line;
        EXPECT_EQ(events->front().kind, c.kind) << c.line;
        EXPECT_EQ(app::scriptLine(events->front()), c.written);
    }
}

}  // namespace
