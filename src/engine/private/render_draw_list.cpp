/*
 * Records drawing as plain commands and later plays them back through SDL. Vertices, indices and
 * points lie in shared arrays, and a command holds only offsets and counts into them, so commands
 * and arrays must be cleared together. Order matters throughout, because later draws lie over
 * earlier ones and a clip applies to what follows it. Two lists can be compared command by
 * command, and playback can start in the middle, since execute first restores the clip in force
 * there.
 */
#include "engine/private/render_draw_list.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/private/render_blend_fill.h"

namespace engine {

namespace {

// Compares bytes, not values, so 0.0 and −0.0 count as different, which can only shorten the
// common prefix. Both vectors must hold the whole range.
template <typename T>
bool sameRange(const std::vector<T>& a, const std::vector<T>& b, int first, int count) {
    return count <= 0 || std::memcmp(a.data() + first, b.data() + first, count * sizeof(T)) == 0;
}

}  // namespace

std::size_t DrawList::commonPrefix(const DrawList& other) const {
    const std::size_t n = std::min(commands_.size(), other.commands_.size());
    const auto fields = [](const Command& c) {
        return std::tie(c.kind, c.texture, c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.angle, c.flip, c.alpha,
                        c.first, c.count, c.indexFirst, c.indexCount, c.color.r, c.color.g, c.color.b,
                        c.color.a, c.opaque, c.clipOn, c.clipRect.x, c.clipRect.y, c.clipRect.w,
                        c.clipRect.h);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Command& c = commands_[i];
        // Fields a kind does not use keep their defaults in both lists, so comparing them does no
        // harm. Merged shapes count as one command: if the second of two moved, the prefix ends
        // before both.
        if (fields(c) != fields(other.commands_[i])) return i;
        // Equal fields name the same ranges of both lists' data, so the ranges can be compared.
        const bool sameData = c.kind == Kind::Geometry
                                  ? sameRange(vertices_, other.vertices_, c.first, c.count) &&
                                        sameRange(indices_, other.indices_, c.indexFirst, c.indexCount)
                              : c.kind == Kind::Loop ? sameRange(points_, other.points_, c.first, c.count)
                                                     : true;
        if (!sameData) return i;
    }
    return n;
}

double DrawList::coveredPixels(std::size_t count) const {
    double pixels = 0;
    for (std::size_t i = 0; i < std::min(count, commands_.size()); ++i) {
        const Command& c = commands_[i];
        // The whole box counts, even where a clip or the screen's edge hides part of it.
        if (c.kind == Kind::Copy || c.kind == Kind::Fill) pixels += static_cast<double>(c.dst.w) * c.dst.h;
    }
    return pixels;
}

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    points_.clear();
}

void DrawList::copy(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                    Uint8 alpha, bool opaqueTexture) {
    Command c{Kind::Copy};
    c.opaque = opaqueTexture;
    c.texture = texture;
    c.dst = dst;
    c.angle = angle;
    c.flip = flip;
    // The alpha is set on the texture only at playback, so one texture can appear twice in a frame
    // with different alphas.
    c.alpha = alpha;
    commands_.push_back(c);
}

void DrawList::triangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         bool opaque) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    const int base = static_cast<int>(vertices_.size());
    // Only the last command can take more triangles, which keeps the drawing order, and only with
    // the same `opaque`, since one SDL call has one blend mode.
    if (commands_.empty() || commands_.back().kind != Kind::Geometry || commands_.back().opaque != opaque) {
        Command c{Kind::Geometry};
        c.opaque = opaque;
        c.first = base;
        c.indexFirst = static_cast<int>(indices_.size());
        commands_.push_back(c);
    }
    Command& c = commands_.back();
    // If the command starts at vertex 10 and the array holds 14, the offset is 4 and a new index 0
    // is stored as 4; execute passes the array from vertex 10 on.
    const int offset = base - c.first;  // indices are relative to the command's first vertex
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(indices[i] + offset);
    c.count += vertexCount;
    c.indexCount += indexCount;
}

void DrawList::fill(const SDL_FRect& rect, SDL_Color color) {
    if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
    Command c{Kind::Fill};
    c.dst = rect;
    c.color = color;
    commands_.push_back(c);
}

void DrawList::loop(const SDL_FPoint* points, int count, SDL_Color color) {
    if (count < 2) return;
    Command c{Kind::Loop};
    c.first = static_cast<int>(points_.size());
    // The first point is stored again to close the line: 4 points become 5, drawn as 4 segments.
    c.count = count + 1;
    c.color = color;
    points_.insert(points_.end(), points, points + count);
    points_.push_back(points[0]);
    commands_.push_back(c);
}

void DrawList::clip(const SDL_Rect* rect) {
    Command c{Kind::Clip};
    c.clipOn = rect != nullptr;
    if (rect) c.clipRect = *rect;
    // A clip change that nothing was drawn under is replaced, not stacked.
    if (!commands_.empty() && commands_.back().kind == Kind::Clip) {
        // A clip replaces the one before it rather than being intersected with it, so dropping the
        // earlier one loses nothing.
        commands_.back() = c;
    } else {
        commands_.push_back(c);
    }
}

int DrawList::execute(SDL_Renderer* renderer, std::size_t from, std::size_t to) const {
    to = std::min(to, commands_.size());
    const Command* clip = nullptr;
    // The last clip before `from` wins; the smaller bound keeps the search inside the list when
    // `from` lies past its end.
    for (std::size_t i = 0; i < std::min(from, to); ++i)
        if (commands_[i].kind == Kind::Clip) clip = &commands_[i];
    SDL_RenderSetClipRect(renderer, clip && clip->clipOn ? &clip->clipRect : nullptr);
    int calls = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Command& c = commands_[i];
        switch (c.kind) {
            case Kind::Copy:
                // SDL keeps alpha and blend mode on the texture, so both are set for each copy, or
                // an earlier copy's values would carry over.
                SDL_SetTextureAlphaMod(c.texture, c.alpha);
                // A rotated copy has transparent corners, and a faded one needs its alpha: both blend.
                SDL_SetTextureBlendMode(c.texture, c.opaque && c.alpha == 255 && c.angle == 0
                                                       ? SDL_BLENDMODE_NONE
                                                       : SDL_BLENDMODE_BLEND);
                if (c.angle == 0 && c.flip == SDL_FLIP_NONE) {
                    SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
                } else {
                    SDL_RenderCopyExF(renderer, c.texture, nullptr, &c.dst, c.angle, nullptr, c.flip);
                }
                ++calls;
                break;
            case Kind::Geometry:
                SDL_SetRenderDrawBlendMode(renderer, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, nullptr, vertices_.data() + c.first, c.count,
                                   indices_.data() + c.indexFirst, c.indexCount);
                ++calls;
                break;
            case Kind::Fill:
                ++calls;
                // On true the box is already drawn and the break leaves the switch; on false SDL
                // fills it below. The clip is read back from the renderer, so it must be set there
                // by now.
                if (c.color.a != 255 && blendFillLikeSdl(renderer, c.dst, c.color)) break;
                SDL_SetRenderDrawBlendMode(renderer,
                                           c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer, &c.dst);
                break;
            case Kind::Loop:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderDrawLinesF(renderer, points_.data() + c.first, c.count);
                ++calls;
                break;
            case Kind::Clip:
                SDL_RenderSetClipRect(renderer, c.clipOn ? &c.clipRect : nullptr);
                break;
        }
    }
    // The next frame starts unclipped.
    SDL_RenderSetClipRect(renderer, nullptr);
    return calls;
}

}  // namespace engine
