/*
 * Checks two text readers: the one for the program's command line and the one for input scripts.
 * Both return an optional and fill an error string on refusal, so the accepting tests print that
 * string on failure and the refusing ones inspect it. The script tests also use the writer,
 * feeding its lines back into the reader to show that a recording replays as the same events.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/input_script.h"

namespace {

// Puts the program name in front, as a real argument list has it, so the cases list just the
// options. The vector is taken by value, so the insertion leaves the caller's list alone.
std::optional<app::CommandLine> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "dunebolt");
    return app::parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

// Gives many options in one call, so an option that takes too many or too few of the words after
// it upsets the ones that follow. The one with two values, --dump-level, sits between others for
// the same reason.
TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto cl = parse({"--data-dir",   "D",        "--assets", "A",          "--headless",
                     "--frames",     "10",       "--script", "S",          "--screenshot",
                     "shot.png",     "--window", "960x640",  "--renderer", "gpu",
                     "--dump-level", "1",        "2",        "--version",  "--measure"},
                    error);
    // Stops the test on a refusal, because the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->dataDir, "D");
    EXPECT_EQ(cl->assetsDir, "A");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 10);
    EXPECT_EQ(cl->scriptFile, "S");
    EXPECT_EQ(cl->screenshotFile, "shot.png");
    EXPECT_EQ(cl->windowWidth, 960);
    EXPECT_EQ(cl->renderer, "gpu");
    EXPECT_EQ(cl->dumpPack, 1);
    EXPECT_EQ(cl->dumpLevel, 2);
    EXPECT_TRUE(cl->version);
    EXPECT_TRUE(cl->measure);
}

// Covers both forms of --autoplay, a pack with a level and the word all, along with the options
// that go with them.
TEST(CommandLine, ReadsTheAutomaticPlayersOptions) {
    std::string error;
    auto one = parse({"--autoplay", "2", "7", "--seed", "3", "--record", "run.txt"}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_TRUE(one->autoplay);
    EXPECT_FALSE(one->autoplayAll);
    EXPECT_EQ(one->autoplayPack, 2);
    EXPECT_EQ(one->autoplayLevel, 7);
    EXPECT_EQ(one->seed, 3u);
    EXPECT_EQ(one->recordFile, "run.txt");

    EXPECT_FALSE(one->human);

    auto all = parse({"--autoplay", "all", "--headless", "--human"}, error);
    ASSERT_TRUE(all) << error;
    // The word all sets both flags, whereas a pack and level leave autoplayAll false.
    EXPECT_TRUE(all->autoplay && all->autoplayAll);
    EXPECT_TRUE(all->human);
    // The flag may come first.
    auto human = parse({"--human", "--autoplay", "1", "2"}, error);
    ASSERT_TRUE(human) << error;
    EXPECT_TRUE(human->human);
    EXPECT_TRUE(all->headless);
    // No --seed was given in this call, so the default of 1 shows.
    EXPECT_EQ(all->seed, 1u);

    auto start = parse({"--level", "1", "23", "--script", "S"}, error);
    ASSERT_TRUE(start) << error;
    // Starting at a level by --level does not switch the automatic player on; it fills fields of
    // its own.
    EXPECT_FALSE(start->autoplay);
    EXPECT_EQ(start->startPack, 1);
    EXPECT_EQ(start->startLevel, 23);
}

// --players takes 1 or 2, and only beside --autoplay.
TEST(CommandLine, PlayersGoWithTheAutomaticPlayer) {
    struct Case {
        std::vector<const char*> args;
        int players;  // 0: refused
    };
    // Without the option the count is 1. The row with --players in front of --autoplay is
    // accepted, so the pairing can be judged only after the whole line has been read. The text 02
    // is refused although its value would be 2.
    for (const Case& c :
         {Case{{"--autoplay", "all", "--players", "2"}, 2},
          Case{{"--players", "1", "--autoplay", "1", "5"}, 1}, Case{{"--autoplay", "1", "1"}, 1},
          Case{{"--autoplay", "1", "1", "--players", "3"}, 0},
          Case{{"--autoplay", "1", "1", "--players", "02"}, 0}, Case{{"--players", "2"}, 0},
          Case{{"--autoplay", "1", "1", "--players"}, 0}}) {
        std::string error;
        const auto cl = parse(c.args, error);
        // A refused row has no result to look at, so its message is checked and the loop moves on
        // before the dereference below.
        if (c.players == 0) {
            EXPECT_FALSE(cl) << c.args.size();
            EXPECT_EQ(error.find('\n'), std::string::npos);
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->players, c.players);
    }
}

// Each row must be refused with a message that is not empty and has no line feed, even where the
// offending argument contains one.
TEST(CommandLine, RejectsBadOptionsWithOneLine) {
    // The big numbers are picked by width: 4294967297 is 2^32 + 1, which would wrap to a plausible
    // 1 in 32 bits, and 99999999999999999999 does not fit in 64 bits either.
    for (std::vector<const char*> bad : {std::vector<const char*>{"--frames", "ten"},
                                         {"--frames"},
                                         {"--bogus"},
                                         {"--window", "960"},
                                         {"--dump-level", "1"},
                                         // Numbers out of range are refused, never wrapped or clamped.
                                         {"--dump-level", "1", "4294967297"},
                                         {"--dump-level", "4294967297", "1"},
                                         {"--frames", "99999999999999999999"},
                                         {"--frames", "-1"},
                                         // Only digits: no blanks or signs inside a number.
                                         {"--frames", " 5"},
                                         {"--frames", "+5"},
                                         {"--window", " 960x 640"},
                                         {"--window", "960x 640"},
                                         {"--window", "960x640 "},
                                         {"--window", "+960x640"},
                                         {"--window", "960x99999999999"},
                                         {"--dump-level", " 1", "1"},
                                         {"--renderer", "opengl"},
                                         {"--renderer", "Software"},
                                         {"--renderer"},

                                         {"--autoplay"},
                                         {"--autoplay", "1"},
                                         {"--autoplay", "some"},
                                         {"--level", "0", "1"},
                                         {"--level", "1", "x"},
                                         {"--seed", "-2"},
                                         // The human mode is the automatic player's.
                                         {"--human"},
                                         {"--human", "--level", "1", "1"},
                                         {"--seed"},
                                         {"--record"},
                                         // An empty name is no file, or the folder the game started in.
                                         {"--record", ""},
                                         {"--screenshot", ""},
                                         {"--script", ""},
                                         {"--data-dir", ""},
                                         {"--assets", ""},
                                         // What is quoted back keeps the message on one line.
                                         {"--bogus\nline"},
                                         {"--frames", "1\r\n2"},
                                         {"--window", "960\nx640"}}) {
        std::string error;
        // Prints the option alone on failure; rows that share an option are told apart by their
        // place in the list.
        EXPECT_FALSE(parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Seven lines give five events: the comment line and the blank one yield nothing, and a comment
// after an event is cut off.
TEST(InputScript, ParsesEventsInFrameOrder) {
    std::string error;
    auto events = app::parseInputScript(
        "# start the level\n"
        "12 touch 0 began 240 160   # press\n"
        "\n"
        "5 key back up\n"
        "12 touch 0 ended 241.5 160\n"
        "40 screenshot out.png\n"
        "41 quit\n",
        "s.txt", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 5u);
    // The key event is written after the first touch but belongs to frame 5, so it comes first.
    EXPECT_EQ((*events)[0].kind, app::ScriptEvent::Kind::Key);
    // Both touches are in frame 12 and must keep their written order; swapped, the finger would
    // lift before it was put down.
    EXPECT_EQ((*events)[1].touchPhase, engine::TouchPhase::Began);
    EXPECT_EQ((*events)[2].touchPhase, engine::TouchPhase::Ended);
    EXPECT_FLOAT_EQ((*events)[2].x, 241.5f);
    EXPECT_EQ((*events)[3].file, "out.png");
    EXPECT_EQ((*events)[4].frame, 41);
}

// Writes events of four kinds, reads the text back and compares field by field, so a recorded run
// can be replayed without drift.
TEST(InputScript, EveryEventWrittenReadsBackAsTheSameEvent) {
    // Leaves the kind at the default of ScriptEvent, so the round trip relies on that default
    // being a touch.
    auto touch = [](long frame, int id, engine::TouchPhase phase, float x, float y) {
        app::ScriptEvent e;
        e.frame = frame;
        e.touchId = id;
        e.touchPhase = phase;
        e.x = x;
        e.y = y;
        return e;
    };
    app::ScriptEvent key;
    key.frame = 9;
    key.kind = app::ScriptEvent::Kind::Key;
    key.keyName = "menu";
    key.keyPhase = engine::KeyPhase::Up;
    app::ScriptEvent shot;
    shot.frame = 10;
    shot.kind = app::ScriptEvent::Kind::Screenshot;
    shot.file = "a.png";
    app::ScriptEvent quit;
    quit.frame = 11;
    quit.kind = app::ScriptEvent::Kind::Quit;
    // Coordinates with every digit of a float, and the phases in turn.
    const std::vector<app::ScriptEvent> written{
        touch(0, 1, engine::TouchPhase::Began, 410, 250),
        touch(4, 1, engine::TouchPhase::Moved, 441.618591f, 254.925827f),
        touch(5, 2, engine::TouchPhase::Ended, 0.1f, 319.999985f),
        touch(8, 0, engine::TouchPhase::Cancelled, 1e-7f, 123.456787f),
        key,
        shot,
        quit};
    std::string text;
    // The writer returns a line without its line feed, so it is added here.
    for (const auto& e : written) text += app::scriptLine(e) + "\n";
    std::string error;
    const auto read = app::parseInputScript(text, "rec.txt", error);
    ASSERT_TRUE(read) << error << "\n" << text;
    // Must hold before the loop, which indexes the read events by the size of the written ones.
    ASSERT_EQ(read->size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& a = written[i];
        const auto& b = (*read)[i];
        // Every field is compared for every kind, so a field that a kind does not use must come
        // back at its default.
        EXPECT_EQ(b.frame, a.frame) << text;
        EXPECT_EQ(b.kind, a.kind) << text;
        EXPECT_EQ(b.touchId, a.touchId) << text;
        EXPECT_EQ(b.touchPhase, a.touchPhase) << text;
        EXPECT_EQ(b.x, a.x) << text;  // exactly: a replay must put the finger on the same spot
        EXPECT_EQ(b.y, a.y) << text;
        EXPECT_EQ(b.keyName, a.keyName) << text;
        EXPECT_EQ(b.keyPhase, a.keyPhase) << text;
        EXPECT_EQ(b.file, a.file) << text;
    }
}

// The error has to name both the script and the line, counted from 1, so that a mistake in a long
// script can be found.
TEST(InputScript, MalformedLineIsNamedByFileAndLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    // Some rows have a valid first line and the fault further down, which shows that the count
    // moves on. 1e39 is a well-formed number but beyond the float maximum of about 3.4e38, so it
    // would become infinite. Touch id 4294967296 is 2^32 and would wrap to finger 0 in 32 bits.
    for (const Case& c :
         {Case{"1 quit\nx touch 0 began 1 2\n", "line 2"}, Case{"3 touch 0 pressed 1 2\n", "line 1"},
          Case{"1 key warp up\n", "line 1"}, Case{"1 quit\n2 screenshot\n", "line 2"},
          Case{"1 touch 0 began 1\n", "line 1"}, Case{"-1 quit\n", "line 1"}, Case{"4 jump\n", "line 1"},
          // Coordinates are finite numbers: strtof alone would take these.
          Case{"5 touch 0 began 240 155\n6 touch 0 ended 240 155\n60 touch 1 began 240 200\n61 touch 1 "
               "ended nan 5\n",
               "line 4"},
          Case{"1 touch 0 began inf 5\n", "line 1"}, Case{"1 touch 0 moved 5 -INFINITY\n", "line 1"},
          Case{"1 touch 0 began NaN 5\n", "line 1"}, Case{"1 touch 0 began 1e39 5\n", "line 1"},
          Case{"1 touch 0 began 0x1p200 5\n", "line 1"},
          // Frame numbers and touch ids that do not fit are refused, not clamped.
          Case{"99999999999999999999 quit\n", "line 1"},
          Case{"1 touch 99999999999999999999 began 1 2\n", "line 1"},
          Case{"1 touch 4294967296 began 1 2\n", "line 1"}, Case{" +3 quit\n", "line 1"}}) {
        std::string error;
        EXPECT_FALSE(app::parseInputScript(c.text, "play.txt", error)) << c.text;
        EXPECT_NE(error.find("play.txt"), std::string::npos) << error;
        // The expected line is searched for within the message, so the rest of its wording is free
        // to change.
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

// The reader is more lenient than the writer: it takes other spellings of a key or axis, and the
// writer gives back one fixed form.
TEST(InputScript, DesktopDevicesReadInSdlSpellingAndWriteBackTheSameLine) {
    struct Case {
        const char* line;
        const char* written;  // the line as the writer gives it back
    };
    // The first row reads w and writes W, and triggerright comes back as righttrigger. Left Shift
    // contains a space, so the key name cannot be taken as a single word; the phase is the last
    // word of the line.
    for (const Case& c :
         {Case{"3 key w down", "3 key W down"}, Case{"3 key Left Shift up", "3 key Left Shift up"},
          Case{"3 key return down", "3 key Return down"}, Case{"3 key back up", "3 key back up"},
          Case{"3 key menu down", "3 key menu down"}, Case{"4 pad dpup down", "4 pad dpup down"},
          Case{"4 pad leftx -0.5", "4 pad leftx -0.5"}, Case{"4 pad triggerright 1", "4 pad righttrigger 1"},
          Case{"5 pointer 10 20.5", "5 pointer 10 20.5"}, Case{"6 window focus-lost", "6 window focus-lost"},
          Case{"6 window minimized", "6 window minimized"},
          Case{"6 window resize 1000 500", "6 window resize 1000 500"},
          Case{"7 touch 2 moved 1.5 2", "7 touch 2 moved 1.5 2"},
          Case{"8 mouse began 10 20", "8 mouse began 10 20"},
          Case{"8 mouse moved 1.5 2", "8 mouse moved 1.5 2"},
          Case{"8 mouse ended 0 319", "8 mouse ended 0 319"}}) {
        std::string error;
        auto events = app::parseInputScript(c.line, "s.txt", error);
        // The size is part of the condition because front() on an empty vector is undefined.
        ASSERT_TRUE(events && events->size() == 1) << c.line << ": " << error;
        EXPECT_EQ(app::scriptLine(events->front()), c.written);
        // The second pass reads what the writer produced: that form must come back unchanged, or a
        // script would alter each time it was read and saved.
        auto again = app::parseInputScript(app::scriptLine(events->front()), "s.txt", error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(app::scriptLine(again->front()), c.written) << "reads back as written";
    }
}

// Covers missing words, unknown names, surplus words and values out of range for the key, pad,
// pointer, window and mouse lines.
TEST(InputScript, DesktopDeviceLinesOutsideTheirRangeAreRefused) {
    // Axis values run from -1 to 1: the test above accepts 1 and -0.5, while 1.5 and -1.01 are
    // refused here. A window side of 0 is refused too. A mouse line has no id, unlike a touch
    // line, so the 0 before began is an error.
    for (const char* text : {"1 key down",
                             "1 key W held",
                             "1 key NoSuchKey up",
                             "1 pad x",
                             "1 pad leftx 1.5",
                             "1 pad leftx nan",
                             "1 pad leftx -1.01",
                             "1 pad wheel 0",
                             "1 pad a pressed",
                             "1 pad a",
                             "1 pointer 1",
                             "1 window",
                             "1 window resize 100",
                             "1 window resize 0 100",
                             "1 window focus-lost now",
                             "1 window shaken",
                             "1 mouse down 1 2",
                             "1 mouse began 1",
                             "1 mouse began 1 nan",
                             "1 mouse 0 began 1 2"}) {
        std::string error;
        EXPECT_FALSE(app::parseInputScript(text, "play.txt", error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

}  // namespace
