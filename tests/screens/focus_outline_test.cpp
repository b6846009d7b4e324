// The key focus's gold outline shows whole, never under the letterbox bars nor past the window's
// edge, for every button the keys reach on every screen that has them, at 1x and 2x and in tall and
// wide windows: the tips icon reaches past the bottom-right corner, its outline stays inside.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "play/level_rig.h"
#include "play/tutorial_tips.h"
#include "screens/button_focus.h"
#include "screens/high_scores_board.h"
#include "screens/options_screen.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

struct Window {
    int w, h;
};
const Window WINDOWS[] = {{480, 320}, {960, 640}, {640, 800}, {1200, 400}};

std::shared_ptr<engine::RectShape> outline(LevelRig& rig) {
    auto found = LevelRig::find(rig.engine().stage(), screens::KEY_FOCUS_OUTLINE_NAME);
    return std::dynamic_pointer_cast<engine::RectShape>(found);
}

/// The outline's outer edge in content pixels (its stroke is centred on the rectangle's edge).
engine::Rect outerBounds(const engine::RectShape& o) {
    const engine::Rect r = o.contentBounds();
    const float half = o.strokeWidth / 2 * (o.w > 0 ? r.width / o.w : 1);
    return {r.x - half, r.y - half, r.width + 2 * half, r.height + 2 * half};
}

void resize(LevelRig& rig, const Window& window) {
    rig.engine().input().queueWindow({engine::WindowChange::Resized, window.w, window.h});
    rig.frames(2);
}

/// Closes the tips panel of a first game, which leaves its "?" icon in the bottom-right corner.
void closeTips(LevelRig& rig) {
    ASSERT_TRUE(rig.session().tips);
    play::onTipsClose(*rig.session().tips);
    rig.runMs(1000);
}

/// Tabs once round every button of the screen in front, and checks each outline.
void everyOutlineInside(LevelRig& rig, const char* screen) {
    SCOPED_TRACE(screen);
    const std::size_t buttons = screens::focusableButtons(rig.app()).size();
    ASSERT_GT(buttons, 0u);
    for (std::size_t i = 0; i <= buttons; ++i) {
        rig.key("Tab");
        rig.frames(2);
        auto o = outline(rig);
        ASSERT_TRUE(o) << "tab " << i;
        auto button = screens::keyFocusedButton(rig.app());
        ASSERT_TRUE(button);
        const engine::Rect r = outerBounds(*o);
        SCOPED_TRACE(testing::Message()
                     << "tab " << i << " on " << (button->normalImage ? button->normalImage->file : "?")
                     << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height);
        EXPECT_GE(r.x, -1e-3);
        EXPECT_GE(r.y, -1e-3);
        EXPECT_LE(r.x + r.width, engine::CONTENT_WIDTH + 1e-3);
        EXPECT_LE(r.y + r.height, engine::CONTENT_HEIGHT + 1e-3);
        // Still round the button's visible part: its centre inside the outline.
        const engine::Point c = button->localToContent({0, 0});
        EXPECT_TRUE(c.x > r.x && c.x < r.x + r.width && c.y > r.y && c.y < r.y + r.height);
    }
}

TEST(FocusOutline, EveryButtonsOutlineLiesInsideTheScreenAtEverySizeAndShape) {
    for (const Window& window : WINDOWS) {
        SCOPED_TRACE(testing::Message() << window.w << "x" << window.h);
        LevelRig rig;
        resize(rig, window);
        rig.runMs(500);
        everyOutlineInside(rig, "main menu");

        screens::showOptions(rig.app(), {});
        rig.runMs(500);
        everyOutlineInside(rig, "options");
        rig.key("Escape");
        rig.runMs(500);

        screens::showHighScoresBoard(rig.app());
        rig.runMs(500);
        everyOutlineInside(rig, "high scores");
        rig.key("Escape");
        rig.runMs(500);

        rig.engine().scenes().gotoScene(screens::SCENE_LEVEL_PACK_SELECT,
                                        engine::SceneEffect::SlideFromRight);
        rig.runMs(500);
        everyOutlineInside(rig, "pack chooser");
        rig.engine().scenes().gotoScene(screens::SCENE_LEVEL_SELECT, engine::SceneEffect::SlideFromRight);
        rig.runMs(500);
        everyOutlineInside(rig, "level chooser");

        LevelRig play;  // a first game: the tips panel opens
        resize(play, window);
        play.enterLevel(1, 1);
        play.runMs(1000);
        everyOutlineInside(play, "tips panel");
        closeTips(play);
        everyOutlineInside(play, "tips icon");
        play.key("P");
        play.frames(2);
        ASSERT_EQ(play.popupTitle(), "Game Paused");
        everyOutlineInside(play, "pause popup");
    }
}

bool isGold(SDL_Surface* rgb, int x, int y) {
    const auto* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return p[0] > 200 && p[1] > 160 && p[2] < 90;
}

TEST(FocusOutline, TheTipsIconsOutlineIsDrawnWholeInTallAndWideWindows) {
    for (const Window& window : WINDOWS) {
        SCOPED_TRACE(testing::Message() << window.w << "x" << window.h);
        testing_support::TempDir docs;
        LevelRig rig;
        resize(rig, window);
        rig.enterLevel(1, 1);
        rig.runMs(1000);
        closeTips(rig);
        // Tab round to the "?" icon.
        for (int i = 0; i < 8; ++i) {
            auto b = screens::keyFocusedButton(rig.app());
            if (b && b->name == play::TIPS_ICON_NAME) break;
            rig.key("Tab");
            rig.frames(2);
        }
        auto icon = screens::keyFocusedButton(rig.app());
        ASSERT_TRUE(icon && icon->name == play::TIPS_ICON_NAME);
        const engine::Rect r = outerBounds(*outline(rig));
        const std::string file = (docs / "shot.png").string();
        ASSERT_TRUE(rig.engine().saveScreenshot(file));
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_TRUE(shot);
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(shot);
        // The middle of each of the four sides, one window pixel inside the outer edge.
        const engine::Letterbox box = rig.engine().letterbox();
        const float scale = static_cast<float>(window.w) / (engine::CONTENT_WIDTH + box.left + box.right);
        auto px = [&](float cx, float cy, float inX, float inY) {
            return std::pair<int, int>{static_cast<int>((cx + box.left) * scale + inX),
                                       static_cast<int>((cy + box.top) * scale + inY)};
        };
        const float midX = r.x + r.width / 2, midY = r.y + r.height / 2;
        struct Side {
            const char* name;
            std::pair<int, int> at;
        };
        for (const Side& side :
             {Side{"left", px(r.x, midY, 1, 0)}, Side{"right", px(r.x + r.width, midY, -2, 0)},
              Side{"top", px(midX, r.y, 0, 1)}, Side{"bottom", px(midX, r.y + r.height, 0, -2)}}) {
            SCOPED_TRACE(side.name);
            ASSERT_TRUE(side.at.first >= 0 && side.at.first < rgb->w && side.at.second >= 0 &&
                        side.at.second < rgb->h);
            EXPECT_TRUE(isGold(rgb, side.at.first, side.at.second)) << side.at.first << "," << side.at.second;
        }
        SDL_FreeSurface(rgb);
    }
}

}  // namespace
