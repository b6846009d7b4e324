#pragma once
// The first screen's image files decoded into SDL surfaces on one thread of its own, while the rest of
// the start goes on, instead of one after another inside the first frame. Making textures of them
// stays on the renderer's thread.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

class SurfaceDecoder {
  public:
    /// A decoded file: its surface (owned by the taker), or null and the image library's reason.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };

    SurfaceDecoder() = default;
    /// Waits for the file being decoded and frees every surface not taken.
    ~SurfaceDecoder();
    SurfaceDecoder(const SurfaceDecoder&) = delete;
    SurfaceDecoder& operator=(const SurfaceDecoder&) = delete;

    /// Queues the file at `path` for decoding (the thread starts with the first); a path already
    /// queued or decoded is left as it is.
    void start(const std::string& path);
    /// The decoded file at `path`, once: decodes it here when the thread has not begun it, else decodes
    /// the files queued behind it while the thread finishes it. Nothing when `path` was never started
    /// (or was taken already).
    std::optional<Decoded> take(const std::string& path);
    /// Whether the file at `path` was started and the thread has decoded it, so that take() returns
    /// at once.
    bool isDecoded(const std::string& path);

    /// Decodes the file at `path` here and now.
    static Decoded decode(const std::string& path);

  private:
    enum class Stage { queued, decoding, done };
    struct Entry {
        Stage stage = Stage::queued;
        Decoded decoded;
    };

    void work();
    /// Decodes the first queued file with the lock released, and marks it done.
    void decodeNext(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Entry> entries_;
    std::thread thread_;
    bool stopping_ = false;
};

}  // namespace engine
