#include "engine/private/surface_decoder.h"

#include <SDL_thread.h>
#include <sched.h>

#include <algorithm>

#include "engine/private/image_files.h"

namespace engine {

namespace {

// A JPEG this large (the 2× backdrops, 960 × 640) decodes in up to 4 bands on as many threads:
// each band's thread skips the rows above it, so more bands gain little.
constexpr long JPEG_BAND_PIXELS = 400'000;
constexpr int MAX_JPEG_BANDS = 4;

}  // namespace

SurfaceDecoder::SurfaceDecoder(int threads, std::string cacheFolder) : cacheFolder_(std::move(cacheFolder)) {
    // Started now, with the renderer: a thread started while another thread loads a library waits for
    // the loader (the font renderer loads on a thread of its own once the engine's threads are made).
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

int SurfaceDecoder::threadsForThisMachine() {
    // The processors this process may run on (a container or taskset may allow fewer than the
    // machine has), less the one the game's own thread keeps busy.
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
    return std::clamp(processors - 1, 2, 6);
}

SurfaceDecoder::~SurfaceDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (auto& [path, entry] : entries_)
        if (entry.decoded.surface) SDL_FreeSurface(entry.decoded.surface);
}

SurfaceDecoder::Decoded SurfaceDecoder::decode(const std::string& path) {
    Decoded decoded;
    decoded.surface = readImageFile(path, decoded.error);
    return decoded;
}

void SurfaceDecoder::start(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (!entries_.try_emplace(path).second) return;
        queue_.push_back({path});
    }
    changed_.notify_one();
}

void SurfaceDecoder::run(const Job& job, std::unique_lock<std::mutex>& lock) {
    Entry& entry = entries_[job.path];
    if (job.band < 0) {
        entry.stage = Stage::decoding;
        lock.unlock();
        std::optional<FileStamp> stamp;
        if (!cacheFolder_.empty()) {
            if (std::optional<CachedImage> cached = readCachedImage(cacheFolder_, job.path)) {
                lock.lock();
                entry.decoded.surface = cached->surface;
                entry.decoded.pixels = std::move(cached->mapping);
                entry.stage = Stage::done;
                changed_.notify_all();
                return;
            }
            stamp = stampOf(job.path);
        }
        std::vector<int> starts;
        SDL_Surface* banded = surfaceForJpegBands(job.path, JPEG_BAND_PIXELS, MAX_JPEG_BANDS, starts);
        Decoded whole;
        if (!banded) whole = decode(job.path);
        lock.lock();
        entry.stamp = stamp;
        if (!banded) {
            entry.decoded = whole;
            finish(entry, job.path, lock);
            return;
        }
        // The other bands go first in the queue, for the other threads and a taker waiting for them.
        entry.decoded.surface = banded;
        entry.bandStarts = starts;
        entry.bandsLeft = static_cast<int>(starts.size());
        for (int band = entry.bandsLeft - 1; band >= 1; --band) queue_.push_front({job.path, band});
        changed_.notify_all();
        run({job.path, 0}, lock);
        return;
    }
    const std::vector<int>& starts = entry.bandStarts;
    const int first = starts[static_cast<std::size_t>(job.band)];
    const int end = job.band + 1 < static_cast<int>(starts.size())
                        ? starts[static_cast<std::size_t>(job.band) + 1]
                        : entry.decoded.surface->h;
    SDL_Surface* surface = entry.decoded.surface;
    lock.unlock();
    std::string error;
    const bool read = readJpegBand(job.path, surface, first, end, error);
    lock.lock();
    Entry& finished = entries_[job.path];
    if (!read && finished.decoded.error.empty()) finished.decoded.error = error;
    if (--finished.bandsLeft > 0) return;
    if (!finished.decoded.error.empty()) {
        SDL_FreeSurface(finished.decoded.surface);
        finished.decoded.surface = nullptr;
    }
    finish(finished, job.path, lock);
}

void SurfaceDecoder::finish(Entry& entry, const std::string& path, std::unique_lock<std::mutex>& lock) {
    // Nobody else touches an entry until it is done: the lock need not be held while it is written.
    if (entry.stamp && entry.decoded.surface) {
        lock.unlock();
        writeCachedImage(cacheFolder_, path, *entry.stamp, *entry.decoded.surface);
        lock.lock();
    }
    entry.stage = Stage::done;
    changed_.notify_all();
}

void SurfaceDecoder::work() {
    // SDL keeps an error text per thread and frees it only for threads it started itself.
    struct ThreadCleanup {
        ~ThreadCleanup() { SDL_TLSCleanup(); }
    } cleanup;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const Job job = queue_.front();
        queue_.pop_front();
        run(job, lock);
    }
}

std::optional<std::pair<std::string, SurfaceDecoder::Decoded>> SurfaceDecoder::takeAnyDecoded() {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.stage != Stage::done || !it->second.decoded.surface) continue;
        std::pair<std::string, Decoded> decoded{it->first, it->second.decoded};
        entries_.erase(it);
        return decoded;
    }
    return std::nullopt;
}

std::optional<SurfaceDecoder::Decoded> SurfaceDecoder::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return std::nullopt;
    const auto jobFor = [this, &path] {
        return std::find_if(queue_.begin(), queue_.end(), [&path](const Job& j) { return j.path == path; });
    };
    // Not begun, or in bands that wait for a thread: this thread decodes them too.
    while (entries_.at(path).stage != Stage::done) {
        if (auto job = jobFor(); job != queue_.end()) {
            const Job next = *job;
            queue_.erase(job);
            run(next, lock);
        } else {
            changed_.wait(lock);
        }
    }
    it = entries_.find(path);
    Decoded decoded = it->second.decoded;
    entries_.erase(it);
    return decoded;
}

}  // namespace engine
