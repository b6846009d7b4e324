#include "engine/font_paths_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/private/regular_file.h"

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

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces `file` with `text` through a temporary file renamed into place (its folder made when
// missing), so that a reader never sees half of it; nothing is left behind when it cannot.
bool replaceFile(const std::string& file, const std::string& text) {
    std::error_code ec;
    const std::filesystem::path target(file);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // A name of this process's own, so two games writing at once never share a half-written file.
    const std::string temporary = file + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = writeAll(fd, text);
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// The whole of the regular file `file`; nothing when it is missing, unreadable or anything else.
std::optional<std::string> readRegularFile(const std::string& file) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(openRegularFile(file), std::fclose);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) text.append(buffer, n);
    if (std::ferror(in.get())) return std::nullopt;
    return text;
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
    // Only a regular file: opening a named pipe there would wait for a writer.
    const std::optional<std::string> text = readRegularFile(file);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != HEADER) return std::nullopt;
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
