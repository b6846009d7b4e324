#pragma once
// Screenshots of a level rig read back as pixels, and how two of them differ round a point.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "level_rig.h"

namespace level_rig {

/// Draws a frame, saves it to `file` and reads it back as RGBA pixels; null when it cannot.
inline SDL_Surface* shoot(LevelRig& rig, const std::string& file) {
    rig.engine().step(true);
    EXPECT_TRUE(rig.engine().saveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

/// The most a pixel's colour differs between two shots of the same size, over a square round a point.
inline int differenceNear(SDL_Surface* a, SDL_Surface* b, engine::Point at, int reach) {
    const float scale = static_cast<float>(a->w) / engine::CONTENT_WIDTH;
    int most = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = static_cast<int>(at.x * scale) + dx, y = static_cast<int>(at.y * scale) + dy;
            if (x < 0 || y < 0 || x >= a->w || y >= a->h) continue;
            const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
            for (int ch = 0; ch < 3; ++ch) most = std::max(most, std::abs(pa[ch] - pb[ch]));
        }
    return most;
}

}  // namespace level_rig
