#include "engine/private/image_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/private/image_files.h"

namespace engine {

namespace {

constexpr char MAGIC[8] = {'D', 'B', 'P', 'I', 'X', 'E', 'L', '1'};
// The pixels begin at a multiple of this, after the header and the image file's path.
constexpr std::uint32_t PIXELS_ALIGN = 64;
constexpr std::uint32_t MAX_SIDE = 16384;
constexpr std::uint32_t MAX_PATH_BYTES = 4096;

// Native byte order: the file is only ever read on the machine that wrote it.
struct Header {
    char magic[8];
    std::uint32_t pixelsAt;  ///< where the pixels begin
    std::uint32_t reader;    ///< imageReaderVersion() of the writer
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;  ///< SDL_PIXELFORMAT_ARGB8888 or SDL_PIXELFORMAT_RGB888; rows of width × 4 bytes
    std::uint32_t pathBytes;  ///< the image file's path follows the header
    std::uint64_t imageBytes;
    std::int64_t imageModified;
};

bool cachedFormat(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

std::uint32_t pixelsAt(std::uint32_t pathBytes) {
    const std::uint32_t end = static_cast<std::uint32_t>(sizeof(Header)) + pathBytes;
    return (end + PIXELS_ALIGN - 1) / PIXELS_ALIGN * PIXELS_ALIGN;
}

// 64-bit FNV-1a: a stable name for a path.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string imageCacheFile(const std::string& folder, const std::string& imagePath) {
    const std::string name = std::filesystem::path(imagePath).filename().string();
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashOf(imagePath)));
    return folder + "/" + name + "-" + hash + ".pixels";
}

std::optional<CachedImage> readCachedImage(const std::string& folder, const std::string& imagePath) {
    if (folder.empty()) return std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(imagePath);
    if (!stamp) return std::nullopt;
    // Not blocking: something other than a file (a named pipe) may have taken the name.
    const int fd = ::open(imageCacheFile(folder, imagePath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                         static_cast<std::uint64_t>(info.st_size) >= sizeof(Header);
    const std::size_t size = regular ? static_cast<std::size_t>(info.st_size) : 0;
    // Private and writable, so that nothing that writes into a surface's pixels could fault (it would
    // change only this process's copy); the pixels are read straight from the file's pages.
    void* base = regular ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (base == MAP_FAILED) return std::nullopt;
    std::shared_ptr<void> mapping(base, [size](void* at) { ::munmap(at, size); });

    Header h{};
    std::memcpy(&h, base, sizeof h);
    const char* bytes = static_cast<const char*>(base);
    const bool good = std::memcmp(h.magic, MAGIC, sizeof MAGIC) == 0 && h.reader == imageReaderVersion() &&
                      cachedFormat(h.format) && h.width >= 1 && h.width <= MAX_SIDE && h.height >= 1 &&
                      h.height <= MAX_SIDE && h.pathBytes == imagePath.size() &&
                      h.pathBytes <= MAX_PATH_BYTES && h.pixelsAt == pixelsAt(h.pathBytes) &&
                      size == std::uint64_t{h.pixelsAt} + std::uint64_t{h.width} * 4 * h.height &&
                      h.imageBytes == stamp->bytes && h.imageModified == stamp->modified &&
                      std::memcmp(bytes + sizeof(Header), imagePath.data(), imagePath.size()) == 0;
    if (!good) return std::nullopt;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<char*>(base) + h.pixelsAt, static_cast<int>(h.width), static_cast<int>(h.height), 32,
        static_cast<int>(h.width * 4), h.format);
    if (!surface) return std::nullopt;
    return CachedImage{surface, std::move(mapping)};
}

bool writeCachedImage(const std::string& folder, const std::string& imagePath, const FileStamp& stamp,
                      const SDL_Surface& surface) {
    const std::uint32_t format = surface.format->format;
    if (folder.empty() || !cachedFormat(format) || surface.w < 1 || surface.h < 1 ||
        static_cast<std::uint32_t>(surface.w) > MAX_SIDE ||
        static_cast<std::uint32_t>(surface.h) > MAX_SIDE || imagePath.size() > MAX_PATH_BYTES)
        return false;
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.pathBytes = static_cast<std::uint32_t>(imagePath.size());
    h.pixelsAt = pixelsAt(h.pathBytes);
    h.reader = imageReaderVersion();
    h.width = static_cast<std::uint32_t>(surface.w);
    h.height = static_cast<std::uint32_t>(surface.h);
    h.format = format;
    h.imageBytes = stamp.bytes;
    h.imageModified = stamp.modified;
    std::vector<char> head(h.pixelsAt, '\0');
    std::memcpy(head.data(), &h, sizeof h);
    std::memcpy(head.data() + sizeof h, imagePath.data(), imagePath.size());
    return writeThroughTemporary(imageCacheFile(folder, imagePath), [&](int fd) {
        if (!writeAll(fd, head.data(), head.size())) return false;
        const std::size_t rowBytes = static_cast<std::size_t>(surface.w) * 4;
        const char* pixels = static_cast<const char*>(surface.pixels);
        if (static_cast<std::size_t>(surface.pitch) == rowBytes)
            return writeAll(fd, pixels, rowBytes * static_cast<std::size_t>(surface.h));
        for (int y = 0; y < surface.h; ++y)
            if (!writeAll(fd, pixels + static_cast<std::size_t>(y) * surface.pitch, rowBytes)) return false;
        return true;
    });
}

}  // namespace engine
