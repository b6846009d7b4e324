// The margins beside the content stay black after a live resize, whatever popup is open.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "level_rig.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

// Each case starts a fresh level, brings up a popup, resizes the window and saves a screenshot.
// Two pixels are then read through pixelAt: one in the margin, which must be black, and the
// centre, which must not be, so an entirely black picture cannot pass.
struct Pixel {
    int r, g, b;
};

// Converts a copy to three bytes per pixel in the order r, g, b, whatever format the image was
// loaded in. The copy is freed here; the caller keeps ownership of `s`.
Pixel pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    // Rows are stepped by pitch, not width * 3, because SDL may pad them.
    const auto* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
    Pixel out{p[0], p[1], p[2]};
    SDL_FreeSurface(rgb);
    return out;
}

TEST(LetterboxResize, MarginsAreBlackAfterALiveResizeWithEveryPopup) {
    struct Case {
        const char* popup;
        int width, height;
        int marginX, marginY;  // a window pixel in the new margin
    };
    // The content is 480 by 320, scaled to fit and centred. At 960 by 320 it spans x 240 to 720,
    // so 100 and 860 lie outside; at 480 by 640 it starts at y 160, below 60; at 960 by 400 it is
    // 600 wide and starts at x 180, beyond 60.
    for (const Case& c : {Case{"pause", 960, 320, 100, 160}, Case{"pause", 480, 640, 240, 60},
                          Case{"failure", 960, 320, 860, 160}, Case{"completion", 960, 400, 60, 200}}) {
        SCOPED_TRACE(testing::Message() << c.popup << " " << c.width << "x" << c.height);
        testing_support::TempDir docs;
        LevelRig rig;
        rig.enterLevel(1, 2);
        rig.runMs(500);
        if (std::string(c.popup) == "pause") {
            rig.key("P");
        } else if (std::string(c.popup) == "failure") {
            rig.app().level.lives = 1;
            auto tank = rig.tank();
            combat::destroyTank(rig.app(), rig.session().combat, *tank, *tank->dispGroup.lock());
            rig.runMs(3000);
        } else {
            rig.winLevel();
        }
        rig.frames(2);
        ASSERT_TRUE(screens::shownPopup(rig.app()));
        rig.engine().input().queueWindow({engine::WindowChange::Resized, c.width, c.height});
        // Gives the queued resize time to be handled and drawn before the screenshot.
        rig.frames(2);
        const std::string file = (docs / "shot.png").string();
        ASSERT_TRUE(rig.engine().saveScreenshot(file));
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->w, c.width);
        const Pixel margin = pixelAt(shot, c.marginX, c.marginY);
        // No channel can be negative, so the sum is 0 only for pure black.
        EXPECT_EQ(margin.r + margin.g + margin.b, 0) << margin.r << "," << margin.g << "," << margin.b;
        const Pixel centre = pixelAt(shot, c.width / 2, c.height / 2);
        EXPECT_GT(centre.r + centre.g + centre.b, 0) << "the popup shows in the content";
        SDL_FreeSurface(shot);
    }
}

}  // namespace
