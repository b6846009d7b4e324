#pragma once
// Image files decoded into SDL surfaces on threads of their own: the images a screen makes before its
// first frame is drawn decode side by side, while the rest of the start goes on, instead of one after
// another inside that frame. Making textures of them stays on the renderer's thread.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class SurfaceDecoder {
  public:
    /// A decoded file: its surface (owned by the taker), or null and the image library's reason.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };

    /// `threads` decoding threads, started here.
    explicit SurfaceDecoder(int threads);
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
    std::optional<std::pair<std::string, SDL_Surface*>> takeAnyDecoded();

    /// Decodes the file at `path` here and now.
    static Decoded decode(const std::string& path);

  private:
    enum class Stage { queued, decoding, done };
    struct Entry {
        Stage stage = Stage::queued;
        Decoded decoded;
        std::vector<int> bandStarts;  ///< a large JPEG's bands, decoded side by side into `decoded`
        int bandsLeft = 0;
    };
    /// A file to decode whole (band < 0), or one band of a large JPEG.
    struct Job {
        std::string path;
        int band = -1;
    };

    void work();
    /// Decodes `job` with the lock released; a whole file may turn into bands for the other threads.
    void run(const Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
