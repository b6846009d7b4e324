// The command line: the input split at NUL bytes into arguments after the program's name. A line that
// is refused says why in one line; a line that parses holds exactly what its words say: every option
// is one the game knows, every value is the last one given, and every number reads back as the digits
// it was written with (nothing wrapped, clamped or cut short).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "command line fuzz: %s\n", what.c_str());
    std::abort();
}

// The numbers the parser takes are written as from_chars reads them: an optional '-' and digits, leading
// zeros allowed ("007" is 7, "-0" is 0), no '+' and no blanks. `value` must be what `text` says.
void checkNumber(std::string_view text, long long value, const char* what) {
    std::string_view digits = text;
    const bool minus = !digits.empty() && digits.front() == '-';
    if (minus) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        fail(std::string(what) + " took \"" + std::string(text) + "\", which is no whole number");
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    std::string expected = minus && digits != "0" ? "-" : "";
    expected.append(digits);
    if (std::to_string(value) != expected)
        fail(std::string(what) + " read \"" + std::string(text) + "\" as " + std::to_string(value));
}

// What the parser should have made of the words: the texts of the last value of every option.
struct Given {
    std::map<std::string, bool> flags;
    std::map<std::string, std::string> values;  // option (or "option#n" for its n-th word) -> text
    bool autoplayAll = false;
};

// Walks the words as the parser does: every option and how many words it takes.
Given given(const std::vector<std::string>& words) {
    Given g;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto take = [&](int n) {
            for (int k = 1; k <= n; ++k) {
                if (i + 1 >= words.size()) fail(w + " parsed without its value");
                g.values[w + "#" + std::to_string(k)] = words[++i];
            }
        };
        if (w == "--help" || w == "-h" || w == "--version" || w == "--headless" || w == "--measure" ||
            w == "--human" || w == "--no-attract") {
            g.flags[w == "-h" ? "--help" : w] = true;
        } else if (w == "--data-dir" || w == "--assets" || w == "--script" || w == "--screenshot" ||
                   w == "--record" || w == "--frames" || w == "--window" || w == "--seed" ||
                   w == "--renderer" || w == "--edit" || w == "--check-patrols" || w == "--players") {
            take(1);
        } else if (w == "--dump-level" || w == "--level") {
            take(2);
        } else if (w == "--autoplay") {
            if (i + 1 < words.size() && words[i + 1] == "all") {
                g.autoplayAll = true;
                ++i;
            } else {
                take(2);
            }
        } else {
            fail("the parser took \"" + w + "\", which is no option this fuzzer knows");
        }
    }
    return g;
}

void checkText(const Given& g, const std::string& option, const std::string& parsed) {
    const auto it = g.values.find(option + "#1");
    const std::string expected = it == g.values.end() ? "" : it->second;
    if (parsed != expected) fail(option + " holds \"" + parsed + "\", given \"" + expected + "\"");
}

// A whole-number option (default when not given), within [low, high].
void checkWhole(const Given& g, const std::string& key, long long parsed, long long absent, long long low,
                long long high) {
    const auto it = g.values.find(key);
    if (it == g.values.end()) {
        if (parsed != absent) fail(key + " not given, yet holds " + std::to_string(parsed));
        return;
    }
    checkNumber(it->second, parsed, key.c_str());
    if (parsed < low || parsed > high) fail(key + " took " + std::to_string(parsed) + ", out of range");
}

void checkPackAndLevel(const Given& g, const std::string& option, int pack, int level) {
    checkWhole(g, option + "#1", pack, 0, 1, 0x7fffffff);
    checkWhole(g, option + "#2", level, 0, 1, 0x7fffffff);
}

void checkParsed(const std::vector<std::string>& words, const app::CommandLine& cl) {
    const Given g = given(words);
    auto flag = [&](const char* name) { return g.flags.count(name) > 0; };
    if (cl.help != flag("--help") || cl.version != flag("--version") || cl.headless != flag("--headless") ||
        cl.measure != flag("--measure") || cl.human != flag("--human") ||
        cl.noAttract != flag("--no-attract"))
        fail("a flag differs from the words");
    checkText(g, "--data-dir", cl.dataDir);
    checkText(g, "--assets", cl.assetsDir);
    checkText(g, "--script", cl.scriptFile);
    checkText(g, "--screenshot", cl.screenshotFile);
    checkText(g, "--record", cl.recordFile);
    checkText(g, "--renderer", cl.renderer);
    checkText(g, "--edit", cl.editFile);
    checkText(g, "--check-patrols", cl.checkPatrolsFile);
    if (!cl.renderer.empty() && cl.renderer != "software" && cl.renderer != "gpu")
        fail("--renderer took \"" + cl.renderer + "\"");
    checkWhole(g, "--frames#1", cl.frames, -1, 0, INT64_MAX);
    checkWhole(g, "--seed#1", cl.seed, 1, 0, 0x7fffffff);
    checkPackAndLevel(g, "--dump-level", cl.dumpPack, cl.dumpLevel);
    checkPackAndLevel(g, "--level", cl.startPack, cl.startLevel);
    checkPackAndLevel(g, "--autoplay", cl.autoplayPack, cl.autoplayLevel);
    if (cl.autoplayAll != g.autoplayAll || cl.autoplay != (g.autoplayAll || g.values.count("--autoplay#1")))
        fail("--autoplay differs from the words");
    if (cl.human && !cl.autoplay) fail("--human parsed without --autoplay");
    if (const auto it = g.values.find("--players#1"); it != g.values.end()) {
        if (it->second != std::to_string(cl.players)) fail("--players took another number than given");
    } else if (cl.players != 1) {
        fail("--players not given, yet holds " + std::to_string(cl.players));
    }
    if (cl.players != 1 && !cl.autoplay) fail("--players parsed without --autoplay");

    // WxH: each side as written, within what a window can be.
    if (const auto it = g.values.find("--window#1"); it != g.values.end()) {
        const std::string& size = it->second;
        const auto x = size.find('x');
        if (x == std::string::npos) fail("--window took \"" + size + "\" without an x");
        checkNumber(std::string_view(size).substr(0, x), cl.windowWidth, "--window's width");
        checkNumber(std::string_view(size).substr(x + 1), cl.windowHeight, "--window's height");
        if (cl.windowWidth < 48 || cl.windowHeight < 32 || cl.windowWidth > 16384 || cl.windowHeight > 16384)
            fail("--window took " + size + ", out of range");
    } else if (cl.windowWidth != 0 || cl.windowHeight != 0) {
        fail("--window not given, yet a size is set");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"dunebolt"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());

    std::string error;
    const auto cl = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
    if (!cl) {
        if (error.empty() || error.find('\n') != std::string::npos) fail("not one line: " + error);
        return 0;
    }
    checkParsed(words, *cl);
    return 0;
}
