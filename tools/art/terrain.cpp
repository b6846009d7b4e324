// Floors and walls under LevelCreate/. Both floors tile every 480 x 320, since the capture
// lays the background in every slot; the 25 wall faces are cut from one 50 x 50 block wall
// whose courses meet on cell edges, so any face sits under any other; the eight shading
// images darken the floor round a wall and join each other without seams.

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue.h"
#include "motifs.h"
#include "noise.h"
#include "palette.h"
#include "raster.h"

namespace art {

namespace {

constexpr int kTileW = 480, kTileH = 320;

double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

int wrap(int v, int period) {
    int m = v % period;
    return m < 0 ? m + period : m;
}

}  // namespace

Color sandFloor(double x, double y) {
    using noise::fractal;
    double patches = fractal(x, y, 80, 4, 11, kTileW, kTileH);
    Color c = mix(rgb(196, 152, 96), rgb(236, 204, 146), smoothstep(0.2, 0.8, patches));
    // Wind ripples: long wavy crests, strong in some patches and gone in others.
    double warp = fractal(x, y, 40, 3, 12, kTileW, kTileH);
    double phase = 2 * M_PI * (24.0 * x / kTileW + 12.0 * y / kTileH) + warp * 10;
    double crest = std::sin(phase);
    double strength = smoothstep(0.35, 0.7, fractal(x, y, 160, 2, 13, kTileW, kTileH));
    double ripple = (crest > 0.6 ? (crest - 0.6) * 2.5 * 0.10 : 0) - smoothstep(-0.2, -0.9, crest) * 0.07;
    c = shade(c, 1 + ripple * strength);
    // Fine grain.
    double grain = noise::value(x * 1.2, y * 1.2, 14, 576, 384);
    c = shade(c, 0.95 + grain * 0.09);
    // Scattered pebbles, one chance per 4 x 4 cell.
    int cx = static_cast<int>(std::floor(x / 4)), cy = static_cast<int>(std::floor(y / 4));
    uint32_t h = noise::hash(wrap(cx, kTileW / 4), wrap(cy, kTileH / 4), 15);
    if ((h & 0xFF) < 5) {
        double px = cx * 4 + 1 + ((h >> 8) & 3) * 0.6, py = cy * 4 + 1 + ((h >> 10) & 3) * 0.6;
        double r = 0.5 + ((h >> 12) & 3) * 0.2;
        double d = std::hypot(x - px, y - py);
        if (d < r)
            c = shade(c, 0.62 + ((h >> 14) & 1) * 0.12);
        else if (d < r + 0.7 && x - px > 0 && y - py > 0)
            c = shade(c, 0.85);
    }
    return c;
}

Color clayFloor(double x, double y) {
    // Sun-cracked clay: plates from a tiling Voronoi pattern, their rims curled and pale.
    constexpr int kCell = 40, kCols = kTileW / kCell, kRows = kTileH / kCell;
    double warpX = (noise::fractal(x, y, 40, 2, 21, kTileW, kTileH) - 0.5) * 10;
    double warpY = (noise::fractal(x, y, 40, 2, 22, kTileW, kTileH) - 0.5) * 10;
    double wx = x + warpX, wy = y + warpY;
    int gx = static_cast<int>(std::floor(wx / kCell)), gy = static_cast<int>(std::floor(wy / kCell));
    double best = 1e9, second = 1e9, bx = 0, by = 0, sx = 0, sy = 0;
    uint32_t bestId = 0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            int cx = gx + i, cy = gy + j;
            uint32_t id = noise::hash(wrap(cx, kCols), wrap(cy, kRows), 23);
            double fx = (cx + 0.15 + 0.7 * ((id & 0xFFFF) / 65535.0)) * kCell;
            double fy = (cy + 0.15 + 0.7 * ((id >> 16) / 65535.0)) * kCell;
            double d = (wx - fx) * (wx - fx) + (wy - fy) * (wy - fy);
            if (d < best) {
                second = best;
                sx = bx;
                sy = by;
                best = d;
                bx = fx;
                by = fy;
                bestId = id;
            } else if (d < second) {
                second = d;
                sx = fx;
                sy = fy;
            }
        }
    }
    double span = std::max(1e-6, std::hypot(sx - bx, sy - by));
    double edge = (second - best) / (2 * span);  // distance to the crack line
    double tint = 0.9 + (noise::unit(static_cast<int32_t>(bestId), 0, 24)) * 0.14;
    Color plate = shade(rgb(190, 124, 82), tint);
    double blot = noise::fractal(x, y, 80, 3, 25, kTileW, kTileH);
    plate = mix(plate, rgb(214, 160, 112), smoothstep(0.55, 0.85, blot) * 0.6);
    plate = shade(plate, 0.94 + noise::value(x * 1.1, y * 1.1, 26, 528, 352) * 0.1);
    if (edge < 0.7) return mix(rgb(78, 38, 20), rgb(120, 64, 36), edge / 0.7);
    if (edge < 2.6) return mix(shade(plate, 1.14), plate, (edge - 0.7) / 1.9);
    return plate;
}

void paintFloor(Canvas& canvas, Color (*floor)(double, double), double x, double y, double w, double h,
                bool clipToPath) {
    Canvas layer(canvas.width(), canvas.height(), canvas.scale());
    shadePixels(layer, [&](double px, double py) {
        if (px < x || py < y || px > x + w || py > y + h) return Color{0, 0, 0, 0};
        return floor(px, py);
    });
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    if (clipToPath) cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

namespace {

// Vertical joints of each course (image row) of the 50-pixel block pattern.
constexpr int kJoints[5][3] = {{0, 17, 34}, {9, 26, 41}, {4, 21, 37}, {13, 30, 46}, {6, 23, 39}};

Color wallFace(int row, int col, double x, double y) {
    const double u = std::fmod((col - 1) * 10 + x, 50.0), v = y;
    const auto& joints = kJoints[row - 1];
    // The block this point lies in: the last joint at or left of u (wrapping round 50).
    int block = 2;
    for (int i = 0; i < 3; ++i)
        if (u >= joints[i]) block = i;
    double left = joints[block], right = block < 2 ? joints[block + 1] : joints[0] + 50;
    double uu = u < left ? u + 50 : u;
    const Color mortar = palette::kMortar;
    if (v < 1.0) return mortar;          // the bed joint along every cell's top edge
    if (uu < left + 1.0) return mortar;  // head joint
    double tint = 0.9 + noise::unit(block, row, 31) * 0.16;
    Color c = shade(rgb(226, 214, 190), tint);
    double grain = noise::fractal(u, v + row * 13, 2.5, 3, 32, 50, 0);
    c = shade(c, 0.9 + grain * 0.18);
    // Bevel: lit top and left edges, shaded bottom and right edges of the block.
    if (v < 2.0)
        c = shade(c, 1.1);
    else if (v >= 8.6)
        c = shade(c, 0.78);
    if (uu < left + 2.0)
        c = shade(c, 1.06);
    else if (uu >= right - 1.0)
        c = shade(c, 0.84);
    // Weathering pits.
    uint32_t pit = noise::hash(static_cast<int>(std::floor(u * 1.5)),
                               static_cast<int>(std::floor(v * 1.5)) + row * 20, 33);
    if ((pit & 0xFF) < 6) c = shade(c, 0.8);
    return c;
}

enum Side { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

// Darkness of the floor next to a wall side; the far sides take more of the sun's shadow.
double sideStrength(int side) {
    switch (side) {
        case kTop:
            return 0.42;
        case kLeft:
            return 0.42;
        case kBottom:
            return 0.66;
        default:
            return 0.62;
    }
}

// Shading image for one side or one corner (two sides): the wall cell fills (8..18, 8..18) of
// the 26 x 26 image; the shade falls off over the 8 pixels beyond the cell's edge.
Color wallShade(int sides, double x, double y) {
    const double lo = 8, hi = 18, reach = 8;
    double dx = 0, dy = 0;  // distance beyond the cell on each axis
    int sx = 0, sy = 0;
    if (x < lo) {
        dx = lo - x;
        sx = kLeft;
    } else if (x > hi) {
        dx = x - hi;
        sx = kRight;
    }
    if (y < lo) {
        dy = lo - y;
        sy = kTop;
    } else if (y > hi) {
        dy = y - hi;
        sy = kBottom;
    }
    bool corner = (sides & (sides - 1)) != 0;
    double strength = 0, d = 0;
    if (corner) {
        if (sx == 0 || sy == 0 || !(sides & sx) || !(sides & sy)) return {0, 0, 0, 0};
        d = std::hypot(dx, dy);
        strength = (sideStrength(sy) * dy + sideStrength(sx) * dx) / (dx + dy);
    } else if (sides == kTop || sides == kBottom) {
        if (sx != 0 || sy != sides) return {0, 0, 0, 0};
        d = dy;
        strength = sideStrength(sides);
    } else {
        if (sy != 0 || sx != sides) return {0, 0, 0, 0};
        d = dx;
        strength = sideStrength(sides);
    }
    double s = std::clamp(1 - d / reach, 0.0, 1.0);
    return rgb(44, 26, 10, strength * std::pow(s, 1.6));
}

}  // namespace

void addTerrainArt(Catalogue& out) {
    out.push_back({"LevelCreate/GameBackground.png", [](Canvas& c) { shadePixels(c, sandFloor, 2); }});
    out.push_back({"LevelCreate/GameBackground2.png", [](Canvas& c) { shadePixels(c, clayFloor, 2); }});
    for (int r = 1; r <= 5; ++r) {
        for (int col = 1; col <= 5; ++col) {
            out.push_back({"LevelCreate/Wall_" + std::to_string(r) + "_" + std::to_string(col) + ".png",
                           [r, col](Canvas& c) {
                               shadePixels(
                                   c, [&](double x, double y) { return wallFace(r, col, x, y); }, 2);
                           }});
        }
    }
    const std::pair<const char*, int> shades[] = {{"top", kTop},
                                                  {"bottom", kBottom},
                                                  {"left", kLeft},
                                                  {"right", kRight},
                                                  {"topLeft", kTop | kLeft},
                                                  {"topRight", kTop | kRight},
                                                  {"bottomLeft", kBottom | kLeft},
                                                  {"bottomRight", kBottom | kRight}};
    for (auto [name, sides] : shades) {
        out.push_back({std::string("LevelCreate/") + name + "Effects.png", [sides](Canvas& c) {
                           shadePixels(
                               c, [&](double x, double y) { return wallShade(sides, x, y); }, 2);
                       }});
    }
}

}  // namespace art
