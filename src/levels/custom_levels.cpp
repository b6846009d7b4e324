#include "levels/custom_levels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace levels {

std::vector<CustomLevelFile> listCustomLevels(const std::filesystem::path& dir) {
    std::vector<CustomLevelFile> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    // Directory errors land in `ec` instead of being thrown: a missing folder gives an empty list,
    // and a failure part way ends the loop with the names found so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= LEVEL_FILE_EXTENSION.size() || name.front() == '.' ||
            !name.ends_with(LEVEL_FILE_EXTENSION))
            continue;
        files.push_back({std::move(name), it->path()});
    }
    std::sort(files.begin(), files.end(),
              [](const CustomLevelFile& a, const CustomLevelFile& b) { return a.fileName < b.fileName; });
    // Cutting after the sort keeps the first names in byte order; cutting during the scan would
    // keep whichever ones the directory happened to yield first.
    if (files.size() > MAX_CUSTOM_LEVELS) files.resize(MAX_CUSTOM_LEVELS);
    return files;
}

namespace {

CustomLevelRead refused(std::string rule) {
    return {{}, {std::nullopt, LevelFileError{0, std::move(rule)}}};
}

}  // namespace

CustomLevelRead readCustomLevelFile(const std::filesystem::path& path) {
    // Opened without blocking (a pipe would wait for a writer) and judged by what was opened, so a
    // file swapped after a look at its name cannot slip through.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return refused("the level file is missing or cannot be read");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused("the level file is not a regular file");
    }
    // Refuses by the reported size before a byte is read. The shift by 20 turns 8388608 bytes into
    // the "8" of the message.
    if (static_cast<std::uintmax_t>(st.st_size) > MAX_CUSTOM_LEVEL_BYTES) {
        ::close(fd);
        return refused("the level file is larger than " + std::to_string(MAX_CUSTOM_LEVEL_BYTES >> 20) +
                       " MB");
    }
    CustomLevelRead read;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            ::close(fd);
            return refused("the level file cannot be read");
        }
        read.text.append(chunk, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same limit.
        if (read.text.size() > MAX_CUSTOM_LEVEL_BYTES) {
            ::close(fd);
            return refused("the level file is larger than " + std::to_string(MAX_CUSTOM_LEVEL_BYTES >> 20) +
                           " MB");
        }
    }
    ::close(fd);
    read.result = readCustomLevelText(read.text);
    return read;
}

bool isUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // `least` is the smallest code point that needs this many bytes. C0 AF decodes to 0x2F,
        // below 0x80, and is refused as overlong; E2 82 AC decodes to 0x20AC, above 0x800, and
        // passes.
        char32_t cp = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + more, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + static_cast<std::size_t>(more) >= n) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char d = s[i + static_cast<std::size_t>(k)];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

LevelReadResult readCustomLevelText(std::string_view text) {
    if (!isUtf8(text)) return {std::nullopt, LevelFileError{0, "the level file is not UTF-8 text"}};
    return readLevelText(text);
}

std::string reasonLine(const LevelFileError& error) {
    std::string line = error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.rule : error.rule;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return line;
}

std::string contentHash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        // Through unsigned char, so that a byte from 0x80 up changes the low eight bits alone; a
        // sign-extended char would flip the upper bits too and give another hash.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string levelTitle(std::string_view fileName, std::size_t maxBytes) {
    if (fileName.ends_with(LEVEL_FILE_EXTENSION)) fileName.remove_suffix(LEVEL_FILE_EXTENSION.size());
    std::string title;
    for (std::size_t i = 0; i < fileName.size();) {
        // The longest well-formed character starting here, else one byte shown as '?'.
        std::size_t length = 0;
        // The search stops at the first well-formed length, so a piece holds one character. With
        // no such length the step below is a single byte, and reading resumes at the next one.
        for (std::size_t n = 1; n <= 4 && i + n <= fileName.size() && length == 0; ++n)
            if (isUtf8(fileName.substr(i, n))) length = n;
        const bool shown =
            length > 0 && static_cast<unsigned char>(fileName[i]) >= 0x20 && fileName[i] != 0x7F;
        const std::string_view piece = shown ? fileName.substr(i, length) : "?";
        // The dots come on top of `maxBytes`: with 64, a cut title can take up to 67 bytes.
        if (title.size() + piece.size() > maxBytes) return title + "...";
        title.append(piece);
        i += length > 0 ? length : 1;
    }
    return title;
}

}  // namespace levels
