#pragma once
// Large images (Image::drawnInPieces) kept as textures only where they are on or near the screen.
// Each is cut into square pieces; a piece's texture is made from the file when it comes within a
// margin of the screen and freed once it is farther away than a wider one. Pieces coming near are
// decoded on a thread of their own, while they are still off the screen; one on the screen that is
// not made yet is decoded in the frame that first shows it. A decode reads the file a row at a time
// and keeps only the rows and pieces asked for, so an image is never whole in memory.
//
// Only for the software renderer, and only where it copies the image unscaled: it truncates a
// copy's position to whole pixels and blits a texture's pixels one to one, so pieces placed at the
// whole image's truncated position plus their offsets set exactly the pixels the whole image would.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/private/render_draw_list.h"
#include "engine/private/render_textures.h"

namespace engine {

/// A piece's locked texture pixels, to be filled from its image file.
struct PieceTarget {
    int index = 0, left = 0, top = 0, width = 0, height = 0;
    Uint8* pixels = nullptr;
    int pitch = 0;
};

class ImagePieces {
  public:
    /// Side of a piece, window pixels.
    static constexpr int PIECE = 64;
    /// Pieces within this many window pixels of the clip are made before they show.
    static constexpr int AHEAD = 32;
    /// Pieces farther than this from the clip are freed.
    static constexpr int KEEP = 128;

    /// Textures are made and destroyed through `textures`, so that its generation sees them. A piece's
    /// is made on this thread and locked, and the decoding thread writes its pixels straight into it.
    explicit ImagePieces(TextureCache& textures);
    /// Waits for the decoding thread and frees every piece.
    ~ImagePieces();
    ImagePieces(const ImagePieces&) = delete;
    ImagePieces& operator=(const ImagePieces&) = delete;

    /// Records in `list` the copies that draw the image file at `path` at `dst` (window pixels) with
    /// `alpha`, as much of it as shows within `clip`, and keeps or makes ahead the pieces near it.
    /// False when the copy would not be unscaled (`dst` is not the file's pixel size) or the file
    /// cannot be read: the image is then to be drawn whole, as any other.
    bool draw(const std::string& path, const SDL_FRect& dst, const SDL_Rect& clip, Uint8 alpha,
              DrawList& list);
    /// Ends a frame: frees the pieces no draw of the frame kept.
    void endFrame();

    /// Pieces that have a texture now (for tests).
    int madePieces() const;

  private:
    struct Piece {
        SDL_Texture* texture = nullptr;
        bool pending = false;  // its texture is locked, being filled from the file
        long keptIn = -1;      // the frame that last kept it
    };
    struct Pieced {
        bool sized = false;
        bool unreadable = false;
        int width = 0, height = 0, columns = 0, rows = 0;
        Uint32 format = 0;
        std::vector<Piece> pieces;
    };
    /// Pieces of one file to decode, and whether that failed.
    struct Job {
        std::string path;
        int width = 0, height = 0;
        Uint32 format = 0;
        std::vector<PieceTarget> targets;
        bool failed = false;
    };
    /// The piece range [c0, c1) × [r0, r1) of an image at `x`, `y` that overlaps a box grown by a margin.
    struct Range {
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    };

    Pieced* sizedImage(const std::string& path);
    static Range rangeNear(const Pieced& image, int x, int y, const SDL_Rect& box, int margin);
    /// A locked texture for piece `index` of `image`, added to `job`; false when SDL cannot make one.
    bool lockPiece(Pieced& image, int index, Job& job);
    /// Fills `job`'s pieces from its file (on either thread).
    static void decode(Job& job);
    /// Takes the decoding thread's finished jobs.
    void collect();
    /// Unlocks `job`'s textures: its pieces can be drawn (or, when it failed, the image is drawn whole).
    void take(Job& job);
    void work();

    TextureCache& textures_;
    std::unordered_map<std::string, Pieced> images_;
    long frame_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;  // not begun
    std::vector<Job> done_;  // decoded, not taken
    int running_ = 0;        // jobs the thread is decoding
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
