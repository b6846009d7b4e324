/*
 * Serves text sizes and pixels from a list that the first lookup loads from the file, and gathers
 * in shown_ each text served or newly made. A miss sets missed_; a result made elsewhere comes in
 * through keepMeasured or keepRendered. firstScreenShown rewrites the file from shown_ if there
 * was a miss, then drops everything. shown_ points into held_ and made_, so neither may move its
 * elements while those pointers are in use. The format has no field tags, so parseKeptTexts and
 * formatKeptTexts must agree on the order and width of every field.
 */
#include "engine/private/kept_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string_view>

namespace engine {

namespace {

// The only mark of the file's layout: a change to the fields needs a different value here, or
// older files would be misread.
constexpr char MAGIC[8] = {'D', 'B', 'T', 'E', 'X', 'T', 'S', '1'};
constexpr std::uint32_t MAX_COUNT = 1024;
constexpr std::uint32_t MAX_STRING_BYTES = 4096;
// Bounds the pixel size computed when reading: 16384 × 16384 × 4 is 2^30 bytes, which fits even a
// 32-bit size_t.
constexpr std::int32_t MAX_SIDE = 16384;
constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

// Native byte order: the file is only ever read on the machine that wrote it.
class Writer {
  public:
    template <class T>
    void put(T value) {
        // The width written is that of T, so callers cast to a fixed-width type that the matching
        // get names.
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putString(const std::string& s) {
        put(static_cast<std::uint32_t>(s.size()));
        out_.append(s);
    }
    void putStamp(const FileStamp& stamp) {
        put(stamp.bytes);
        put(stamp.modified);
    }
    std::string& text() { return out_; }

  private:
    std::string out_;
};

// Reads what Writer wrote; any read past the end or out of bounds leaves it failed.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    template <class T>
    T get() {
        T value{};
        if (!take(sizeof value)) return value;
        // take has already moved at_ past the value, so it starts sizeof value bytes back. It may
        // be unaligned there, hence the copy.
        std::memcpy(&value, in_.data() + at_ - sizeof value, sizeof value);
        return value;
    }
    std::string getString() {
        const auto bytes = get<std::uint32_t>();
        // After a failed length read, bytes is 0 and take still refuses, because ok_ is already
        // false.
        if (bytes > MAX_STRING_BYTES || !take(bytes)) {
            ok_ = false;
            return {};
        }
        return std::string(in_.substr(at_ - bytes, bytes));
    }
    FileStamp getStamp() {
        FileStamp stamp;
        stamp.bytes = get<std::uint64_t>();
        stamp.modified = get<std::int64_t>();
        return stamp;
    }
    bool take(std::size_t bytes) {
        // at_ never passes the size, so the subtraction cannot wrap, while at_ + bytes could. With
        // 10 bytes and at_ at 8, asking for 4 fails and at_ stays 8. A failure sticks, so callers
        // can read several fields and test ok once.
        if (!ok_ || in_.size() - at_ < bytes) {
            ok_ = false;
            return false;
        }
        at_ += bytes;
        return true;
    }
    // Valid only right after a successful take of at least as many bytes.
    const char* last(std::size_t bytes) const { return in_.data() + at_ - bytes; }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == in_.size(); }

  private:
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool sameKey(const TextKey& a, const TextKey& b, bool withColor) {
    // Alpha is not compared, nor is it written to the file.
    return a.pixelSize == b.pixelSize && a.font == b.font && a.text == b.text &&
           (!withColor || (a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b));
}

// The whole of a small regular file; nothing for anything else (not blocking on a named pipe).
std::optional<std::string> readSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> contents;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) <= MAX_FILE_BYTES) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        // read may return less than asked, so it repeats until the buffer is full; end of file or
        // an error ends the loop early and the short result is dropped below.
        for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0;)
            got += static_cast<std::size_t>(n);
        if (got == bytes.size()) contents = std::move(bytes);
    }
    ::close(fd);
    return contents;
}

// The file's texts in the order written, when `contents` is a whole, well formed file whose library
// files are as they were; nothing otherwise. Each text's font is not checked here.
std::optional<std::vector<KeptTexts::Text>> parseKeptTexts(std::string_view contents) {
    Reader in(contents);
    if (!in.take(sizeof MAGIC) || std::memcmp(in.last(sizeof MAGIC), MAGIC, sizeof MAGIC) != 0)
        return std::nullopt;
    const auto libraries = in.get<std::uint32_t>();
    if (!in.ok() || libraries > MAX_COUNT) return std::nullopt;
    for (std::uint32_t i = 0; i < libraries; ++i) {
        const std::string path = in.getString();
        const FileStamp stamp = in.getStamp();
        if (!in.ok()) return std::nullopt;
        const std::optional<FileStamp> now = stampOf(path);
        // One changed or vanished library rejects the whole file, since any of its texts might now
        // render differently.
        if (!now || !(*now == stamp)) return std::nullopt;
    }
    const auto count = in.get<std::uint32_t>();
    // Checked before the vector is sized, so a damaged count cannot demand a huge allocation.
    if (!in.ok() || count > MAX_COUNT) return std::nullopt;
    std::vector<KeptTexts::Text> texts(count);
    for (KeptTexts::Text& t : texts) {
        t.rendered = in.get<std::uint8_t>() != 0;
        t.key.color.r = in.get<std::uint8_t>();
        t.key.color.g = in.get<std::uint8_t>();
        t.key.color.b = in.get<std::uint8_t>();
        t.key.pixelSize = in.get<std::int32_t>();
        t.key.font = in.getString();
        t.key.text = in.getString();
        t.fontFile = in.getString();
        t.fontStamp = in.getStamp();
        t.size.width = in.get<std::int32_t>();
        t.size.height = in.get<std::int32_t>();
        // Negative sides must be refused before the cast to size_t below. Zero passes here for a
        // measured text, but not for a rendered one.
        if (!in.ok() || t.size.width < 0 || t.size.width > MAX_SIDE || t.size.height < 0 ||
            t.size.height > MAX_SIDE)
            return std::nullopt;
        if (!t.rendered) continue;
        // A 100 × 20 text takes 8000 bytes. The cast on the first factor makes the whole product
        // size_t.
        const std::size_t bytes = static_cast<std::size_t>(t.size.width) * t.size.height * 4;
        if (t.size.width < 1 || t.size.height < 1 || !in.take(bytes)) return std::nullopt;
        t.pixels.assign(in.last(bytes), in.last(bytes) + bytes);
    }
    if (!in.atEnd()) return std::nullopt;
    return texts;
}

// The file's contents for `texts`, resting on `libraryFiles` as they are now.
std::string formatKeptTexts(const std::vector<const KeptTexts::Text*>& texts,
                            const std::vector<std::string>& libraryFiles) {
    Writer out;
    out.text().append(MAGIC, sizeof MAGIC);
    std::vector<std::pair<std::string, FileStamp>> libraries;
    // Collected before anything is written because the count goes ahead of the entries, and a path
    // without a stamp is left out of it.
    for (const std::string& path : libraryFiles)
        if (std::optional<FileStamp> stamp = stampOf(path)) libraries.emplace_back(path, *stamp);
    out.put(static_cast<std::uint32_t>(libraries.size()));
    for (const auto& [path, stamp] : libraries) {
        out.putString(path);
        out.putStamp(stamp);
    }
    out.put(static_cast<std::uint32_t>(texts.size()));
    for (const KeptTexts::Text* text : texts) {
        const KeptTexts::Text& t = *text;
        out.put(static_cast<std::uint8_t>(t.rendered));
        out.put(t.key.color.r);
        out.put(t.key.color.g);
        out.put(t.key.color.b);
        out.put(static_cast<std::int32_t>(t.key.pixelSize));
        out.putString(t.key.font);
        out.putString(t.key.text);
        out.putString(t.fontFile);
        out.putStamp(t.fontStamp);
        out.put(static_cast<std::int32_t>(t.size.width));
        out.put(static_cast<std::int32_t>(t.size.height));
        if (t.rendered) out.text().append(t.pixels.data(), t.pixels.size());
    }
    // text() returns a reference, so without the move the whole contents would be copied.
    return std::move(out.text());
}

}  // namespace

std::string keptTextsFile(const std::string& folder) {
    return folder + "/first-screen-texts";
}

KeptTexts::KeptTexts(std::string file, FontFileOf fontFileOf)
    : file_(std::move(file)), fontFileOf_(std::move(fontFileOf)) {
    // Without a file the object starts out finished: lookups return nothing, and nothing is
    // recorded or written.
    done_ = file_.empty();
}

KeptTexts::~KeptTexts() {
    // The surfaces borrow the pixels in held_, which is destroyed only after this body has run.
    for (SDL_Surface* surface : surfaces_) SDL_FreeSurface(surface);
}

void KeptTexts::readOnce() {
    if (read_) return;
    // Set before the attempt, so a missing or rejected file is not tried again; held_ then stays
    // empty and every lookup misses.
    read_ = true;
    std::optional<std::string> contents = readSmallFile(file_);
    std::optional<std::vector<Text>> texts = contents ? parseKeptTexts(*contents) : std::nullopt;
    if (!texts) return;
    // Each font file is looked at once: its name resolves the same way for every text.
    std::map<std::string, bool> fontHolds;
    for (Text& t : *texts) {
        // The verdict belongs to the pair of font name and font file, joined by a separator. The
        // first text with a pair works it out and later ones reuse it.
        auto [it, first] = fontHolds.try_emplace(t.key.font + '\x1f' + t.fontFile, false);
        if (first) {
            const std::optional<std::string> file = fontFileOf_(t.key.font);
            const std::optional<FileStamp> stamp = stampOf(t.fontFile);
            it->second = file && *file == t.fontFile && stamp && *stamp == t.fontStamp;
        }
        if (it->second) held_.push_back(std::move(t));
    }
}

// Searches only held_, so a text made this run counts as a miss when asked for again. held_ is
// filled before the first pointer into it is returned and does not grow afterwards.
const KeptTexts::Text* KeptTexts::find(const TextKey& key, bool rendered) {
    if (done_) return nullptr;
    readOnce();
    for (const Text& t : held_)
        if (t.rendered == rendered && sameKey(t.key, key, rendered)) return &t;
    missed_ = true;
    return nullptr;
}

std::optional<TextSize> KeptTexts::measured(const TextKey& key) {
    const Text* t = find(key, false);
    if (!t) return std::nullopt;
    // Recorded once however often it is asked for, or the file would repeat it.
    if (!shown(key, false)) shown_.push_back(t);
    return t->size;
}

SDL_Surface* KeptTexts::rendered(const TextKey& key) {
    const Text* t = find(key, true);
    if (!t) return nullptr;
    if (!shown(key, true)) shown_.push_back(t);
    // Over the pixels as read, which stay until the first screen is out.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<char*>(t->pixels.data()), t->size.width, t->size.height,
                                           32, t->size.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) surfaces_.push_back(surface);
    return surface;
}

void KeptTexts::keepMeasured(const TextKey& key, const std::string& fontFile, TextSize size) {
    if (done_ || shown(key, false)) return;
    const std::optional<FileStamp> stamp = stampOf(fontFile);
    if (!stamp) return;
    keepMade(Text{key, false, fontFile, *stamp, size, {}});
}

void KeptTexts::keepRendered(const TextKey& key, const std::string& fontFile, const SDL_Surface& surface) {
    if (done_ || !surface.format || surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w < 1 ||
        surface.h < 1 || surface.w > MAX_SIDE || surface.h > MAX_SIDE || shown(key, true))
        return;
    const std::optional<FileStamp> stamp = stampOf(fontFile);
    if (!stamp) return;
    Text t{key, true, fontFile, *stamp, {surface.w, surface.h}, {}};
    // Copied row by row because the surface's pitch may exceed its row: at width 3 a row is 12
    // bytes, even if the pitch is 16.
    const std::size_t rowBytes = static_cast<std::size_t>(surface.w) * 4;
    t.pixels.resize(rowBytes * static_cast<std::size_t>(surface.h));
    for (int y = 0; y < surface.h; ++y)
        std::memcpy(t.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const char*>(surface.pixels) + static_cast<std::size_t>(y) * surface.pitch,
                    rowBytes);
    keepMade(std::move(t));
}

bool KeptTexts::shown(const TextKey& key, bool rendered) const {
    for (const Text* t : shown_)
        if (t->rendered == rendered && sameKey(t->key, key, rendered)) return true;
    return false;
}

void KeptTexts::keepMade(Text text) {
    // Adding at the end of a deque leaves its other elements in place, so earlier pointers in
    // shown_ stay valid; a vector could move them.
    made_.push_back(std::move(text));
    shown_.push_back(&made_.back());
}

void KeptTexts::firstScreenShown(const std::function<std::vector<std::string>()>& libraryFiles) {
    if (done_) return;
    done_ = true;
    // Must come before the clearing below, as shown_ points into held_ and made_. libraryFiles is
    // called only when a write is due; if every lookup hit, the file stays as it is.
    if (missed_ && !shown_.empty()) replaceFile(file_, formatKeptTexts(shown_, libraryFiles()));
    // The surfaces made from kept pixels have become textures: neither is needed any more.
    for (SDL_Surface* surface : surfaces_) SDL_FreeSurface(surface);
    surfaces_.clear();
    shown_ = {};
    held_ = {};
    made_ = {};
}

}  // namespace engine
