// The HUD's life icons follow the lives left.

#include "play/hud.h"

#include <gtest/gtest.h>

#include "app/config.h"
#include "support/game_fixture.h"

namespace {

// Runs updateLifeLabels on one set of icons and reads back their alphas: the first `lives` icons
// get 1, the others 0.
TEST(Hud, LifeLabelsShowTheLivesLeft) {
    testing_support::GameRig rig;
    play::Hud hud;
    for (int i = 0; i < app::NUM_LIVES; ++i) hud.lifeLabels.push_back(rig.engine().newRect(nullptr, 10, 10));
    struct Case {
        int lives;
        std::vector<float> alphas;
    };
    // The counts rise and then fall on the same icons, so hiding is tested as well as showing.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{2, {1, 1, 0}}, Case{3, {1, 1, 1}}, Case{1, {1, 0, 0}}}) {
        play::updateLifeLabels(hud, c.lives);
        std::vector<float> alphas;
        for (auto& icon : hud.lifeLabels) alphas.push_back(icon->alpha);
        EXPECT_EQ(alphas, c.alphas) << c.lives << " lives";
    }
}

}  // namespace
