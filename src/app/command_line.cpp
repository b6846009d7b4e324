/*
 * Turns the program's arguments into a CommandLine, or into an error message and no result, and
 * supplies the version and help texts. One loop walks the arguments; an option that takes values
 * pulls them from the arguments after it and moves the index past them. File and folder names are
 * stored as given, numbers must be whole and in range, and the first bad argument ends the parse.
 * Rules that tie two options together wait until the loop is done, so they hold in whatever order
 * the options come. Options are only recorded here; acting on them is the caller's part.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

#include "app/console_text.h"

namespace app {

namespace {

// A whole number of type T written with digits only: no blanks, no sign but '-', no overflow (a
// number too big for T is refused, not wrapped or clamped).
template <typename T>
bool parseWhole(std::string_view text, T& out) {
    // Parses into a local so that `out` keeps its old value when the text is refused.
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end must be checked too: "12x" gives 12 with the end at "x" and is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string versionText() {
    // DUNEBOLT_VERSION must be a string literal, because it is joined to its neighbours at compile
    // time. The closing line break lets usageText use this as its first line.
    return "Dunebolt " DUNEBOLT_VERSION "\n";
}

std::string usageText() {
    // Nothing ties this text to parseCommandLine: a new option, a changed limit or a changed
    // default has to be edited in both places.
    return versionText() +
           "Usage: dunebolt [options]\n"
           "  --data-dir DIR      keep progress (data.db) and logs in DIR instead of the per-user folder\n"
           "  --assets DIR        look for images and sounds in DIR first\n"
           "  --headless          no window and no sound device; frames run as fast as possible\n"
           "  --frames N          quit after N frames\n"
           "  --script FILE       play input from FILE, one event a line ('#' starts a comment):\n"
           "                        FRAME touch ID began|moved|ended|cancelled X Y   (content pixels, 480 x "
           "320)\n"
           "                        FRAME mouse began|moved|ended|cancelled X Y     (the left button)\n"
           "                        FRAME key NAME down|up      (SDL's key names: W, Left, Space, Escape, "
           "F1;\n"
           "                                                     back and menu are the two hardware keys)\n"
           "                        FRAME pad BUTTON down|up    (a, b, back, start, dpup, dpdown, ...)\n"
           "                        FRAME pad AXIS VALUE        (leftx, lefty, rightx, righty, triggerright; "
           "-1 to 1)\n"
           "                        FRAME pad added|removed     (a pad plugged in or unplugged)\n"
           "                        FRAME pad N ...             (the same for pad N, from 0; pad 0 without "
           "N)\n"
           "                        FRAME pointer X Y           (the mouse moved, no button held)\n"
           "                        FRAME window focus-lost|focus-gained|minimized|restored|resize W H\n"
           "                        FRAME screenshot FILE\n"
           "                        FRAME quit\n"
           "  --screenshot FILE   save the screen as PNG when quitting\n"
           "  --window WxH        window (or headless screen) size in pixels\n"
           "  --renderer software|gpu  draw the window in software or on the graphics card (default: the\n"
           "                      card's, unless its OpenGL driver draws on the CPU: then in software)\n"
           "  --dump-level P L    print pack P, level L as the level builder reads it, as JSON, and exit\n"
           "                        (pack 3: the N-th of your own levels, in levels/ of the data folder)\n"
           "  --level P L         start in pack P, level L, as if it had been picked in the level chooser\n"
           "  --autoplay P L      the automatic player plays pack P, level L and quits 2 s after its end:\n"
           "                        status 0 won, 3 lost, 4 out of time (10 x the level's target time),\n"
           "                        5 cut short (by --frames, or the window closed) before the level's end\n"
           "  --autoplay all      ... every level of both packs in turn, one table line per level\n"
           "  --players N         with --autoplay: 2 automatic players play together (default 1)\n"
           "  --human             with --autoplay: the automatic player plays like a person, reacting\n"
           "                        250 ms late, aiming up to 4 degrees off, knowing only the enemies and\n"
           "                        patrol waypoints it has seen on the screen, and unable to dodge a shell\n"
           "                        seen less than 300 ms before it would hit\n"
           "  --seed N            seed of the automatic player (default 1)\n"
           "  --record FILE       write every input event of the run to FILE as a script for --script\n"
           "  --no-attract        the main menu never plays a demo by itself when left idle\n"
           "  --edit FILE         start in the level editor on the level file FILE (saved there, with\n"
           "                      unsaved work kept in FILE.editing)\n"
           "  --check-patrols FILE  run the level file FILE's patrols for a minute by the game's rules and\n"
           "                      print a line for each patroller that stops or misses a waypoint: status\n"
           "                      0 none, 1 some, 2 the file cannot be played\n"
           "  --version           print the name and version\n"
           "  --measure           print 'measure first-present NS' once the first frame is shown, then\n"
           "                      at the end 'measure peak-rss-kb KB' and 'measure shutdown NS'\n"
           "                      (steady clock in nanoseconds, peak resident memory in kilobytes)\n"
           "  --help              show this text\n"
           "\n"
           "Controls      touch               mouse               keyboard             gamepad\n"
           "  drive       drag anywhere       left-button drag    W A S D or arrows    left stick, D-pad\n"
           "  aim         -                   crosshair           Q E (Shift: fine)    right stick\n"
           "  fire        tap the target      click the target    Space at the aim     trigger or A\n"
           "  pause       pause button        pause button        Escape, P or F1      Start\n"
           "  resume      Resume              Resume              Escape, P or F1      A on Resume\n"
           "  back        back key            back buttons        Backspace            B or Back\n"
           "  menus       tap a button        click a button      arrows, Return       D-pad, A\n"
           "  tips panel  tap a control       click a control     Tab, Return          D-pad, Y\n"
           "  options     gear icon           gear icon           arrows to the icon   D-pad to the icon\n"
           "  full screen -                   -                   F11                  -\n";
}

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    // `error` is written only on the way to returning nothing; a successful parse leaves it as the
    // caller passed it.
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Holds `i` by reference, so taking a value also moves the loop past it. The next argument
        // is taken whatever it looks like: "--data-dir --headless" names a folder "--headless" and
        // does not turn headless on.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "Option " + printable(arg) + " needs a value";
                return false;
            }
            // An empty name would stand for no file at all, or for the current folder.
            if (*argv[i + 1] == '\0') {
                error = "Option " + printable(arg) + " needs a value, not an empty text";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A pack and a level number from the next two arguments.
        auto packAndLevel = [&](int& pack, int& level) {
            std::string p, l;
            int pv = 0, lv = 0;
            // The count is checked first, so with fewer than two arguments left neither is
            // consumed. Both numbers start at 1; a zero or a negative number parses but is refused
            // here.
            if (i + 2 >= argc || !value(p) || !value(l) || !parseWhole(std::string_view(p), pv) ||
                !parseWhole(std::string_view(l), lv) || pv < 1 || lv < 1) {
                // Replaces any message value() has just set, so the user reads what the option as
                // a whole needs.
                error = std::string(arg) + " needs a pack and a level number";
                return false;
            }
            // Written only once both numbers have passed, so a bad level never leaves a new pack
            // beside an old level.
            pack = pv;
            level = lv;
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this flag, so a bad argument later on the line still ends in
            // an error, even with --help given.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--measure") {
            cl.measure = true;
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(cl.scriptFile)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(cl.screenshotFile)) return std::nullopt;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            // The number's type comes from cl.frames, so a count too large for that field is
            // refused rather than wrapped. The sign needs its own test because parseWhole accepts
            // '-'; 0 is allowed.
            if (!parseWhole(v, cl.frames) || cl.frames < 0) {
                error = "--frames needs a whole number of frames, not \"" + printable(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--window") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            int w = 0, h = 0;
            const std::string_view size = v;
            // "960x640" splits at index 3 into 960 and 640. The split is at the first 'x', so
            // "960x640x2" leaves "640x2" for the height and fails, as does "960x" with its empty
            // height. A missing 'x' is caught before either part is cut. Width must be 48 to 16384
            // and height 32 to 16384.
            if (x == std::string::npos || !parseWhole(size.substr(0, x), w) ||
                !parseWhole(size.substr(x + 1), h) || w < 48 || h < 32 || w > 16384 || h > 16384) {
                error = "--window needs a size like 960x640, not \"" + printable(v) + "\"";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (arg == "--renderer") {
            if (!value(v)) return std::nullopt;
            // The match is exact, so "GPU" is refused; cl.renderer never receives a word other
            // than these two from here.
            if (v != "software" && v != "gpu") {
                error = "--renderer needs software or gpu, not \"" + printable(v) + "\"";
                return std::nullopt;
            }
            cl.renderer = v;
        } else if (arg == "--dump-level") {
            std::string p, l;
            // Takes the two values itself instead of through packAndLevel, so that the message
            // below can quote the texts that were refused.
            if (!value(p) || !value(l)) {
                error = "--dump-level needs a pack and a level number";
                return std::nullopt;
            }
            int pack = 0, level = 0;
            if (!parseWhole(std::string_view(p), pack) || !parseWhole(std::string_view(l), level) ||
                pack < 1 || level < 1) {
                error = "--dump-level needs a pack and a level number, not \"" + printable(p) + " " +
                        printable(l) + "\"";
                return std::nullopt;
            }
            cl.dumpPack = pack;
            cl.dumpLevel = level;
        } else if (arg == "--level") {
            if (!packAndLevel(cl.startPack, cl.startLevel)) return std::nullopt;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
            // Only peeks at the next argument, since anything but "all" must still be there for
            // packAndLevel to read as the pack; hence the separate step past it.
            if (i + 1 < argc && std::string_view(argv[i + 1]) == "all") {
                cl.autoplayAll = true;
                ++i;
            } else if (!packAndLevel(cl.autoplayPack, cl.autoplayLevel)) {
                // Replaces packAndLevel's message, which does not mention "all" as a choice.
                error = "--autoplay needs a pack and a level number, or all";
                return std::nullopt;
            }
        } else if (arg == "--human") {
            cl.human = true;
        } else if (arg == "--players") {
            if (!value(v)) return std::nullopt;
            // Compared as text, so "02" is refused although it is a whole number.
            if (v != "1" && v != "2") {
                error = "--players needs 1 or 2, not \"" + printable(v) + "\"";
                return std::nullopt;
            }
            cl.players = v == "2" ? 2 : 1;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            long seed = 0;
            // Read as a long and capped at 0x7fffffff (2147483647), so the cast to unsigned below
            // cannot change the number.
            if (!parseWhole(std::string_view(v), seed) || seed < 0 || seed > 0x7fffffffL) {
                error = "--seed needs a whole number from 0, not \"" + printable(v) + "\"";
                return std::nullopt;
            }
            cl.seed = static_cast<unsigned>(seed);
        } else if (arg == "--record") {
            if (!value(cl.recordFile)) return std::nullopt;
        } else if (arg == "--no-attract") {
            cl.noAttract = true;
        } else if (arg == "--edit") {
            if (!value(cl.editFile)) return std::nullopt;
        } else if (arg == "--check-patrols") {
            if (!value(cl.checkPatrolsFile)) return std::nullopt;
        } else {
            // Arguments without dashes end up here too: the program takes no bare file names.
            error = "Unknown option \"" + printable(arg) + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Checked after the loop so that "--human --autoplay all" works as well as the other order.
    if (cl.human && !cl.autoplay) {
        error = "--human goes with --autoplay";
        return std::nullopt;
    }
    // "--players 1" passes without --autoplay, because it asks for no more than the usual single
    // player.
    if (cl.players != 1 && !cl.autoplay) {
        error = "--players goes with --autoplay";
        return std::nullopt;
    }
    return cl;
}

}  // namespace app
