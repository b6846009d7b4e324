#include "engine/font_paths_memo.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/private/cache_files.h"

namespace engine {

namespace {

constexpr const char* HEADER = "dunebolt font paths 1";

// A field must not hold the separators of the file's lines.
bool storable(const std::string& text) {
    return text.find_first_of("\t\n") == std::string::npos;
}

// Splits "a\tb\tc" into at most `parts` fields, the last one taking the rest of the line.
std::vector<std::string> fields(const std::string& line, std::size_t parts) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (out.size() + 1 < parts) {
        const std::size_t tab = line.find('\t', from);
        if (tab == std::string::npos) break;
        out.push_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    out.push_back(line.substr(from));
    return out;
}

}  // namespace

long long modificationTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
}

std::string fontConfigEnvironment() {
    static constexpr const char* NAMES[] = {
        "FONTCONFIG_FILE",
        "FONTCONFIG_PATH",
        "FONTCONFIG_SYSROOT",
        "HOME",
        "XDG_CONFIG_HOME",
        "XDG_DATA_HOME",
        "XDG_CACHE_HOME",
        "FC_LANG",
        "LC_ALL",
        "LC_CTYPE",
        "LANG",
    };
    std::string text;
    for (const char* name : NAMES) {
        const char* value = std::getenv(name);
        text.append(name).push_back('=');
        if (value) text.append(value);
        text.push_back(';');
    }
    return text;
}

std::optional<FontPathsMemo> readFontPathsMemo(const std::string& file) {
    // Opening a named pipe there would wait for a writer.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line) || line != HEADER) return std::nullopt;
    FontPathsMemo memo;
    bool hasEnvironment = false, hasFallback = false;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = fields(line, 3);
        if (f[0] == "environment" && f.size() == 2) {
            memo.environment = f[1];
            hasEnvironment = true;
        } else if (f[0] == "fallback" && f.size() == 2) {
            memo.fallbackPath = f[1];
            hasFallback = true;
        } else if (f[0] == "watch" && f.size() == 3) {
            char* end = nullptr;
            const long long modified = std::strtoll(f[1].c_str(), &end, 10);
            if (f[1].empty() || *end != '\0') return std::nullopt;
            memo.watched.push_back({f[2], modified});
        } else if (f[0] == "font" && f.size() == 3) {
            memo.paths.emplace_back(f[1], f[2]);
        } else {
            return std::nullopt;
        }
    }
    if (!hasEnvironment || !hasFallback || memo.watched.empty()) return std::nullopt;
    if (memo.environment != fontConfigEnvironment()) return std::nullopt;
    for (const WatchedPath& w : memo.watched)
        if (modificationTime(w.path) != w.modified) return std::nullopt;
    return memo;
}

bool writeFontPathsMemo(const std::string& file, const FontPathsMemo& memo) {
    if (!storable(memo.environment) || !storable(memo.fallbackPath)) return false;
    std::ostringstream text;
    text << HEADER << '\n' << "environment\t" << memo.environment << '\n';
    text << "fallback\t" << memo.fallbackPath << '\n';
    for (const WatchedPath& w : memo.watched) {
        if (!storable(w.path)) return false;
        text << "watch\t" << w.modified << '\t' << w.path << '\n';
    }
    for (const auto& [name, path] : memo.paths) {
        if (!storable(name) || !storable(path)) return false;
        text << "font\t" << name << '\t' << path << '\n';
    }

    return replaceFile(file, text.str());
}

}  // namespace engine
