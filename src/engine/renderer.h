#pragma once
// Draws the display tree with SDL_Renderer into the window, letterboxed: the 480 × 320 content area
// is scaled uniformly to fit the window and centred. Owns the texture cache (a texture per image
// file and per text), the font library (named fonts found through fontconfig) and screen capture.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/display_object.h"
#include "engine/geometry.h"

struct SDL_Window;

namespace engine {

/// Margins of the window outside the content area, in content pixels (0 or more on each side).
struct Letterbox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

/// Finds asset files by name in an ordered list of folders.
class AssetLocator {
  public:
    explicit AssetLocator(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {}
    /// Full path of the first folder holding `file`, or nullopt.
    std::optional<std::string> find(const std::string& file) const;
    const std::vector<std::string>& dirs() const { return dirs_; }

  private:
    std::vector<std::string> dirs_;
};

/// Which SDL renderer draws the window.
enum class RendererChoice {
    automatic,  ///< the GPU's, unless its GL driver rasterises on the CPU: then SDL's software one
    software,   ///< SDL's software renderer into the window's framebuffer
    gpu,        ///< SDL's accelerated renderer, whatever does its rasterising
};

/// Whether a GL renderer string (GL_RENDERER) names one of Mesa's CPU rasterisers (llvmpipe,
/// softpipe, swrast), which draw the game at several times the CPU and memory of SDL's own software
/// renderer.
bool isSoftwareRasterizer(std::string_view glRenderer);

class Renderer : public TextMeasurer {
  public:
    /// Creates an SDL renderer for `window` as `choice` says; automatic prints one console line when
    /// it leaves a GL rasteriser on the CPU for the software renderer.
    /// `fontPathsMemo`: the file the font lookups are remembered in between runs; empty: none.
    Renderer(SDL_Window* window, const AssetLocator& assets, RendererChoice choice,
             std::string fontPathsMemo = {});
    ~Renderer() override;

    /// Clears the window, draws `root` and everything in it, and presents the frame; when that frame
    /// would be exactly the one on the screen, leaves the screen as it is (the tree is still walked).
    void render(const Group& root);

    /// Size in content pixels of one line of text (TextMeasurer).
    Point measure(const std::string& font, float size, const std::string& text) override;
    /// Size in content pixels of a line set glyph by glyph (TextMeasurer); each character is measured
    /// once per font and size.
    Point measureGlyphs(const std::string& font, float size, const std::string& text) override;
    void prepareGlyphs(const std::string& font, float size, const std::string& characters) override {
        measureGlyphs(font, size, characters);
    }
    /// Starts decoding image `file` on the decoding thread, so that the images a screen makes decode
    /// while the start goes on, before they are first drawn. Does nothing for a file already drawn or
    /// missing.
    void decodeAhead(const std::string& file);
    /// Pixel size of the named image file (its 1× version), or nullopt with one console line.
    std::optional<Point> imageSize(const std::string& file);
    /// Makes image `file`'s texture, for an image first shown later, whose frame then decodes
    /// nothing: its file is decoded on the decoding thread, and the texture made by the first call
    /// after that has finished. True once made (or when the file is missing, which its first draw
    /// reports); a file drawn before then is decoded there, as any other.
    bool prepareImage(const std::string& file);
    /// Frees the texture of every image file not in `keep`; one drawn again is made again from its file.
    void releaseImagesExcept(const std::unordered_set<std::string>& keep);
    /// Whether image `file` has a texture now (for tests).
    bool hasImage(const std::string& file) const;
    /// Pieces of images drawn in pieces (Image::drawnInPieces) that have a texture now (for tests).
    int madeImagePieces() const;

    /// Saves the last rendered frame; PNG or JPEG by the file's extension. False on failure.
    bool saveScreenshot(const std::string& path);
    /// Writes what the fonts remember between runs now, as the destructor would (for a process
    /// that ends without destroying the renderer).
    void saveFontMemo();

    Letterbox letterbox() const;
    /// Window pixels per content pixel (2 for a 960 × 640 window).
    float contentScale() const;
    /// Converts window pixel coordinates to content coordinates.
    Point windowToContent(float px, float py) const;
    /// Call when the window's size changed.
    void onWindowResized();

    /// Outlines drawn over everything, in content coordinates (the physics world's debug view).
    void setDebugOutlines(std::vector<std::vector<Point>> outlines) { debugOutlines_ = std::move(outlines); }

    /// Number of draw calls issued by the last render (for benchmarks and tests).
    int lastDrawCount() const { return lastDrawCount_; }
    /// Frames drawn and presented, and frames that changed nothing on the screen and were not drawn.
    long drawnFrames() const { return drawnFrames_; }
    long restedFrames() const { return restedFrames_; }
    /// The next render draws even when nothing changed (the window was uncovered, say).
    void invalidate();
    /// Call when the renderer lost its render targets' pixels (a reset GPU device).
    void onTargetsReset();
    /// Leading draw commands of the frame on the screen that are kept drawn in one texture, so the
    /// next frame that starts with them copies it instead of drawing them (0: none).
    std::size_t snapshotCommands() const;
    /// The next frame drawn is kept whole in that texture (one more copy of the screen), for a frame
    /// that the ones after it will begin with: a level come to rest, under a popup still to show.
    void keepNextFrameWhole();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::vector<Point>> debugOutlines_;
    int lastDrawCount_ = 0;
    long drawnFrames_ = 0;
    long restedFrames_ = 0;
};

}  // namespace engine
