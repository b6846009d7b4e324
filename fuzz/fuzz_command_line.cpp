// The command line: the input split at NUL bytes into arguments after the program's name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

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
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();  // one line
        return 0;
    }
    // What parses is in range: no wrapped or negative numbers.
    if (cl->frames < -1 || cl->windowWidth < 0 || cl->windowHeight < 0 || cl->dumpPack < 0 ||
        cl->dumpLevel < 0)
        std::abort();
    if ((cl->dumpPack > 0) != (cl->dumpLevel > 0)) std::abort();
    return 0;
}
