/*
 * Draws an image as square tiles whose textures are locked on the drawing thread, filled from the
 * file there or on a worker thread, and unlocked on the drawing thread again. A draw marks the
 * pieces near the clip as kept, locks textures for the missing ones, and either decodes them at
 * once or queues them as a job; finished jobs wait in `done_` until a later collect. `mutex_`
 * guards the queue, the finished jobs, `running_` and `stopping_`, while the images and the frame
 * counter are touched by the drawing side alone. `endFrame` has to follow all draws of a frame,
 * because it frees whatever lacks the current frame's mark.
 */
#include "engine/private/render_image_pieces.h"

#include <algorithm>
#include <cstring>

#include "engine/private/image_files.h"

namespace engine {

namespace {

// Rounds down for negative `a` too (`b` must be positive): -10 / 64 gives -1, where plain division
// gives 0. `rangeNear` needs this at its right and bottom ends: with -10 the end is -1 + 1 = 0, an
// empty range, while truncation would give 1 and count a piece that lies outside the box.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Reads no pixel: the image's size and format only.
class SizeRows : public ImageRows {
  public:
    bool begin(int w, int h, Uint32 f) override {
        width = w, height = h, format = f;
        return false;
    }
    Uint8* rowAt(int) override { return nullptr; }
    int width = 0, height = 0;
    Uint32 format = 0;
};

// Copies each row's parts into the pieces' pixels, and stops below the last piece.
class PieceRows : public ImageRows {
  public:
    PieceRows(const std::vector<PieceTarget>& targets, int width, int height, Uint32 format)
        : targets_(targets), width_(width), height_(height), format_(format) {}

    bool begin(int w, int h, Uint32 format) override {
        // Not the file sized before (changed since): nothing is written.
        matches = w == width_ && h == height_ && format == format_;
        if (!matches) return false;
        // The lowest row any piece needs; a piece with top 64 and height 64 makes it 127.
        for (const PieceTarget& t : targets_) lastRow_ = std::max(lastRow_, t.top + t.height - 1);
        // Rows are handled as 4 bytes a pixel, here and in the copy below.
        row_.resize(static_cast<std::size_t>(w) * 4);
        return true;
    }
    Uint8* rowAt(int y) override { return y <= lastRow_ ? row_.data() : nullptr; }
    // One row can cross several pieces, so each target is tested. For y = 70, a piece at left 128,
    // top 64 takes 64 × 4 bytes from byte 512 of the row into its own row 6. The pitch is SDL's
    // and may exceed the piece's width in bytes.
    void rowDone(int y) override {
        reached = y;
        for (const PieceTarget& t : targets_) {
            if (y < t.top || y >= t.top + t.height) continue;
            std::memcpy(t.pixels + static_cast<std::size_t>(y - t.top) * t.pitch,
                        row_.data() + static_cast<std::size_t>(t.left) * 4,
                        static_cast<std::size_t>(t.width) * 4);
        }
    }
    /// Every piece asked for was written.
    bool complete() const { return matches && reached == lastRow_; }

  private:
    // A reference: the job that owns the targets must outlive this reader.
    const std::vector<PieceTarget>& targets_;
    int width_, height_;
    Uint32 format_;
    bool matches = false;
    // Both start at -1, so `complete` also asks for `matches`; otherwise a refused file would pass
    // as fully written.
    int lastRow_ = -1, reached = -1;
    std::vector<Uint8> row_;
};

}  // namespace

ImagePieces::ImagePieces(TextureCache& textures) : textures_(textures) {}

ImagePieces::~ImagePieces() {
    {
        // `stopping_` is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep. A job already begun runs to its end, and the textures are
        // destroyed only after the join, since the worker may still be writing into their pixels.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (auto& [path, image] : images_)
        for (Piece& piece : image.pieces) textures_.destroy(piece.texture);
}

ImagePieces::Pieced* ImagePieces::sizedImage(const std::string& path) {
    // The returned pointer stays valid when other images are added: an unordered_map does not move
    // its elements as it grows.
    Pieced& image = images_[path];
    if (!image.sized) {
        // Set before reading, so a file that fails is not tried again.
        image.sized = true;
        SizeRows size;
        std::string error;
        image.unreadable = !readImageRows(path, size, error) || size.width <= 0 || size.height <= 0;
        image.width = size.width;
        image.height = size.height;
        image.format = size.format;
        // Rounded up: a width of 130 gives (130 + 63) / 64 = 3 columns, the last 2 pixels wide.
        // The pieces are stored row by row.
        image.columns = (size.width + PIECE - 1) / PIECE;
        image.rows = (size.height + PIECE - 1) / PIECE;
        if (!image.unreadable) image.pieces.resize(static_cast<std::size_t>(image.columns) * image.rows);
    }
    return image.unreadable ? nullptr : &image;
}

ImagePieces::Range ImagePieces::rangeNear(const Pieced& image, int x, int y, const SDL_Rect& box,
                                          int margin) {
    Range r;
    // The box is moved into image coordinates, then turned into piece numbers. With x = -100, a
    // box from 0 to 800 and a margin of 32, the columns run from 68 / 64 = 1 up to, not including,
    // 931 / 64 + 1 = 15, or fewer if the image ends sooner.
    r.c0 = std::max(0, floorDiv(box.x - margin - x, PIECE));
    r.c1 = std::min(image.columns, floorDiv(box.x + box.w + margin - x - 1, PIECE) + 1);
    r.r0 = std::max(0, floorDiv(box.y - margin - y, PIECE));
    r.r1 = std::min(image.rows, floorDiv(box.y + box.h + margin - y - 1, PIECE) + 1);
    if (r.c1 <= r.c0 || r.r1 <= r.r0) r = {};
    return r;
}

// On failure the piece is left without a texture, but pieces locked earlier stay in `job.targets`,
// so the job must still go through `take` to be unlocked.
bool ImagePieces::lockPiece(Pieced& image, int index, Job& job) {
    PieceTarget t;
    t.index = index;
    t.left = (index % image.columns) * PIECE;
    t.top = (index / image.columns) * PIECE;
    // Pieces in the last column and row are cut to the image's edge.
    t.width = std::min(PIECE, image.width - t.left);
    t.height = std::min(PIECE, image.height - t.top);
    Piece& piece = image.pieces[static_cast<std::size_t>(index)];
    piece.texture = textures_.makeTexture(image.format, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
    void* pixels = nullptr;
    if (!piece.texture || SDL_LockTexture(piece.texture, nullptr, &pixels, &t.pitch) != 0) {
        textures_.destroy(piece.texture);
        piece.texture = nullptr;
        return false;
    }
    t.pixels = static_cast<Uint8*>(pixels);
    // Until `take` clears this, `endFrame` leaves the texture alone and `draw` does not record it
    // without waiting.
    piece.pending = true;
    job.targets.push_back(t);
    return true;
}

bool ImagePieces::draw(const std::string& path, const SDL_FRect& dst, const SDL_Rect& clip, Uint8 alpha,
                       DrawList& list) {
    Pieced* image = sizedImage(path);
    if (!image || static_cast<int>(dst.w) != image->width || static_cast<int>(dst.h) != image->height)
        return false;
    // Where the software renderer puts the whole image's top left corner.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    // Done first, so that pieces finished since the last draw count as ready below.
    collect();
    // Wider than the range in which pieces are made, so an image moving back and forth does not
    // make and free the same pieces over and over.
    const Range keep = rangeNear(*image, x, y, clip, KEEP);
    for (int r = keep.r0; r < keep.r1; ++r)
        for (int c = keep.c0; c < keep.c1; ++c) image->pieces[r * image->columns + c].keptIn = frame_;

    const Range shown = rangeNear(*image, x, y, clip, 0);
    bool shownMissing = false, shownPending = false;
    for (int r = shown.r0; r < shown.r1; ++r)
        for (int c = shown.c0; c < shown.c1; ++c) {
            const Piece& piece = image->pieces[r * image->columns + c];
            if (!piece.texture) shownMissing = true;
            if (piece.pending) shownPending = true;
        }
    // Contains the shown range, so a shown piece that is missing is part of the job made below.
    const Range ahead = rangeNear(*image, x, y, clip, AHEAD);
    bool aheadMissing = false;
    for (int r = ahead.r0; r < ahead.r1; ++r)
        for (int c = ahead.c0; c < ahead.c1; ++c)
            aheadMissing |= !image->pieces[r * image->columns + c].texture;
    // A frame that needs no new piece makes no job (nor any heap call).
    Job job;
    if (aheadMissing) {
        job = {path, image->width, image->height, image->format, {}, false};
        for (int r = ahead.r0; r < ahead.r1 && !job.failed; ++r)
            for (int c = ahead.c0; c < ahead.c1 && !job.failed; ++c)
                if (!image->pieces[r * image->columns + c].texture)
                    job.failed = !lockPiece(*image, r * image->columns + c, job);
    }
    if (shownMissing || job.failed) {
        // Needed now (or no texture to be had): decoded here, with the pieces near it.
        decode(job);
        take(job);
    } else if (!job.targets.empty()) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            // Started with the first queued job and kept until the destructor; it blocks on the
            // mutex until this scope ends.
            if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
        }
        changed_.notify_one();
    }
    if (shownPending) {
        std::unique_lock lock(mutex_);
        // Waits for all queued work, including a job queued just above. The lock is then released
        // because `collect` takes the same mutex.
        changed_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
        lock.unlock();
        collect();
    }
    // A job taken during this call may have failed. Nothing has been recorded in `list` yet, so
    // the caller can draw the image whole.
    if (image->unreadable) return false;

    for (int r = shown.r0; r < shown.r1; ++r)
        for (int c = shown.c0; c < shown.c1; ++c) {
            const Piece& piece = image->pieces[r * image->columns + c];
            if (!piece.texture) continue;
            const int left = c * PIECE, top = r * PIECE;
            const SDL_FRect at{static_cast<float>(x + left), static_cast<float>(y + top),
                               static_cast<float>(std::min(PIECE, image->width - left)),
                               static_cast<float>(std::min(PIECE, image->height - top))};
            list.copy(piece.texture, at, 0, SDL_FLIP_NONE, alpha, !SDL_ISPIXELFORMAT_ALPHA(image->format));
        }
    return true;
}

void ImagePieces::endFrame() {
    // A piece being filled stays until it is taken; the frame after frees it if it is still not kept.
    for (auto& [path, image] : images_)
        for (Piece& piece : image.pieces)
            if (piece.texture && !piece.pending && piece.keptIn != frame_) {
                textures_.destroy(piece.texture);
                piece.texture = nullptr;
            }
    // Makes every mark out of date: a piece must be kept again in the next frame or be freed at
    // its end.
    ++frame_;
}

// Counts pieces still being filled as well, since they already have a texture.
int ImagePieces::madePieces() const {
    int made = 0;
    for (const auto& [path, image] : images_)
        for (const Piece& piece : image.pieces) made += piece.texture != nullptr;
    return made;
}

// Touches nothing but the job and the pixels it points to, which is why the worker can run it
// without the lock.
void ImagePieces::decode(Job& job) {
    if (job.failed || job.targets.empty()) return;
    PieceRows rows(job.targets, job.width, job.height, job.format);
    std::string error;
    job.failed = !readImageRows(job.path, rows, error) || !rows.complete();
}

// Runs on the drawing side, as it unlocks and destroys textures. If the job failed, all its pieces
// are freed, even those whose rows had been copied.
void ImagePieces::take(Job& job) {
    Pieced& image = images_[job.path];
    for (const PieceTarget& t : job.targets) {
        Piece& piece = image.pieces[static_cast<std::size_t>(t.index)];
        SDL_UnlockTexture(piece.texture);
        piece.pending = false;
        if (job.failed) {
            textures_.destroy(piece.texture);
            piece.texture = nullptr;
        }
    }
    // Drawn whole from now on, which reports what is wrong with the file.
    if (job.failed) image.unreadable = true;
}

void ImagePieces::collect() {
    std::vector<Job> finished;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return;
        // Swapped out so that the lock is not held while textures are unlocked.
        finished.swap(done_);
    }
    for (Job& job : finished) take(job);
}

void ImagePieces::work() {
    // SDL keeps an error text per thread and frees it only for threads it started itself.
    struct ThreadCleanup {
        ~ThreadCleanup() { SDL_TLSCleanup(); }
    } cleanup;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Raised under the same lock that took the job off the queue, so a waiting `draw` never
        // sees an empty queue and nothing running while a job is in hand.
        ++running_;
        lock.unlock();
        decode(job);
        lock.lock();
        // Lowered together with the hand-over to `done_`: once `draw` sees the worker idle,
        // `collect` finds the job.
        --running_;
        done_.push_back(std::move(job));
        changed_.notify_all();
    }
}

}  // namespace engine
