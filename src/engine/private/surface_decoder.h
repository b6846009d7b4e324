#pragma once
// Image files decoded into SDL surfaces on threads of their own: the images a screen makes before its
// first frame is drawn decode side by side, while the rest of the start goes on, instead of one after
// another inside that frame. Making textures of them stays on the renderer's thread.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/private/image_cache.h"

namespace engine {

class SurfaceDecoder {
  public:
    /// A decoded file: its surface (owned by the taker), or null and the image library's reason.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
        /// What holds the surface's pixels when they are not the surface's own (a mapped cache file):
        /// kept until the surface is done with.
        std::shared_ptr<void> pixels;
    };

    /// `threads` decoding threads, started here. With `cacheFolder`, the files started are read from
    /// their decoded pixels kept there (image_cache.h) when those hold good, and kept there when
    /// decoded.
    explicit SurfaceDecoder(int threads, std::string cacheFolder = {});
    /// As many threads as the cores beside the renderer's own, from 2 to 6: the first screen's
    /// images decode side by side.
    static int threadsForThisMachine();
    /// Waits for the files being decoded and frees every surface not taken.
    ~SurfaceDecoder();
    SurfaceDecoder(const SurfaceDecoder&) = delete;
    SurfaceDecoder& operator=(const SurfaceDecoder&) = delete;

    /// Queues the file at `path` for decoding; a path already queued or decoded is left as it is.
    void start(const std::string& path);
    /// The decoded file at `path`, once: waits while a thread decodes it, decodes it (or its bands
    /// no thread has begun) here. Nothing when `path` was never started (or was taken already).
    std::optional<Decoded> take(const std::string& path);

    /// A file decoded without error and not taken yet, with its surface (owned by the taker), once.
    std::optional<std::pair<std::string, Decoded>> takeAnyDecoded();

    /// Decodes the file at `path` here and now.
    static Decoded decode(const std::string& path);

  private:
    enum class Stage { queued, decoding, done };
    struct Entry {
        Stage stage = Stage::queued;
        Decoded decoded;
        std::optional<FileStamp> stamp;  ///< the file as it was when its decoding began, to cache it
        std::vector<int> bandStarts;     ///< a large JPEG's bands, decoded side by side into `decoded`
        int bandsLeft = 0;
    };
    /// A file to decode whole (band < 0), or one band of a large JPEG.
    struct Job {
        std::string path;
        int band = -1;
    };

    void work();
    /// Keeps a file's decoded pixels in the cache folder (the lock released meanwhile), then marks
    /// its entry done.
    void finish(Entry& entry, const std::string& path, std::unique_lock<std::mutex>& lock);
    /// Decodes `job` with the lock released; a whole file may turn into bands for the other threads.
    void run(const Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::thread> threads_;
    const std::string cacheFolder_;
    bool stopping_ = false;
};

}  // namespace engine
