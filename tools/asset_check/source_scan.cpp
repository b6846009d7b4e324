/*
 * Walks a source folder, pulls the quoted strings out of each C++ file and keeps those that look
 * like fixed asset names. scanSourceTree collects and sorts the paths, then hands each file's text
 * to assetLiterals, a small hand-written scanner that tracks the line number while stepping over
 * comments and character literals. Each finished string goes through namesAsset, which decides
 * whether it is reported. No state is kept between files.
 */
#include "source_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assets {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test has to come first: with a suffix longer than the string the unsigned
    // subtraction would wrap around.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool namesAsset(const std::string& s) {
    static const char* const kExtensions[] = {".png", ".jpg", ".mp3", ".wav"};
    bool hasExtension = std::any_of(std::begin(kExtensions), std::end(kExtensions),
                                    [&](const char* e) { return endsWith(s, e); });
    if (!hasExtension) return false;
    if (s.find_first_of("{%") != std::string::npos) return false;
    // Reading s[0] needs no empty check, since a string that passed the extension test has at
    // least four characters.
    if (s[0] == '.' || s[0] == '_') return false;
    std::string base = s.substr(s.rfind('/') == std::string::npos ? 0 : s.rfind('/') + 1);
    // rfind with position 0 tests the prefix alone, on the part after the last slash, so a folder
    // in front does not hide the "pack_".
    return base.rfind("pack_", 0) != 0;
}

}  // namespace

std::vector<NamedAsset> assetLiterals(const std::string& text, const std::string& sourceName) {
    std::vector<NamedAsset> found;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) {
                if (text[i] == '\n') ++line;
                ++i;
            }
            i += 2;
        } else if (c == '\'') {
            // Character literal ('"' must not open a string); digit separators (1'000) are short too.
            ++i;
            while (i < n && text[i] != '\'' && text[i] != '\n') i += (text[i] == '\\') ? 2 : 1;
            ++i;
        } else if (c == '"') {
            int startLine = line;
            std::string value;
            ++i;
            while (i < n && text[i] != '"') {
                // An escaped quote must not end the literal. The backslash is dropped and the next
                // character kept as it is.
                if (text[i] == '\\' && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                    continue;
                }
                if (text[i] == '\n') ++line;
                value += text[i++];
            }
            ++i;
            if (namesAsset(value)) found.push_back({value, sourceName, startLine});
        } else {
            ++i;
        }
    }
    return found;
}

std::vector<NamedAsset> scanSourceTree(const std::string& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error while advancing ends the
    // walk with the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        auto ext = it->path().extension().string();
        if (ext == ".cpp" || ext == ".cc" || ext == ".h" || ext == ".hpp") files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes the result the same on every run.
    std::sort(files.begin(), files.end());
    std::vector<NamedAsset> all;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        auto part = assetLiterals(ss.str(), path.string());
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace assets
