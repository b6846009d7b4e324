#pragma once
// One frame's draw commands in window pixels, recorded while the display tree is walked and then
// issued to SDL. Consecutive shapes share one SDL_RenderGeometry call. The list of the last frame
// is kept so that a screenshot can draw the same frame again without walking the tree.

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace engine {

class DrawList {
  public:
    /// Forgets the previous frame's commands (keeps the memory).
    void clear();

    /// A textured sprite: `dst` in window pixels, rotated `angle` degrees clockwise about its centre.
    /// The texture must outlive the list's next `clear()`. An `opaqueTexture` (no alpha channel) drawn
    /// unrotated at full alpha is copied without blending, which the software renderer does many times
    /// faster (a full-screen background went from about 7 ms to well under 1 ms at 960 × 640).
    void copy(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Uint8 alpha,
              bool opaqueTexture = false);
    /// Untextured triangles; `indices` index into `vertices`. `opaque` when every vertex has alpha
    /// 255: those are drawn without blending, which the software renderer does much faster.
    void triangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   bool opaque);
    /// A filled axis-aligned box in window pixels (the software renderer fills these far faster than
    /// triangles). Drawn without blending when `color` is opaque.
    void fill(const SDL_FRect& rect, SDL_Color color);
    /// A closed polyline of `count` points, one pixel wide.
    void loop(const SDL_FPoint* points, int count, SDL_Color color);
    /// Clips what follows to `rect` (window pixels), or turns clipping off when `rect` is null.
    void clip(const SDL_Rect* rect);

    /// Number of commands recorded (draws and clip changes).
    std::size_t size() const { return commands_.size(); }

    /// Issues commands `from` to `to` (exclusive, clamped to the list) to `renderer`, under the clip
    /// that the commands before `from` set; returns the number of SDL draw calls. Clipping is off
    /// afterwards.
    int execute(SDL_Renderer* renderer, std::size_t from = 0, std::size_t to = SIZE_MAX) const;

    /// How many leading commands both lists have alike, vertices and points included: drawing that
    /// many of either gives the same pixels (as long as the textures they name are unchanged).
    std::size_t commonPrefix(const DrawList& other) const;
    /// The same commands with the same vertices and points.
    bool sameAs(const DrawList& other) const {
        return size() == other.size() && commonPrefix(other) == size();
    }
    /// Window pixels that the first `count` commands' copies and fills cover, overlaps counted
    /// again (a measure of the work of drawing them; shapes are not counted).
    double coveredPixels(std::size_t count) const;

  private:
    enum class Kind { Copy, Geometry, Fill, Clip, Loop };
    struct Command {
        Kind kind;
        SDL_Texture* texture = nullptr;
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        Uint8 alpha = 255;
        int first = 0;  // first vertex, point or index
        int count = 0;  // vertices or points
        int indexFirst = 0;
        int indexCount = 0;
        SDL_Color color{};
        bool opaque = false;
        bool clipOn = false;
        SDL_Rect clipRect{};
    };
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FPoint> points_;
};

}  // namespace engine
