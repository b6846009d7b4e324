#include "tools/marks_sheet/sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/enemy_marks.h"

namespace marks_sheet {

namespace {

// The floor under the tanks (the art's plain sand), as straight RGB.
constexpr double SAND_R = 218, SAND_G = 182, SAND_B = 122;

struct Layer {
    std::string file;
    float w, h;
    float cx, cy;  // the image's centre relative to the tank's centre, content pixels
};

struct Rgb {
    int w = 0, h = 0;
    std::vector<double> r, g, b;
};

std::string twin(const std::string& file) {
    const auto dot = file.rfind('.');
    return file.substr(0, dot) + "_2x" + file.substr(dot);
}

/// Draws `layer` over `canvas`, whose (originX, originY) content point is the tank's centre.
bool over(Rgb& canvas, const std::string& assetDir, const Layer& layer, int scale, float originX,
          float originY) {
    const std::string path = assetDir + "/" + (scale == 2 ? twin(layer.file) : layer.file);
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        std::fprintf(stderr, "ERROR: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(raw);
    if (!rgba) return false;
    // Whole pixels, as the renderer places a sprite at 1x.
    const int left = static_cast<int>(std::lround((originX + layer.cx - layer.w / 2) * scale));
    const int top = static_cast<int>(std::lround((originY + layer.cy - layer.h / 2) * scale));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const int cx = left + x, cy = top + y;
            if (cx < 0 || cy < 0 || cx >= canvas.w || cy >= canvas.h) continue;
            const Uint8* p = row + x * 4;
            const double a = p[3] / 255.0;
            const std::size_t i = static_cast<std::size_t>(cy) * canvas.w + cx;
            canvas.r[i] = p[0] * a + canvas.r[i] * (1 - a);
            canvas.g[i] = p[1] * a + canvas.g[i] * (1 - a);
            canvas.b[i] = p[2] * a + canvas.b[i] * (1 - a);
        }
    }
    SDL_FreeSurface(rgba);
    return true;
}

/// What the game lays for the look, bottom to top (combat/tank_ai.cpp): the hull centred at (−1, −1),
/// the overlay for the lives left on it, the turret pointing ahead with its pivot, 8 px below its centre, at
/// (−1, 0).
std::vector<Layer> layersOf(const Look& look) {
    if (look.tankType == 0) return {{look.shellFile, 5, 13, 0, 0}};
    const bool heavy = look.tankType >= 3;
    const float hullW = heavy ? 31 : 30, hullH = heavy ? 33 : 30, turretH = heavy ? 35 : 30;
    std::vector<Layer> layers{{heavy ? "tankE2.png" : "tankE1.png", hullW, hullH, -1, -1}};
    // As the tank shows it: the one-life look with none left, the fullest it has with more.
    const auto& byLives = combat::enemyMarksOf(look.tankType).byLives;
    int index = std::clamp(look.lives, 1, combat::MAX_ENEMY_LIVES) - 1;
    while (index > 0 && !*byLives[index].file) --index;
    const combat::MarkImage& mark = byLives[index];
    layers.push_back({mark.file, mark.w, mark.h, -1, -1});
    layers.push_back({heavy ? "turretE2.png" : "turretE1.png", 19, turretH, -1, -8});
    return layers;
}

}  // namespace

std::vector<Look> enemyLooks() {
    return {{"light sentry", 1, 1, ""},
            {"light patroller", 2, 1, ""},
            {"heavy sentry", 3, 2, ""},
            {"heavy patroller", 4, 2, ""}};
}

Look hitHeavyLook() {
    return {"heavy sentry hit once", 3, 1, ""};
}

std::vector<Look> shellLooks() {
    return {{"fresh shell", 0, 0, "bulletG.png"}, {"ricocheted shell", 0, 0, "bulletGUsed.png"}};
}

std::optional<Grey> draw(const std::string& assetDir, const Look& look, int scale) {
    const bool tank = look.tankType != 0;
    const float cellW = tank ? 36 : 5, cellH = tank ? 48 : 13;
    // The tank's centre: its turret reaches 25.5 px ahead and its hull 15.5 px behind.
    const float originX = cellW / 2, originY = tank ? 29 : cellH / 2;
    Rgb canvas;
    canvas.w = static_cast<int>(cellW) * scale;
    canvas.h = static_cast<int>(cellH) * scale;
    const std::size_t n = static_cast<std::size_t>(canvas.w) * canvas.h;
    canvas.r.assign(n, SAND_R);
    canvas.g.assign(n, SAND_G);
    canvas.b.assign(n, SAND_B);
    for (const Layer& layer : layersOf(look))
        if (!over(canvas, assetDir, layer, scale, originX, originY)) return std::nullopt;
    Grey grey{canvas.w, canvas.h, std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i)
        grey.luma[i] = 0.299 * canvas.r[i] + 0.587 * canvas.g[i] + 0.114 * canvas.b[i];
    return grey;
}

double meanAbsDifference(const Grey& a, const Grey& b) {
    if (a.w != b.w || a.h != b.h || a.luma.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.luma.size(); ++i) sum += std::abs(a.luma[i] - b.luma[i]);
    return sum / static_cast<double>(a.luma.size());
}

}  // namespace marks_sheet
