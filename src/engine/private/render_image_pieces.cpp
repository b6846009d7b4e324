#include "engine/private/render_image_pieces.h"

#include <algorithm>
#include <cstring>

#include "engine/private/image_files.h"

namespace engine {

namespace {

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

// Copies each row's parts into the surfaces of the pieces asked for, and stops below the last.
class PieceRows : public ImageRows {
  public:
    PieceRows(int width, int height, const std::vector<int>& indices)
        : width_(width), height_(height), indices_(indices) {}

    bool begin(int w, int h, Uint32 format) override {
        if (w != width_ || h != height_) return false;  // the file changed since it was sized
        const int columns = (w + ImagePieces::PIECE - 1) / ImagePieces::PIECE;
        for (const int index : indices_) {
            Placed p;
            p.index = index;
            p.left = (index % columns) * ImagePieces::PIECE;
            p.top = (index / columns) * ImagePieces::PIECE;
            const int pw = std::min(ImagePieces::PIECE, w - p.left),
                      ph = std::min(ImagePieces::PIECE, h - p.top);
            p.surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, format);
            if (!p.surface) return false;
            placed.push_back(p);
            lastRow_ = std::max(lastRow_, p.top + ph - 1);
        }
        row_.resize(static_cast<std::size_t>(w) * 4);
        return true;
    }
    Uint8* rowAt(int y) override { return y <= lastRow_ ? row_.data() : nullptr; }
    void rowDone(int y) override {
        for (const Placed& p : placed) {
            if (y < p.top || y >= p.top + p.surface->h) continue;
            std::memcpy(static_cast<Uint8*>(p.surface->pixels) + (y - p.top) * p.surface->pitch,
                        row_.data() + static_cast<std::size_t>(p.left) * 4,
                        static_cast<std::size_t>(p.surface->w) * 4);
        }
    }

    struct Placed {
        int index = 0, left = 0, top = 0;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Placed> placed;
    /// Every piece asked for was read.
    bool complete() const { return placed.size() == indices_.size() && lastRow_ >= 0; }

  private:
    int width_, height_;
    const std::vector<int>& indices_;
    int lastRow_ = -1;
    std::vector<Uint8> row_;
};

}  // namespace

ImagePieces::ImagePieces(TextureCache& textures) : textures_(textures) {}

ImagePieces::~ImagePieces() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (Job& job : done_)
        for (auto& [index, surface] : job.decoded) SDL_FreeSurface(surface);
    for (auto& [path, image] : images_)
        for (Piece& piece : image.pieces) textures_.destroy(piece.texture);
}

ImagePieces::Pieced* ImagePieces::sizedImage(const std::string& path) {
    Pieced& image = images_[path];
    if (!image.sized) {
        image.sized = true;
        SizeRows size;
        std::string error;
        image.unreadable = !readImageRows(path, size, error) || size.width <= 0 || size.height <= 0;
        image.width = size.width;
        image.height = size.height;
        image.columns = (size.width + PIECE - 1) / PIECE;
        image.rows = (size.height + PIECE - 1) / PIECE;
        image.opaque = !SDL_ISPIXELFORMAT_ALPHA(size.format);
        if (!image.unreadable) image.pieces.resize(static_cast<std::size_t>(image.columns) * image.rows);
    }
    return image.unreadable ? nullptr : &image;
}

ImagePieces::Range ImagePieces::rangeNear(const Pieced& image, int x, int y, const SDL_Rect& box,
                                          int margin) {
    Range r;
    r.c0 = std::max(0, floorDiv(box.x - margin - x, PIECE));
    r.c1 = std::min(image.columns, floorDiv(box.x + box.w + margin - x - 1, PIECE) + 1);
    r.r0 = std::max(0, floorDiv(box.y - margin - y, PIECE));
    r.r1 = std::min(image.rows, floorDiv(box.y + box.h + margin - y - 1, PIECE) + 1);
    if (r.c1 <= r.c0 || r.r1 <= r.r0) r = {};
    return r;
}

bool ImagePieces::draw(const std::string& path, const SDL_FRect& dst, const SDL_Rect& clip, Uint8 alpha,
                       DrawList& list) {
    Pieced* image = sizedImage(path);
    if (!image || static_cast<int>(dst.w) != image->width || static_cast<int>(dst.h) != image->height)
        return false;
    // Where the software renderer puts the whole image's top left corner.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    collect();
    const Range keep = rangeNear(*image, x, y, clip, KEEP);
    for (int r = keep.r0; r < keep.r1; ++r)
        for (int c = keep.c0; c < keep.c1; ++c) image->pieces[r * image->columns + c].keptIn = frame_;

    Job job{path, image->width, image->height, {}, {}, false};
    const Range ahead = rangeNear(*image, x, y, clip, AHEAD);
    for (int r = ahead.r0; r < ahead.r1; ++r)
        for (int c = ahead.c0; c < ahead.c1; ++c) {
            const Piece& piece = image->pieces[r * image->columns + c];
            if (!piece.texture && !piece.pending) job.indices.push_back(r * image->columns + c);
        }
    const Range shown = rangeNear(*image, x, y, clip, 0);
    bool shownMissing = false, shownPending = false;
    for (int r = shown.r0; r < shown.r1; ++r)
        for (int c = shown.c0; c < shown.c1; ++c) {
            const Piece& piece = image->pieces[r * image->columns + c];
            if (!piece.texture) (piece.pending ? shownPending : shownMissing) = true;
        }
    if (shownMissing) {
        // Needed now: decoded here, with the pieces near it that no job has asked for.
        decode(job);
        take(job);
    } else if (!job.indices.empty()) {
        for (const int index : job.indices) image->pieces[index].pending = true;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
        }
        changed_.notify_one();
    }
    if (shownPending) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
        lock.unlock();
        collect();
    }
    if (image->unreadable) return false;

    for (int r = shown.r0; r < shown.r1; ++r)
        for (int c = shown.c0; c < shown.c1; ++c) {
            const Piece& piece = image->pieces[r * image->columns + c];
            if (!piece.texture) continue;
            const int left = c * PIECE, top = r * PIECE;
            const SDL_FRect at{static_cast<float>(x + left), static_cast<float>(y + top),
                               static_cast<float>(std::min(PIECE, image->width - left)),
                               static_cast<float>(std::min(PIECE, image->height - top))};
            list.copy(piece.texture, at, 0, SDL_FLIP_NONE, alpha, image->opaque);
        }
    return true;
}

void ImagePieces::endFrame() {
    for (auto& [path, image] : images_)
        for (Piece& piece : image.pieces)
            if (piece.texture && piece.keptIn != frame_) {
                textures_.destroy(piece.texture);
                piece.texture = nullptr;
            }
    ++frame_;
}

int ImagePieces::madePieces() const {
    int made = 0;
    for (const auto& [path, image] : images_)
        for (const Piece& piece : image.pieces) made += piece.texture != nullptr;
    return made;
}

void ImagePieces::decode(Job& job) {
    PieceRows rows(job.width, job.height, job.indices);
    std::string error;
    job.failed = !readImageRows(job.path, rows, error) || !rows.complete();
    for (const PieceRows::Placed& p : rows.placed) job.decoded.emplace_back(p.index, p.surface);
}

void ImagePieces::take(Job& job) {
    Pieced& image = images_[job.path];
    for (const int index : job.indices) image.pieces[index].pending = false;
    for (auto& [index, surface] : job.decoded) {
        Piece& piece = image.pieces[index];
        if (job.failed || piece.texture) {
            SDL_FreeSurface(surface);
            continue;
        }
        piece.texture = textures_.spriteOf(surface).texture;
        if (!piece.texture) job.failed = true;
    }
    // Drawn whole from now on, which reports what is wrong with the file.
    if (job.failed) image.unreadable = true;
}

void ImagePieces::collect() {
    std::vector<Job> finished;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return;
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
        ++running_;
        lock.unlock();
        decode(job);
        lock.lock();
        --running_;
        done_.push_back(std::move(job));
        changed_.notify_all();
    }
}

}  // namespace engine
