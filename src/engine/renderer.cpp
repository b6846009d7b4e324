/*
 * Records the display tree as a list of draw commands and sends it to SDL only when the picture
 * may differ from the one on the screen. A render call refreshes the layout, then walks the tree
 * with transform, alpha and clip passed down, while leaves add copies, fills or triangles to the
 * list. Triangles collect in one shared buffer, which has to be flushed before another kind of
 * command or a clip change, or the painting order breaks. The finished list is compared with the
 * last one shown, and the snapshot draws it, told how many leading commands the two share.
 * Measuring, image preparation and drawing all work from the same scale, so they agree on font
 * sizes and image files.
 */
#include "engine/renderer.h"

#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/private/image_files.h"
#include "engine/private/render_draw_list.h"
#include "engine/private/render_fonts.h"
#include "engine/private/render_frame_snapshot.h"
#include "engine/private/render_image_pieces.h"
#include "engine/private/render_shapes.h"
#include "engine/private/render_textures.h"
#include "engine/render_transform.h"

namespace engine {

namespace {

// Text textures unused for this many frames are dropped (checked once per this many frames).
constexpr long TEXT_MAX_AGE_FRAMES = 90;
constexpr long TEXT_SWEEP_FRAMES = 30;
constexpr int JPEG_QUALITY = 90;
constexpr SDL_Color DEBUG_OUTLINE_COLOR{255, 128, 0, 255};

// Clamping comes first because converting an out-of-range value to Uint8 would wrap or be
// undefined. 0.5 gives 127.5, which rounds to 128.
Uint8 toByte(float unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Only the alpha byte changes, as the blend mode set in Impl's constructor multiplies the colour
// itself. A colour alpha of 128 at alpha 0.5 becomes 64.
SDL_Color faded(Color c, float alpha) {
    return {c.r, c.g, c.b, toByte(c.a / 255.0f * alpha)};
}

// A box of whole pixels as an SDL rectangle.
SDL_Rect toSdlRect(const PixelBox& b) {
    // The casts cut off fractions, so edges must already be whole: walk rounds each mask box and
    // starts from a whole-pixel window.
    return {static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1 - b.x0),
            static_cast<int>(b.y1 - b.y0)};
}

// `box` grown by `d` on every side.
PixelBox grown(const PixelBox& box, float d) {
    return {box.x0 - d, box.y0 - d, box.x1 + d, box.y1 + d};
}

// `box` shrunk by `d` on every side (never below zero size).
Rect inset(const Rect& box, float d) {
    const float w = std::max(0.0f, box.width - 2 * d), h = std::max(0.0f, box.height - 2 * d);
    // Placing by the remaining size keeps the centre fixed even when the box collapses: a width of
    // 10 with d = 3 leaves 4 starting 3 further in, a width of 4 leaves 0 at its middle.
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

// Ignores case, so ".PNG" counts as ".png". The length test must come first, or the pointer would
// start before the string.
bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// What the current GL context's driver calls itself (GL_RENDERER), or empty when `r` draws with no
// OpenGL context of its own.
std::string glRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // Comparing six characters accepts SDL's "opengles" and "opengles2" drivers along with
    // "opengl".
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER, without the GL headers
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through the context SDL has just made current, so the program needs no
    // link to a GL library for this one call.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

// An explicit choice beats SDL's driver hint; the hint is read only for automatic.
bool softwareAsked(RendererChoice choice) {
    if (choice != RendererChoice::automatic) return choice == RendererChoice::software;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// Returns null without a window or when even the software renderer fails. A gpu choice also falls
// back to software if no accelerated renderer can be made; it only skips the check for a CPU
// rasteriser.
SDL_Renderer* createRenderer(SDL_Window* window, RendererChoice choice) {
    // SDL reads this hint while creating a renderer, so it is set before either attempt.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!window) return nullptr;
    SDL_Renderer* r = nullptr;
    if (!softwareAsked(choice)) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r)
            std::fprintf(stderr, "WARNING: No accelerated renderer (%s); drawing in software\n",
                         SDL_GetError());
    }
    // The GL name can be asked only now, since the context exists only once the renderer does.
    if (r && choice == RendererChoice::automatic) {
        const std::string gl = glRendererName(r);
        if (isSoftwareRasterizer(gl)) {
            std::fprintf(stderr,
                         "Drawing with the software renderer: OpenGL here is \"%s\", which rasterises "
                         "on the CPU (--renderer gpu keeps it)\n",
                         gl.c_str());
            // A window can have only one SDL renderer, so this one must go before the software
            // renderer is created.
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r) {
        // The software renderer draws into the window's surface; left to itself SDL may back that
        // surface with an OpenGL texture (a costly present through a GL software rasteriser on
        // headless machines), so ask for the native framebuffer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) std::fprintf(stderr, "ERROR: Cannot create the renderer: %s\n", SDL_GetError());
    return r;
}

// The pixel format of what `renderer` draws into: a snapshot of the screen in another format would
// blend differently.
Uint32 outputFormat(SDL_Window* window, const SDL_RendererInfo& info, bool software) {
    // The software renderer draws into the window's surface, so that surface's format counts.
    // Otherwise the renderer's first listed texture format is taken, or ARGB8888 when it lists
    // none, as with the zeroed info of a missing renderer.
    if (software) {
        if (SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr)
            return surface->format->format;
    }
    return info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

}  // namespace

bool isSoftwareRasterizer(std::string_view glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        const std::string_view n = name;
        // Looks for the name at each position, ignoring case. The bound keeps the comparison
        // inside the view, which need not end in a null character, and makes an empty string match
        // nothing.
        for (std::size_t at = 0; at + n.size() <= glRenderer.size(); ++at)
            if (strncasecmp(glRenderer.data() + at, name, n.size()) == 0) return true;
    }
    return false;
}

// An absolute path is checked as it stands and never looked up in the folders. The error code
// overloads turn an unreadable folder into a plain miss instead of an exception.
std::optional<std::string> AssetLocator::find(const std::string& file) const {
    if (file.empty()) return std::nullopt;
    std::error_code ec;
    if (file.front() == '/') {
        if (std::filesystem::is_regular_file(file, ec)) return file;
        return std::nullopt;
    }
    for (const std::string& dir : dirs_) {
        // An empty folder name means the working directory; joining it with a slash would point at
        // the file system's root instead.
        std::string path = dir.empty() ? file : dir + "/" + file;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

struct Renderer::Impl {
    // Members are initialised in the order they are declared, so the fonts come before the
    // renderer. The caches that need a finished renderer are optionals, filled in the body.
    Impl(SDL_Window* w, const AssetLocator& a, RendererChoice choice, std::string fontPathsMemo)
        : fonts(std::move(fontPathsMemo)), window(w), sdl(createRenderer(w, choice)), assets(a) {
        // Stays zeroed if there is no renderer, which then counts as software below.
        SDL_RendererInfo info{};
        const bool isSoftware =
            !sdl || SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Smooth scaling costs the software renderer a lot; it draws nearest-pixel instead.
        textures.emplace(sdl, assets, fonts, !isSoftware);
        // Built on the texture cache, so it is made after it and destroyed before it.
        if (sdl && isSoftware) pieces.emplace(*textures);
        snapshot.emplace(sdl, outputFormat(window, info, isSoftware));
        // SDL starts with blending off for its draw calls, which would paint translucent fills as
        // solid.
        if (sdl) SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        // Gives scale and margins real values before the first render, as texts may be measured
        // earlier.
        updateLayout();
    }
    ~Impl() {
        // SDL_DestroyRenderer frees the renderer's textures, so their owners must let go of them
        // first. Left to the members' own destructors, that would happen after this body, when the
        // renderer is already gone.
        snapshot.reset();
        pieces.reset();
        textures.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }

    void updateLayout();
    void walk(const DisplayObject& o, const Affine& parent, float parentAlpha, const PixelBox& clip,
              bool clipped);
    void drawLeaf(const DisplayObject& o, const Affine& m, float alpha, const PixelBox& clip);
    /// Where and how a sprite of `box` under `m` is copied; nothing when it has no area.
    struct Placement {
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
    };
    static std::optional<Placement> placement(const Affine& m, const Rect& box);
    void drawSprite(const Sprite& sprite, const Affine& m, const Rect& box, float alpha);
    /// Draws `image` from its pieces (ImagePieces); false when it is to be drawn whole.
    bool drawInPieces(const Image& image, const Affine& m, const Rect& box, float alpha,
                      const PixelBox& clip);
    void fillBox(float x0, float y0, float x1, float y1, SDL_Color color);
    void fillUpright(const PixelBox& box, float radius, SDL_Color color);
    void strokeUpright(const PixelBox& outer, const PixelBox& inner, SDL_Color color);
    // Turns the triangles gathered so far into one command. It runs before anything else is
    // recorded: a circle followed by a sprite must enter the list in that order, or the circle
    // would cover the sprite. With nothing gathered it does nothing.
    void flushShapes() {
        if (shapes.indices.empty()) return;
        list.triangles(shapes.vertices.data(), static_cast<int>(shapes.vertices.size()),
                       shapes.indices.data(), static_cast<int>(shapes.indices.size()), shapes.opaque);
        shapes.clear();
    }
    // Scales, then shifts by the margins. In a 1000 × 640 window the scale is 2 and offsetX is 20,
    // so content x = 100 lands on pixel 220.
    Affine contentToWindow() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
    // The pixel size of one character as SDL_ttf renders it alone, measured once.
    SDL_Point glyphSize(TTF_Font* ttf, char c) {
        const auto key = std::make_pair(ttf, c);
        if (auto it = glyphSizes.find(key); it != glyphSizes.end()) return it->second;
        const char one[2] = {c, '\0'};
        SDL_Point size{0, 0};
        // A failed measurement is remembered as zero size, so it is not tried again for that font.
        if (TTF_SizeUTF8(ttf, one, &size.x, &size.y) != 0) size = {0, 0};
        return glyphSizes[key] = size;
    }

    // The fonts first: without a memo, fontconfig's reading begins while the renderer is made.
    FontLibrary fonts;
    SDL_Window* window;
    // Null without a window or a working renderer; render then records nothing.
    SDL_Renderer* sdl;
    AssetLocator assets;
    std::optional<TextureCache> textures;
    std::optional<ImagePieces> pieces;      // the software renderer's only
    std::optional<FrameSnapshot> snapshot;  // the leading commands of `shown`, drawn
    DrawList list;                          // the frame being recorded
    DrawList shown;                         // the frame on the screen now
    std::uint64_t shownGeneration = 0;      // the texture cache's generation when `shown` was drawn
    bool mustDraw = true;                   // the window's pixels may differ from `shown`
    bool keepWhole = false;                 // the next frame drawn goes into the snapshot whole
    ShapeBuffer shapes;
    std::map<std::pair<TTF_Font*, char>, SDL_Point> glyphSizes;           // of texts drawn glyph by glyph
    std::set<std::tuple<TTF_Font*, Uint8, Uint8, Uint8>> glyphsRendered;  // their font and colour
    int pixelWidth = 0, pixelHeight = 0;                                  // renderer output, window pixels
    float scale = 1;                                                      // window pixels per content pixel
    float offsetX = 0, offsetY = 0;  // window pixels left of / above the content area
    // Counts render calls, including those that leave the screen as it is, and stamps the texts
    // used so that old ones can be dropped.
    long frame = 0;
};

// Cheap to call on each frame, since an unchanged size returns early.
void Renderer::Impl::updateLayout() {
    int w = 0, h = 0;
    if (sdl) {
        SDL_GetRendererOutputSize(sdl, &w, &h);
    } else if (window) {
        SDL_GetWindowSize(window, &w, &h);
    }
    if (w == pixelWidth && h == pixelHeight) return;
    pixelWidth = w;
    pixelHeight = h;
    // The tighter axis decides: 1000 × 640 gives min(2.08, 2) = 2, leaving 40 spare pixels of
    // width to share between the sides.
    scale = std::min(w / CONTENT_WIDTH, h / CONTENT_HEIGHT);
    // A window with no width or height would give 0, and other methods divide by the scale.
    if (!(scale > 0)) scale = 1;
    // Whole-pixel margins keep unrotated sprites on pixel boundaries.
    offsetX = std::round((w - CONTENT_WIDTH * scale) / 2);
    offsetY = std::round((h - CONTENT_HEIGHT * scale) / 2);
}

// Goes depth first, so later children paint over earlier ones. `clip` is the area still visible in
// window pixels, and `clipped` says whether an ancestor's mask has set a clip that must be put
// back after this object's own.
void Renderer::Impl::walk(const DisplayObject& o, const Affine& parent, float parentAlpha,
                          const PixelBox& clip, bool clipped) {
    if (!o.isVisible) return;
    const float alpha = parentAlpha * o.alpha;
    // Stops the whole subtree, since a child's alpha is multiplied by this one. Written as a
    // negation so that NaN stops here too.
    if (!(alpha > 0)) return;
    const Affine m = parent * Affine::local(o);
    const bool isGroup = o.kind() == DisplayKind::Group;

    PixelBox inner = clip;
    if (o.mask) {
        const MaskOpening& mk = *o.mask;
        // A group's mask is centred on its origin, a leaf's on the middle of its box. For a leaf
        // box 100 × 40 at (0, 0), a 60 × 20 mask with x = 10 opens from 30 to 90 across and 10 to
        // 30 down.
        Point centre{0, 0};
        if (!isGroup) {
            const Rect b = o.localBounds();
            centre = {b.x + b.width / 2, b.y + b.height / 2};
        }
        const Rect opening{centre.x + mk.x - mk.width / 2, centre.y + mk.y - mk.height / 2, mk.width,
                           mk.height};
        // SDL clips to upright rectangles only, so a rotated mask opens its whole bounding box.
        PixelBox box = transformedBounds(m, opening);
        box = {std::round(box.x0), std::round(box.y0), std::round(box.x1), std::round(box.y1)};
        inner = clip.intersect(box);
        // Returning here needs no clean-up, as the clip has not been changed yet.
        if (inner.empty()) return;
        // Triangles gathered before this object belong under the previous clip.
        flushShapes();
        const SDL_Rect r = toSdlRect(inner);
        list.clip(&r);
    }

    if (isGroup) {
        for (const DisplayPtr& child : static_cast<const Group&>(o).children())
            walk(*child, m, alpha, inner, clipped || o.mask.has_value());
    } else {
        drawLeaf(o, m, alpha, inner);
    }

    if (o.mask) {
        // The shapes drawn inside the mask must be recorded while its clip still holds.
        flushShapes();
        // Puts back the ancestor's clip, or removes clipping when no ancestor had a mask.
        if (clipped) {
            const SDL_Rect r = toSdlRect(clip);
            list.clip(&r);
        } else {
            list.clip(nullptr);
        }
    }
}

std::optional<Renderer::Impl::Placement> Renderer::Impl::placement(const Affine& m, const Rect& box) {
    // SDL_RenderCopyExF takes a rotation and a size: split the transform into those (a shear,
    // which only non-uniform scale under a rotated parent makes, is dropped).
    float sx = std::hypot(m.a, m.b);
    if (!(sx > 0)) return std::nullopt;
    // The determinant over the x scale gives the y scale, negative when the transform mirrors. A
    // quarter turn at scale 2 (a = 0, b = 2, c = -2, d = 0) gives 4 / 2 = 2.
    float sy = (m.a * m.d - m.b * m.c) / sx;
    if (sy == 0) return std::nullopt;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // One flip covers mirroring on either axis, because the angle supplies the rest: a = -1, d = 1
    // gives a vertical flip and a half turn, which together mirror left to right.
    if (sy < 0) {
        sy = -sy;
        flip = SDL_FLIP_VERTICAL;
    }
    double angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
    // Rounding noise must not make an upright sprite count as rotated: drawInPieces accepts an
    // angle of exactly 0 only.
    if (std::fabs(angle) < 1e-3) angle = 0;
    // SDL turns a copy about the middle of its rectangle, so the unrotated rectangle is built
    // around the transformed centre.
    const Point c = m.apply({box.x + box.width / 2, box.y + box.height / 2});
    const float w = box.width * sx, h = box.height * sy;
    return Placement{SDL_FRect{c.x - w / 2, c.y - h / 2, w, h}, angle, flip};
}

void Renderer::Impl::drawSprite(const Sprite& sprite, const Affine& m, const Rect& box, float alpha) {
    const std::optional<Placement> at = placement(m, box);
    if (!at) return;
    flushShapes();
    list.copy(sprite.texture, at->dst, at->angle, at->flip, toByte(alpha), sprite.opaque);
}

bool Renderer::Impl::drawInPieces(const Image& image, const Affine& m, const Rect& box, float alpha,
                                  const PixelBox& clip) {
    if (!pieces) return false;
    const std::optional<Placement> at = placement(m, box);
    // Pieces are drawn upright only; a rotated or mirrored image is left to the caller to draw
    // whole.
    if (!at || at->angle != 0 || at->flip != SDL_FLIP_NONE) return false;
    const std::optional<std::string>& path = textures->drawnPath(image.file, scale >= 2);
    if (!path) return false;
    flushShapes();
    return pieces->draw(*path, at->dst, toSdlRect(clip), toByte(alpha), list);
}

void Renderer::Impl::fillBox(float x0, float y0, float x1, float y1, SDL_Color color) {
    // Edges are rounded rather than sizes, so neighbours sharing an edge still meet: 0 to 10.4 and
    // 10.4 to 20 become 0 to 10 and 10 to 20. A box whose edges round to the same pixel is not
    // drawn.
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    if (x1 <= x0 || y1 <= y0) return;
    flushShapes();
    list.fill(SDL_FRect{x0, y0, x1 - x0, y1 - y0}, color);
}

void Renderer::Impl::fillUpright(const PixelBox& b, float radius, SDL_Color color) {
    // The radius is at most half the shorter side, and whole so that the discs meet the bands on
    // pixel edges. A 20 × 10 box with radius 8 gets r = 5; its side bands then have no height and
    // fillBox drops them.
    const float r = std::round(std::clamp(radius, 0.0f, std::min(b.x1 - b.x0, b.y1 - b.y0) / 2));
    if (r <= 0) {
        fillBox(b.x0, b.y0, b.x1, b.y1, color);
        return;
    }
    // A middle band, two side bands and four quarter discs, none overlapping (for translucent fills).
    const float xa = std::round(b.x0) + r, xb = std::round(b.x1) - r;
    const float ya = std::round(b.y0) + r, yb = std::round(b.y1) - r;
    fillBox(xa, b.y0, xb, b.y1, color);
    fillBox(b.x0, ya, xa, yb, color);
    fillBox(xb, ya, b.x1, yb, color);
    // The signs point each quarter away from its centre, towards its own corner.
    addQuarterDisc(shapes, {xa, ya}, r, -1, -1, color);
    addQuarterDisc(shapes, {xb, ya}, r, 1, -1, color);
    addQuarterDisc(shapes, {xb, yb}, r, 1, 1, color);
    addQuarterDisc(shapes, {xa, yb}, r, -1, 1, color);
}

// The top and bottom strips take the full width and the side strips only the height between them,
// so no corner is painted twice, which would show in a translucent stroke. With no opening left,
// the whole outer box is filled.
void Renderer::Impl::strokeUpright(const PixelBox& outer, const PixelBox& inner, SDL_Color color) {
    if (inner.empty()) {
        fillBox(outer.x0, outer.y0, outer.x1, outer.y1, color);
        return;
    }
    fillBox(outer.x0, outer.y0, outer.x1, inner.y0, color);
    fillBox(outer.x0, inner.y1, outer.x1, outer.y1, color);
    fillBox(outer.x0, inner.y0, inner.x0, inner.y1, color);
    fillBox(inner.x1, inner.y0, outer.x1, inner.y1, color);
}

void Renderer::Impl::drawLeaf(const DisplayObject& o, const Affine& m, float alpha, const PixelBox& clip) {
    const Rect box = o.localBounds();
    switch (o.kind()) {
        case DisplayKind::Rect: {
            const auto& r = static_cast<const RectShape&>(o);
            // The stroke is centred on the box's edge, half outside and half inside, so the
            // visible area reaches half a stroke further than the box.
            const float pad = r.strokeWidth > 0 ? r.strokeWidth / 2 : 0;
            const Rect outer{box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad};
            if (!transformedBounds(m, outer).overlaps(clip)) return;
            const bool hasStroke = r.strokeWidth > 0 && r.stroke.a > 0;
            // Unrotated boxes are filled as boxes: far cheaper per pixel than triangles in software.
            const bool upright = m.b == 0 && m.c == 0 && std::fabs(m.a) == std::fabs(m.d);
            // A box with both a stroke and round corners takes the triangle path below even when
            // upright, since strokeUpright makes square corners only.
            if (upright && (!hasStroke || r.cornerRadius <= 0)) {
                if (r.fill.a > 0)
                    fillUpright(transformedBounds(m, box), r.cornerRadius * std::fabs(m.a),
                                faded(r.fill, alpha));
                if (hasStroke)
                    strokeUpright(transformedBounds(m, outer), transformedBounds(m, inset(box, pad)),
                                  faded(r.stroke, alpha));
                return;
            }
            // The fill is added before the outline, which then covers the fill's outer rim.
            if (r.fill.a > 0) addRoundedRect(shapes, m, box, r.cornerRadius, faded(r.fill, alpha));
            if (hasStroke)
                addRoundedRectOutline(shapes, m, box, r.cornerRadius, r.strokeWidth, faded(r.stroke, alpha));
            return;
        }
        case DisplayKind::Circle: {
            const auto& c = static_cast<const Circle&>(o);
            // Tested before any drawing work, here as in the other cases: for images and texts
            // this also avoids making textures for what is outside the clip.
            if (c.fill.a == 0 || !transformedBounds(m, box).overlaps(clip)) return;
            addCircle(shapes, m, {box.x + box.width / 2, box.y + box.height / 2}, c.radius,
                      faded(c.fill, alpha));
            return;
        }
        case DisplayKind::Image: {
            const auto& img = static_cast<const Image&>(o);
            // Pieces are kept and made ahead a little way off the screen too.
            if (img.drawnInPieces &&
                transformedBounds(m, box).overlaps(grown(clip, static_cast<float>(ImagePieces::KEEP))) &&
                drawInPieces(img, m, box, alpha, clip))
                return;
            // Also reached when the pieces declined the image; the wider test above may have let
            // in one that is still outside the clip.
            if (!transformedBounds(m, box).overlaps(clip)) return;
            if (const Sprite* s = textures->image(img.file, scale >= 2)) drawSprite(*s, m, box, alpha);
            return;
        }
        case DisplayKind::Animation: {
            const auto& anim = static_cast<const Animation&>(o);
            const int n = anim.currentFrame();
            // Frames count from 1, so three frames allow 1 to 3. An animation without frames
            // always stops here, before its file is asked for.
            if (n < 1 || n > static_cast<int>(anim.frames.size())) return;
            if (!transformedBounds(m, box).overlaps(clip)) return;
            if (const Sprite* s = textures->image(anim.currentFile(), scale >= 2))
                drawSprite(*s, m, box, alpha);
            return;
        }
        case DisplayKind::Text: {
            const auto& t = static_cast<const Text&>(o);
            if (t.color.a == 0 || !transformedBounds(m, box).overlaps(clip)) return;
            // Text is rendered at its size in window pixels instead of being enlarged: size 16 at
            // scale 2 uses a 32-pixel font.
            const int px = static_cast<int>(std::lround(t.size() * scale));
            const SDL_Color rgb{t.color.r, t.color.g, t.color.b, 255};
            // The colour's alpha is applied when copying, while the texture is asked for in opaque
            // colour, so a fading text keeps asking for the same one.
            const float textAlpha = alpha * t.color.a / 255.0f;
            if (!t.drawnFromGlyphs()) {
                if (const Sprite* s = textures->text(t.font(), px, t.text(), rgb, frame))
                    drawSprite(*s, m, box, textAlpha);
                return;
            }
            // Side by side at the widths measureGlyphs gave them; all the text will show is rendered
            // the first time it is drawn in this font, size and colour.
            TTF_Font* ttf = fonts.font(t.font(), std::max(1, px));
            // The insertion succeeds only the first time for this font and colour, which is what
            // limits the loop to one run.
            if (ttf && glyphsRendered.insert({ttf, rgb.r, rgb.g, rgb.b}).second)
                for (const char c : t.glyphCharacters()) textures->glyph(t.font(), px, c, rgb, frame);
            float penX = box.x;
            for (const char c : t.text()) {
                const float w = ttf ? static_cast<float>(glyphSize(ttf, c).x) / scale : 0;
                if (const Sprite* s = textures->glyph(t.font(), px, c, rgb, frame))
                    drawSprite(*s, m, {penX, box.y, w, box.height}, textAlpha);
                // The pen moves on even when a glyph has no sprite, so the characters after it
                // keep their measured places.
                penX += w;
            }
            return;
        }
        // walk goes through a group's children itself and never passes a group here.
        case DisplayKind::Group:
            return;
    }
}

Renderer::Renderer(SDL_Window* window, const AssetLocator& assets, RendererChoice choice,
                   std::string fontPathsMemo)
    : impl_(std::make_unique<Impl>(window, assets, choice, std::move(fontPathsMemo))) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Renderer::~Renderer() = default;

void Renderer::saveFontMemo() {
    impl_->fonts.saveMemo();
}

void Renderer::decodeAhead(const std::string& file) {
    // The scale test is the one drawLeaf uses, so the work done ahead is for the same choice of
    // file. A resize that crosses scale 2 in between changes that choice.
    impl_->textures->decodeAhead(file, impl_->scale >= 2);
}

bool Renderer::prepareImage(const std::string& file) {
    return impl_->textures->imageOnceDecoded(file, impl_->scale >= 2);
}

void Renderer::releaseImagesExcept(const std::unordered_set<std::string>& keep) {
    impl_->textures->releaseImagesExcept(keep);
}

int Renderer::madeImagePieces() const {
    // Zero on a GPU renderer, which has no pieces.
    return impl_->pieces ? impl_->pieces->madePieces() : 0;
}

bool Renderer::hasImage(const std::string& file) const {
    return impl_->textures->hasImage(file);
}

void Renderer::render(const Group& root) {
    Impl& im = *impl_;
    ++im.frame;
    if (im.frame % TEXT_SWEEP_FRAMES == 0) im.textures->dropStaleTexts(im.frame, TEXT_MAX_AGE_FRAMES);
    if (!im.sdl) return;
    // Read on each frame, so a size change is picked up even before onWindowResized is called.
    im.updateLayout();

    im.list.clear();
    im.shapes.clear();
    const PixelBox window{0, 0, static_cast<float>(im.pixelWidth), static_cast<float>(im.pixelHeight)};
    im.walk(root, im.contentToWindow(), 1.0f, window, false);
    // Shapes drawn after the last other command are still in the buffer and would be missing from
    // the frame.
    im.flushShapes();
    if (im.pieces) im.pieces->endFrame();

    if (!debugOutlines_.empty()) {
        im.list.clip(nullptr);
        const Affine m = im.contentToWindow();
        std::vector<SDL_FPoint> points;
        for (const auto& outline : debugOutlines_) {
            points.clear();
            for (const Point& p : outline) {
                const Point q = m.apply(p);
                points.push_back({q.x, q.y});
            }
            im.list.loop(points.data(), static_cast<int>(points.size()), DEBUG_OUTLINE_COLOR);
        }
    }

    // Nothing changed since the frame on the screen: it stays there, undrawn.
    if (!im.mustDraw && im.textures->generation() == im.shownGeneration && im.list.sameAs(im.shown)) {
        // `shown` is left alone, so the next frame is again compared with what is really on the
        // screen. A pending keepWhole also stays set until a frame is drawn.
        ++restedFrames_;
        return;
    }
    // The generation is read after the walk, which may itself have made textures. The exchange
    // clears keepWhole, so a request covers one drawn frame.
    lastDrawCount_ = im.snapshot->draw(im.list, im.list.commonPrefix(im.shown), im.textures->generation(),
                                       im.pixelWidth, im.pixelHeight, std::exchange(im.keepWhole, false));
    SDL_RenderPresent(im.sdl);
    ++drawnFrames_;
    // The list just drawn becomes the reference for the next comparison; the older one is cleared
    // and refilled by the next render.
    std::swap(im.list, im.shown);
    im.shownGeneration = im.textures->generation();
    im.mustDraw = false;
}

void Renderer::invalidate() {
    impl_->mustDraw = true;
}

void Renderer::onTargetsReset() {
    // The snapshot's pixels are lost, so it must not be copied from again. Forcing a draw is
    // needed too, as an unchanged tree would otherwise leave the screen untouched.
    impl_->snapshot->forget();
    impl_->mustDraw = true;
}

std::size_t Renderer::snapshotCommands() const {
    return impl_->snapshot->heldCommands();
}

void Renderer::keepNextFrameWhole() {
    impl_->keepWhole = true;
}

Point Renderer::measureGlyphs(const std::string& font, float size, const std::string& text) {
    Impl& im = *impl_;
    if (!(size > 0)) return {0, 0};
    // The pixel size is computed as in drawLeaf, so measured and drawn widths match. Because of
    // the scale, measurements can change slightly after a resize.
    const int px = std::max(1, static_cast<int>(std::lround(size * im.scale)));
    TTF_Font* ttf = im.fonts.font(font, px);
    // Without a font the line still gets a height, so layouts built on it do not collapse.
    if (!ttf) return {0, size};
    // Starting from the font's height gives an empty text a full line's height.
    int width = 0, height = TTF_FontHeight(ttf);
    for (const char c : text) {
        const SDL_Point glyph = im.glyphSize(ttf, c);
        width += glyph.x;
        height = std::max(height, glyph.y);
    }
    // Two glyphs 9 and 11 pixels wide at scale 2 make 10 content pixels.
    return {width / im.scale, height / im.scale};
}

// Measures the line as a whole, kerning included, so the width can differ from the sum that
// measureGlyphs returns for the same text.
Point Renderer::measure(const std::string& font, float size, const std::string& text) {
    Impl& im = *impl_;
    if (!(size > 0)) return {0, 0};
    const int px = std::max(1, static_cast<int>(std::lround(size * im.scale)));
    TTF_Font* ttf = im.fonts.font(font, px);
    int w = 0, h = 0;
    if (!ttf || TTF_SizeUTF8(ttf, text.c_str(), &w, &h) != 0) return {0, size};
    return {w / im.scale, h / im.scale};
}

std::optional<Point> Renderer::imageSize(const std::string& file) {
    return impl_->textures->imageSize(file);
}

bool Renderer::saveScreenshot(const std::string& path) {
    Impl& im = *impl_;
    // The type is settled first, so an unsupported name costs no redraw.
    const bool png = endsWith(path, ".png");
    const bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    if (!png && !jpeg) {
        std::fprintf(stderr, "WARNING: Cannot save screenshot %s: not a .png or .jpg file\n", path.c_str());
        return false;
    }
    if (!im.sdl) {
        std::fprintf(stderr, "WARNING: Cannot save screenshot %s: no renderer\n", path.c_str());
        return false;
    }
    // The back buffer is undefined after a present on some drivers, so the last frame is drawn
    // again, the way it was drawn on the screen, and read before anything else touches it.
    im.snapshot->draw(im.shown, im.shown.size(), im.shownGeneration, im.pixelWidth, im.pixelHeight);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, im.pixelWidth, im.pixelHeight, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = surface && SDL_RenderReadPixels(im.sdl, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                                              surface->pitch) == 0;
    // Taken at once, before another SDL call can replace the message.
    std::string error = ok ? "" : SDL_GetError();
    if (ok) ok = writeImageFile(surface, path, jpeg, JPEG_QUALITY, error);
    if (!ok) std::fprintf(stderr, "WARNING: Cannot save screenshot %s: %s\n", path.c_str(), error.c_str());
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

Letterbox Renderer::letterbox() const {
    const Impl& im = *impl_;
    const float s = im.scale;
    // The right and bottom margins come from what is left of the window, so they absorb the
    // rounding of the offsets. At 1001 × 640 the offset is 21: 10.5 on the left and 980 / 2 - 480
    // = 10 on the right.
    return {im.offsetX / s, im.offsetY / s, (im.pixelWidth - im.offsetX) / s - CONTENT_WIDTH,
            (im.pixelHeight - im.offsetY) / s - CONTENT_HEIGHT};
}

float Renderer::contentScale() const {
    return impl_->scale;
}

Point Renderer::windowToContent(float px, float py) const {
    const Impl& im = *impl_;
    // Events come in window points, which differ from renderer pixels on high-density screens.
    int w = im.pixelWidth, h = im.pixelHeight;
    if (im.window) SDL_GetWindowSize(im.window, &w, &h);
    // For a 480-point window with 960 pixels kx is 2, so point 100 is pixel 200 and, at scale 2
    // without margins, content 100. Points in the margins come out negative or beyond the content
    // size.
    const float kx = w > 0 ? static_cast<float>(im.pixelWidth) / w : 1;
    const float ky = h > 0 ? static_cast<float>(im.pixelHeight) / h : 1;
    return {(px * kx - im.offsetX) / im.scale, (py * ky - im.offsetY) / im.scale};
}

void Renderer::onWindowResized() {
    impl_->mustDraw = true;
    // Done at once, so letterbox and windowToContent are right for events handled before the next
    // render.
    impl_->updateLayout();
}

}  // namespace engine
