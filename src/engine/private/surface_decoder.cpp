/*
 * Decodes image files on a worker thread and hands each result over once. start() adds an entry
 * and queues its path, the worker moves it from queued through decoding to done, and take()
 * removes it. One mutex guards the queue, the entries and the stop flag, and is released while a
 * file is decoded.
 */
#include "engine/private/surface_decoder.h"

#include <algorithm>

#include "engine/private/image_files.h"

namespace engine {

SurfaceDecoder::~SurfaceDecoder() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. Surfaces are freed only after the join, when nothing can add another.
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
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
        queue_.push_back(path);
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    changed_.notify_one();
}

// Called with the lock held and a non-empty queue, by the worker or by take(); returns with the
// lock held again.
void SurfaceDecoder::decodeNext(std::unique_lock<std::mutex>& lock) {
    const std::string path = std::move(queue_.front());
    queue_.pop_front();
    entries_[path].stage = Stage::decoding;
    lock.unlock();
    Decoded decoded = decode(path);
    lock.lock();
    Entry& entry = entries_[path];
    entry.decoded = decoded;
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
        decodeNext(lock);
    }
}

bool SurfaceDecoder::isDecoded(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    return it != entries_.end() && it->second.stage == Stage::done;
}

std::optional<SurfaceDecoder::Decoded> SurfaceDecoder::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.stage == Stage::queued) {
        // Not begun: decoded here rather than waiting behind the others.
        queue_.erase(std::find(queue_.begin(), queue_.end(), path));
        entries_.erase(it);
        lock.unlock();
        return decode(path);
    }
    // While the thread decodes it, this one decodes the files queued behind it.
    while (entries_.at(path).stage != Stage::done) {
        // With nothing left to help with, sleep until a finished decode signals, then test the
        // stage again.
        if (queue_.empty()) {
            changed_.wait(lock);
        } else {
            decodeNext(lock);
        }
    }
    // Looked up afresh because start() may have rehashed the map while the lock was released,
    // invalidating the earlier iterator.
    it = entries_.find(path);
    Decoded decoded = it->second.decoded;
    entries_.erase(it);
    return decoded;
}

}  // namespace engine
